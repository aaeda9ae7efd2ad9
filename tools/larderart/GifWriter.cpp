/*
 * Encodes pixels as a single-frame GIF held in a string. encodeGif first builds the palette from
 * the pixels, then writes the header, the colour table, the transparency block and the image data
 * in the order the format demands. The image data is LZW without any compression: one nine-bit
 * code a pixel, which CodeWriter packs into bytes and cuts into sub-blocks.
 */
#include "tools/larderart/GifWriter.h"

#include <map>

namespace larderart {

namespace {

// Codes of a fixed width into the bytes of GIF data sub-blocks.
class CodeWriter {
public:
    // Packs codes with the lowest bit first, as GIF requires. At most 7 bits stay behind between
    // calls. Code 256 at width 9 sends out the byte 0x00 and keeps a single 1 bit.
    void put(unsigned code, int width)
    {
        m_bits |= code << m_count;
        m_count += width;
        while (m_count >= 8) {
            m_bytes.push_back(char(m_bits & 0xFF));
            m_bits >>= 8;
            m_count -= 8;
        }
    }
    // Pads the last byte with zero bits, then puts a length byte before each run of up to 255
    // bytes and a zero length at the end: 300 bytes become blocks of 255 and 45. Call it once,
    // after the last put.
    std::string finish()
    {
        if (m_count > 0)
            m_bytes.push_back(char(m_bits & 0xFF));
        std::string out;
        for (size_t i = 0; i < m_bytes.size(); i += 255) {
            const size_t n = std::min<size_t>(255, m_bytes.size() - i);
            out.push_back(char(n));
            out.append(m_bytes, i, n);
        }
        out.push_back(0);
        return out;
    }

private:
    unsigned m_bits = 0;
    int m_count = 0;
    std::string m_bytes;
};

// Low byte first: 300 is written as 0x2C 0x01.
void put16(std::string& out, int v)
{
    out.push_back(char(v & 0xFF));
    out.push_back(char((v >> 8) & 0xFF));
}

} // namespace

std::string encodeGif(const std::vector<uint32_t>& pixels, int width, int height)
{
    // The palette: index 0 transparent, then the colours in order of first use.
    std::map<uint32_t, int> index;
    std::vector<uint32_t> palette{0};
    // Alpha is dropped, so pixels that differ only in alpha share an entry. Opaque black has key 0
    // like the transparent entry, but it gets an index of its own because only the map is
    // searched.
    auto key = [](uint32_t p) { return p & 0xFFFFFFu; };
    for (uint32_t p : pixels)
        if ((p >> 24) >= 128 && !index.count(key(p)) && palette.size() < 256) {
            index[key(p)] = int(palette.size());
            palette.push_back(key(p));
        }
    // Once the palette is full, a colour outside it takes the entry with the smallest sum of
    // squared channel differences, the earlier one on a tie. The search starts at 1 so that an
    // opaque pixel cannot turn transparent.
    auto nearest = [&](uint32_t p) {
        auto found = index.find(key(p));
        if (found != index.end())
            return found->second;
        int best = 1, bestDistance = 1 << 30;
        for (size_t i = 1; i < palette.size(); ++i) {
            int d = 0;
            for (int shift : {0, 8, 16}) {
                const int a = int((p >> shift) & 0xFF) - int((palette[i] >> shift) & 0xFF);
                d += a * a;
            }
            if (d < bestDistance) {
                bestDistance = d;
                best = int(i);
            }
        }
        return best;
    };

    std::string out = "GIF89a";
    put16(out, width);
    put16(out, height);
    out.push_back(char(0xF7)); // global table of 256 colours
    out.push_back(0);
    out.push_back(0);
    // All 256 entries must be there, whatever the palette holds, since the flags announce a table
    // of that size; spare ones are black.
    for (int i = 0; i < 256; ++i) {
        const uint32_t c = i < int(palette.size()) ? palette[size_t(i)] : 0;
        out.push_back(char((c >> 16) & 0xFF));
        out.push_back(char((c >> 8) & 0xFF));
        out.push_back(char(c & 0xFF));
    }
    // Graphic control: index 0 is transparent.
    out += std::string("\x21\xF9\x04\x01\x00\x00\x00\x00", 8);
    out.push_back(',');
    put16(out, 0);
    put16(out, 0);
    put16(out, width);
    put16(out, height);
    out.push_back(0);
    // Uncompressed LZW: literal 9-bit codes, a clear code before the table
    // would need a wider code.
    constexpr unsigned kClear = 256, kEnd = 257;
    // The minimum code size of 8 bits is what makes 256 the clear code, 257 the end code and 9
    // bits the starting width.
    out.push_back(8);
    CodeWriter codes;
    codes.put(kClear, 9);
    int sinceClear = 0;
    for (uint32_t p : pixels) {
        // After a clear, a decoder adds an entry for each code but the first, starting at 258. 250
        // codes fill it up to 506, short of 512, where it would expect 10-bit codes.
        if (sinceClear == 250) {
            codes.put(kClear, 9);
            sinceClear = 0;
        }
        codes.put(unsigned((p >> 24) < 128 ? 0 : nearest(p)), 9);
        ++sinceClear;
    }
    codes.put(kEnd, 9);
    out += codes.finish();
    out.push_back(';');
    return out;
}

} // namespace larderart
