#pragma once
#include "platform/codec/PixelRows.h"

#include <cstddef>
#include <cstdint>

namespace platform {

// One PNG picture decoded from memory through libpng, whatever its colour
// type and depth, into rows of 0xAARRGGBB pixels (alpha 0xFF when the
// picture has none). Damaged data fails with a line in the debug log, and
// nothing is read outside the bytes given.
class PngReader {
public:
    struct Options {
        // Larger pictures are refused while the header is read.
        std::uint32_t maxWidth = 0x7FFFFFFF;
        std::uint32_t maxHeight = 0x7FFFFFFF;
        // Off, a transparency chunk is ignored and such pictures are opaque.
        bool transparencyChunk = true;
        // Warnings (an odd colour profile, say) go to the log too.
        bool logWarnings = true;
    };

    // The bytes must outlive the reader.
    PngReader(const std::uint8_t* bytes, std::size_t size, const Options& options);
    ~PngReader();
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;

    // Reads the header; false for a damaged one or a picture over the limits.
    bool readHeader();
    int width() const { return m_width; }
    int height() const { return m_height; }
    // Whether the pixels carry alpha of their own (or from a transparency
    // chunk that is used); known once the header is read.
    bool hasAlpha() const { return m_alpha; }
    // Stored as grey, with or without alpha.
    bool isGrey() const { return m_grey; }
    // Decodes the picture into the rows, once the header is read.
    bool readRows(const PixelRows& rows);

private:
    struct Callbacks; // libpng's callbacks, which need the members
    friend struct Callbacks;

    const std::uint8_t* m_bytes;
    std::size_t m_size;
    std::size_t m_position = 0;
    Options m_options;
    void* m_png = nullptr;
    void* m_info = nullptr;
    int m_width = 0;
    int m_height = 0;
    bool m_alpha = false;
    bool m_grey = false;
    bool m_headerRead = false;
};

} // namespace platform
