// The older games' loading screen: the bar fills with the canvas's loading
// counters.
#include "games/larder_shared/LarderFrame.h"
#include "oldengine/sprite/GameCanvas3.h"
#include "oldengine/window/ImageWin32.h"
#include "testing/SoftwareScreenGraphics.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

constexpr uint32_t kBar = 0xFF20C040u;
constexpr int32_t kBarX = 286;
constexpr int32_t kBarY = 359;
constexpr int32_t kBarWidth = 200;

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
    for (const Case& c : {Case{0, 0, 0}, Case{0, 120, 0}, Case{40, 120, 66}, Case{120, 120, kBarWidth}}) {
        EXPECT_EQ(barShown(c.loaded, c.total), c.width) << c.loaded << " of " << c.total;
    }
}

} // namespace
