#pragma once
#include <cstdint>

namespace larder_shared {

class LarderCanvas;

// What one older game's window does its own way.
struct FrameRow {
    // Makes the game's canvas (counted once, for the frame).
    LarderCanvas* (*makeCanvas)();
    // The loading bar's top left corner.
    int32_t barX;
    int32_t barY;
    // The archive item drawn under the bar, or null for none.
    const char* barBackPicture;
    // The archive item shown as the window's icon, or null for none.
    const char* iconPicture;
    // Zero: the canvas runs on its own threads; otherwise the window's
    // thread ticks it at this period once it shows.
    uint32_t tickPeriodMs;
};

} // namespace larder_shared
