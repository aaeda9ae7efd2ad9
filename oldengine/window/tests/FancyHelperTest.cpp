/*
 * Checks the image blits and colour fills of the software blitter. A table of single pixels fixes
 * the main cases, and the reference namespace holds a plain integer model of the same routines.
 * The random tests send one copy of a destination through the model and another through the
 * helper, and require equal pixels. The helper carries source picture, balance and alpha as state,
 * which the blit model reads too, so a test sets them before either side draws.
 */
#include "oldengine/window/FancyHelper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

using platform::gdi::Rect;
using window::FancyHelper;
using window::PixelTarget;

namespace {

// Blend and add come in two kinds that differ only in the last flag given to the helper; shadow
// takes no flag.
enum class Routine { Blend, BlendDestAlpha, Add, AddDestAlpha, Shadow };

struct BlitCase {
    const char* what;
    Routine routine;
    // The lower bytes are the red, green and blue balance, with 128 as neutral: 0x80FF8080 has
    // alpha 128, red 255 and neutral green and blue.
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

// The helper gets a pointer into the vector, so the vector must outlive the blits and keep its
// size. Rows lie without gaps, and the width must divide the pixel count: 20 pixels at width 20
// give height 1.
void setSource(FancyHelper& h, const std::vector<uint32_t>& pixels, int width, bool hasAlpha = true)
{
    h.sourcePixels = pixels.data();
    h.sourceWidth = h.sourceRowLength = width;
    h.sourceHeight = int(pixels.size()) / width;
    h.sourceHasAlpha = hasAlpha;
}

// The per-pixel integer formulas of the routines, one channel at a time: the
// reference the four-pixel arithmetic must match bit for bit.
namespace reference {

constexpr uint32_t opaqueAlpha = 0xFF000000u;

// Only the upper end needs a limit: with balances and alphas of 0 to 255 the formulas below do not
// fall under 0.
int clamp255(int v) { return std::min(v, 255); }
int channel(uint32_t p, int shift) { return int((p >> shift) & 0xFF); }

// Calls fn once for red, green and blue with the source, destination and balance value of that
// channel. The result must lie in 0 to 255, or it would spill into the next channel. Alpha is set
// to 255, so a caller that needs another alpha has to replace it.
template <class Fn>
uint32_t perChannel(uint32_t s, uint32_t d, const int (&balance)[3], Fn&& fn)
{
    return opaqueAlpha | uint32_t(fn(channel(s, 16), channel(d, 16), balance[0])) << 16
        | uint32_t(fn(channel(s, 8), channel(d, 8), balance[1])) << 8
        | uint32_t(fn(channel(s, 0), channel(d, 0), balance[2]));
}

bool isNeutral(const FancyHelper& h) { return h.balanceRed == 128 && h.balanceGreen == 128 && h.balanceBlue == 128; }

// Neutral balance with alpha 128 has formulas of its own, which round differently from the general
// ones. Without destination alpha, source alpha 129 with 255 over 0 gives 255 x 64 >> 7 = 127
// there, but a general blend with factor 129 gives 255 x 129 >> 8 = 128.
uint32_t blend(const FancyHelper& h, uint32_t s, uint32_t d, bool destAlpha)
{
    const int balance[3] = {h.balanceRed, h.balanceGreen, h.balanceBlue};
    const int al = h.alpha;
    const bool neutral = isNeutral(h);
    if (neutral && al == 128) {
        const int sA = int(s >> 24);
        if (sA == 255)
            return s;
        if (sA == 0)
            return d;
        // Halving the alpha drops its lowest bit, so 128 and 129 blend alike. The right shift
        // rounds down for negative differences too: 0 over 255 at alpha 128 gives 255 + (-16320 >>
        // 7) = 255 - 128 = 127.
        if (!destAlpha)
            return perChannel(s, d, balance, [sA](int sc, int dc, int) { return dc + (((sc - dc) * (sA >> 1)) >> 7); });
        const int dA = int(d >> 24);
        if (dA == 0)
            return s;
        if (dA == 255)
            return perChannel(s, d, balance, [sA](int sc, int dc, int) { return dc + ((sA * (sc - dc)) >> 8); });
        // Alpha 128 over 128 gives outA = 128 + 127 x 128 / 255 = 191 and a source weight e = 128
        // x 255 / 191 = 170, so red 255 over 0 becomes 170. This is the 0xBFAA0000 of the table
        // below.
        const int outA = sA + (255 - sA) * dA / 255;
        const int e = outA > 0 ? sA * 255 / outA : 0;
        // The mask removes the alpha of 255 that perChannel sets, to make room for outA.
        return (perChannel(s, d, balance, [e](int sc, int dc, int) { return (sc * e + dc * (255 - e)) / 255; })
                & 0x00FFFFFFu)
            | uint32_t(outA) << 24;
    }
    // Source alpha times global alpha reaches full strength at 255 x 128 = 32640. Below 128 the
    // factor big >> 7 would be 0, so the destination stays as it is, its alpha included: 1 x 64 =
    // 64 draws nothing.
    const int big = int(s >> 24) * al;
    if (big < 128)
        return d;
    // From 32640 on the source replaces the destination, which leaves factors of 1 to 254 for the
    // code below. Global alphas above 128 get here with sources that are not opaque: 200 x 200 =
    // 40000. A neutral source keeps its own alpha, a tinted one gets 255.
    if (big > 32639)
        return neutral ? s : perChannel(s, d, balance, [](int sc, int, int b) { return clamp255(b * sc >> 7); });
    const int a = big >> 7;
    if (destAlpha && (d >> 24) == 0)
        return s;
    if (neutral)
        return perChannel(s, d, balance, [a](int sc, int dc, int) { return dc + ((a * (sc - dc)) >> 8); });
    // With destination alpha the balance tints the mixed colour, otherwise the source before
    // mixing. For red 200 over 100 with balance 64 and a = 127, this gives 100 + 49 = 149 and then
    // 64 x 149 >> 7 = 74; the other order gives 64 x 200 / 128 = 100, which leaves 100 unchanged.
    if (destAlpha)
        return perChannel(s, d, balance,
                          [a](int sc, int dc, int b) { return clamp255(b * (dc + ((a * (sc - dc)) >> 8)) >> 7); });
    return perChannel(s, d, balance,
                      [a](int sc, int dc, int b) { return clamp255(dc + ((a * (b * sc / 128 - dc)) >> 8)); });
}

uint32_t add(const FancyHelper& h, uint32_t s, uint32_t d, bool destAlpha)
{
    const int balance[3] = {h.balanceRed, h.balanceGreen, h.balanceBlue};
    const int al = h.alpha;
    const int sA = int(s >> 24);
    const int big = sA * al;
    if (sA == 0 || big < 128)
        return d;
    if (destAlpha && (d >> 24) == 0)
        return s;
    if (isNeutral(h) && al == 128) {
        // Opaque sources add in full; the / 256 below would lose a step, as 255 x 255 / 256 = 254.
        if (sA == 255)
            return perChannel(s, d, balance, [](int sc, int dc, int) { return clamp255(dc + sc); });
        return perChannel(s, d, balance, [sA](int sc, int dc, int) { return clamp255(dc + sc * sA / 256); });
    }
    // The factor stops at one, so for an opaque source a global alpha above 128 adds no more than
    // 128 does.
    if (big > 32639)
        return perChannel(s, d, balance, [](int sc, int dc, int b) { return clamp255(dc + b * sc / 128); });
    const int a = big >> 7;
    return perChannel(s, d, balance, [a](int sc, int dc, int b) { return clamp255(dc + b * ((a * sc) >> 8) / 128); });
}

// Uses the source's alpha, not its colour. Adding 255 before the division rounds the loss up, so a
// strength of 1 already darkens a channel above 0 by one. At 255 x 128, o is 127 and 200 loses
// (25400 + 255) / 256 = 100.
uint32_t shadow(const FancyHelper& h, uint32_t s, uint32_t d)
{
    const int balance[3] = {0, 0, 0};
    const int big = int(s >> 24) * h.alpha;
    if (big < 256)
        return d;
    const int o = big >> 8;
    return perChannel(s, d, balance, [o](int, int dc, int) { return dc - (o * dc + 255) / 256; });
}

// Full alpha does not quite reach the colour: 255 over 0 gives 255 x 255 >> 8 = 254. The caller
// must keep out an alpha of 0, since perChannel would still make the pixel opaque.
uint32_t blendFill(uint32_t colour, uint32_t d)
{
    const int ca = int(colour >> 24);
    const int none[3] = {0, 0, 0};
    return perChannel(colour, d, none, [ca](int c, int dc, int) { return dc + ((ca * (c - dc)) >> 8); });
}

// The result can be empty or turned round when the clip misses the target; loops over it then do
// not run. A clip of {2, -3, 9, 9} on a 4 x 1 target becomes {2, 0, 4, 1}.
Rect clipToTarget(const Rect& clip, const PixelTarget& dest)
{
    return {std::max(clip.left, 0), std::max(clip.top, 0), std::min(clip.right, dest.rowLength),
            std::min(clip.bottom, dest.height)};
}

// One pixel after the other, in rows from the top, as the routines' contract reads.
void run(const FancyHelper& h, Routine routine, const PixelTarget& dest, int x, int y, const Rect& clip)
{
    if (!h.sourcePixels || h.alpha == 0)
        return;
    const Rect r = clipToTarget(clip, dest).intersected(Rect::fromSize(x, y, h.sourceWidth, h.sourceHeight));
    for (int row = r.top; row < r.bottom; ++row)
        for (int column = r.left; column < r.right; ++column) {
            // The intersection keeps row - y and column - x inside the source: at x = -10, column
            // 0 reads source column 10. The pixel is fetched only at its turn, so a source that
            // shares memory with the destination shows earlier writes.
            const uint32_t raw = h.sourcePixels[size_t(row - y) * h.sourceRowLength + (column - x)];
            const uint32_t s = h.sourceHasAlpha ? raw : raw | opaqueAlpha;
            uint32_t& d = dest.pixels[size_t(row) * dest.rowLength + column];
            switch (routine) {
            case Routine::Blend: d = blend(h, s, d, false); break;
            case Routine::BlendDestAlpha: d = blend(h, s, d, true); break;
            case Routine::Add: d = add(h, s, d, false); break;
            case Routine::AddDestAlpha: d = add(h, s, d, true); break;
            case Routine::Shadow: d = shadow(h, s, d); break;
            }
        }
}

} // namespace reference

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
    // Taken as it is, alpha 0 would leave the white pixel; counted as opaque, the source covers it
    // with black.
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
    // The low byte of a source pixel is its column, so the expected values name the columns that
    // were drawn.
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
    // 0 and 255 are left out because they mean no change and a plain copy. The remaining 254
    // pixels are no multiple of four, so the row also ends in an incomplete group.
    for (uint32_t sA = 1; sA < 255; ++sA) {
        // Red rises from 0 towards 255, green falls from 255 towards 0 and blue starts at the
        // alpha value, so differences of both signs occur.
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

namespace {

// Pixels whose alpha is often 0 or 255, the values the routines treat apart.
uint32_t randomPixel(std::mt19937& random)
{
    const uint32_t bits = random();
    switch (random() % 4) {
    case 0: return bits & 0x00FFFFFFu;
    case 1: return bits | 0xFF000000u;
    default: return bits;
    }
}

int randomLevel(std::mt19937& random)
{
    switch (random() % 4) {
    case 0: return 128;
    case 1: return 255;
    default: return int(random() % 256);
    }
}

} // namespace

TEST(FancyHelper, BlitsMatchThePerPixelFormulasOnRandomPictures)
{
    // The fixed seed makes a failing round repeatable. Adding or moving a draw changes the
    // pictures of the rounds after it.
    std::mt19937 random(33);
    const Routine routines[] = {Routine::Blend, Routine::BlendDestAlpha, Routine::Add, Routine::AddDestAlpha,
                                Routine::Shadow};
    for (int round = 0; round < 4000; ++round) {
        FancyHelper h;
        // Mostly neutral balances and full alpha, the routines' fast paths.
        if (random() % 2) {
            h.balanceRed = randomLevel(random);
            h.balanceGreen = randomLevel(random);
            h.balanceBlue = randomLevel(random);
        }
        h.alpha = random() % 2 ? 128 : randomLevel(random);
        const int width = 1 + int(random() % 13), height = 1 + int(random() % 3);
        std::vector<uint32_t> source(size_t(width) * height);
        for (uint32_t& p : source)
            p = randomPixel(random);
        setSource(h, source, width, random() % 4 != 0);
        const int destWidth = 1 + int(random() % 17), destHeight = 1 + int(random() % 4);
        std::vector<uint32_t> dest(size_t(destWidth) * destHeight);
        for (uint32_t& p : dest)
            p = randomPixel(random);
        // x runs from -6 to 17 and y from -2 to 3, so images can hang over the edges or miss the
        // target.
        const int x = int(random() % 24) - 6, y = int(random() % 6) - 2;
        // A random clip may be empty or turned round, such as left 5 with right 3; both sides must
        // then draw nothing.
        const Rect clip = random() % 2
            ? everything
            : Rect{int(random() % 8) - 2, int(random() % 4) - 1, int(random() % 20), int(random() % 5)};
        const Routine routine = routines[random() % 5];
        std::vector<uint32_t> expected = dest;
        reference::run(h, routine, {expected.data(), destWidth, destHeight}, x, y, clip);
        run(h, routine, {dest.data(), destWidth, destHeight}, x, y, clip);
        ASSERT_EQ(dest, expected) << "round " << round << " routine " << int(routine) << " balance " << h.balanceRed
                                  << "/" << h.balanceGreen << "/" << h.balanceBlue << " alpha " << h.alpha;
    }
}

TEST(FancyHelper, AnImageDrawnOntoItselfReadsWhatItHasJustWritten)
{
    // Shifted right by a few pixels, each pixel's source is a pixel the same
    // row has already written.
    std::mt19937 random(7);
    constexpr int width = 41;
    // At shift 1 a group of four read at once would take three pixels that it is about to write
    // itself, so the small shifts are the hard ones.
    for (int shift = 0; shift <= 10; ++shift) {
        for (const Routine routine : {Routine::Blend, Routine::Add, Routine::Shadow}) {
            std::vector<uint32_t> pixels(width);
            for (uint32_t& p : pixels)
                p = randomPixel(random);
            std::vector<uint32_t> expected = pixels;
            FancyHelper h;
            // Source and destination must be the same vector, so the helper is aimed at expected
            // for the formulas and at pixels for the blit.
            setSource(h, expected, width);
            reference::run(h, routine, {expected.data(), width, 1}, shift, 0, everything);
            setSource(h, pixels, width);
            run(h, routine, {pixels.data(), width, 1}, shift, 0);
            EXPECT_EQ(pixels, expected) << "shift " << shift << " routine " << int(routine);
        }
    }
}

TEST(FancyHelper, FillsMatchThePerPixelFormulasOnRandomPictures)
{
    std::mt19937 random(5);
    for (int round = 0; round < 500; ++round) {
        const int width = 1 + int(random() % 17), height = 1 + int(random() % 3);
        std::vector<uint32_t> dest(size_t(width) * height);
        for (uint32_t& p : dest)
            p = randomPixel(random);
        const uint32_t colour = randomPixel(random);
        const Rect clip{int(random() % 6) - 2, int(random() % 3) - 1, int(random() % 20), int(random() % 5)};
        std::vector<uint32_t> expected = dest, filled = dest;
        const Rect r = reference::clipToTarget(clip, {dest.data(), width, height});
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                uint32_t& e = expected[size_t(y) * width + x];
                // blendFill leaves the picture alone at alpha 0, while fillPixels stores the
                // colour as it is, alpha included.
                if (colour >> 24 != 0)
                    e = reference::blendFill(colour, e);
                filled[size_t(y) * width + x] = colour;
            }
        // Taken before blendFill changes dest, so both fills start from the same picture.
        std::vector<uint32_t> fillResult = dest;
        FancyHelper::blendFill(clip, {dest.data(), width, height}, colour);
        FancyHelper::fillPixels(clip, {fillResult.data(), width, height}, colour);
        ASSERT_EQ(dest, expected) << "round " << round;
        ASSERT_EQ(fillResult, filled) << "round " << round;
    }
}
