/*
 * Turns the bytes of a picture into size, alpha flag and pixels, and fetches those bytes by name
 * from the resource archive or a loose file. readNamedImage only lends the bytes to its callback,
 * so a decode such as decodeImage has to run inside that call. The two mask helpers serve names
 * with a "|" part: one bounds how many masks a name may chain, the other writes a mask into the
 * alpha.
 */
#include "oldengine/window/ImageDecoding.h"

#include "oldengine/io/FileInputStream.h"
#include "oldengine/io/LooseFile.h"
#include "oldengine/lang/Exception.h"
#include "oldengine/lang/ResourceFile.h"
#include "oldengine/window/GifDecoder.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <filesystem>
#include <optional>

namespace window {

// The GIF decoder answers in the same terms as the other decoders.
static_assert(int(GifDecoder::Failed) == int(DecodedImage::Failed)
              && int(GifDecoder::Decoded) == int(DecodedImage::Decoded)
              && int(GifDecoder::SizeOnly) == int(DecodedImage::SizeOnly));

DecodedImage::Result decodeImage(const uint8_t* data, size_t length, bool sizeOnly, DecodedImage& out)
{
    // Six bytes are compared before length is looked at, so the caller's minimum of 7 bytes is
    // what keeps this read in bounds.
    if (std::memcmp(data, "GIF89a", 6) == 0 || std::memcmp(data, "GIF87a", 6) == 0) {
        GifDecoder gif;
        const auto result = DecodedImage::Result(gif.decode(data, length, sizeOnly));
        out.width = gif.width();
        out.height = gif.height();
        out.hasAlpha = gif.hasTransparency();
        out.pixels.swap(gif.pixels());
        return result;
    }
    if (data[0] == 137 && data[1] == 'P' && data[2] == 'N' && data[3] == 'G')
        return decodePng(data, length, sizeOnly, out);
    return decodeJpeg(data, length, sizeOnly, out);
}

bool hasTooManyMasks(const char* name)
{
    int32_t masks = 0;
    // Counting stops at the first bar over the limit, so a very long name costs no full scan.
    // Eight bars pass, nine do not, and a null name counts as having none.
    for (const char* c = name; c && *c && masks <= kMaxMasks; ++c)
        masks += *c == '|';
    return masks > kMaxMasks;
}

void applyMaskPixels(uint32_t* pixels, int32_t width, int32_t height, const uint32_t* mask, int32_t maskWidth,
                     int32_t maskHeight)
{
    for (int32_t y = 0; y < height; ++y) {
        uint32_t* row = pixels + size_t(y) * size_t(width);
        // The remainder repeats the mask: with a mask 16 rows high, image row 20 uses mask row 4.
        const uint32_t* maskRow = mask + size_t(y % maskHeight) * size_t(maskWidth);
        // A mask blue of 0 gives alpha 255, a blue of 255 gives alpha 0, and 0x40 gives 191.
        for (int32_t x = 0; x < width; ++x)
            row[x] = (row[x] & 0x00FFFFFFu) | (255u - (maskRow[x % maskWidth] & 0xFFu)) << 24;
    }
}

std::vector<uint8_t> readWholeFile(const std::string& path)
{
    io::FileInputStream in(path.c_str());
    std::vector<uint8_t> buffer(8192);
    size_t used = 0;
    for (;;) {
        if (used == buffer.size())
            buffer.resize(buffer.size() * 2);
        const int32_t n = in.read(reinterpret_cast<char*>(buffer.data()), int32_t(used),
                                  int32_t(std::min<size_t>(buffer.size() - used, INT32_MAX)));
        // Anything below 1 ends the file, while a short read merely goes round again. The buffer
        // is cut to the bytes really read afterwards.
        if (n < 1)
            break;
        used += size_t(n);
    }
    in.close();
    buffer.resize(used);
    return buffer;
}

bool readNamedImage(const lang::String& name, const std::function<void(const uint8_t*, size_t)>& use, std::string& why)
{
    if (name.startsWith("+")) {
        lang::ResourceFile* archive = lang::ResourceFile::getGlobal();
        lang::ResourceItem* item = archive ? archive->getItem(name.substring(1), false) : nullptr;
        if (!item) {
            why = "no such archive item";
            return false;
        }
        // The bytes belong to the item, so use must finish with them before the release below. A
        // negative size is passed on as 0.
        use(reinterpret_cast<const uint8_t*>(item->getData()), size_t(std::max(item->getSize(), 0)));
        item->release();
        return true;
    }
    const std::optional<std::filesystem::path> path = io::looseFilePath(name);
    if (!path) {
        why = "file name outside the program's folder";
        return false;
    }
    std::error_code error;
    if (!std::filesystem::is_regular_file(*path, error)) {
        why = "no such file";
        return false;
    }
    try {
        const std::vector<uint8_t> bytes = readWholeFile(path->string());
        use(bytes.data(), bytes.size());
    } catch (lang::Exception* e) {
        // The text is copied into why before the release, since the message may go away with the
        // exception.
        why = e->getMessage().c_str();
        e->release();
        return false;
    }
    return true;
}

} // namespace window
