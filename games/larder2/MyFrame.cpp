/*
 * Gives the shared frame this game's settings as one constant row, whose function makes the
 * canvas; gameCanvas() gives null for a canvas of another type.
 */
#include "games/larder2/MyFrame.h"

#include "games/larder2/Larder2Canvas.h"

namespace larder2 {

namespace {

const larder_shared::FrameRow kFrameRow{
    .makeCanvas = []() -> larder_shared::LarderCanvas* { return new Larder2Canvas; },
    .barX = 286,
    .barY = 359,
    .barBackPicture = nullptr,
    .iconPicture = "+102",
    .tickPeriodMs = 0,
};

} // namespace

MyFrame::MyFrame() : LarderFrame(kFrameRow) {}

Larder2Canvas* MyFrame::gameCanvas() const { return dynamic_cast<Larder2Canvas*>(canvas); }

} // namespace larder2
