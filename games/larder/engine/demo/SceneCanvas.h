#pragma once
#include "games/larder/engine/AudioClip.h"
#include "games/larder/engine/ButtonSprite.h"
#include "games/larder/engine/Component.h"
#include "games/larder/engine/DialogSprite.h"
#include "games/larder/engine/NumberSprite.h"
#include "oldengine/util/Vector.h"
#include "oldengine/window/Region.h"

#include <string>
#include <vector>

namespace larder {

class Image;

// The test scene: a child component of an 800 x 600 frame that composites
// every kind of Larder's sprites into a back-buffer image and shows only
// the dirty region. Buttons "Fade", "Sound" and "Count" fire on press:
// the dialog fades out and in, the click plays and the music loops, the
// grouped number counts. Its data comes from the open resource archive.
class SceneCanvas : public Component {
public:
    SceneCanvas();
    ~SceneCanvas() override;

    const char* getClassName() const override { return "SceneCanvas"; }

    bool mouseDown(Event* event, int32_t x, int32_t y) override;
    bool mouseUp(Event* event, int32_t x, int32_t y) override;
    bool mouseMove(Event* event, int32_t x, int32_t y) override;
    bool mouseDrag(Event* event, int32_t x, int32_t y) override;
    // Shows the back buffer (the window's paint).
    void update(Graphics* g) override;

    // One logic frame: updates every sprite, repaints the dirty region of
    // the back buffer and shows it.
    void step();
    void handleCommand(const lang::String& command);

    // What the scene did, for its tests.
    const std::vector<std::string>& commands() const { return m_commands; }
    Image* backBuffer() const { return m_backBuffer; }
    DialogSprite* dialog() const { return m_dialog; }
    NumberSprite* counter() const { return m_counter; }
    AudioClip* click() const { return m_click; }
    AudioClip* music() const { return m_music; }

private:
    Sprite* add(Sprite* sprite);
    void present(const util::Region& region);

    util::Vector m_sprites;
    std::vector<ButtonSprite*> m_buttons;
    DialogSprite* m_dialog = nullptr;
    NumberSprite* m_counter = nullptr;
    Image* m_backBuffer = nullptr;
    AudioClip* m_click = nullptr;
    AudioClip* m_music = nullptr;
    int32_t m_frameNumber = 0;
    bool m_firstFrame = true;
    std::vector<std::string> m_commands;
};

} // namespace larder
