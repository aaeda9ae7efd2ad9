#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace window {

// Turns the first picture of a GIF87a or GIF89a file into 32-bit pixels
// (0xAARRGGBB, rows top-down) of the size of the file's logical screen, with
// the palette colour named by a graphic control block made fully
// transparent. Later pictures, delays and the looping block change nothing.
// Each decoder keeps its own state, so decoders may run on several threads.
class GifDecoder {
public:
    enum Result { Failed = 0, Decoded = 1, SizeOnly = 2 };

    // Damaged data fails (with a trace line) or, inside the picture's data,
    // ends the picture early; it never reads or writes outside its buffers.
    // With sizeOnly only the screen size is read.
    Result decode(const uint8_t* data, size_t length, bool sizeOnly = false);

    int width() const { return width_; }
    int height() const { return height_; }
    // A transparent palette entry was named.
    bool hasTransparency() const { return transparentIndex_ >= 0; }
    // The decoded pixels; empty unless the last decode answered Decoded.
    std::vector<uint32_t>& pixels() { return pixels_; }

private:
    class Reader;
    Result fail(const char* why);
    bool readBlocks(Reader& in);
    void decodeImageData(Reader& in, int minCodeSize, std::vector<uint8_t>& out);
    void place(const std::vector<uint8_t>& indices, int left, int top, int w, int h, bool interlaced,
               std::vector<uint8_t>& canvas) const;

    int width_ = 0;
    int height_ = 0;
    int transparentIndex_ = -1;
    std::vector<uint8_t> globalPalette_; // 3 bytes an entry
    std::vector<uint32_t> pixels_;

    // The string table: the string of code c is the string of prefix[c]
    // followed by suffix[c].
    std::vector<uint16_t> prefix_ = std::vector<uint16_t>(4096);
    std::vector<uint8_t> suffix_ = std::vector<uint8_t>(4096);
    // The first byte of the string decoded last.
    uint8_t firstByte_ = 0;
};

} // namespace window
