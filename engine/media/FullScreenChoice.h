#pragma once
#include "engine/media/DisplayMode.h"
#include "engine/media/RectF.h"
#include "platform/window/PictureFit.h"

#include <optional>
#include <span>
#include <vector>

namespace Vantor {

// What the system tells of one display: its desktop mode (none when it
// could not be read) and the modes it can run in.
struct DisplayModes {
    std::optional<DisplayMode> desktop;
    // In the system's order; several refresh rates of one size may repeat.
    std::vector<DisplayMode> modes;
    // The device can draw on this display at all, and with 1024 x 1024 textures.
    bool accelerated = true;
    bool largeTextures = true;
};

// Every display of the system, the primary one first (the video system
// must be open).
std::vector<DisplayModes> systemDisplayModes();

// Chooses the display and the mode to run a game of width x height in full
// screen: the display that shows the window wins, the desktop's format,
// orientation and shape are kept. A chosen mode that already names a
// display (an earlier choice) limits the scan to that display. Answers 0 and
// sets chosen, or a renderer error code for the furthest check any display
// passed (no displays, no desktop mode, no acceleration, too small
// textures, no fitting mode) and leaves chosen as it was.
int chooseDisplayMode(std::span<const DisplayModes> displays, int windowDisplay, int width, int height,
                      DisplayMode& chosen);

// Where the game's picture sits on the screen, in game units: a window
// position becomes game units as pixel x scale - offset.
struct PicturePlacement {
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    bool operator==(const PicturePlacement&) const = default;
};

// The picture of a game of width x height in the chosen mode: unscaled and
// centred when it nearly fills a mode at least as large, else scaled to
// fit with one scale (letter-boxed) or stretched per axis between two
// 4:3-like shapes. The renderer and the window keep different placements
// only in the unscaled case (the renderer draws at scale 1 from the corner).
struct PictureLayout {
    PicturePlacement renderer;
    PicturePlacement window;
};
PictureLayout placePicture(int width, int height, const DisplayMode& chosen, bool fullScreen);

// Where a game picture of width x height game units, placed by the
// renderer's placement in a back buffer that the window shows by fit, lies
// in the window, in window pixels: pixel = (game unit + offset) / scale,
// then fitted.
RectF pictureInArea(const platform::PictureFit& fit, const PicturePlacement& place, float width, float height);

} // namespace Vantor
