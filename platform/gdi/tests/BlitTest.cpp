/*
 * Checks the copying calls of DeviceContext by painting small bitmaps and comparing pixels. Most
 * sources are numbered bitmaps, so a wrong pixel in the result also tells which source pixel was
 * read. The plain copies cover clipping, source bounds and overlap within one bitmap; the others
 * cover scaling, a key colour and alpha.
 */
#include "Pixels.h"
#include "platform/gdi/DeviceContext.h"

#include <gtest/gtest.h>

using namespace platform::gdi;
using platform::gdi::test::paintedPixels;

namespace {

// A source whose every pixel tells where it came from.
Bitmap numbered(int w, int h)
{
    // The constant 7 keeps even the pixel from (0, 0) different from the 0 of an unpainted bitmap.
    Bitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.row(y)[x] = rgb(x, y, 7);
    return b;
}

} // namespace

TEST(BitBlt, CopiesThroughTheClipAndCutsTheSourceToItsBounds)
{
    const Bitmap src = numbered(8, 8);
    Bitmap dst(20, 20);
    DeviceContext dc(&dst);
    Region clip(Rect{0, 0, 20, 6});
    clip.unite(Region(Rect{0, 10, 20, 20}));
    dc.selectClip(clip);
    // Source column 0 lands on column 6, and the 8 x 8 source ends at column 13 and row 9. The
    // clip lets rows 2 to 5 through. Its lower piece stays unpainted, since rows 10 and 11 would
    // need source rows 8 and 9.
    dc.bitBlt(4, 2, 10, 10, src, -2, 0); // columns -2 and -1 do not exist
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            const bool copied = x >= 6 && x < 14 && y >= 2 && y < 10 && clip.contains(x, y);
            EXPECT_EQ(dst.pixel(x, y), copied ? rgb(x - 6, y - 2, 7) : 0u) << x << "," << y;
        }
}

TEST(BitBlt, ScrollsWithinOneBitmapInEitherDirection)
{
    for (int shift : {1, -1, 3}) {
        SCOPED_TRACE(shift);
        Bitmap b = numbered(6, 6);
        // The bitmap is source and target at once, so the expected values must come from a copy
        // taken before the blit.
        const Bitmap before = b;
        DeviceContext dc(&b);
        // A shift of 1 goes wrong if pixels are copied from the top left onwards, a shift of -1 if
        // they are copied from the bottom right: each would read pixels already overwritten.
        dc.bitBlt(shift, shift, 6, 6, b, 0, 0);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 6; ++x) {
                const int sx = x - shift, sy = y - shift;
                const bool moved = sx >= 0 && sx < 6 && sy >= 0 && sy < 6;
                EXPECT_EQ(b.pixel(x, y), moved ? before.pixel(sx, sy) : before.pixel(x, y));
            }
    }
}

TEST(BitBlt, ScrollsWithinOneBitmapThroughAClipInPieces)
{
    struct Case {
        Rect first, second;
        int dx, dy;
    };
    // Each piece reads where the piece before it has already written.
    const Case cases[] = {
        {{0, 0, 3, 6}, {4, 0, 6, 6}, 2, 0},
        {{0, 0, 6, 3}, {0, 4, 6, 6}, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
        Bitmap b = numbered(6, 6);
        const Bitmap before = b;
        DeviceContext dc(&b);
        Region clip(c.first);
        clip.unite(Region(c.second));
        dc.selectClip(clip);
        // In the first case the left piece writes column 2 from column 0, and the right piece
        // fills column 4 from column 2. Column 4 must get the old column 2, not the value just
        // written there.
        dc.bitBlt(c.dx, c.dy, 6, 6, b, 0, 0);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 6; ++x) {
                const int sx = x - c.dx, sy = y - c.dy;
                // Both shifts are zero or positive, so sx and sy cannot pass 5 and need only the
                // lower check.
                const bool moved = clip.contains(x, y) && sx >= 0 && sy >= 0;
                EXPECT_EQ(b.pixel(x, y), moved ? before.pixel(sx, sy) : before.pixel(x, y)) << x << "," << y;
            }
    }
}

TEST(StretchBlt, EnlargesIntoBlocksAndShrinksToCentres)
{
    const Bitmap src = numbered(4, 4);
    Bitmap big(8, 8);
    DeviceContext dc(&big);
    dc.stretchBlt({0, 0, 8, 8}, src, {0, 0, 4, 4});
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(big.pixel(x, y), rgb(x / 2, y / 2, 7));

    Bitmap small(3, 2);
    DeviceContext dc2(&small);
    // Each target pixel stands for 2 x 2 source pixels and takes the one at its centre: (0 + 0.5)
    // * 2 = 1 and (1 + 0.5) * 2 = 3. Column 0 lies outside the target rectangle.
    dc2.stretchBlt({1, 0, 3, 2}, src, {0, 0, 4, 4}); // 2 x 2 out of 4 x 4
    EXPECT_EQ(small.pixel(0, 0), 0u);
    EXPECT_EQ(small.pixel(1, 0), rgb(1, 1, 7));
    EXPECT_EQ(small.pixel(2, 1), rgb(3, 3, 7));

    Bitmap clipped(8, 8);
    DeviceContext dc3(&clipped);
    dc3.intersectClip({0, 0, 3, 8});
    dc3.stretchBlt({0, 0, 8, 8}, src, {0, 0, 4, 4});
    // Three clipped columns of eight rows.
    EXPECT_EQ(paintedPixels(clipped).size(), 24u);
}

TEST(TransparentBlt, LeavesOutTheKeyColourWhateverItsAlpha)
{
    Bitmap src(2, 2);
    src.row(0)[0] = 0xFFFF00FF; // the key
    src.row(0)[1] = 0x00FF00FF; // the key with another alpha byte
    src.row(1)[0] = 0xFF102030;
    src.row(1)[1] = 0xFFFF00FE; // one step off the key
    Bitmap dst(2, 2);
    dst.fill(0xFF000000);
    DeviceContext dc(&dst);
    dc.transparentBlt({0, 0, 2, 2}, src, {0, 0, 2, 2}, 0xFFFF00FF);
    EXPECT_EQ(dst.pixel(0, 0), 0xFF000000u);
    EXPECT_EQ(dst.pixel(1, 0), 0xFF000000u);
    EXPECT_EQ(dst.pixel(0, 1), 0xFF102030u);
    EXPECT_EQ(dst.pixel(1, 1), 0xFFFF00FEu);
}

TEST(AlphaBlend, LaysSourceOverByItsAlphaAndTheConstant)
{
    Bitmap src(3, 1);
    src.row(0)[0] = 0xFFFF0000;
    src.row(0)[1] = 0x80FF0000;
    src.row(0)[2] = 0x00FF0000;
    struct Case {
        int constant;
        Color expected[3];
    } cases[] = {
        {255, {0xFFFF0000, 0xFF800000, 0xFF000000}},
        {128, {0xFF800000, 0xFF400000, 0xFF000000}},
        {0, {0xFF000000, 0xFF000000, 0xFF000000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.constant);
        Bitmap dst(3, 1);
        dst.fill(0xFF000000);
        DeviceContext dc(&dst);
        // Both alphas multiply: 0x80 with constant 128 gives 128 * 128 / 255, about 64, so red
        // becomes 0x40 over black. The colour bytes are not premultiplied, so the third pixel adds
        // nothing despite its red of 0xFF.
        dc.alphaBlend({0, 0, 3, 1}, src, {0, 0, 3, 1}, c.constant);
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(dst.pixel(x, 0), c.expected[x]) << x;
    }
}
