#include "oldengine/window/FancyHelper.h"

#include <gtest/gtest.h>

#include <vector>

using platform::gdi::Rect;
using window::FancyHelper;
using window::PixelTarget;

namespace {

enum class Routine { Blend, BlendDestAlpha, Add, AddDestAlpha, Shadow };

struct BlitCase {
    const char* what;
    Routine routine;
    uint32_t balance; // alpha byte = the helper's alpha
    uint32_t source;
    uint32_t dest;
    uint32_t expected;
};

const Rect everything{-1000, -1000, 1000, 1000};

void run(FancyHelper& h, Routine routine, const PixelTarget& t, int x, int y, const Rect& clip = everything)
{
    switch (routine) {
    case Routine::Blend: h.blendBlit(clip, t, x, y, false); break;
    case Routine::BlendDestAlpha: h.blendBlit(clip, t, x, y, true); break;
    case Routine::Add: h.addBlit(clip, t, x, y, false); break;
    case Routine::AddDestAlpha: h.addBlit(clip, t, x, y, true); break;
    case Routine::Shadow: h.shadowBlit(clip, t, x, y); break;
    }
}

void setSource(FancyHelper& h, const std::vector<uint32_t>& pixels, int width, bool hasAlpha = true)
{
    h.sourcePixels = pixels.data();
    h.sourceWidth = h.sourceRowLength = width;
    h.sourceHeight = int(pixels.size()) / width;
    h.sourceHasAlpha = hasAlpha;
}

} // namespace

TEST(FancyHelper, BlitsOnePixelAsTheirTablesSay)
{
    const BlitCase cases[] = {
        {"transparent source leaves the destination", Routine::Blend, 0x80808080, 0x00FF0000, 0xFF102030, 0xFF102030},
        {"opaque source replaces it", Routine::Blend, 0x80808080, 0xFFFF0000, 0xFF102030, 0xFFFF0000},
        {"half alpha blends by sA >> 1", Routine::Blend, 0x80808080, 0x80FF0000, 0xFF000000, 0xFF7F0000},
        {"over half-transparent destination", Routine::BlendDestAlpha, 0x80808080, 0x80FF0000, 0x80000000, 0xBFAA0000},
        {"over transparent destination copies", Routine::BlendDestAlpha, 0x80808080, 0x80FF0000, 0x00123456,
         0x80FF0000},
        {"over opaque destination", Routine::BlendDestAlpha, 0x80808080, 0x80FF0000, 0xFF0000FF, 0xFF7F007F},
        {"global alpha 64 halves", Routine::Blend, 0x40808080, 0xFFFF0000, 0xFF000000, 0xFF7E0000},
        {"global alpha too small to show", Routine::Blend, 0x40808080, 0x01FF0000, 0xFF000000, 0xFF000000},
        {"global alpha above 128 copies", Routine::Blend, 0xC8808080, 0xFF112233, 0xFF000000, 0xFF112233},
        {"global alpha 0 draws nothing", Routine::Blend, 0x00808080, 0xFFFFFFFF, 0xFF000000, 0xFF000000},
        {"balance tints an opaque source", Routine::Blend, 0x80FF8080, 0xFFC86432, 0xFF000000, 0xFFFF6432},
        {"balance tints the source before blending", Routine::Blend, 0x40408080, 0xFFC80000, 0xFF640000, 0xFF640000},
        {"with destination alpha it tints the result", Routine::BlendDestAlpha, 0x40408080, 0xFFC80000, 0xFF640000,
         0xFF4A0000},
        {"addition saturates", Routine::Add, 0x80808080, 0xFF808080, 0xFFC0C0C0, 0xFFFFFFFF},
        {"addition by source alpha", Routine::Add, 0x80808080, 0x80800000, 0xFF100000, 0xFF500000},
        {"addition over transparent destination copies", Routine::AddDestAlpha, 0x80808080, 0xFF808080, 0x00C0C0C0,
         0xFF808080},
        {"addition by global alpha", Routine::Add, 0x40808080, 0xFF800000, 0xFF100000, 0xFF4F0000},
        {"addition with balance", Routine::Add, 0x80FF8080, 0xFF400000, 0xFF100000, 0xFF8F0000},
        {"addition of a transparent source", Routine::AddDestAlpha, 0x80808080, 0x00808080, 0x00C0C0C0, 0x00C0C0C0},
        {"shadow halves under an opaque source", Routine::Shadow, 0x80808080, 0xFF000000, 0xFFC8C8C8, 0xFF646464},
        {"no shadow under a transparent source", Routine::Shadow, 0x80808080, 0x00000000, 0xFFC8C8C8, 0xFFC8C8C8},
    };
    for (const BlitCase& c : cases) {
        FancyHelper h;
        h.setBalance(c.balance);
        const std::vector<uint32_t> source{c.source};
        setSource(h, source, 1);
        uint32_t dest = c.dest;
        run(h, c.routine, {&dest, 1, 1}, 0, 0);
        EXPECT_EQ(dest, c.expected) << c.what;
    }
}

TEST(FancyHelper, SourceWithoutAlphaCountsAsOpaque)
{
    FancyHelper h;
    const std::vector<uint32_t> blank{0x00000000};
    setSource(h, blank, 1, false);
    uint32_t dest = 0xFFFFFFFF;
    h.blendBlit(everything, {&dest, 1, 1}, 0, 0, false);
    EXPECT_EQ(dest, 0xFF000000u);
}

TEST(FancyHelper, BalanceColourAndBlendFill)
{
    FancyHelper h;
    EXPECT_EQ(h.balanceColour(200, 100, 50), 0xFFC86432u);
    h.balanceBlue = 255;
    EXPECT_EQ(h.balanceColour(200, 100, 50), 0xFFC86463u); // clamp(50 x 255 >> 7) = 99

    uint32_t pixel = 0xFF000000;
    FancyHelper::blendFill(everything, {&pixel, 1, 1}, 0x80FF0000);
    EXPECT_EQ(pixel, 0xFF7F0000u);
    FancyHelper::blendFill(everything, {&pixel, 1, 1}, 0x00FFFFFF);
    EXPECT_EQ(pixel, 0xFF7F0000u);
}

TEST(FancyHelper, BlitsAreCutToClipAndDestination)
{
    FancyHelper h;
    std::vector<uint32_t> source(20);
    for (uint32_t i = 0; i < 20; ++i)
        source[i] = 0xFF000000 | i;
    setSource(h, source, 20);

    // At x = -10 the first destination column shows source column 10.
    std::vector<uint32_t> dest(4, 0xFFFFFFFF);
    h.blendBlit(everything, {dest.data(), 4, 1}, -10, 0, false);
    EXPECT_EQ(dest, (std::vector<uint32_t>{0xFF00000A, 0xFF00000B, 0xFF00000C, 0xFF00000D}));

    // The clip rectangle limits it; one beyond the destination is cut.
    dest.assign(4, 0xFFFFFFFF);
    h.blendBlit(Rect{1, 0, 2, 5}, {dest.data(), 4, 1}, 0, 0, false);
    EXPECT_EQ(dest, (std::vector<uint32_t>{0xFFFFFFFF, 0xFF000001, 0xFFFFFFFF, 0xFFFFFFFF}));

    dest.assign(4, 0xFFFFFFFF);
    FancyHelper::fillPixels(Rect{2, -3, 9, 9}, {dest.data(), 4, 1}, 0xFF00FF00);
    EXPECT_EQ(dest, (std::vector<uint32_t>{0xFFFFFFFF, 0xFFFFFFFF, 0xFF00FF00, 0xFF00FF00}));

    // Areas that do not meet draw nothing.
    dest.assign(4, 0xFFFFFFFF);
    h.blendBlit(everything, {dest.data(), 4, 1}, 4, 0, false);
    h.blendBlit(everything, {dest.data(), 4, 1}, 0, 1, false);
    EXPECT_EQ(dest, std::vector<uint32_t>(4, 0xFFFFFFFF));
}

TEST(FancyHelper, PlainBlendOfAWholeRowMatchesThePerChannelFormula)
{
    // The four-lane arithmetic must agree with d + (((s - d) x (sA >> 1)) >> 7)
    // for every alpha and extreme channels.
    FancyHelper h;
    std::vector<uint32_t> source, dest, expected;
    for (uint32_t sA = 1; sA < 255; ++sA) {
        const uint32_t s = sA << 24 | 0x00FF00FF, d = 0xFF00FF00 | (sA & 0xFF);
        source.push_back(s);
        dest.push_back(d);
        uint32_t e = 0xFF000000;
        for (int shift = 0; shift <= 16; shift += 8) {
            const int sc = int(s >> shift & 0xFF), dc = int(d >> shift & 0xFF);
            e |= uint32_t(dc + (((sc - dc) * int(sA >> 1)) >> 7)) << shift;
        }
        expected.push_back(e);
    }
    setSource(h, source, int(source.size()));
    h.blendBlit(everything, {dest.data(), int(dest.size()), 1}, 0, 0, false);
    EXPECT_EQ(dest, expected);
}
