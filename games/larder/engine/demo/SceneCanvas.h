#pragma once
#include "games/larder/engine/AudioClip.h"
#include "games/larder/engine/DialogSprite.h"
#include "games/larder/engine/GameCanvas2.h"
#include "games/larder/engine/NumberSprite.h"

#include <string>
#include <vector>

namespace larder {

class MagnifySprite;
class ParticleSprite;

// The test scene: every kind of Larder's sprites on the game canvas, which
// repaints only the dirty region of its back buffer. Buttons fire on press:
// "Fade" fades the dialog out and in, "Sound" plays the click and loops the
// music, "Count" counts the number up, "Burst" fires the next of the three
// particle bursts and "Zoom" zooms the jar in. Its data comes from the open
// resource archive.
class SceneCanvas : public GameCanvas2 {
public:
    SceneCanvas();
    ~SceneCanvas() override;

    const char* getClassName() const override { return "SceneCanvas"; }
    void handleAction(lang::Object* sender, const lang::String& command) override;

    // Runs the canvas without its threads: step then does what one period
    // of the render and input threads does.
    void startStepping();
    void step();

    // What the scene did, for its tests.
    const std::vector<std::string>& commands() const { return m_commands; }
    Image* backBuffer() const { return getBackBuffer(); }
    DialogSprite* dialog() const { return m_dialog; }
    NumberSprite* counter() const { return m_counter; }
    ParticleSprite* particles() const { return m_particles; }
    MagnifySprite* zoom() const { return m_zoom; }
    AudioClip* click() const { return m_click; }
    AudioClip* music() const { return m_music; }

private:
    SpriteBase* add(SpriteBase* sprite);

    DialogSprite* m_dialog = nullptr;
    NumberSprite* m_counter = nullptr;
    ParticleSprite* m_particles = nullptr;
    MagnifySprite* m_zoom = nullptr;
    AudioClip* m_click = nullptr;
    AudioClip* m_music = nullptr;
    int32_t m_bursts = 0;
    std::vector<std::string> m_commands;
};

} // namespace larder
