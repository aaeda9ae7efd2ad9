#pragma once
#include "oldengine/lang/Array.h"
#include "oldengine/lang/String.h"
#include "oldengine/lang/Timer.h"
#include "oldengine/sprite/ActionSchedule.h"
#include "oldengine/sprite/HiddenSprites.h"
#include "oldengine/sprite/LuaCanvas.h"
#include "oldengine/util/EventQueue.h"
#include "oldengine/util/Vector.h"
#include "oldengine/window/Component.h"

#include <atomic>
#include <cstdint>

namespace platform {
class FrameReport;
}
namespace util {
class Hashtable;
}
namespace window {
class AudioClip;
class Event;
class ImageArray;
} // namespace window

namespace sprite {

class DataLoader;
class SpriteBase;
class TransitionBase;
class User;

// The window a game of the older engine runs in: it owns what the data
// manifest made (sprites in drawing order, their names, sounds, strings and
// numbers), advances the game in logic frames of 40 ms, runs scheduled
// actions, routes queued input to buttons and dialogs, paints every sprite
// and runs at most one full-screen transition.
//
// The game's frame calls tick every 16 ms on the window thread: queued input
// is dispatched first, then at most one logic step, then a paint when no
// step is owed and something changed. A tick never runs two steps: with one
// step owed the next tick catches up, with more the owed time is dropped,
// so a slow machine slows the game down instead of piling up steps.
//
// Games derive their canvas from it and override the hooks (setup,
// createSprite, loaded, initSound, nextFrame, handleAction and the input
// routing operations), calling these versions for what they do not handle.
//
// Unless the Lua binding is off, the canvas has a table of its own, the
// global "canvas", from construction to destruction; its scripts reach the
// canvas through iLuaCanvas and run in the logic step.
//
// The threaded form (made with Drive::threads) has no clock entry: start
// runs a render thread (one logic step and at most one paint per 40 ms
// period, paced by FramePacer on a periodic timer) and an input thread
// (queued input dispatched one event at a time under the canvas monitor).
// It runs no screen transitions, and a window paint only marks it dirty.
//
// Locks: the canvas's monitor around a logic step, a paint, the dispatch of
// one input event, start and bringToFront; then the restore lock (paint
// only); then a list's monitor.
class GameCanvas3 : public window::Component, public iLuaCanvas {
public:
    // Milliseconds of game time in one logic frame.
    static constexpr int32_t kFrameMs = 40;
    // Flags of scheduleAction.
    enum ScheduleFlags : uint32_t {
        inSeconds = ActionSchedule::inSeconds,
        reuse = ActionSchedule::reuse,
        repeating = ActionSchedule::repeating,
        cancel = ActionSchedule::cancel,
        sameSenderAndTarget = ActionSchedule::sameSenderAndTarget
    };
    using FrameNotify = sprite::FrameNotify;

    // What drives the logic steps, paints and input.
    enum class Drive { timer, threads };
    class RenderThread;
    class InputThread;

    explicit GameCanvas3(Drive drive = Drive::timer);
    ~GameCanvas3() override;

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "GameCanvas3"; }

    // Input of the window: queued for the next tick. Esc is not taken, so it
    // reaches the frame.
    bool mouseDown(window::Event* e, int32_t x, int32_t y) override;
    bool mouseUp(window::Event* e, int32_t x, int32_t y) override;
    bool mouseMove(window::Event* e, int32_t x, int32_t y) override;
    bool mouseDrag(window::Event* e, int32_t x, int32_t y) override;
    bool keyDown(window::Event* e, int32_t key) override;
    bool keyUp(window::Event* e, int32_t key) override;
    // Not running: the background; running: a picture of the sprites.
    void paint(window::Graphics* g) override;
    void update(window::Graphics* g) override { paint(g); }
    // A command event (a sprite's completion) becomes handleAction.
    bool receive(window::Event* event) override;

    // Hooks and operations in the order of the canvas's slots.
    virtual void setup(const lang::String& dataFolder, User* store, const lang::String& manifest, int32_t unused);
    // Loads the data manifest; on the loader thread.
    virtual bool load();
    // Asked first for every sprite entry of the manifest: a sprite returned
    // (with a reference for the caller) is taken as it is; null lets the
    // loader make it by class name.
    virtual SpriteBase* createSprite(const lang::String& classSpec, lang::IntArray* entryNumbers,
                                     window::ImageArray* images, DataLoader* loader);
    virtual void loadListFile(const lang::String& directory);
    // The end of a successful load, on the loader thread, with the loader
    // still alive.
    virtual void loaded(DataLoader* loader);
    // Takes a copy of the sounds (one reference each) and finishes a list
    // file's load.
    virtual void loadedFromList(int32_t unused, lang::ObjectArray* clips);
    virtual lang::StringArray& getListFileStrings2() { return listStrings2; }
    virtual lang::StringArray& getListFileStrings1() { return listStrings1; }
    // Before load, on the loader thread; false stops the start-up.
    virtual bool initSound() { return true; }
    // Threaded: also makes the two threads that are missing.
    virtual void start();
    virtual void onMinimised() {}
    // Silences every sound, stops the clock, refuses and drops input, and
    // wakes whoever waits for input. Threaded: stops both threads and, off
    // those threads, waits for them to end.
    virtual void stop();
    virtual void exit();
    virtual void stopAll();
    virtual void nextFrame();
    virtual void scheduleAction(int32_t count, const lang::String& command, uint32_t flags, lang::Object* sender,
                                lang::Object* target);
    virtual void setTimersPaused(bool paused) { timersPaused = paused; }
    virtual void setSoundOn(bool on);
    virtual void playClip(window::AudioClip* clip);
    virtual void loopClip(window::AudioClip* clip);
    virtual void stopClip(window::AudioClip* clip);
    virtual void bendClip(window::AudioClip* clip, float pitch, int32_t frames);
    virtual void fadeClip(window::AudioClip* clip, int32_t volume, int32_t frames, int32_t pauseAtEnd);
    // Cursor commands, then the dialogs from the top down.
    void handleAction(lang::Object* sender, const lang::String& command) override;
    virtual bool dispatchEvent();
    // Routing: true asks for handleAction(sender, command); a sender set is
    // handed over with a reference.
    virtual bool mousePressed(window::Event* e, lang::Object*& sender, lang::String& command);
    virtual bool mouseReleased(window::Event* e, lang::Object*& sender, lang::String& command);
    virtual bool mouseMoved(window::Event* e, lang::Object*& sender, lang::String& command);
    virtual bool keyReleased(window::Event* e, lang::Object*& sender, lang::String& command);
    virtual bool keyTyped(window::Event* e, lang::Object*& sender, lang::String& command);
    // One picture of every visible sprite and the screen transition.
    virtual void paint();
    virtual void onScreenTransitionEnd() {}
    virtual void onScreenCaptured(int32_t) {}

    // The clock entry, every 16 ms from the game's frame.
    void tick();
    // False while the graphics device is lost.
    bool paintIfAllowed();
    void paintIfDirty();
    // False for a null event, before start and after stop.
    bool postEvent(window::Event* event);
    void processEvents();
    // Waits until input is queued, stop is called or the time passes; for
    // a thread that drains the queue on its own.
    void waitForEvents(int32_t milliseconds);
    // No reference passed; null when unknown.
    SpriteBase* sprite(const lang::String& spriteName);
    // With a reference for the caller; null outside the list.
    SpriteBase* spriteAt(int32_t index);
    // Adds or re-stacks the sprite at position (negative or beyond: on top)
    // and names it (empty: nameless).
    void bringToFront(const lang::String& spriteName, SpriteBase* sprite, int32_t position) override;
    // Sounds by their index in the manifest's sound list; an index outside
    // it does nothing.
    void playSound(int32_t index) override;
    void loopSound(int32_t index) override;
    void stopSound(int32_t index) override;
    void bendSound(int32_t index, float pitch, int32_t frames) override;
    void fadeSound(int32_t index, int32_t volume, int32_t frames, int32_t pauseAtEnd) override;
    window::AudioClip* soundAt(int32_t index);
    void quit();
    // Keeps a reference on the transition (null clears it). It captures the
    // screen at the next paint, then steps once a logic frame and is drawn
    // over every picture; pointer input waits until it finished.
    void setScreenTransition(TransitionBase* transition);
    void fillBackground(window::Graphics* g);

    // What the canvas's Lua methods read and start.
    lang::String codeBase() override { return folder; }
    void getCanvasSize(int32_t& width, int32_t& height) override;
    SpriteBase* spriteNamed(const lang::String& spriteName) override { return sprite(spriteName); }
    // setScreenTransition, and a paint to capture the screen.
    void startScreenTransition(TransitionBase* transition) override;

    bool isThreaded() const { return m_drive == Drive::threads; }
    // The report whose frames the paints end (null: none): the gallery's,
    // from the environment, unless another is set before start.
    void setFrameReport(platform::FrameReport* report) { m_report = report; }

    // The debug pause of the logic (F1 while the debug flag is set).
    static bool isDebugPaused();
    static void setDebugPaused(bool paused);

    lang::StringArray listStrings1;
    lang::StringArray listStrings2;
    lang::StringArray strings;
    util::Hashtable* nameTable = nullptr;
    User* user = nullptr;
    lang::String folder;
    lang::IntArray numbers;
    lang::String manifestName;
    lang::ObjectArray sounds;
    lang::Timer clock;
    double accumulator = 0.0;
    // The current logic frame; one more after every nextFrame.
    int32_t frameNumber = 0;
    int32_t backlog = 0;
    util::Vector* sprites = nullptr;
    util::Vector fadingClips{10};
    util::Vector scheduled{10};
    util::EventQueue eventQueue{stopped};
    window::Event* currentEvent = nullptr;
    // Input events taken from the queue and dispatched (or dropped after an
    // error) so far; for whoever waits until posted input has been handled.
    std::atomic<uint32_t> eventsHandled{0};
    lang::String pressedName;
    // The manifest or list file has been loaded.
    bool loadDone = false;
    bool timersPaused = false;
    std::atomic<bool> running{false};
    bool soundOn = true;
    bool dirty = false;
    std::atomic<bool> stopped{false};
    TransitionBase* screenTransition = nullptr;
    // The sprites that opaque sprites drawn after them hide in the picture
    // being painted: they are not drawn.
    HiddenSprites hiddenSprites;
    // The loading screen's progress: items done of itemCount.
    std::atomic<int32_t> itemCount{0};
    std::atomic<int32_t> progress{0};

private:
    // The debug pause of the logic, one for every canvas.
    static std::atomic<bool> debugPaused;

    void stopThreads();
    bool screenTransitionRunning();
    bool inputBlocked();
    void captureScreen(window::Graphics* g);
    void runScheduledActions();
    // Steps every sprite of the list; the caller holds the list's monitor.
    void stepSprites();
    void stepFadingClips();
    // Takes over the lists the loader made.
    void adopt(DataLoader& loader);
    void releaseSounds();
    // Ends the gallery report's frame after a paint.
    void endReportFrame();
    // Writes the report's frame that its time gap held back, once the gap
    // has passed. Called every tick and every render step: a canvas paints
    // only when something changed, so a screen that came within the gap and
    // then stands still would otherwise keep the report of the one before.
    void writeHeldReport();

    const Drive m_drive;
    // The gallery's report; null unless asked for.
    platform::FrameReport* m_report;
    RenderThread* m_renderThread = nullptr;
    InputThread* m_inputThread = nullptr;
};

} // namespace sprite
