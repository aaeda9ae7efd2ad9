#pragma once
#include "games/larder/engine/Component.h"
#include "oldengine/lang/Array.h"
#include "oldengine/lang/String.h"
#include "oldengine/util/EventQueue.h"
#include "oldengine/util/RectangleNM.h"
#include "oldengine/util/Vector.h"
#include "oldengine/window/Region.h"

#include <atomic>
#include <cstdint>

namespace platform {
class FrameReport;
}
namespace sprite {
class User;
}

namespace larder {

class AudioClip;
class Image;
class InputThread;
class RenderThread;

// The canvas's first half: its two threads and their timing, the back
// buffer with its dirty rectangle and region, the sound list, and the
// event queue. The render thread runs one logic step (nextFrame) per 40 ms
// period under the canvas monitor and presents the dirty area; the input
// thread hands queued events to dispatchEvent, also under the canvas
// monitor, so input never runs beside a logic step or a paint.
//
// Locks, in this order: the canvas monitor, the dirty region's monitor,
// then one list's monitor (sprites, scheduled actions, stepping clips).
// The event queue's monitor is held alone. The back buffer, both graphics
// and the dirty rectangle are touched only under the region's monitor.
class GameCanvas : public Component {
public:
    static constexpr int32_t kFramePeriodMs = 40;

    GameCanvas();
    ~GameCanvas() override;

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "GameCanvas"; }

    // Input of the window: refused before the first start, queued while
    // running, consumed without being queued once stopped.
    bool mouseDown(Event* e, int32_t x, int32_t y) override;
    bool mouseUp(Event* e, int32_t x, int32_t y) override;
    bool mouseMove(Event* e, int32_t x, int32_t y) override;
    bool mouseDrag(Event* e, int32_t x, int32_t y) override;
    // A plain canvas queues no key: while running, 'S' toggles sound.
    bool keyDown(Event* e, int32_t key) override;
    // The window's paint: the background until running, then the back
    // buffer once shown, and the area asked for is repainted.
    void paint(Graphics* g) override;
    void update(Graphics* g) override;
    void setSize(int32_t width, int32_t height) override;

    // The hooks the game fills in.
    virtual void pauseAudio() {}
    virtual void setup(const lang::String& dataFolder, sprite::User* store, const lang::String& manifest);
    virtual bool initSound() { return true; }
    virtual bool load() { return true; }
    // One logic step; the render thread holds the canvas monitor.
    virtual void nextFrame() {}
    // Brings the back buffer up to date with the dirty area.
    virtual void paintBackBuffer(Graphics*) {}
    // Tells the gallery's report about every sprite shown, in drawing order.
    virtual void reportSprites(platform::FrameReport&) {}
    virtual void dispatchEvent(Event*) {}

    // Reads the list file that the manifest name names into the two text
    // lists, the numbers and the strings; a damaged one is shown in a
    // "Quillmarch Error" box and leaves loadDone clear.
    virtual void loadListFile();
    // The end of a list file's load: takes a copy of the sounds, lets go of
    // the texts of the two text lists and sets loadDone.
    virtual void loadedFromList(const lang::ObjectArray& newSounds);

    // Makes the threads that are missing and repaints the window.
    virtual void start();
    // Stops both threads and, off them, waits for them to end; silences
    // every sound and drops the graphics.
    virtual void stop();
    // stop, then frees every sound and the back buffer.
    virtual void stopAll();
    // The frame's exit; and, when the frame is full screen, back to a window.
    virtual void exit();
    virtual void leaveFullScreen();
    // One present of the dirty area (the render thread's).
    void present();
    // A null rectangle is the whole canvas; width 0 is nothing.
    void invalidate(const util::RectangleNM* rect);
    void createBackBuffer(int32_t width, int32_t height);

    // Sounds by their index in the manifest's sound list; an index outside
    // it does nothing (logged).
    void playSound(int32_t index);
    void loopSound(int32_t index);
    void stopSound(int32_t index);
    AudioClip* soundAt(int32_t index);
    void playClip(AudioClip* clip);
    void loopClip(AudioClip* clip);
    void stopClip(AudioClip* clip);
    void bendClip(AudioClip* clip, float pitch, int32_t frames);
    void fadeClip(AudioClip* clip, int32_t volume, int32_t frames, bool stopAtEnd);
    void setSoundOn(bool on);
    bool isSoundOn() const { return soundOn; }

    // False before start and after stop.
    bool postEvent(Event* event);
    // The input thread's loop body: every queued event, then a wait.
    void processEvents();
    void waitForEvents(int32_t milliseconds);
    bool isRunning() const { return running; }
    bool isStopped() const { return stopped; }
    bool isDirty() const { return dirty; }
    Image* getBackBuffer() const { return backBuffer; }
    bool isBackBufferShown() const { return backBufferShown; }
    util::RectangleNM dirtyRectangle();

    // The loading screen reads these from the window thread.
    std::atomic<int32_t> itemCount{0};
    std::atomic<int32_t> loadedItems{0};
    // Events the input loop has dispatched (or dropped), for those who wait
    // on it.
    std::atomic<uint32_t> eventsHandled{0};
    sprite::User* settings = nullptr;
    lang::String folder;
    lang::String manifestName;
    lang::ObjectArray sounds;
    lang::StringArray strings;
    lang::IntArray numbers;
    lang::StringArray listStrings1;
    lang::StringArray listStrings2;
    // Set when the manifest or a list file has loaded; cleared when a list
    // file starts loading.
    std::atomic<bool> loadDone{false};

protected:
    // One logic step of the clips fading or bending.
    void stepClips(int32_t frameNumber);
    bool queueInput(Event* e, int32_t type, int32_t x, int32_t y);
    // The window graphics and a back buffer of the canvas's size, made
    // where missing (the first window paint does it).
    void prepareGraphics();
    // Disposes of and drops the window and back-buffer graphics.
    void dropGraphics();
    // The gallery report's frame, after a present.
    void endReportFrame();

    RenderThread* renderThread = nullptr;
    InputThread* inputThread = nullptr;
    std::atomic<bool> running{false};
    std::atomic<bool> stopped{true};
    std::atomic<bool> dirty{false};
    std::atomic<bool> soundOn{true};
    bool backBufferShown = false;
    Image* backBuffer = nullptr;
    Graphics* backGraphics = nullptr;
    Graphics* windowGraphics = nullptr;
    util::RectangleNM dirtyRect;
    util::Region dirtyRegion;
    util::Vector steppingClips{10};
    util::EventQueue eventQueue{stopped};
    // The gallery's report; null unless asked for.
    platform::FrameReport* const m_report;
};

} // namespace larder
