#include "engine/media/image/ImageLoader.h"

#include "engine/frame/core/Log.h"
#include "engine/frame/files/FileLoading.h"
#include "engine/media/ImageData.h"
#include "engine/media/ImageFrame.h"

#include "platform/codec/JpegReader.h"
#include "platform/codec/PixelRows.h"
#include "platform/codec/PngReader.h"

#include <algorithm>
#include <cstring>

namespace Vantor {

// One decoding library behind the loader.
class ImageLoader::Decoder {
public:
    virtual ~Decoder() = default;
    // Reads the header; width, height and the channels of the rows.
    virtual bool readHeader(int& width, int& height, int& channels) = 0;
    // Fills the rows of width x channels bytes each.
    virtual bool readPixels(std::uint8_t* out) = 0;
};

namespace {

class PngDecoder final : public ImageLoader::Decoder {
public:
    PngDecoder(const std::uint8_t* bytes, std::size_t size) : m_reader(bytes, size, options()) {}

    bool readHeader(int& width, int& height, int& channels) override
    {
        if (!m_reader.readHeader())
            return false;
        width = m_reader.width();
        height = m_reader.height();
        channels = m_reader.channels();
        return true;
    }
    bool readPixels(std::uint8_t* out) override { return m_reader.readRows(out); }

private:
    static platform::PngReader::Options options()
    {
        platform::PngReader::Options options;
        options.maxWidth = options.maxHeight = ImageLoader::kMaxSide;
        // Palette transparency is not used: such pictures are drawn opaque.
        options.transparencyChunk = false;
        options.logWarnings = false;
        return options;
    }

    platform::PngReader m_reader;
};

class JpegDecoder final : public ImageLoader::Decoder {
public:
    JpegDecoder(const std::uint8_t* bytes, std::size_t size) : m_reader(bytes, size, false) {}

    bool readHeader(int& width, int& height, int& channels) override
    {
        if (!m_reader.readHeader())
            return false;
        width = m_reader.width();
        height = m_reader.height();
        channels = 3;
        return true;
    }
    bool readPixels(std::uint8_t* out) override { return m_reader.readRows(out); }

private:
    platform::JpegReader m_reader;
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
    if (!m_decoder->readPixels(m_pixels.data())) {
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
        } else {
            platform::channelsToArgb(in, m_channels, static_cast<std::size_t>(width), out);
            if (m_channels == 4)
                for (int x = 0; x < width; ++x)
                    lowestAlpha = std::min(lowestAlpha, static_cast<std::uint8_t>(out[x] >> 24));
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
