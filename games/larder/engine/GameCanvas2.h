#pragma once
#include "games/larder/engine/GameCanvas.h"
#include "games/larder/engine/Image.h"
#include "oldengine/sprite/ActionSchedule.h"
#include "oldengine/util/Hashtable.h"

namespace larder {

class DataLoader;
class DialogSprite;
class SpriteBase;

// The canvas's sprite side: loading through the data loader, the sprite
// list and its name table, scheduled actions, command handling and the
// routing of input to buttons and dialogs, top-down over the sprite list.
// A button's command is its sprite name; it fires on the press.
class GameCanvas2 : public GameCanvas {
public:
    using Flags = sprite::ActionSchedule::Flags;
    static constexpr int32_t kEscape = 27;

    GameCanvas2();
    ~GameCanvas2() override;

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "GameCanvas2"; }

    // A completion notice (payload a text) becomes handleAction at once.
    bool receive(Event* event) override;
    // Counts and parses the manifest, then takes the loader's results and
    // calls loaded (which sets loadDone); false when the manifest failed.
    bool load() override;
    void nextFrame() override;
    void paintBackBuffer(Graphics* g) override;
    void reportSprites(platform::FrameReport& report) override;
    void dispatchEvent(Event* event) override;
    // Queues every key but Esc, which it refuses; every released key.
    bool keyDown(Event* e, int32_t key) override;
    bool keyUp(Event* e, int32_t key) override;

    // Asked first for every manifest entry; the canvas declines (null).
    virtual SpriteBase* createSprite(const lang::String& classSpec, lang::IntArray& numbers, ImageArray& images,
                                     DataLoader* loader);
    virtual void loaded(DataLoader* loader);
    // Cursor commands; any other goes to the visible dialogs from the top
    // down until one takes it.
    virtual void handleAction(lang::Object* sender, const lang::String& command);
    // Routing: true asks for handleAction(out, command); out is handed over
    // with a reference.
    virtual bool mousePressed(Event* e, lang::Object*& out, lang::String& command);
    virtual bool mouseReleased(Event* e, lang::Object*& out, lang::String& command);
    virtual bool mouseMoved(Event* e, lang::Object*& out, lang::String& command);
    virtual bool keyTyped(Event* e, lang::Object*& out, lang::String& command);
    virtual bool mouseDragged(Event*, lang::Object*&, lang::String&) { return false; }
    virtual void scheduleAction(int32_t count, const lang::String& command, uint32_t flags, lang::Object* sender,
                                lang::Object* target);
    virtual void setTimersPaused(bool paused) { actionsPaused = paused; }

    // No reference passed; null when unknown.
    SpriteBase* sprite(const lang::String& spriteName);
    // With a reference for the caller; null outside the list.
    SpriteBase* spriteAt(int32_t index);
    int32_t spriteCount();
    // Adds the sprite on top; removeSprite takes it out after the next
    // logic step's updates.
    void addSprite(SpriteBase* added);
    void removeSprite(SpriteBase* removed);
    void pauseAnimations(bool paused);
    int32_t getFrameNumber() const { return frameNumber; }

    util::Vector* sprites = nullptr;
    util::Hashtable* names = nullptr;
    util::Vector scheduled{10};
    lang::String pressedButton;

protected:
    // A dialog's answer to a press or release, with its pending command.
    bool fromDialog(DialogSprite* dialog, int32_t answer, lang::Object*& out, lang::String& command);

    util::Vector removals{4};
    int32_t frameNumber = 0;
    bool actionsPaused = false;
};

} // namespace larder
