/*
 * Turns the bytes of a PNG or JPEG picture into 32-bit pixels and hands them out in two ways: from
 * a decoded copy the loader keeps, read by copyRect and maskData after decode, or straight into
 * image data by decodeInto. Both depend on open, which fetches the bytes, picks a decoder and
 * reads the header, and does nothing while a decoder exists. Pixels bound for image data end in
 * storeRect, which releases the lock its caller took. A failed header or decode closes the loader,
 * so the next call starts again from the bytes.
 */
#include "engine/media/image/ImageLoader.h"

#include "engine/frame/ApplicationCore.h"
#include "engine/frame/core/Log.h"
#include "engine/frame/core/LowerCase.h"
#include "engine/frame/files/FileLoading.h"
#include "engine/media/ImageData.h"
#include "engine/media/ImageFrame.h"

#include "platform/codec/JpegReader.h"
#include "platform/codec/PixelRows.h"
#include "platform/codec/PngReader.h"

#include <cstring>

namespace Vantor {

// One decoding library behind the loader.
class ImageLoader::Decoder {
public:
    virtual ~Decoder() = default;
    // Reads the header: the size and whether the pixels carry alpha.
    virtual bool readHeader(int& width, int& height, bool& hasAlpha) = 0;
    // Called after readHeader has succeeded. Rows may lie further apart than the picture is wide,
    // since decodeInto passes the rows of a larger image.
    virtual bool readPixels(const platform::PixelRows& rows) = 0;
};

namespace {

class PngDecoder final : public ImageLoader::Decoder {
public:
    PngDecoder(const std::uint8_t* bytes, std::size_t size) : m_reader(bytes, size, options()) {}

    bool readHeader(int& width, int& height, bool& hasAlpha) override
    {
        if (!m_reader.readHeader())
            return false;
        width = m_reader.width();
        height = m_reader.height();
        hasAlpha = m_reader.hasAlpha();
        return true;
    }
    bool readPixels(const platform::PixelRows& rows) override { return m_reader.readRows(rows); }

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

    bool readHeader(int& width, int& height, bool& hasAlpha) override
    {
        if (!m_reader.readHeader())
            return false;
        width = m_reader.width();
        height = m_reader.height();
        // JPEG carries no alpha, so masks made from such a picture use its red channel.
        hasAlpha = false;
        return true;
    }
    bool readPixels(const platform::PixelRows& rows) override { return m_reader.readRows(rows); }

private:
    platform::JpegReader m_reader;
};

} // namespace

// Bytes read from the file belong to the loader: close drops them and the next open reads the file
// again.
ImageLoader::ImageLoader(std::string fileName, int archiveMode)
    : m_fileName(std::move(fileName)), m_archiveMode(archiveMode), m_ownBytes(true)
{
}

// Bytes handed over survive close, so the loader can open again without a file. The name then
// serves messages, isSameAs and, in the Nookery5 form, the choice of decoder.
ImageLoader::ImageLoader(std::string fileName, std::shared_ptr<const MemoryBuffer_t> bytes)
    : m_fileName(std::move(fileName)), m_archiveMode(ModeDefault), m_bytes(std::move(bytes)), m_ownBytes(false)
{
}

// A virtual call in a destructor stays in this class, so a derived class's close does not run
// here.
ImageLoader::~ImageLoader() { close(); }

ImageLoader::Format ImageLoader::sniff(const std::uint8_t* bytes, std::size_t size)
{
    static const std::uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G'};
    if (size > 3 && std::memcmp(bytes, kPngSignature, 4) == 0)
        return kPng;
    // The identifier stands at byte 6, after the start marker, a segment marker and a length of
    // two bytes each. The size is tested first, so the comparisons, which reach byte 9, stay
    // inside the bytes. A JPEG that opens with another segment gives kUnknown.
    if (size >= 11 && bytes[0] == 0xFF && bytes[1] == 0xD8
        && (std::memcmp(bytes + 6, "JFIF", 4) == 0 || std::memcmp(bytes + 6, "Exif", 4) == 0))
        return kJpeg;
    return kUnknown;
}

ImageLoader::Format ImageLoader::byExtension(const std::string& fileName)
{
    const std::string name = toLowerUTF8(fileName);
    // The order decides when both match: "png_photo.jpg" gives kPng.
    if (name.find("png") != std::string::npos)
        return kPng;
    if (name.find("jpg") != std::string::npos || name.find("jpeg") != std::string::npos)
        return kJpeg;
    return kUnknown;
}

bool ImageLoader::open()
{
    if (m_decoder)
        return true;
    // close leaves this flag alone, so a caller can still ask fileMissing after decode has failed.
    m_fileMissing = false;
    if (!m_bytes) {
        auto bytes = std::make_shared<MemoryBuffer_t>();
        if (!loadFile(m_fileName, *bytes, m_archiveMode)) {
            m_fileMissing = true;
            return false;
        }
        m_bytes = std::move(bytes);
    }
    // The decoder gets a plain pointer into m_bytes, so the buffer has to stay as it is while the
    // decoder lives.
    const std::uint8_t* bytes = m_bytes->data.data();
    // The Nookery5 form picks the decoder by the file's name.
    const Format format =
        engineVariant() == EngineVariant::Nookery5 ? byExtension(m_fileName) : sniff(bytes, m_bytes->size());
    switch (format) {
    case kPng: m_decoder = std::make_unique<PngDecoder>(bytes, m_bytes->size()); break;
    case kJpeg: m_decoder = std::make_unique<JpegDecoder>(bytes, m_bytes->size()); break;
    case kUnknown:
        log("ImageLoader: \"%s\" is neither PNG nor JPEG\n", m_fileName.c_str());
        close();
        return false;
    }
    // The limits are applied here for both formats, before decode allocates: at most 16384 x 16384
    // pixels of four bytes, 1 GiB.
    if (!m_decoder->readHeader(m_width, m_height, m_hasAlpha) || m_width <= 0 || m_height <= 0 || m_width > kMaxSide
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
    // Every pixel is decoded over: no need to clear them first.
    m_pixels = std::make_unique_for_overwrite<std::uint32_t[]>(static_cast<std::size_t>(m_width) * m_height);
    // The rows are packed with a stride of m_width, which copyRect and maskData count on. After a
    // failure close drops the buffer, as parts of it may never have been written.
    if (!m_decoder->readPixels({m_pixels.get(), static_cast<std::size_t>(m_width)})) {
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
    // The decoder goes before the bytes it points into.
    m_decoder.reset();
    m_pixels.reset();
    m_width = m_height = 0;
    m_hasAlpha = false;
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

bool ImageLoader::fitsAt(int width, int height, const ImageData& data, int destX, int destY) const
{
    // The width is subtracted from the limit, not added to destX, so a large destX cannot
    // overflow: with data 10 wide and a width of 8, destX may be 0 to 2.
    return width >= 0 && height >= 0 && destX >= 0 && destY >= 0 && destX <= data.width() - width
        && destY <= data.height() - height;
}

bool ImageLoader::copyRect(int sourceX, int sourceY, int width, int height, ImageData& data, int destX, int destY,
                           bool pad, bool maskMode, std::uint32_t maskColour, bool& hasAlpha, bool useAlpha)
{
    hasAlpha = false;
    // The checks come before the lock, so a refusal leaves nothing to release. fitsAt runs first
    // and rules out negative sizes, which keeps the subtractions in range.
    if (!m_decoded || !fitsAt(width, height, data, destX, destY) || sourceX < 0 || sourceY < 0
        || sourceX > m_width - width || sourceY > m_height - height)
        return false;
    if (!data.lock(false))
        return false;
    const std::uint32_t* source = m_pixels.get() + static_cast<std::size_t>(sourceY) * m_width + sourceX;
    return storeRect(source, static_cast<std::size_t>(m_width), width, height, data, destX, destY, pad, maskMode,
                     maskColour, hasAlpha, useAlpha);
}

bool ImageLoader::decodeInto(ImageData& data, int destX, int destY, bool pad, bool maskMode, std::uint32_t maskColour,
                             bool& hasAlpha, bool useAlpha)
{
    hasAlpha = false;
    if (!m_decoded) {
        // open comes first because it sets m_width and m_height; the lock comes last, so no
        // earlier refusal has to release it.
        if (!open() || !fitsAt(m_width, m_height, data, destX, destY) || !data.lock(false))
            return false;
        // Rows the decoder cannot address in whole pixels take the copy below.
        if (data.pitch() % static_cast<int>(sizeof(std::uint32_t)) == 0) {
            // The pitch counts bytes and the stride pixels: a pitch of 268 gives 67.
            const platform::PixelRows rows{data.pixelAddress(destX, destY),
                                           static_cast<std::size_t>(data.pitch()) / sizeof(std::uint32_t)};
            bool stored = false;
            // Source and destination are the same pixels here. storeRect unlocks the data itself,
            // so only the failing branch has to. close must wait until after it, because storeRect
            // still reads m_hasAlpha.
            if (m_decoder->readPixels(rows)) {
                stored = storeRect(rows.top, rows.stride, m_width, m_height, data, destX, destY, pad, maskMode,
                                   maskColour, hasAlpha, useAlpha);
            } else {
                log("ImageLoader: cannot decode \"%s\"\n", m_fileName.c_str());
                data.unlock();
            }
            // The decoder has read its picture: another user starts afresh.
            close();
            return stored;
        }
        // copyRect takes its own lock, so this one is released first.
        data.unlock();
    }
    return decode()
        && copyRect(0, 0, m_width, m_height, data, destX, destY, pad, maskMode, maskColour, hasAlpha, useAlpha);
}

bool ImageLoader::storeRect(const std::uint32_t* source, std::size_t sourceStride, int width, int height,
                            ImageData& data, int destX, int destY, bool pad, bool maskMode, std::uint32_t maskColour,
                            bool& hasAlpha, bool useAlpha)
{
    // The colour's own alpha byte is dropped for the source's value: 0xFF102030 with alpha 0x80
    // gives 0x80102030.
    const std::uint32_t colour = maskColour & 0x00FFFFFFu;
    // The mask's source channel: alpha, or red without alpha.
    const int maskShift = m_hasAlpha ? 24 : 16;
    // Every alpha is 255 exactly when all of them together are: an AND
    // that compilers vectorise where a minimum would not be.
    std::uint32_t allAlpha = 0xFFu;
    for (int row = 0; row < height; ++row) {
        const std::uint32_t* in = source + static_cast<std::size_t>(row) * sourceStride;
        std::uint32_t* out = data.pixelAddress(destX, destY + row);
        // One loop per case: this runs for every pixel of every picture.
        if (maskMode) {
            // Each pixel is read before it is written, so this also works in place.
            for (int x = 0; x < width; ++x) {
                const std::uint32_t alpha = (in[x] >> maskShift) & 0xFFu;
                out[x] = alpha << 24 | colour;
                allAlpha &= alpha;
            }
        } else if (m_hasAlpha) {
            for (int x = 0; x < width; ++x)
                allAlpha &= in[x] >> 24;
            // memcpy must not be given overlapping ranges, and after a direct decode the pixels
            // are already in place.
            if (in != out)
                std::memcpy(out, in, static_cast<std::size_t>(width) * sizeof(std::uint32_t));
        } else if (in != out) {
            // allAlpha is not touched here, so a picture without alpha reports none. In mask mode
            // its red values are counted instead, and one below 255 sets hasAlpha.
            std::memcpy(out, in, static_cast<std::size_t>(width) * sizeof(std::uint32_t));
        }
    }
    // One 0xFE among 0xFF values leaves 0xFE. With no pixels the start value stays and hasAlpha is
    // false.
    hasAlpha = allAlpha != 0xFFu;
    if (pad)
        ImageFrame::extendEdges(data, destX, destY, width, height);
    if (hasAlpha && useAlpha)
        ImageFrame::fillTransparentColors(data, destX, destY, width, height);
    return data.unlock();
}

std::unique_ptr<MaskData> ImageLoader::maskData(int kind)
{
    // Does not decode by itself: decode must have succeeded, with no close since.
    if (!m_decoded)
        return nullptr;
    auto mask = std::make_unique<MaskData>();
    mask->width = m_width;
    mask->height = m_height;
    mask->bitsPerPixel = kind == 2 ? 32 : 8;
    const std::size_t count = static_cast<std::size_t>(m_width) * m_height;
    mask->values.assign(count * static_cast<std::size_t>(mask->bitsPerPixel / 8), 0);
    if (mask->bitsPerPixel == 32) {
        std::memcpy(mask->values.data(), m_pixels.get(), count * sizeof(std::uint32_t));
        return mask;
    }
    const int shift = m_hasAlpha ? 24 : 16;
    // The cast keeps the low byte: without alpha, 0xFF123456 shifted by 16 is 0xFF12 and is stored
    // as 0x12.
    for (std::size_t i = 0; i < count; ++i)
        mask->values[i] = static_cast<std::uint8_t>(m_pixels[i] >> shift);
    return mask;
}

} // namespace Vantor
