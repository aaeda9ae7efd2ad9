// The older games' loading screen: the bar fills with the canvas's loading
// counters.
#include "games/larder_shared/LarderFrame.h"
#include "oldengine/sprite/GameCanvas3.h"
#include "oldengine/window/ImageWin32.h"
#include "testing/SoftwareScreenGraphics.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// An opaque colour counted pixel by pixel to measure the bar. Anything else painted right of the
// bar in this same colour would be counted as part of it.
constexpr uint32_t kBar = 0xFF20C040u;
constexpr int32_t kBarX = 286;
constexpr int32_t kBarY = 359;
constexpr int32_t kBarWidth = 200;

// Only the bar's place matters here. The pictures and the canvas maker stay null because the tests
// put what they need straight into the frame, so no archive and no loader thread take part.
const larder_shared::FrameRow kRow{
    .makeCanvas = nullptr,
    .barX = kBarX,
    .barY = kBarY,
    .barBackPicture = nullptr,
    .iconPicture = nullptr,
    .tickPeriodMs = 0,
};

// The bar's width on the loading screen with loaded of total items counted.
int32_t barShown(int32_t loaded, int32_t total)
{
    // The picture and the two counters are set by hand and a single paint is made, so the width
    // depends on nothing but loaded and total.
    auto* frame = new larder_shared::LarderFrame(kRow);
    auto* bar = new window::ImageWin32(kBarWidth, 10, 1, false);
    std::fill_n(bar->getData(), kBarWidth * 10, kBar);
    frame->barPicture = bar;
    auto* canvas = new sprite::GameCanvas3;
    canvas->itemCount = total;
    canvas->progress = loaded;
    frame->canvas = canvas;
    testing_support::SoftwareScreenGraphics screen(800, 600);
    frame->paintLoading(&screen);
    frame->release();
    int32_t width = 0;
    // Row kBarY + 5 lies inside the ten pixel high bar, away from its edges. The count starts at
    // the bar's left end and stops at the first other colour; the limit of 800 - kBarX keeps it
    // within the screen's row.
    while (width < 800 - kBarX && screen.pixels()[(kBarY + 5) * 800 + kBarX + width] == kBar)
        ++width;
    return width;
}

TEST(LoadingScreenTest, TheBarFillsWithTheItemsLoaded)
{
    struct Case {
        int32_t loaded;
        int32_t total;
        int32_t width;
    };
    // The width is 200 * loaded / total rounded down: 40 of 120 gives 66.67, so 66 pixels. A total
    // of 0, before anything has been counted, must give an empty bar and not a division by zero.
    for (const Case& c : {Case{0, 0, 0}, Case{0, 120, 0}, Case{40, 120, 66}, Case{120, 120, kBarWidth}}) {
        EXPECT_EQ(barShown(c.loaded, c.total), c.width) << c.loaded << " of " << c.total;
    }
}

// The loading picture is drawn centred across at its top; without one the
// whole frame is filled, so the window never shows what lay under it.
TEST(LoadingScreenTest, ThePictureIsCentredOrTheFrameIsFilled)
{
    constexpr uint32_t kPicture = 0xFF3060C0u;
    for (const bool withPicture : {true, false}) {
        auto* frame = new larder_shared::LarderFrame(kRow);
        if (withPicture) {
            auto* picture = new window::ImageWin32(100, 50, 1, false);
            std::fill_n(picture->getData(), 100 * 50, kPicture);
            frame->loadingPicture = picture;
            frame->loadingPictureTop = 275;
        }
        testing_support::SoftwareScreenGraphics screen(800, 600);
        frame->paintLoading(&screen);
        frame->release();
        const auto at = [&](int32_t x, int32_t y) { return screen.pixels()[static_cast<std::size_t>(y * 800 + x)]; };
        // A picture 100 wide on an 800 wide screen starts at (800 - 100) / 2 = 350 and ends at
        // 449; from top 275 its 50 rows end at 324. The pixels just outside, 349 and 450, catch a
        // shift of one either way.
        if (withPicture) {
            EXPECT_EQ(at(350, 275), kPicture);
            EXPECT_EQ(at(449, 324), kPicture);
            EXPECT_NE(at(349, 275), kPicture);
            EXPECT_NE(at(450, 275), kPicture);
        } else {
            EXPECT_EQ(at(0, 0), larder_shared::LarderFrame::kBackground);
            EXPECT_EQ(at(799, 599), larder_shared::LarderFrame::kBackground);
        }
    }
}

} // namespace
