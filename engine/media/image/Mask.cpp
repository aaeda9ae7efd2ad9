/*
 * Builds masks from the alpha of an image frame or from a picture file, and packs 8-bit values
 * into bits by a threshold. A frame's mask is filled in its constructor; a file's mask takes its
 * file and kind from properties or Lua and gets its data in load, through ImageLoader. Both finish
 * with toBitMask when the kind is kBits, so kind and threshold have to be set before that.
 * hitMaskOf shares frame masks among hit tests.
 */
#include "engine/media/image/Mask.h"

#include "engine/frame/core/Log.h"
#include "engine/frame/data/PropertyNode.h"
#include "engine/frame/data/PropertyValue.h"
#include "engine/frame/lua/LuaTableRef.h"
#include "engine/frame/lua/LuaVar.h"
#include "engine/frame/resources/ResourceManager.h"
#include "engine/media/ImageFrame.h"
#include "engine/media/image/ImageLoader.h"

#include <cstdint>

namespace Vantor {
namespace {

// The file keys in the order they are taken: the last one given wins.
struct FileKey {
    const char* key;
    const char* luaKey;
    int kind;
};
const FileKey kFileKeys[] = {
    {"alphamask", "alphamask|alphaMask", Mask::kAlpha},
    {"bitmask", "bitmask|bitMask", Mask::kBits},
    {"colorlut", "colorlut|colorLUT", Mask::kColours},
};

} // namespace

Mask::Mask(const ImageFrame& frame, int kind, float threshold) : m_kind(kind), m_threshold(threshold)
{
    auto data = std::make_unique<MaskData>();
    data->width = frame.width();
    data->height = frame.height();
    data->values.assign(static_cast<std::size_t>(data->width) * data->height, 0);
    const auto& image = frame.imageData();
    // Without image data or a lock the values stay 0, and the mask still counts as loaded.
    if (image && image->lock(true)) {
        for (int y = 0; y < data->height; ++y) {
            const std::uint32_t* row = frame.pixelAddress(0, y);
            for (int x = 0; x < data->width; ++x)
                data->values[static_cast<std::size_t>(y) * data->width + x] = static_cast<std::uint8_t>(row[x] >> 24);
        }
        image->unlock();
    }
    m_data = std::move(data);
    if (m_kind == kBits)
        toBitMask();
    markLoaded();
}

std::shared_ptr<Mask> Mask::hitMaskOf(const ImageFrame& frame, float threshold)
{
    // Nodes over one large picture at many thresholds (a short file) each
    // had a bit mask of the whole frame: up to 256 of them.
    static const char kBitsTag = 0;
    // Only the addresses of the two tags matter: they keep the two sorts of derived mask apart.
    static const char kAlphaTag = 0;
    const int value = thresholdValue(threshold);
    // The key is the 8-bit threshold, so 0.5 and 0.501 share the mask for 128. A threshold already
    // held is found even when the frame is full; only a new ninth one goes on to the shared alpha.
    if (frame.holdsDerived(&kBitsTag, value) || frame.derivedCount(&kBitsTag) < kBitMasksPerFrame)
        return frame.derived<Mask>(&kBitsTag, value, [&] { return std::make_shared<Mask>(frame, kBits, threshold); });
    // One key serves all further thresholds, so the mask's own threshold is that of whichever
    // caller made it first.
    return frame.derived<Mask>(&kAlphaTag, 0, [&] { return std::make_shared<Mask>(frame, kSharedAlpha, threshold); });
}

Mask::Mask(const std::string& file, int kind, float threshold, int archiveMode) : m_kind(kind), m_threshold(threshold)
{
    setFile(file);
    setArchiveMode(archiveMode);
}

void Mask::readProperties(const PropertyNode* node)
{
    ResourceObject::readProperties(node);
    if (!node)
        return;
    for (const FileKey& key : kFileKeys) {
        if (node->hasProperty(key.key)) {
            setFile(node->getText(key.key));
            m_kind = key.kind;
        }
    }
    if (node->hasProperty("hitmaskthreshold"))
        m_threshold = propertyToFloat(node->getPropertyPtr("hitmaskthreshold"));
}

void Mask::readLua(const LuaVar& table)
{
    ResourceObject::readLua(table);
    for (const FileKey& key : kFileKeys) {
        std::string file;
        if (table.readField(key.luaKey, file)) {
            setFile(file);
            m_kind = key.kind;
        }
    }
    table.readField("hitmaskthreshold|hitmaskThreshold", m_threshold);
}

void Mask::load(ResourceManager* manager)
{
    rememberManager(manager);
    if (file().empty()) {
        setState(kFilenameEmpty);
    } else {
        ImageLoader loader(file(), archiveMode());
        int width = 0;
        // size reads only the header, so the manager can refuse the bytes before any pixel is
        // decoded. If size fails, decode is still tried, and its failure leads to the branches
        // below.
        int height = 0;
        // The mask holds a byte a pixel.
        if (manager && loader.size(width, height)
            && !manager->takeSectionBytes(static_cast<std::int64_t>(width) * height, file())) {
            setState(kTooBig);
        } else if (loader.decode()) {
            m_data = loader.maskData(m_kind);
        } else if (loader.fileMissing()) {
            setState(kFileNotFound);
        } else {
            // A picture that does not decode keeps the data of an earlier load.
            log("Mask: \"%s\" does not decode\n", file().c_str());
        }
        // An earlier state such as kTooBig is kept; kUnspecified is for a failure that left no
        // other state and no data.
        if (state() == kNone && !m_data)
            setState(kUnspecified);
        else if (m_data && m_kind == kBits)
            toBitMask();
    }
    markLoaded();
}

void Mask::unload()
{
    ResourceObject::unload();
    // Kind and threshold stay for a later load.
    m_data.reset();
}

std::string Mask::toString() const { return ResourceObject::toString() + " Mask"; }

int Mask::thresholdValue(float threshold)
{
    // In double: 0.9f x 255 is 229.49999..., which single precision would
    // round up to 229.5 and so to 230.
    // Held to 0..255 before it becomes an int: a file may give any number
    // (NaN gives 0).
    const double t = static_cast<double>(threshold) * 255.0 + 0.5;
    // Written as a negation so that NaN, for which every comparison is false, lands here with the
    // negative values.
    if (!(t >= 1.0))
        return 0;
    return t >= 255.0 ? 255 : static_cast<int>(t);
}

void Mask::toBitMask()
{
    // Bits already made are left alone, so a second call, or a failed reload that kept the old
    // data, does no harm. Colour data of 32 bits is skipped too.
    if (!m_data || m_data->bitsPerPixel != 8)
        return;
    const int t = thresholdValue(m_threshold);
    const std::size_t count = static_cast<std::size_t>(m_data->width) * m_data->height;
    // Rounded up to whole bytes: 10 pixels take 2. Rows are not padded, so a row may start in the
    // middle of a byte.
    std::vector<std::uint8_t> bits((count + 7) / 8, 0);
    for (std::size_t i = 0; i < count; ++i) {
        // The first pixel is the highest bit: pixel 10 is 0x20 in byte 1. A threshold of 0 sets
        // every pixel's bit.
        if (m_data->values[i] >= t)
            bits[i / 8] |= static_cast<std::uint8_t>(0x80u >> (i % 8));
    }
    m_data->values.swap(bits);
    m_data->bitsPerPixel = 1;
}

} // namespace Vantor
