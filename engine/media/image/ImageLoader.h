#pragma once
#include "engine/frame/core/MemoryBuffer.h"
#include "engine/frame/files/FileArchive.h"
#include "engine/frame/resources/Loader.h"
#include "engine/media/image/MaskData.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Vantor {

class ImageData;

// Decodes one PNG or JPEG picture into rows of 0xAARRGGBB pixels, the
// layout of image data, and copies rectangles of it into image data. The
// bytes come from the data folder or the archive by the archive mode, or are
// handed over already in memory; the format is told from the bytes. Whatever
// the file holds (grey, palette, 16-bit channels, CMYK), a picture without
// alpha has alpha 0xFF.
class ImageLoader : public Loader {
public:
    enum Format { kUnknown, kPng, kJpeg };
    // Larger pictures are refused before anything is allocated for them.
    static constexpr int kMaxSide = 16384;

    explicit ImageLoader(std::string fileName, int archiveMode = ModeDefault);
    ImageLoader(std::string fileName, std::shared_ptr<const MemoryBuffer_t> bytes);
    ~ImageLoader() override;
    ImageLoader(const ImageLoader&) = delete;
    ImageLoader& operator=(const ImageLoader&) = delete;

    // Reads the bytes when needed, recognises the format and reads the
    // header; true when a decoder is ready.
    virtual bool open();
    // Decodes the whole picture; on failure the loader is closed.
    virtual bool decode();
    // Forgets the decoder and the rows; always true.
    virtual bool close();
    // The other is an image loader of the same file.
    bool isSameAs(const Loader& other) const override;

    bool size(int& width, int& height);
    // Copies the source rectangle of the decoded picture into the image data
    // at the destination. In mask mode the alpha of each source pixel (its
    // red when the picture has no alpha) becomes the alpha of maskColour. hasAlpha reports whether any alpha was below
    // 255. With pad the frame's edges are extended one pixel outwards; with hasAlpha and useAlpha transparent pixels
    // take their neighbours' colour. False for a rectangle outside the picture or the data, a failed lock or no decoded
    // picture.
    bool copyRect(int sourceX, int sourceY, int width, int height, ImageData& data, int destX, int destY, bool pad,
                  bool maskMode, std::uint32_t maskColour, bool& hasAlpha, bool useAlpha);
    // Decodes the whole picture straight into the image data at the
    // destination, leaving what copyRect of the whole picture would leave
    // there, without a decoded copy in between; the loader is closed
    // afterwards. A picture another user already decoded is copied. False as
    // copyRect, or when decoding fails (the data then holds part of it).
    bool decodeInto(ImageData& data, int destX, int destY, bool pad, bool maskMode, std::uint32_t maskColour,
                    bool& hasAlpha, bool useAlpha);
    // Kinds 0 and 1: 8 bits per pixel (alpha, else red); kind 2: 32 bits.
    // Null without a decoded picture.
    std::unique_ptr<MaskData> maskData(int kind);

    static Format sniff(const std::uint8_t* bytes, std::size_t size);
    // By the lower-cased name: "png" anywhere in it, else "jpg" or "jpeg".
    static Format byExtension(const std::string& fileName);

    const std::string& fileName() const { return m_fileName; }
    // The last open could not read the file at all.
    bool fileMissing() const { return m_fileMissing; }
    bool isDecoded() const { return m_decoded; }

    class Decoder;

private:
    // Turns width x height source pixels into the data's pixels at the
    // destination (the source may be those very pixels), then pads and
    // fills as copyRect tells; the data is locked and is unlocked here.
    bool storeRect(const std::uint32_t* source, std::size_t sourceStride, int width, int height, ImageData& data,
                   int destX, int destY, bool pad, bool maskMode, std::uint32_t maskColour, bool& hasAlpha,
                   bool useAlpha);
    bool fitsAt(int width, int height, const ImageData& data, int destX, int destY) const;

    std::string m_fileName;
    int m_archiveMode;
    std::shared_ptr<const MemoryBuffer_t> m_bytes;
    bool m_ownBytes;
    bool m_fileMissing = false;
    bool m_decoded = false;
    std::unique_ptr<Decoder> m_decoder;
    int m_width = 0;
    int m_height = 0;
    bool m_hasAlpha = false;
    // Width x height pixels once decoded.
    std::unique_ptr<std::uint32_t[]> m_pixels;
};

} // namespace Vantor
