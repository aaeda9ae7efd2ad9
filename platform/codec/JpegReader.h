#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

namespace platform {

// One JPEG picture decoded from memory through libjpeg: rows of red, green
// and blue bytes, whatever the file stores (grey, colour, or CMYK inks,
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
    // Decodes the picture into height packed rows of width x 3 bytes.
    bool readRows(std::uint8_t* out);

private:
    struct State; // the library's structures, which its header declares

    // Adobe files store the inks inverted.
    void cmykToRgb(const std::uint8_t* in, std::uint8_t* out) const;

    const std::uint8_t* m_bytes;
    std::size_t m_size;
    std::unique_ptr<State> m_state;
    int m_width = 0;
    int m_height = 0;
    bool m_cmyk = false;
};

} // namespace platform
