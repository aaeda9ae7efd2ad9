#pragma once
#include "platform/codec/PixelRows.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace platform {

// One JPEG picture decoded from memory through libjpeg into rows of opaque
// 0xAARRGGBB pixels, whatever the file stores (grey, colour, or CMYK inks,
// which are converted). Damaged data fails with a line in the debug log;
// data that ends early gets an end marker after a warning.
class JpegReader {
public:
    // The bytes must outlive the reader. Warnings go to the log too when
    // logWarnings holds.
    JpegReader(const std::uint8_t* bytes, std::size_t size, bool logWarnings);
    ~JpegReader();
    JpegReader(const JpegReader&) = delete;
    JpegReader& operator=(const JpegReader&) = delete;

    // Reads the header; false for a damaged one.
    bool readHeader();
    int width() const { return m_width; }
    int height() const { return m_height; }
    // The file stores CMYK inks.
    bool isCmyk() const { return m_cmyk; }
    // Decodes the picture into the rows, once the header is read.
    bool readRows(const PixelRows& rows);

private:
    struct State; // the library's structures, which its header declares

    // Adobe files store the inks inverted.
    void cmykToArgb(const std::uint8_t* in, std::uint32_t* out) const;

    const std::uint8_t* m_bytes;
    std::size_t m_size;
    std::unique_ptr<State> m_state;
    int m_width = 0;
    int m_height = 0;
    bool m_cmyk = false;
};

} // namespace platform
