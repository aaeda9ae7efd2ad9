#pragma once
#include "platform/window/Display.h"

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

// The modes of the first display, in the form the choice below takes.
std::vector<FullScreenMode> displayFullScreenModes();

// The mode a frame of width x height switches the display to: the first
// mode of exactly that size with at least 15 bits a pixel that the test
// change accepts, replaced by a later one (not grayscale or interlaced
// where the choice is not) when the choice has 24 bits and it another
// depth, and again when it has 32 bits and the choice not. None when no
// mode qualifies.
std::optional<FullScreenMode> chooseFullScreenMode(std::span<const FullScreenMode> modes, int width, int height,
                                                   const std::function<bool(const FullScreenMode&)>& testChange);

// The choice above among modes the system lists, which it can all show (the
// test change passes every one); when none fits, the player is told that
// full screen could not be had, and there is none.
std::optional<FullScreenMode> chooseListedFullScreenMode(std::span<const FullScreenMode> modes, int width, int height);

} // namespace window
