#pragma once
#include "oldengine/lang/String.h"

#include <atomic>
#include <cstdint>

namespace lang {
class Runnable;
class Thread;
} // namespace lang

namespace sprite {

class LoaderHost;
class User;

// The start-up and shut-down of an older game's frame, whatever its window
// classes: it opens the game's settings store, reads the start-up settings
// and the screen mode, starts the sound system, loads the canvas on a
// loader thread while the frame paints its loading screen, then starts the
// canvas and has the frame hand the window over. At the end it records a
// clean exit.
//
// "NORMALEXIT" is 0 while a game runs: a start that finds it 0 (the last
// run crashed or was killed) writes "FULLSCREEN" = 0 and stays windowed.
class FrameLoader {
public:
    // The "Debug" value that turns on the debug keys (F1 pause, single
    // steps). A convenience for testers; it protects nothing.
    static constexpr const char* kDebugCode = "ZJ";
    // The close request the loader thread posts when the load failed.
    static constexpr uint32_t WMP_CLOSE = 0x0010;

    explicit FrameLoader(LoaderHost& host);
    ~FrameLoader();
    FrameLoader(const FrameLoader&) = delete;
    FrameLoader& operator=(const FrameLoader&) = delete;

    // Opens the settings store under the settings name, then sets up the
    // canvas from the program folder. A full-screen start waits for no
    // switch once the session's end is pending.
    void setup(const lang::String& manifestName, const lang::String& registryName);
    // Starts the sound system; after a failure tries again after 3 s, then
    // once more with the fallback output.
    bool initSound();
    // Starts the sound and a loader thread running `body`, which calls
    // run(); nothing while a load is under way or the session's end is
    // pending (the message loop then closes the game unloaded).
    void startLoading(lang::Runnable* body);
    // The load on the calling thread.
    void loadNow();
    // The loader thread's body: the canvas's sound set-up and load, then
    // its start, unless the game was stopped or is shutting down meanwhile.
    void run();
    // A load that ends from now on leaves the canvas stopped.
    void stop() { idle = true; }
    // Forgets the last loader thread (a new canvas loads afresh).
    void reset();
    void joinLoader();
    // Marks the process as shutting down and records "NORMALEXIT" = 1.
    void recordCleanExit();
    void setProgramFolder();

    lang::Thread* loaderThread = nullptr;
    std::atomic<bool> idle{true};
    User* user = nullptr;
    lang::String folder;

private:
    LoaderHost& m_host;
};

} // namespace sprite
