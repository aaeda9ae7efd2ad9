/*
 * Builds small GIF files in memory and compares what GifDecoder makes of them with the expected
 * pixels. lzwCodes turns palette indices into codes, subBlocks packs those into bytes, and
 * GifBuilder puts header, palettes, blocks and trailer around them. A test that needs an exact
 * code sequence passes its own codes to imageCodes instead of going through image. Damaged files
 * are cut or patched from a good one, or built with a piece left out, and must fail with a line in
 * the log.
 */
#include "oldengine/window/GifDecoder.h"
#include "testing/LogCapture.h"

#include <gtest/gtest.h>

#include <map>

using window::GifDecoder;

namespace {

using Code = std::pair<int, int>; // value, width in bits

// LZW codes as a GIF writer makes them: a clear code first, no further
// resets (a full table just stops growing), the end code last. Each code is
// given the width the reader is at when it reads it.
std::vector<Code> lzwCodes(const std::vector<uint8_t>& indices, int minCodeSize)
{
    // The clear code comes right after the root codes and the end code after that, so new entries
    // start at clear + 2. With a minimum size of 2 these are 4, 5 and 6, and codes start 3 bits
    // wide. Indices must be below clear.
    const int clear = 1 << minCodeSize;
    std::vector<Code> codes;
    int readerNext = clear + 2, readerWidth = minCodeSize + 1;
    bool first = true;
    // Follows the reader's table, which gets no entry for the first code after the clear code and
    // one for each later code until it is full. The width grows once the next entry no longer
    // fits: with size 2 the second and third codes raise readerNext from 6 to 8, so the fourth is
    // written with 4 bits. At 4096 entries the width stays at 12.
    auto put = [&](int code) {
        codes.push_back({code, readerWidth});
        if (first) {
            first = false;
        } else if (readerNext < 4096 && ++readerNext == (1 << readerWidth) && readerNext < 4096) {
            ++readerWidth;
        }
    };
    // Written directly rather than through put, which would take it for the first data code and
    // count an entry too early.
    codes.push_back({clear, readerWidth});
    std::map<std::pair<int, int>, int> table;
    int next = clear + 2, w = -1;
    for (uint8_t c : indices) {
        if (w < 0) {
            w = c;
            continue;
        }
        // Extends the current string for as long as the table knows it; only the longest known
        // string is written, and that string plus the index that broke it becomes the next entry.
        if (auto it = table.find({w, c}); it != table.end()) {
            w = it->second;
            continue;
        }
        put(w);
        if (next < 4096)
            table[{w, c}] = next++;
        w = c;
    }
    if (w >= 0)
        put(w);
    put(clear + 1);
    return codes;
}

// Codes packed least significant bit first into data sub-blocks.
std::vector<uint8_t> subBlocks(const std::vector<Code>& codes)
{
    std::vector<uint8_t> packed;
    uint32_t bits = 0;
    int count = 0;
    for (auto [value, width] : codes) {
        // At most 7 bits are left over from the code before, so with a 12 bit code the 32 bit
        // buffer holds no more than 19. Codes 4, 0, 6, 5 of 3 bits each become the bytes 0x84 and
        // 0x0B, the last filled up with zero bits.
        bits |= uint32_t(value) << count;
        count += width;
        while (count >= 8) {
            packed.push_back(uint8_t(bits));
            bits >>= 8;
            count -= 8;
        }
    }
    if (count > 0)
        packed.push_back(uint8_t(bits));
    std::vector<uint8_t> out;
    for (size_t i = 0; i < packed.size(); i += 255) {
        const size_t n = std::min<size_t>(255, packed.size() - i);
        out.push_back(uint8_t(n));
        out.insert(out.end(), packed.begin() + i, packed.begin() + i + n);
    }
    out.push_back(0);
    return out;
}

// Writes a GIF file block by block.
struct GifBuilder {
    std::vector<uint8_t> bytes;

    GifBuilder(int w, int h, const std::vector<uint32_t>& palette)
    {
        const char* head = "GIF89a";
        bytes.assign(head, head + 6);
        word(w);
        word(h);
        bytes.push_back(palette.empty() ? 0 : uint8_t(0x80 | paletteBits(palette)));
        bytes.push_back(0);
        bytes.push_back(0);
        colours(palette);
    }
    void word(int v)
    {
        bytes.push_back(uint8_t(v));
        bytes.push_back(uint8_t(v >> 8));
    }
    // The file stores the palette size as s for 2 << s colours: 2 colours give 0, 8 give 2 and 256
    // give 7. The field has three bits, so a palette may have at most 256 colours.
    static int paletteBits(const std::vector<uint32_t>& palette)
    {
        int s = 0;
        while ((2u << s) < palette.size())
            ++s;
        return s;
    }
    void colours(const std::vector<uint32_t>& palette)
    {
        if (palette.empty())
            return;
        for (size_t i = 0; i < (2u << paletteBits(palette)); ++i) {
            const uint32_t c = i < palette.size() ? palette[i] : 0;
            bytes.insert(bytes.end(), {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)});
        }
    }
    GifBuilder& graphicControl(int transparentIndex)
    {
        bytes.insert(bytes.end(),
                     {0x21, 0xF9, 4, uint8_t(transparentIndex >= 0 ? 1 : 0), 10, 0,
                      uint8_t(transparentIndex >= 0 ? transparentIndex : 0), 0});
        return *this;
    }
    GifBuilder& loopBlock()
    {
        const char* id = "NETSCAPE2.0";
        bytes.insert(bytes.end(), {0x21, 0xFF, 11});
        bytes.insert(bytes.end(), id, id + 11);
        bytes.insert(bytes.end(), {3, 1, 0, 0, 0});
        return *this;
    }
    GifBuilder& imageCodes(int left, int top, int w, int h, int minCodeSize, const std::vector<Code>& codes,
                           bool interlaced = false, const std::vector<uint32_t>& localPalette = {})
    {
        bytes.push_back(0x2C);
        word(left);
        word(top);
        word(w);
        word(h);
        bytes.push_back(
            uint8_t((interlaced ? 0x40 : 0) | (localPalette.empty() ? 0 : 0x80 | paletteBits(localPalette))));
        colours(localPalette);
        bytes.push_back(uint8_t(minCodeSize));
        const std::vector<uint8_t> data = subBlocks(codes);
        bytes.insert(bytes.end(), data.begin(), data.end());
        return *this;
    }
    GifBuilder& image(int left, int top, int w, int h, const std::vector<uint8_t>& indices, int minCodeSize = 2,
                      bool interlaced = false)
    {
        return imageCodes(left, top, w, h, minCodeSize, lzwCodes(indices, minCodeSize), interlaced);
    }
    // Adds the trailer to the builder's own bytes, so it is called once, at the end. Reading bytes
    // instead gives a file that stops without a trailer.
    std::vector<uint8_t> done()
    {
        bytes.push_back(0x3B);
        return bytes;
    }
};

const std::vector<uint32_t> blackWhite = {0x000000, 0xFFFFFF};

} // namespace

TEST(GifDecoder, TransparentIndexBecomesTransparentBlack)
{
    const auto gif = GifBuilder(2, 2, blackWhite).graphicControl(1).image(0, 0, 2, 2, {0, 1, 1, 0}).done();
    GifDecoder d;
    ASSERT_EQ(d.decode(gif.data(), gif.size()), GifDecoder::Decoded);
    EXPECT_EQ(d.width(), 2);
    EXPECT_EQ(d.height(), 2);
    EXPECT_TRUE(d.hasTransparency());
    EXPECT_EQ(d.pixels(), (std::vector<uint32_t>{0xFF000000, 0, 0, 0xFF000000}));

    const auto plain = GifBuilder(2, 1, blackWhite).image(0, 0, 2, 1, {1, 0}).done();
    // The same decoder goes on from a file with transparency, so its flag and pixels must start
    // afresh with this decode.
    ASSERT_EQ(d.decode(plain.data(), plain.size()), GifDecoder::Decoded);
    EXPECT_FALSE(d.hasTransparency());
    EXPECT_EQ(d.pixels(), (std::vector<uint32_t>{0xFFFFFFFF, 0xFF000000}));

    ASSERT_EQ(d.decode(gif.data(), gif.size(), true), GifDecoder::SizeOnly);
    EXPECT_EQ(d.width(), 2);
    EXPECT_TRUE(d.pixels().empty());
}

TEST(GifDecoder, InterlacedRowsArriveInFourPasses)
{
    std::vector<uint32_t> palette;
    for (uint32_t i = 0; i < 8; ++i)
        palette.push_back(i);
    // The k-th stored row holds colour k.
    const auto gif = GifBuilder(1, 8, palette).image(0, 0, 1, 8, {0, 1, 2, 3, 4, 5, 6, 7}, 3, true).done();
    GifDecoder d;
    ASSERT_EQ(d.decode(gif.data(), gif.size()), GifDecoder::Decoded);
    // Indexed by the row on screen: stored row 1 goes to row 4, stored row 3 to row 6.
    const int storedRowOf[8] = {0, 4, 2, 5, 1, 6, 3, 7}; // rows 0, 4 | 2, 6 | 1, 3, 5, 7
    for (int row = 0; row < 8; ++row)
        EXPECT_EQ(d.pixels()[row], 0xFF000000u | storedRowOf[row]) << row;
}

TEST(GifDecoder, CodeOfTheEntryBeingMadeRepeatsThePreviousString)
{
    // clear, "0", then code 6 before it exists: "0" + "0".
    const auto gif = GifBuilder(3, 1, blackWhite).imageCodes(0, 0, 3, 1, 2, {{4, 3}, {0, 3}, {6, 3}, {5, 3}}).done();
    GifDecoder d;
    ASSERT_EQ(d.decode(gif.data(), gif.size()), GifDecoder::Decoded);
    EXPECT_EQ(d.pixels(), std::vector<uint32_t>(3, 0xFF000000));

    // clear, "0", "1" (entry 6 = "01"), 6 (entry 7 = "10"; the codes widen to
    // 4 bits), then 8 before it exists: "01" + "0".
    const auto longer =
        GifBuilder(7, 1, blackWhite).imageCodes(0, 0, 7, 1, 2, {{4, 3}, {0, 3}, {1, 3}, {6, 3}, {8, 4}, {5, 4}}).done();
    ASSERT_EQ(d.decode(longer.data(), longer.size()), GifDecoder::Decoded);
    const uint32_t k = 0xFF000000, w = 0xFFFFFFFF;
    // The strings 0, 1, 01 and 010 make 1 + 1 + 2 + 3 = 7 pixels.
    EXPECT_EQ(d.pixels(), (std::vector<uint32_t>{k, w, k, w, k, w, k}));
}

TEST(GifDecoder, FullTableKeepsDecodingWithoutNewEntries)
{
    // Varied data fills all 4096 entries long before its end.
    std::vector<uint8_t> indices(200 * 120);
    uint32_t seed = 12345;
    for (uint8_t& v : indices) {
        seed = seed * 1103515245 + 12345;
        v = uint8_t(seed >> 16);
    }
    std::vector<uint32_t> palette(256);
    for (uint32_t i = 0; i < 256; ++i)
        palette[i] = i * 0x010101;
    const auto gif = GifBuilder(200, 120, palette).image(0, 0, 200, 120, indices, 8).done();
    GifDecoder d;
    ASSERT_EQ(d.decode(gif.data(), gif.size()), GifDecoder::Decoded);
    ASSERT_EQ(d.pixels().size(), indices.size());
    for (size_t i = 0; i < indices.size(); ++i)
        ASSERT_EQ(d.pixels()[i], 0xFF000000u | indices[i] * 0x010101u) << i;
}

TEST(GifDecoder, OnlyTheFirstOfSeveralFramesIsDecoded)
{
    // The second picture is black and marks index 0 as transparent, so decoding it would change
    // both the flag and the pixels.
    const auto gif = GifBuilder(2, 2, blackWhite)
                         .loopBlock()
                         .graphicControl(-1)
                         .image(0, 0, 2, 2, {1, 1, 1, 1})
                         .graphicControl(0)
                         .image(0, 0, 2, 2, {0, 0, 0, 0})
                         .done();
    GifDecoder d;
    ASSERT_EQ(d.decode(gif.data(), gif.size()), GifDecoder::Decoded);
    EXPECT_FALSE(d.hasTransparency());
    EXPECT_EQ(d.pixels(), std::vector<uint32_t>(4, 0xFFFFFFFF));
}

TEST(GifDecoder, PicturesReachingPastTheScreenAreCut)
{
    // A 3 x 3 picture at (2, 1) on a 4 x 3 screen: two columns and two rows show.
    const auto gif = GifBuilder(4, 3, blackWhite).image(2, 1, 3, 3, std::vector<uint8_t>(9, 1)).done();
    GifDecoder d;
    ASSERT_EQ(d.decode(gif.data(), gif.size()), GifDecoder::Decoded);
    const uint32_t k = 0xFF000000, w = 0xFFFFFFFF;
    // Only columns 2 and 3 of rows 1 and 2 are covered; the rest is opaque black, not transparent.
    // The picture at 900, 900 misses the screen altogether, which still counts as decoded.
    EXPECT_EQ(d.pixels(), (std::vector<uint32_t>{k, k, k, k, k, k, w, w, k, k, w, w}));

    const auto far = GifBuilder(4, 3, blackWhite).image(900, 900, 2, 2, std::vector<uint8_t>(4, 1)).done();
    ASSERT_EQ(d.decode(far.data(), far.size()), GifDecoder::Decoded);
    EXPECT_EQ(d.pixels(), std::vector<uint32_t>(12, k));
}

TEST(GifDecoder, SurplusPictureDataIsDropped)
{
    // Data for 64 pixels in a picture of 2.
    const auto gif =
        GifBuilder(2, 1, blackWhite).imageCodes(0, 0, 2, 1, 2, lzwCodes(std::vector<uint8_t>(64, 1), 2)).done();
    GifDecoder d;
    ASSERT_EQ(d.decode(gif.data(), gif.size()), GifDecoder::Decoded);
    EXPECT_EQ(d.pixels(), std::vector<uint32_t>(2, 0xFFFFFFFF));
}

TEST(GifDecoder, DamagedFilesFailWithATraceLine)
{
    const std::vector<uint8_t> good = GifBuilder(2, 2, blackWhite).image(0, 0, 2, 2, {0, 1, 1, 0}).done();
    auto withCodeSize = [&](uint8_t size) {
        std::vector<uint8_t> g = good;
        // 13 bytes of header and screen data, 6 for two palette colours and 10 of descriptor put
        // the code size at offset 29.
        g[13 + 6 + 10] = size; // after header, palette and descriptor
        return g;
    };
    std::vector<uint8_t> badVersion = good;
    badVersion[4] = '8';
    const std::vector<uint8_t> trailerFirst = GifBuilder(2, 2, blackWhite).done();
    const std::vector<uint8_t> noPalette = GifBuilder(2, 2, {}).image(0, 0, 2, 2, {0, 1, 1, 0}).done();
    std::vector<uint8_t> unknownBlock = GifBuilder(2, 2, blackWhite).bytes;
    unknownBlock.push_back(0x42);
    // In the empty case the size is 0 and data() may be null, and decode must still return Failed.
    // Code size 12 would need 4096 roots, filling the table before the clear and end codes.
    const struct {
        const char* name;
        std::vector<uint8_t> data;
    } cases[] = {
        {"empty", {}},
        {"header cut short", std::vector<uint8_t>(good.begin(), good.begin() + 10)},
        {"palette cut short", std::vector<uint8_t>(good.begin(), good.begin() + 16)},
        {"wrong version", badVersion},
        {"trailer first", trailerFirst},
        {"no palette", noPalette},
        {"unknown block", unknownBlock},
        {"end before a picture", GifBuilder(2, 2, blackWhite).graphicControl(1).bytes},
        {"code size 12", withCodeSize(12)},
        {"descriptor cut short", std::vector<uint8_t>(good.begin(), good.begin() + 13 + 6 + 5)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::LogCapture log;
        GifDecoder d;
        EXPECT_EQ(d.decode(c.data.data(), c.data.size()), GifDecoder::Failed);
        EXPECT_TRUE(d.pixels().empty());
        EXPECT_TRUE(log.contains("GIF decoder"));
    }
    // The largest root size that leaves room in the table still decodes.
    const std::vector<uint8_t> eleven = withCodeSize(11);
    // Its picture data was written for size 2, so only the result is checked and not the pixels.
    GifDecoder d;
    EXPECT_EQ(d.decode(eleven.data(), eleven.size()), GifDecoder::Decoded);
}

// A screen no picture may have is refused when only the size is asked for
// too, as the PNG and JPEG readers refuse it: the deferred image must not
// take on a size that its full decoding would refuse.
TEST(GifDecoder, AScreenTooLargeIsRefusedForTheSizeAlone)
{
    struct Case {
        int width, height;
        GifDecoder::Result sizeOnly;
    };
    for (const Case& c : {Case{4096, 4096, GifDecoder::SizeOnly}, Case{65535, 65535, GifDecoder::Failed},
                          Case{0, 2, GifDecoder::Failed}}) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        // The picture is 1 x 1 whatever the screen size, so the files stay small; 65535 is the
        // largest size the 16 bit field can hold.
        const auto gif = GifBuilder(c.width, c.height, blackWhite).image(0, 0, 1, 1, {1}).done();
        testing_support::LogCapture log;
        GifDecoder d;
        EXPECT_EQ(d.decode(gif.data(), gif.size(), true), c.sizeOnly);
        EXPECT_TRUE(d.pixels().empty());
    }
}
