#include "platform/codec/PngReader.h"

#include "platform/codec/PixelRows.h"

#include "platform/system/DebugLog.h"

#include <png.h>

#include <bit>
#include <cstring>
#include <string>
#include <vector>

namespace platform {

// libpng reports fatal errors by a long jump back into the function that set
// it up; those functions keep no objects with destructors alive across the
// jump but the ones made before it.
struct PngReader::Callbacks {
    // A request past the end of the bytes is an error (a cut file), never a
    // read beyond them.
    static void readBytes(png_structp png, png_bytep out, png_size_t count)
    {
        auto* self = static_cast<PngReader*>(png_get_io_ptr(png));
        if (count > self->m_size - self->m_position)
            png_error(png, "the picture's bytes end early");
        std::memcpy(out, self->m_bytes + self->m_position, count);
        self->m_position += count;
    }
    [[noreturn]] static void onError(png_structp png, png_const_charp message)
    {
        debugLog(std::string("PNG decoder: ") + message);
        png_longjmp(png, 1);
    }
    static void onWarning(png_structp png, png_const_charp message)
    {
        auto* self = static_cast<PngReader*>(png_get_error_ptr(png));
        if (self->m_options.logWarnings)
            debugLog(std::string("PNG decoder: warning: ") + message);
    }
};

PngReader::PngReader(const std::uint8_t* bytes, std::size_t size, const Options& options)
    : m_bytes(bytes), m_size(bytes ? size : 0), m_options(options)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, this, &Callbacks::onError, &Callbacks::onWarning);
    m_png = png;
    m_info = png ? png_create_info_struct(png) : nullptr;
}

PngReader::~PngReader()
{
    auto png = static_cast<png_structp>(m_png);
    auto info = static_cast<png_infop>(m_info);
    if (png)
        png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
}

bool PngReader::readHeader()
{
    auto png = static_cast<png_structp>(m_png);
    auto info = static_cast<png_infop>(m_info);
    if (!info) {
        debugLog("PNG decoder: out of memory");
        return false;
    }
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_user_limits(png, m_options.maxWidth, m_options.maxHeight);
    png_set_read_fn(png, this, &Callbacks::readBytes);
    png_read_info(png, info);
    const int colourType = png_get_color_type(png, info);
    const bool transparencyChunk = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    m_grey = !(colourType & PNG_COLOR_MASK_COLOR);
    m_alpha = (colourType & PNG_COLOR_MASK_ALPHA) || (transparencyChunk && m_options.transparencyChunk);
    // Palette to colours, low grey depths to 8 bits, a transparency chunk to
    // alpha; the alpha so made is dropped again when the chunk is not used.
    png_set_expand(png);
    if (!m_options.transparencyChunk && transparencyChunk)
        png_set_strip_alpha(png);
    if (m_grey)
        png_set_gray_to_rgb(png);
    png_set_strip_16(png);
    // libpng then hands over the bytes of 0xAARRGGBB words as they lie in
    // memory; the filler stands in for missing alpha and is left out when
    // there is alpha.
    if constexpr (std::endian::native == std::endian::little) {
        png_set_bgr(png);
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    } else {
        png_set_swap_alpha(png);
        png_set_filler(png, 0xFF, PNG_FILLER_BEFORE);
    }
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (!isDecodableSize("PNG decoder", png_get_image_width(png, info), png_get_image_height(png, info)))
        return false;
    m_width = static_cast<int>(png_get_image_width(png, info));
    m_height = static_cast<int>(png_get_image_height(png, info));
    m_headerRead = png_get_bit_depth(png, info) == 8 && png_get_channels(png, info) == 4
        && png_get_rowbytes(png, info) == static_cast<std::size_t>(m_width) * 4;
    return m_headerRead;
}

bool PngReader::readRows(const PixelRows& out)
{
    auto png = static_cast<png_structp>(m_png);
    if (!png || !m_headerRead || !out.top || out.stride < static_cast<std::size_t>(m_width))
        return false;
    std::vector<png_bytep> rows(static_cast<std::size_t>(m_height));
    for (int y = 0; y < m_height; ++y)
        rows[static_cast<std::size_t>(y)] = reinterpret_cast<png_bytep>(out.row(y));
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    return true;
}

} // namespace platform
