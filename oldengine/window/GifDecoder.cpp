#include "oldengine/window/GifDecoder.h"

#include "oldengine/window/ImageDecoding.h"

#include "platform/system/DebugLog.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace window {
namespace {

constexpr int tableSize = 4096;

} // namespace

// Reads bytes from the buffer without ever passing its end.
class GifDecoder::Reader {
public:
    Reader(const uint8_t* data, size_t length) : data_(data), length_(length) {}

    // The next byte, or -1 at the end.
    int byte() { return pos_ < length_ ? data_[pos_++] : -1; }
    // The next count bytes, or false (and nothing read) when fewer remain.
    bool read(uint8_t* out, size_t count)
    {
        if (length_ - pos_ < count)
            return false;
        std::memcpy(out, data_ + pos_, count);
        pos_ += count;
        return true;
    }

private:
    const uint8_t* data_;
    size_t length_;
    size_t pos_ = 0;
};

GifDecoder::Result GifDecoder::fail(const char* why)
{
    pixels_.clear();
    platform::debugLog(std::string("GIF decoder: ") + why);
    return Failed;
}

GifDecoder::Result GifDecoder::decode(const uint8_t* data, size_t length, bool sizeOnly)
{
    width_ = height_ = 0;
    transparentIndex_ = -1;
    globalPalette_.clear();
    pixels_.clear();
    Reader in(data ? data : reinterpret_cast<const uint8_t*>(""), data ? length : 0);

    uint8_t header[13];
    if (!in.read(header, sizeof header))
        return fail("file too short");
    if (std::memcmp(header, "GIF", 3) != 0
        || (std::memcmp(header + 3, "87a", 3) != 0 && std::memcmp(header + 3, "89a", 3) != 0))
        return fail("not a GIF87a or GIF89a file");
    width_ = header[6] | header[7] << 8;
    height_ = header[8] | header[9] << 8;
    if (header[10] & 0x80) {
        globalPalette_.resize(3 * (size_t(2) << (header[10] & 7)));
        if (!in.read(globalPalette_.data(), globalPalette_.size()))
            return fail("global palette cut short");
    }
    // Checked before the size alone is answered, so that a deferred image
    // never takes on a size its full decoding would refuse.
    if (width_ == 0 || height_ == 0 || size_t(width_) * height_ > maxImagePixels)
        return fail("screen size out of range");
    if (sizeOnly)
        return SizeOnly;

    if (!readBlocks(in))
        return fail("no picture before the end of the data");

    uint8_t descriptor[9];
    if (!in.read(descriptor, sizeof descriptor))
        return fail("picture descriptor cut short");
    const int left = descriptor[0] | descriptor[1] << 8, top = descriptor[2] | descriptor[3] << 8;
    const int w = descriptor[4] | descriptor[5] << 8, h = descriptor[6] | descriptor[7] << 8;
    std::vector<uint8_t> palette = globalPalette_;
    if (descriptor[8] & 0x80) {
        palette.resize(3 * (size_t(2) << (descriptor[8] & 7)));
        if (!in.read(palette.data(), palette.size()))
            return fail("local palette cut short");
    }
    if (palette.empty())
        return fail("no palette");
    const int minCodeSize = in.byte();
    // Root codes above 11 bits would leave no room in the 4096-entry table.
    if (minCodeSize < 0 || minCodeSize > 11)
        return fail("bad LZW code size");
    if (size_t(w) * h > maxImagePixels)
        return fail("picture size out of range");

    std::vector<uint8_t> indices(size_t(w) * h, 0);
    decodeImageData(in, minCodeSize, indices);
    std::vector<uint8_t> canvas(size_t(width_) * height_, 0);
    place(indices, left, top, w, h, (descriptor[8] & 0x40) != 0, canvas);

    uint32_t colours[256];
    const size_t entries = palette.size() / 3;
    for (size_t i = 0; i < 256; ++i)
        colours[i] = i < entries
            ? 0xFF000000u | uint32_t(palette[3 * i]) << 16 | uint32_t(palette[3 * i + 1]) << 8 | palette[3 * i + 2]
            : 0xFF000000u;
    if (transparentIndex_ >= 0)
        colours[transparentIndex_] = 0;
    pixels_.resize(canvas.size());
    std::transform(canvas.begin(), canvas.end(), pixels_.begin(), [&](uint8_t i) { return colours[i]; });
    return Decoded;
}

// Skips extension blocks up to the first picture descriptor, noting the
// transparent index of graphic control blocks on the way.
bool GifDecoder::readBlocks(Reader& in)
{
    for (;;) {
        const int introducer = in.byte();
        if (introducer == 0x2C)
            return true;
        if (introducer == 0x00)
            continue;
        if (introducer != 0x21)
            return false; // the trailer, anything unknown, or the end
        const int label = in.byte();
        if (label < 0)
            return false;
        for (;;) {
            const int size = in.byte();
            if (size < 0)
                return false;
            if (size == 0)
                break;
            uint8_t block[255];
            if (!in.read(block, size))
                return false;
            // Graphic control: packed byte, delay (2 bytes), transparent index.
            if (label == 0xF9 && size >= 4 && (block[0] & 1))
                transparentIndex_ = block[3];
        }
    }
}

void GifDecoder::decodeImageData(Reader& in, int minCodeSize, std::vector<uint8_t>& out)
{
    const int clear = 1 << minCodeSize, end = clear + 1;
    int codeWidth = minCodeSize + 1, mask = (1 << codeWidth) - 1, next = clear + 2, previous = -1;
    for (int i = 0; i < clear; ++i) {
        prefix_[i] = 0;
        suffix_[i] = static_cast<uint8_t>(i);
    }
    size_t produced = 0;
    auto emit = [&](uint8_t v) {
        if (produced < out.size()) // surplus output of damaged data is dropped
            out[produced++] = v;
    };
    uint8_t stack[tableSize + 1];

    // Answers false when decoding must stop.
    auto handle = [&](int code) {
        if (code == end)
            return false;
        if (code == clear) {
            codeWidth = minCodeSize + 1;
            mask = (1 << codeWidth) - 1;
            next = clear + 2;
            previous = -1;
            return true;
        }
        if (previous < 0) {
            emit(suffix_[code]);
            previous = code;
            firstByte_ = suffix_[code];
            return true;
        }
        if (code > next)
            return false;
        int top = 0, walk = code;
        if (code == next) { // the string just decoded plus its own first byte
            stack[top++] = firstByte_;
            walk = previous;
        }
        while (walk > clear && top < tableSize) {
            stack[top++] = suffix_[walk];
            walk = prefix_[walk];
        }
        firstByte_ = suffix_[walk];
        stack[top++] = firstByte_;
        if (next < tableSize) { // a full table takes no more entries
            prefix_[next] = static_cast<uint16_t>(previous);
            suffix_[next] = firstByte_;
            ++next;
            if (next == mask + 1 && next < tableSize) {
                ++codeWidth;
                mask = 2 * next - 1;
            }
        }
        previous = code;
        while (top > 0)
            emit(stack[--top]);
        return true;
    };

    uint32_t bits = 0;
    int bitCount = 0;
    for (;;) {
        const int size = in.byte();
        if (size <= 0)
            return;
        for (int i = 0; i < size; ++i) {
            const int b = in.byte();
            if (b < 0)
                return;
            bits |= uint32_t(b) << bitCount;
            bitCount += 8;
            while (bitCount >= codeWidth) {
                const int code = static_cast<int>(bits & uint32_t(mask));
                bits >>= codeWidth;
                bitCount -= codeWidth;
                if (!handle(code))
                    return;
            }
        }
        if (produced >= out.size())
            return;
    }
}

// Copies the picture's rows onto the screen at (left, top), in the order
// they were stored: straight, or in the four interlace passes. What lies
// outside the screen is left out.
void GifDecoder::place(const std::vector<uint8_t>& indices, int left, int top, int w, int h, bool interlaced,
                       std::vector<uint8_t>& canvas) const
{
    static constexpr int passStart[] = {0, 4, 2, 1}, passStep[] = {8, 8, 4, 2};
    const int columns = std::max(0, std::min(w, width_ - left));
    int stored = 0;
    for (int pass = 0; pass < (interlaced ? 4 : 1); ++pass)
        for (int row = interlaced ? passStart[pass] : 0; row < h; row += interlaced ? passStep[pass] : 1) {
            const int y = top + row;
            if (y < height_ && columns > 0)
                std::memcpy(canvas.data() + size_t(y) * width_ + left, indices.data() + size_t(stored) * w, columns);
            ++stored;
        }
}

} // namespace window
