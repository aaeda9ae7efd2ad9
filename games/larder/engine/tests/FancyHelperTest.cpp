// Larder's pixel rules beside the older engine's, one pixel at a time.
#include "games/larder/engine/FancyHelper.h"
#include "games/larder/engine/GraphicsI.h"
#include "games/larder/engine/Image.h"

#include <gtest/gtest.h>

namespace {

using larder::FancyHelper;

// One source pixel laid over one destination pixel. For alpha and redBalance 128 means unchanged:
// the defaults leave the source as it is, and an alpha of 256 doubles the source's own.
struct Blit {
    uint32_t source;
    uint32_t dest;
    int alpha = 128;
    int redBalance = 128;
};

// Source and target are both 1 x 1, so the answer comes from a single pixel. The blit writes
// through the pointer to d, which is why b is copied into locals first.
uint32_t blend(const Blit& b, bool destAlpha = false)
{
    uint32_t s = b.source, d = b.dest;
    FancyHelper helper;
    helper.alpha = b.alpha;
    helper.redBalance = b.redBalance;
    helper.source = {&s, 1, 1, 1, true};
    helper.blendBlit({0, 0, 1, 1}, {&d, 1, 1}, 0, 0, destAlpha);
    return d;
}

uint32_t add(const Blit& b)
{
    uint32_t s = b.source, d = b.dest;
    FancyHelper helper;
    helper.source = {&s, 1, 1, 1, true};
    helper.addBlit({0, 0, 1, 1}, {&d, 1, 1}, 0, 0, false);
    return d;
}

uint32_t shadow(uint32_t s, uint32_t d)
{
    FancyHelper helper;
    helper.source = {&s, 1, 1, 1, true};
    helper.shadowBlit({0, 0, 1, 1}, {&d, 1, 1}, 0, 0);
    return d;
}

TEST(LarderFancyHelper, BlendsByTheTable)
{
    // Fractions are dropped: 255 * 129 / 256 gives 128 (0x80), and red 100 * 255 / 128 gives 199
    // (0xC7). Red 200 would reach 398 and is held at 255. A copied pixel keeps the source's alpha
    // byte, hence 0x80 in the fourth result.
    struct Case {
        const char* what;
        Blit blit;
        uint32_t expected;
    } cases[] = {
        {"opaque source is copied", {0xFF102030u, 0xFF000000u}, 0xFF102030u},
        {"transparent source leaves the destination", {0x00102030u, 0xFF405060u}, 0xFF405060u},
        {"alpha 129 over black, f = 129", {0x81FFFFFFu, 0xFF000000u}, 0xFF808080u},
        {"helper 256 makes alpha 128 opaque", {0x80102030u, 0xFF000000u, 256}, 0x80102030u},
        {"red balance 255 on 100", {0xFF640000u, 0xFF000000u, 128, 255}, 0xFFC70000u},
        {"red balance 255 on 200 caps at 255", {0xFFC80000u, 0xFF000000u, 128, 255}, 0xFFFF0000u},
    };
    for (const Case& c : cases)
        EXPECT_EQ(blend(c.blit), c.expected) << c.what;
}

TEST(LarderFancyHelper, AlphaKeepingTargetTakesTheSourceWhereItIsEmpty)
{
    // The white under a destination alpha of 0 must not bleed into the result, so the source is
    // taken whole, alpha included.
    EXPECT_EQ(blend({0x80102030u, 0x00FFFFFFu}, true), 0x80102030u);
    // Destination alpha 1-254 blends as over an opaque pixel.
    EXPECT_EQ(blend({0x81FFFFFFu, 0x80000000u}, true), 0xFF808080u);
}

TEST(LarderFancyHelper, AddsLightScaledEvenWhenOpaque)
{
    // 128 * 255 / 256 gives 127, so even full alpha loses one step. Over 192 the sum is 319, held
    // at 255.
    EXPECT_EQ(add({0xFF808080u, 0xFF000000u}), 0xFF7F7F7Fu);
    EXPECT_EQ(add({0xFF808080u, 0xFFC0C0C0u}), 0xFFFFFFFFu);
    EXPECT_EQ(add({0x00808080u, 0xFF101010u}), 0xFF101010u);
}

TEST(LarderFancyHelper, ShadowDarkensUnderTheShape)
{
    // Full alpha takes 200 down to 101, about half; alpha 1 is too faint to change it.
    EXPECT_EQ(shadow(0xFF000000u, 0xFFC8C8C8u), 0xFF656565u);
    EXPECT_EQ(shadow(0x01000000u, 0xFFC8C8C8u), 0xFFC8C8C8u);
}

TEST(LarderGraphicsI, FillsAndSetsPixels)
{
    auto* image = new larder::Image(2, 1, 1, false);
    image->pixels()[0] = 0xFF000000u;
    image->pixels()[1] = 0xFF000000u;
    auto* g = static_cast<larder::GraphicsI*>(image->getGraphics());
    g->fillRect(0, 0, 1, 1, 0x80FF0000u);
    // Half alpha over black: 255 * 128 / 256 gives 127 (0x7F).
    EXPECT_EQ(g->getPixel(0, 0), 0xFF7F0000u);
    g->setPixel(1, 0, 0x80FF0000u);
    EXPECT_EQ(g->getPixel(1, 0), 0xFF7F0000u);
    g->setPixel(1, 0, 0xFF00FF00u);
    EXPECT_EQ(g->getPixel(1, 0), 0xFF00FF00u);
    EXPECT_EQ(g->getPixel(5, 0), 0u);
    g->release();
    image->release();
}

TEST(LarderGraphicsI, DrawsThroughTheClipAndTranslation)
{
    auto* target = new larder::Image(4, 4, 1, false);
    auto* source = new larder::Image(2, 2, 1, false);
    std::fill_n(source->pixels(), 4, 0xFFFFFFFFu);
    source->setAlphaFlag(true);
    larder::Graphics* g = target->getGraphics();
    g->translate(1, 1);
    larder::Graphics* sub = g->create();
    // The clip is in translated coordinates, so it leaves target column 1, rows 1 and 2. The
    // source's right column would land in column 2, which stays 0.
    sub->clipRect(0, 0, 1, 2);
    EXPECT_TRUE(sub->drawImage(source, 0, 0));
    sub->dispose();
    sub->release();
    const uint32_t* p = target->pixels();
    EXPECT_EQ(p[1 * 4 + 1], 0xFFFFFFFFu);
    EXPECT_EQ(p[2 * 4 + 1], 0xFFFFFFFFu);
    EXPECT_EQ(p[1 * 4 + 2], 0u);
    g->release();
    source->release();
    target->release();
}

} // namespace
