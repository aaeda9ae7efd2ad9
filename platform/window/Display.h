#pragma once
#include <cstdint>
#include <vector>

namespace platform {

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Rect&) const = default;
};

struct Point {
    int x = 0, y = 0;
    bool operator==(const Point&) const = default;
};

// A mode a display can run in. bitsPerPixel counts the bits a pixel takes
// (32 for 8-bit red, green and blue in four bytes); 0 fields mean "any".
struct DisplayMode {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    int refreshRate = 0;
    std::uint32_t format = 0; // SDL pixel format
    bool operator==(const DisplayMode&) const = default;
};

// Displays are numbered from 0, the primary one first.
int displayCount();
// The mode of the desktop; an empty mode when the display does not exist.
DisplayMode desktopMode(int display);
// Every mode of the display, largest first, as the system lists them
// (several refresh rates of one size may follow each other).
std::vector<DisplayMode> displayModes(int display);
Rect displayBounds(int display);
// The part of the display not taken by task bars and docks.
Rect usableBounds(int display);

} // namespace platform
