/*
 * Checks the static pixel operations of ImageFrame on small pictures in memory: copying channels,
 * raising alpha, clearing, filling, blending, extending edges and recolouring clear pixels. A test
 * fills image data with known values, wraps it in a frame, runs an operation and reads pixels back
 * as 0xAARRGGBB. A frame refers to the data it is made from and holds no copy, so results show in
 * the data at once. The last test covers locks that fail.
 */
#include "engine/media/ImageFrame.h"
#include "testing/RecordingRenderer.h"

#include <gtest/gtest.h>

using testing_support::MemoryImageData;
using Vantor::ImageFrame;

namespace {

std::shared_ptr<MemoryImageData> data(int width, int height, std::uint32_t fill = 0)
{
    auto d = std::make_shared<MemoryImageData>("pixels", width, height, width, height,
                                               std::weak_ptr<Vantor::ImageManager>());
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            d->setPixel(x, y, fill);
    }
    return d;
}

} // namespace

TEST(ImagePixels, CopyChosenChannels)
{
    struct Case {
        int channels;
        std::uint32_t expected;
    };
    // Source 0x80ABCDEF over target 0xFF111111. Alpha alone gives 0x80111111, green alone replaces
    // only the 0xCD byte, and 7 stands for the three colours, with the target's alpha kept.
    const Case cases[] = {{ImageFrame::kAlpha, 0x80111111u}, {7, 0xFFABCDEFu}, {ImageFrame::kGreen, 0xFF11CD11u}};
    for (const Case& c : cases) {
        auto source = data(2, 2, 0x80ABCDEFu);
        auto target = data(2, 2, 0xFF111111u);
        // The target comes first here; raiseAlpha and blendPixels take the source first.
        EXPECT_TRUE(ImageFrame::copyPixels(ImageFrame(target), ImageFrame(source), c.channels, 2, 2));
        EXPECT_EQ(target->pixel(1, 1), c.expected) << c.channels;
    }
}

// The source lands at (1, 0) of the target, and each pixel keeps the higher alpha: 0x80 over 0x40
// gives 0x80, 0x10 over 0x40 leaves 0x40. The target stays red although the source is black, and
// target pixel 0 lies outside the copied area.
TEST(ImagePixels, RaiseAlphaNeverLowersNorRecolours)
{
    auto source = data(2, 1);
    source->setPixel(0, 0, 0x80000000u);
    source->setPixel(1, 0, 0x10000000u);
    auto target = data(3, 1, 0x40FF0000u);
    EXPECT_TRUE(ImageFrame::raiseAlpha(ImageFrame(source), ImageFrame(target), 2, 1, 1, 0));
    EXPECT_EQ(target->pixel(0, 0), 0x40FF0000u);
    EXPECT_EQ(target->pixel(1, 0), 0x80FF0000u);
    EXPECT_EQ(target->pixel(2, 0), 0x40FF0000u);
}

TEST(ImagePixels, ClearAndFill)
{
    auto d = data(3, 2, 0x20ABCDEFu);
    const ImageFrame frame(d);
    // Clearing sets a colour to 0 but alpha to 0xFF, so the cleared pixel is opaque: 0x20ABCDEF
    // becomes 0xFF00CDEF. Column 2 lies outside the 2 x 2 area and keeps its value.
    EXPECT_TRUE(ImageFrame::clearChannels(2, frame, 2, ImageFrame::kAlpha | ImageFrame::kRed));
    EXPECT_EQ(d->pixel(1, 1), 0xFF00CDEFu);
    EXPECT_EQ(d->pixel(2, 1), 0x20ABCDEFu);
    // Fills columns 1 and 2 of row 1 and replaces all four channels. (0, 1) still shows the result
    // of the clearing before it.
    EXPECT_TRUE(ImageFrame::fillPixels(frame, 1, 1, 2, 1, 0x12345678u));
    EXPECT_EQ(d->pixel(2, 1), 0x12345678u);
    EXPECT_EQ(d->pixel(0, 1), 0xFF00CDEFu);
}

TEST(ImagePixels, BlendKeepsDestinationAlpha)
{
    struct Case {
        const char* what;
        float factor;
        std::uint32_t source;
        // For the half way case, red goes from 0x20 towards 0xFF: the exact middle is 143.5, and
        // 0x8E, or 142, is expected. Alpha stays at the target's 0x40 in each case, even under an
        // opaque source.
        std::uint32_t expected;
    };
    // Destination 0x40204060 everywhere; three pixels: one pair and an odd one.
    const Case cases[] = {
        {"factor 0 changes nothing", 0.0f, 0xFFFFFFFFu, 0x40204060u},
        {"opaque pair copies exactly", 1.0f, 0xFF102030u, 0x40102030u},
        {"half way rounds down", 0.5f, 0xFFFFFFFFu, 0x408E9EAEu},
        {"transparent source leaves it", 1.0f, 0x00FFFFFFu, 0x40204060u},
    };
    for (const Case& c : cases) {
        auto source = data(3, 1, c.source);
        auto target = data(3, 1, 0x40204060u);
        EXPECT_TRUE(ImageFrame::blendPixels(ImageFrame(source), 3, 1, ImageFrame(target), 0, 0, c.factor));
        EXPECT_EQ(target->pixel(0, 0), c.expected) << c.what;
        // The third pixel is the odd one left after the pair, so this also checks that its alpha
        // is kept.
        EXPECT_EQ(target->pixel(2, 0) >> 24, 0x40u) << c.what;
    }
}

// The frame is the inner 2 x 2 of 4 x 4 data, and its pixels carry the numbers 1 to 4 to show
// where a value came from. Each ring pixel beside the frame takes the nearest frame pixel, so (3,
// 2) gets 4 from (2, 2). The corners touch the frame only diagonally and stay 0.
TEST(ImagePixels, ExtendEdgesFillsTheRingButNotItsCorners)
{
    auto d = data(4, 4, 0);
    d->setPixel(1, 1, 0xFF000001u);
    d->setPixel(2, 1, 0xFF000002u);
    d->setPixel(1, 2, 0xFF000003u);
    d->setPixel(2, 2, 0xFF000004u);
    EXPECT_TRUE(ImageFrame::extendEdges(ImageFrame(d, 1, 1, 2, 2)));
    EXPECT_EQ(d->pixel(1, 0), 0xFF000001u);
    EXPECT_EQ(d->pixel(2, 0), 0xFF000002u);
    EXPECT_EQ(d->pixel(3, 2), 0xFF000004u);
    EXPECT_EQ(d->pixel(1, 3), 0xFF000003u);
    EXPECT_EQ(d->pixel(0, 0), 0u);
    EXPECT_EQ(d->pixel(3, 3), 0u);
}

TEST(ImagePixels, ExtendEdgesAtTheDataEdgeStaysInside)
{
    // The frame covers the whole data: its ring lies outside and is skipped.
    auto d = data(1, 3, 0xFF00FF00u);
    EXPECT_TRUE(ImageFrame::extendEdges(ImageFrame(d)));
    EXPECT_EQ(d->pixel(0, 2), 0xFF00FF00u);
}

TEST(ImagePixels, TransparentPixelsTakeANeighboursColour)
{
    // One opaque red pixel amid transparency: only its direct neighbours turn red.
    auto d = data(5, 5, 0x00000000u);
    d->setPixel(2, 2, 0xFFFF0000u);
    EXPECT_TRUE(ImageFrame::fillTransparentColors(ImageFrame(d)));
    // Only the colour is taken over; alpha stays 0, so the pixel remains invisible.
    EXPECT_EQ(d->pixel(2, 1), 0x00FF0000u);
    EXPECT_EQ(d->pixel(1, 2), 0x00FF0000u);
    EXPECT_EQ(d->pixel(3, 2), 0x00FF0000u);
    EXPECT_EQ(d->pixel(2, 3), 0x00FF0000u);
    // Two steps away from the red pixel: a colour just filled in is not passed on. (1, 1) touches
    // it only diagonally and stays black as well.
    EXPECT_EQ(d->pixel(2, 0), 0u);
    EXPECT_EQ(d->pixel(1, 1), 0u);

    // A 3 x 3 frame: the edge middles change, the corners do not.
    auto small = data(3, 3, 0x00000000u);
    small->setPixel(1, 1, 0xFF00FF00u);
    EXPECT_TRUE(ImageFrame::fillTransparentColors(ImageFrame(small)));
    EXPECT_EQ(small->pixel(1, 0), 0x0000FF00u);
    EXPECT_EQ(small->pixel(0, 1), 0x0000FF00u);
    EXPECT_EQ(small->pixel(0, 0), 0u);

    // A 2 x 2 frame is left as it is: the call reports success, (1, 0) stays black beside a blue
    // pixel, and no lock remains held.
    auto tiny = data(2, 2, 0x00000000u);
    tiny->setPixel(0, 0, 0xFF0000FFu);
    EXPECT_TRUE(ImageFrame::fillTransparentColors(ImageFrame(tiny)));
    EXPECT_EQ(tiny->pixel(1, 0), 0u);
    EXPECT_EQ(tiny->lockCount(), 0);
}

TEST(ImagePixels, OnePixelWideFramesUseOnlyNeighboursInside)
{
    struct Case {
        int width, height;
    };
    for (const Case c : {Case{1, 5}, Case{5, 1}}) {
        auto d = data(c.width, c.height, 0x00000000u);
        d->setPixel(0, 0, 0xFF0000FFu);
        EXPECT_TRUE(ImageFrame::fillTransparentColors(ImageFrame(d)));
        const int farX = c.width - 1, farY = c.height - 1;
        // The pixel next to the blue one along the long side, (0, 1) for 1 x 5 and (1, 0) for 5 x
        // 1. The far end is four steps away and keeps its colour.
        EXPECT_EQ(d->pixel(c.width > 1 ? 1 : 0, c.height > 1 ? 1 : 0), 0x000000FFu) << c.width;
        EXPECT_EQ(d->pixel(farX, farY), 0u) << c.width;
    }
}

TEST(ImagePixels, FailedLocksTouchNothingAndCountsStay)
{
    auto locked = data(2, 2, 0x11111111u);
    auto source = data(2, 2, 0xFFFFFFFFu);
    source->setLocksFail(true);
    // The target can be locked but the source cannot. The target's lock has to be given back on
    // this way out, hence the count of 0, and no pixel may have been written.
    EXPECT_FALSE(ImageFrame::copyPixels(ImageFrame(locked), ImageFrame(source), 15, 2, 2));
    EXPECT_EQ(locked->pixel(0, 0), 0x11111111u);
    EXPECT_EQ(locked->lockCount(), 0);
    EXPECT_FALSE(ImageFrame::fillPixels(ImageFrame(source), 0, 0, 1, 1, 0));
    EXPECT_FALSE(ImageFrame::fillTransparentColors(ImageFrame(source)));
}
