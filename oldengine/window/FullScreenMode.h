#pragma once
#include "platform/window/Display.h"
#include "platform/window/Window.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace window {

// One display mode as the frame's full-screen choice sees it.
struct FullScreenMode {
    platform::DisplayMode mode;
    bool grayscale = false;
    bool interlaced = false;
};

// A switch to or from full screen asked for on another thread, posted to
// the window thread as the message's parameter.
struct FullScreenRequest {
    bool on = false;
    bool force = false;

    std::intptr_t packed() const { return (on ? 1 : 0) | (force ? 2 : 0); }
    static FullScreenRequest unpacked(std::intptr_t param) { return {(param & 1) != 0, (param & 2) != 0}; }
};

// The modes of a display, in the form the choice below takes.
std::vector<FullScreenMode> displayFullScreenModes(int display);

// The mode a frame of width x height switches the display to: the first
// mode of exactly that size with at least 15 bits a pixel that the test
// change accepts, replaced by a later one (not grayscale or interlaced
// where the choice is not) when the choice has 24 bits and it another
// depth, and again when it has 32 bits and the choice not. None when no
// mode qualifies.
std::optional<FullScreenMode> chooseFullScreenMode(std::span<const FullScreenMode> modes, int width, int height,
                                                   const std::function<bool(const FullScreenMode&)>& testChange);

// A frame's window options made full screen, on the options' display: the
// mode the choice above picks among the modes that display lists (it can
// show them all: the test change passes every one), or, where it lists none
// of the client's size, none, so that the window covers the desktop and
// shows the client's picture fitted into it. That is this system's stand-in for the
// player's message "Unable to switch to Fullscreen mode.": full screen is
// had all the same.
platform::WindowOptions fullScreenOptions(platform::WindowOptions options, std::span<const FullScreenMode> modes);

// A frame's window options made windowed: centred in the work area of the
// options' display, moved so that the window's frame (as far as the window
// manager has told its size) does not stick out above or left of it.
platform::WindowOptions windowedOptions(platform::WindowOptions options, const platform::Window* window);

// Makes the frame's window full screen. Only when the system refuses
// even to cover the desktop is the player told that full screen could not
// be had; the window then stays as it was. Answers whether it is full
// screen now.
bool remakeFullScreen(platform::Window& window, const platform::WindowOptions& options);

} // namespace window
