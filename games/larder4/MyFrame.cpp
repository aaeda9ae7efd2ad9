/*
 * Configures the shared window with one constant row: how to make the canvas, where the loading
 * bar stands, its pictures and the tick period.
 */
#include "games/larder4/MyFrame.h"

#include "games/larder4/Larder4Canvas.h"

namespace larder4 {

namespace {

const larder_shared::FrameRow kFrameRow{
    .makeCanvas = []() -> larder_shared::LarderCanvas* { return new Larder4Canvas; },
    .barX = 282,
    .barY = 432,
    .barBackPicture = "+loadingback",
    .iconPicture = "+102",
    .tickPeriodMs = 16,
};

} // namespace

MyFrame::MyFrame() : LarderFrame(kFrameRow) {}

// Null when there is no canvas or it is of another type.
Larder4Canvas* MyFrame::gameCanvas() const { return dynamic_cast<Larder4Canvas*>(canvas); }

} // namespace larder4
