#pragma once
#include "oldengine/lang/String.h"

namespace platform {
class Window;
}

namespace sprite {

class SaveFailureListener;
class User;

// What the loader-frame logic needs of a game's frame and its canvas, so
// that it serves the older engine's frame and frames of other window
// classes alike.
class LoaderHost {
public:
    // The window the loader posts its close request to; null before it exists.
    virtual platform::Window* loaderWindow() = 0;
    virtual void enterFullScreen() = 0;
    virtual bool startSoundSystem(int32_t mixBuffer, bool winmm) = 0;
    virtual void setupCanvas(const lang::String& folder, User* user, const lang::String& manifestName) = 0;
    // Whether the canvas was loaded before (a reload only starts it).
    virtual bool canvasLoaded() = 0;
    // The canvas's sound set-up and load; false when either failed.
    virtual bool loadCanvas() = 0;
    // Sets the normal cursor and starts the canvas.
    virtual void startCanvas() = 0;
    // The canvas runs: the frame hands the window over to it.
    virtual void showCanvas() = 0;
    // Where the settings store tells the player of a failed save: the
    // game's own message box; null for none (logged only).
    virtual SaveFailureListener* saveFailureListener() { return nullptr; }

protected:
    ~LoaderHost() = default;
};

} // namespace sprite
