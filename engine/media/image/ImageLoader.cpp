#include "engine/media/image/ImageLoader.h"

#include "engine/frame/core/Log.h"
#include "engine/frame/files/FileLoading.h"
#include "engine/media/ImageData.h"
#include "engine/media/ImageFrame.h"

#include <png.h>
// jpeglib.h needs FILE and size_t declared first.
#include <cstdio>
#include <jpeglib.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>

namespace Vantor {

// One decoding library behind the loader. Both libraries report fatal
// errors by a long jump back into the function that set it up; those
// functions keep no objects with destructors alive across the jump.
class ImageLoader::Decoder {
public:
    virtual ~Decoder() = default;
    // Reads the header; width, height and the channels of the rows.
    virtual bool readHeader(int& width, int& height, int& channels) = 0;
    // Fills rows of width x channels bytes each.
    virtual bool readPixels(std::uint8_t* out, int width, int height, int channels) = 0;
};

namespace {

class PngDecoder final : public ImageLoader::Decoder {
public:
    PngDecoder(const std::uint8_t* bytes, std::size_t size) : m_bytes(bytes), m_size(size) {}
    ~PngDecoder() override
    {
        if (m_png)
            png_destroy_read_struct(&m_png, m_info ? &m_info : nullptr, nullptr);
    }

    bool readHeader(int& width, int& height, int& channels) override
    {
        // The library's own version text: a reader made for another version
        // is refused by the library.
        m_png = png_create_read_struct(PNG_LIBPNG_VER_STRING, this, &onError, &onWarning);
        if (!m_png)
            return false;
        m_info = png_create_info_struct(m_png);
        if (!m_info)
            return false;
        if (setjmp(png_jmpbuf(m_png)))
            return false;
        png_set_user_limits(m_png, ImageLoader::kMaxSide, ImageLoader::kMaxSide);
        png_set_read_fn(m_png, this, &readBytes);
        png_read_info(m_png, m_info);
        const int colourType = png_get_color_type(m_png, m_info);
        const int depth = png_get_bit_depth(m_png, m_info);
        if (colourType == PNG_COLOR_TYPE_PALETTE) {
            png_set_palette_to_rgb(m_png);
            // Palette transparency is not used: such pictures are drawn opaque.
            if (png_get_valid(m_png, m_info, PNG_INFO_tRNS))
                png_set_strip_alpha(m_png);
        }
        if (!(colourType & PNG_COLOR_MASK_COLOR)) {
            if (depth < 8)
                png_set_expand_gray_1_2_4_to_8(m_png);
            png_set_gray_to_rgb(m_png);
        }
        if (depth == 16)
            png_set_strip_16(m_png);
        png_set_swap_alpha(m_png);
        png_set_interlace_handling(m_png);
        png_read_update_info(m_png, m_info);
        width = static_cast<int>(png_get_image_width(m_png, m_info));
        height = static_cast<int>(png_get_image_height(m_png, m_info));
        channels = png_get_channels(m_png, m_info);
        return png_get_bit_depth(m_png, m_info) == 8 && (channels == 3 || channels == 4);
    }

    bool readPixels(std::uint8_t* out, int width, int height, int channels) override
    {
        std::vector<png_bytep> rows(static_cast<std::size_t>(height));
        for (int y = 0; y < height; ++y)
            rows[static_cast<std::size_t>(y)] = out + static_cast<std::size_t>(y) * width * channels;
        if (setjmp(png_jmpbuf(m_png)))
            return false;
        png_read_image(m_png, rows.data());
        png_read_end(m_png, nullptr);
        return true;
    }

private:
    static void readBytes(png_structp png, png_bytep out, png_size_t count)
    {
        auto* self = static_cast<PngDecoder*>(png_get_io_ptr(png));
        if (count > self->m_size - self->m_position)
            png_error(png, "the picture's bytes end early");
        std::memcpy(out, self->m_bytes + self->m_position, count);
        self->m_position += count;
    }
    static void onError(png_structp png, png_const_charp message)
    {
        log("PNG: %s\n", message);
        png_longjmp(png, 1);
    }
    static void onWarning(png_structp, png_const_charp) {}

    const std::uint8_t* m_bytes;
    std::size_t m_size;
    std::size_t m_position = 0;
    png_structp m_png = nullptr;
    png_infop m_info = nullptr;
};

struct JpegErrorManager {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

class JpegDecoder final : public ImageLoader::Decoder {
public:
    JpegDecoder(const std::uint8_t* bytes, std::size_t size) : m_bytes(bytes), m_size(size)
    {
        // The library's default fatal-error routine ends the process.
        m_info.err = jpeg_std_error(&m_error.manager);
        m_error.manager.error_exit = &onError;
        m_error.manager.output_message = &onMessage;
    }
    ~JpegDecoder() override
    {
        if (m_created)
            jpeg_destroy_decompress(&m_info);
    }

    bool readHeader(int& width, int& height, int& channels) override
    {
        if (setjmp(m_error.jump))
            return false;
        jpeg_create_decompress(&m_info);
        m_created = true;
        // A source that ends early is given an end-of-image marker.
        jpeg_mem_src(&m_info, m_bytes, static_cast<unsigned long>(m_size));
        if (jpeg_read_header(&m_info, TRUE) != JPEG_HEADER_OK)
            return false;
        m_cmyk = m_info.jpeg_color_space == JCS_CMYK || m_info.jpeg_color_space == JCS_YCCK;
        m_info.out_color_space = m_cmyk ? JCS_CMYK : JCS_RGB;
        if (m_info.image_width > ImageLoader::kMaxSide || m_info.image_height > ImageLoader::kMaxSide)
            return false;
        jpeg_start_decompress(&m_info);
        width = static_cast<int>(m_info.output_width);
        height = static_cast<int>(m_info.output_height);
        channels = 3;
        return m_info.output_components == (m_cmyk ? 4 : 3);
    }

    bool readPixels(std::uint8_t* out, int width, int height, int channels) override
    {
        std::vector<JSAMPLE> cmykRow(m_cmyk ? static_cast<std::size_t>(width) * 4 : 0);
        if (setjmp(m_error.jump))
            return false;
        while (m_info.output_scanline < m_info.output_height) {
            std::uint8_t* row = out + static_cast<std::size_t>(m_info.output_scanline) * width * channels;
            JSAMPROW target = m_cmyk ? cmykRow.data() : row;
            if (jpeg_read_scanlines(&m_info, &target, 1) != 1)
                return false;
            if (m_cmyk)
                cmykToRgb(cmykRow.data(), row, width);
        }
        jpeg_finish_decompress(&m_info);
        return height == static_cast<int>(m_info.output_height);
    }

private:
    // Adobe files store the inks inverted.
    void cmykToRgb(const JSAMPLE* in, std::uint8_t* out, int width) const
    {
        const bool inverted = m_info.saw_Adobe_marker;
        for (int x = 0; x < width; ++x, in += 4, out += 3) {
            const int k = inverted ? in[3] : 255 - in[3];
            for (int c = 0; c < 3; ++c) {
                const int paper = inverted ? in[c] : 255 - in[c];
                out[c] = static_cast<std::uint8_t>(paper * k / 255);
            }
        }
    }
    static void onError(j_common_ptr info)
    {
        char text[JMSG_LENGTH_MAX];
        (*info->err->format_message)(info, text);
        log("JPEG: %s\n", text);
        std::longjmp(reinterpret_cast<JpegErrorManager*>(info->err)->jump, 1);
    }
    // Warnings (such as a picture that ends early) go nowhere.
    static void onMessage(j_common_ptr) {}

    const std::uint8_t* m_bytes;
    std::size_t m_size;
    jpeg_decompress_struct m_info{};
    JpegErrorManager m_error{};
    bool m_created = false;
    bool m_cmyk = false;
};

} // namespace

ImageLoader::ImageLoader(std::string fileName, int archiveMode)
    : m_fileName(std::move(fileName)), m_archiveMode(archiveMode), m_ownBytes(true)
{
}

ImageLoader::ImageLoader(std::string fileName, std::shared_ptr<const MemoryBuffer_t> bytes)
    : m_fileName(std::move(fileName)), m_archiveMode(ModeDefault), m_bytes(std::move(bytes)), m_ownBytes(false)
{
}

ImageLoader::~ImageLoader() { close(); }

ImageLoader::Format ImageLoader::sniff(const std::uint8_t* bytes, std::size_t size)
{
    static const std::uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G'};
    if (size > 3 && std::memcmp(bytes, kPngSignature, 4) == 0)
        return kPng;
    if (size >= 11 && bytes[0] == 0xFF && bytes[1] == 0xD8
        && (std::memcmp(bytes + 6, "JFIF", 4) == 0 || std::memcmp(bytes + 6, "Exif", 4) == 0))
        return kJpeg;
    return kUnknown;
}

bool ImageLoader::open()
{
    if (m_decoder)
        return true;
    m_fileMissing = false;
    if (!m_bytes) {
        auto bytes = std::make_shared<MemoryBuffer_t>();
        if (!loadFile(m_fileName, *bytes, m_archiveMode)) {
            m_fileMissing = true;
            return false;
        }
        m_bytes = std::move(bytes);
    }
    const std::uint8_t* bytes = m_bytes->data.data();
    switch (sniff(bytes, m_bytes->size())) {
    case kPng: m_decoder = std::make_unique<PngDecoder>(bytes, m_bytes->size()); break;
    case kJpeg: m_decoder = std::make_unique<JpegDecoder>(bytes, m_bytes->size()); break;
    case kUnknown:
        log("ImageLoader: \"%s\" is neither PNG nor JPEG\n", m_fileName.c_str());
        close();
        return false;
    }
    if (!m_decoder->readHeader(m_width, m_height, m_channels) || m_width <= 0 || m_height <= 0 || m_width > kMaxSide
        || m_height > kMaxSide) {
        log("ImageLoader: cannot read the picture \"%s\"\n", m_fileName.c_str());
        close();
        return false;
    }
    return true;
}

bool ImageLoader::decode()
{
    if (m_decoded)
        return true;
    if (!open())
        return false;
    m_pixels.assign(static_cast<std::size_t>(m_width) * m_height * m_channels, 0);
    if (!m_decoder->readPixels(m_pixels.data(), m_width, m_height, m_channels)) {
        log("ImageLoader: cannot decode \"%s\"\n", m_fileName.c_str());
        close();
        return false;
    }
    m_decoded = true;
    return true;
}

bool ImageLoader::close()
{
    m_decoded = false;
    m_decoder.reset();
    std::vector<std::uint8_t>().swap(m_pixels);
    m_width = m_height = m_channels = 0;
    if (m_ownBytes)
        m_bytes.reset();
    return true;
}

bool ImageLoader::isSameAs(const Loader& other) const
{
    auto* loader = dynamic_cast<const ImageLoader*>(&other);
    return loader && loader->m_fileName == m_fileName;
}

bool ImageLoader::size(int& width, int& height)
{
    if (!open())
        return false;
    width = m_width;
    height = m_height;
    return true;
}

bool ImageLoader::copyRect(int sourceX, int sourceY, int width, int height, ImageData& data, int destX, int destY,
                           bool pad, bool maskMode, std::uint32_t maskColour, bool& hasAlpha, bool useAlpha)
{
    hasAlpha = false;
    if (!m_decoded || width < 0 || height < 0 || sourceX < 0 || sourceY < 0 || sourceX > m_width - width
        || sourceY > m_height - height || destX < 0 || destY < 0 || destX > data.width() - width
        || destY > data.height() - height)
        return false;
    if (!data.lock(false))
        return false;
    const std::uint32_t colour = maskColour & 0x00FFFFFFu;
    std::uint8_t lowestAlpha = 255;
    for (int row = 0; row < height; ++row) {
        const std::uint8_t* in =
            m_pixels.data() + (static_cast<std::size_t>(sourceY + row) * m_width + sourceX) * m_channels;
        std::uint32_t* out = data.pixelAddress(destX, destY + row);
        // One loop per layout: this runs for every pixel of every picture.
        if (maskMode) {
            for (int x = 0; x < width; ++x, in += m_channels) {
                out[x] = static_cast<std::uint32_t>(in[0]) << 24 | colour;
                lowestAlpha = std::min(lowestAlpha, in[0]);
            }
        } else if (m_channels == 4) {
            for (int x = 0; x < width; ++x, in += 4) {
                out[x] = static_cast<std::uint32_t>(in[0]) << 24 | static_cast<std::uint32_t>(in[1]) << 16
                    | static_cast<std::uint32_t>(in[2]) << 8 | in[3];
                lowestAlpha = std::min(lowestAlpha, in[0]);
            }
        } else {
            for (int x = 0; x < width; ++x, in += 3)
                out[x] = 0xFF000000u | static_cast<std::uint32_t>(in[0]) << 16 | static_cast<std::uint32_t>(in[1]) << 8
                    | in[2];
        }
    }
    hasAlpha = lowestAlpha != 255;
    if (pad)
        ImageFrame::extendEdges(data, destX, destY, width, height);
    if (hasAlpha && useAlpha)
        ImageFrame::fillTransparentColors(data, destX, destY, width, height);
    return data.unlock();
}

std::unique_ptr<MaskData> ImageLoader::maskData(int kind)
{
    if (!m_decoded)
        return nullptr;
    auto mask = std::make_unique<MaskData>();
    mask->width = m_width;
    mask->height = m_height;
    mask->bitsPerPixel = kind == 2 ? 32 : 8;
    const std::size_t count = static_cast<std::size_t>(m_width) * m_height;
    mask->values.assign(count * static_cast<std::size_t>(mask->bitsPerPixel / 8), 0);
    const std::uint8_t* in = m_pixels.data();
    for (std::size_t i = 0; i < count; ++i, in += m_channels) {
        if (mask->bitsPerPixel == 8) {
            mask->values[i] = in[0];
            continue;
        }
        const std::uint8_t* rgb = m_channels == 4 ? in + 1 : in;
        const std::uint32_t value = (m_channels == 4 ? static_cast<std::uint32_t>(in[0]) : 255u) << 24
            | static_cast<std::uint32_t>(rgb[0]) << 16 | static_cast<std::uint32_t>(rgb[1]) << 8 | rgb[2];
        std::memcpy(&mask->values[i * 4], &value, 4);
    }
    return mask;
}

} // namespace Vantor
