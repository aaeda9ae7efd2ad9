/*
 * Turns a resource description (properties, Lua table or constructor arguments) into named images
 * whose frames point into decoded textures. The options are read first; load() then goes through
 * buildImage(), which takes one of two paths: a plain picture cut by buildGrid() and shared
 * between resources through the manager, or a description file read by buildFromDescription().
 * Both paths charge the manager's byte budget before textures are created, and both finish with
 * applyMask() when a picture and a mask are named. Failures are reported through setState() and do
 * not stop load() from marking the resource loaded. An empty file() means that the mask file is
 * itself the picture, a rule that sourceFile() and the build steps share.
 */
#include "engine/media/image/ResourceImage.h"

#include "engine/frame/ApplicationCore.h"

#include "engine/frame/core/Log.h"
#include "engine/frame/core/TextUtils.h"
#include "engine/frame/data/PropertyStore.h"
#include "engine/frame/data/PropertyValue.h"
#include "engine/frame/data/PropertyVector.h"
#include "engine/frame/files/FileLoading.h"
#include "engine/frame/files/FilePaths.h"
#include "engine/frame/lua/LuaTableRef.h"
#include "engine/frame/lua/LuaVar.h"
#include "engine/frame/resources/ResourceManager.h"
#include "engine/media/Image.h"
#include "engine/media/ImageData.h"
#include "engine/media/ImageFrame.h"
#include "engine/media/Renderer.h"
#include "engine/media/image/ImageLoader.h"
#include "engine/media/image/Mask.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdint>
#include <optional>

namespace Vantor {
namespace {

// One switch for the whole process, atomic so that it can be set while another thread loads.
std::atomic<bool> gReadsDescriptionFiles{false};

// Mask-mode pixels of an image made from a mask file alone are white.
constexpr std::uint32_t kMaskColour = 0xFFFFFF;

// The fallback stands in for an absent key only; a key that is present is converted whatever it
// holds.
int integerOf(const PropertyNode& node, const char* key, int fallback)
{
    return node.hasProperty(key) ? propertyToInteger(node.getPropertyPtr(key)) : fallback;
}

// A row count fixes the columns when the frame count is given, else the
// frame count. A product past the int range stays at its top and is later
// refused as more rows than the picture has pixels.
void applyRowCount(int rows, bool frameCountGiven, int& frames, int& columns)
{
    // Counts that are not positive give 0 columns, which both callers' builds refuse later instead
    // of dividing by them here.
    if (frameCountGiven)
        columns = rows > 0 && frames > 0 ? gridLines(frames, rows) : 0;
    else
        frames = static_cast<int>(std::clamp<std::int64_t>(std::int64_t{rows} * columns, INT_MIN, INT_MAX));
}

// The order matters: "columncount" alone means one full row, "framecount" then overrides the
// frames, and "rowcount" is applied last because its meaning depends on whether "framecount" was
// there. With columncount 4 and rowcount 3, frames first becomes 4 and then 3 * 4 = 12. Keys that
// are absent leave the caller's values as they were.
void readGridCounts(const PropertyNode& node, int& frames, int& columns)
{
    if (node.hasProperty("columncount"))
        frames = columns = integerOf(node, "columncount", 1);
    frames = integerOf(node, "framecount", frames);
    if (node.hasProperty("rowcount"))
        applyRowCount(integerOf(node, "rowcount", 1), node.hasProperty("framecount"), frames, columns);
}

// The image data of a frame, locked for writing for the length of a scope.
class WriteLock {
public:
    // A null pointer and a failed lock both leave m_data null, so the destructor unlocks only what
    // was really locked. Test the object before writing.
    explicit WriteLock(ImageData* data) : m_data(data && data->lock(false) ? data : nullptr) {}
    ~WriteLock()
    {
        if (m_data)
            m_data->unlock();
    }
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;
    explicit operator bool() const { return m_data != nullptr; }

private:
    ImageData* m_data;
};

} // namespace

// The name is checked before the folder is put in front of it. For "gfx/a/desc.xml" and "x.png"
// the path joined is "gfx/a/x.png". An empty result has two causes, so a caller that must tell a
// refused name from a missing one has to look at the name as well.
std::string pathBesideFile(const std::string& file, const std::string& name)
{
    if (name.empty() || !isSafeDataPath(name))
        return {};
    const std::string folder = getDirectory(file);
    return normalizeResourcePath(folder.empty() ? name : folder + "/" + name);
}

// The two lists run in parallel: frames[i] was cut as records[i] says, and applyMask() pairs them
// by index. Add to both or to neither.
struct ResourceImage::Built {
    std::vector<std::shared_ptr<ImageFrame>> frames;
    std::vector<ImageCopyCoords> records;
};

// The result of one build, held as const by the resources that share it. Frames may be present
// together with an error state, as when the picture was cut but its mask failed.
struct ResourceImage::Picture {
    // Empty when the picture could not be built.
    std::vector<std::shared_ptr<ImageFrame>> frames;
    // How the build ended, for every resource that shares it.
    int state = kNone;
    // What the build took from the sections' budget.
    std::int64_t bytes = 0;
};

ResourceImage::ResourceImage(std::weak_ptr<Renderer> renderer) : m_renderer(std::move(renderer)) {}

ResourceImage::ResourceImage(std::weak_ptr<Renderer> renderer, const std::string& file, const std::string& maskFile,
                             int frameCount, int padding)
    : m_renderer(std::move(renderer)), m_maskFile(normalizeResourcePath(maskFile)), m_frameCount(frameCount),
      m_padding(padding)
{
    // The file must be set before the check, which reads it back and may move it to
    // m_descriptionFile.
    setFile(file);
    checkDescriptionFile();
}

ResourceImage::~ResourceImage() = default;

void ResourceImage::setReadsDescriptionFiles(bool on) { gReadsDescriptionFiles = on; }

// The Nookery5 form always reads them.
bool ResourceImage::readsDescriptionFiles()
{
    return gReadsDescriptionFiles || engineVariant() == EngineVariant::Nookery5;
}

// Keys that are absent leave the members alone, so values from the constructor or an earlier read
// stay in force. That is also how padding and alpha keep their third setting, "as the renderer"
// and "as found", which no key can name.
void ResourceImage::readProperties(const PropertyNode* node)
{
    ResourceObject::readProperties(node);
    if (!node)
        return;
    if (node->hasProperty("mask"))
        m_maskFile = normalizeResourcePath(node->getText("mask"));
    if (node->hasProperty("padding"))
        m_padding = node->getBoolean("padding") ? kPadding : kNoPadding;
    if (node->hasProperty("separateframes"))
        m_separateFrames = node->getBoolean("separateframes");
    // The members serve as both fallback and result, so a node with only "framecount" changes the
    // frames and keeps the columns.
    readGridCounts(*node, m_frameCount, m_columnCount);
    if (node->hasProperty("usealphachannel"))
        m_useAlphaChannel = node->getBoolean("usealphachannel") ? kAlphaOn : kAlphaOff;
    checkDescriptionFile();
}

// Follows the same rules as readProperties(), with each option also accepted in its camel-case
// spelling.
void ResourceImage::readLua(const LuaVar& table)
{
    ResourceObject::readLua(table);
    std::string mask;
    if (table.readField("mask", mask))
        m_maskFile = normalizeResourcePath(mask);
    table.readField("separateframes|separateFrames", m_separateFrames);
    bool flag = false;
    if (table.readField("padding", flag))
        m_padding = flag ? kPadding : kNoPadding;
    int count = 0;
    // Sets both counts, as readGridCounts() does, so that a column count alone gives one row. It
    // has to come before the frame count, which may override it.
    if (table.readField("columncount|columnCount", count))
        m_frameCount = m_columnCount = count;
    // Read before the row count, because whether it was given decides which of the two counts the
    // rows fix.
    const bool frameCountGiven = table.readField("framecount|frameCount", m_frameCount);
    if (table.readField("rowcount|rowCount", count))
        applyRowCount(count, frameCountGiven, m_frameCount, m_columnCount);
    if (table.readField("usealphachannel|useAlphaChannel", flag))
        m_useAlphaChannel = flag ? kAlphaOn : kAlphaOff;
    checkDescriptionFile();
}

// Moves the name out of file(), which stays empty until buildFromDescription() fills in the
// picture named inside. Calling it again with any other extension changes nothing.
void ResourceImage::checkDescriptionFile()
{
    if (getExtension(file()) != "xml")
        return;
    m_descriptionFile = file();
    setFile("");
}

std::string ResourceImage::sourceFile() const { return file().empty() ? m_maskFile : file(); }

// Does nothing while a loader is held, so buildImage() can call it again safely after the manager
// has. To load from another source, m_loader must be reset first.
void ResourceImage::addLoaders(ResourceManager* manager)
{
    rememberManager(manager);
    if (m_loader)
        return;
    auto loader = std::make_shared<ImageLoader>(sourceFile(), archiveMode());
    // The manager may hand back a different loader from the one passed in, and that one is kept.
    // If it is not an ImageLoader, the new one is used, so m_loader is never null after this call.
    m_loader = manager ? std::dynamic_pointer_cast<ImageLoader>(manager->addLoader(loader)) : loader;
    if (!m_loader)
        m_loader = loader;
}

// The loader is dropped on failure too, so that decoded pixels do not outlive the build. A failed
// build is also marked loaded; its outcome is in the state.
void ResourceImage::load(ResourceManager* manager)
{
    buildImage(manager);
    m_loader.reset();
    markLoaded();
}

// Releases this resource's hold on the shared picture and description. The frames themselves live
// on while another resource or a user of the image still points to them.
void ResourceImage::unload()
{
    // Pixels drawn into after loading cannot be had again from the file.
    if (hasModifiedData())
        return;
    ResourceObject::unload();
    m_images.clear();
    m_picture.reset();
    m_loader.reset();
    m_description.reset();
}

// Both mask names have been through normalizeResourcePath(), so a plain string comparison is
// enough.
bool ResourceImage::isSameFile(const ResourceObject& other) const
{
    auto* image = dynamic_cast<const ResourceImage*>(&other);
    return image && ResourceObject::isSameFile(other) && image->m_maskFile == m_maskFile;
}

std::string ResourceImage::toString() const
{
    auto first = image();
    auto frame = first ? first->frame(0) : nullptr;
    if (!frame)
        return ResourceObject::toString();
    return ResourceObject::toString() + formatString("%dx%d", frame->width(), frame->height());
}

// Looks at the image data behind the frames. Resources that share a picture share that data, so
// drawing into it through one of them keeps the others from unloading or rebuilding as well.
bool ResourceImage::hasModifiedData() const
{
    for (const auto& entry : m_images) {
        for (int i = 0; i < entry.second->frameCount(); ++i) {
            const auto& data = entry.second->frame(i)->imageData();
            if (data && data->modified())
                return true;
        }
    }
    return false;
}

// First in the order of the map's keys, not in the order of the description file: of "b" and "a",
// written in that order, "a" is returned. The image of a plain picture has the name "".
std::shared_ptr<Image> ResourceImage::image() const { return m_images.empty() ? nullptr : m_images.begin()->second; }

std::shared_ptr<Image> ResourceImage::image(const std::string& name) const
{
    auto found = m_images.find(name);
    return found == m_images.end() ? nullptr : found->second;
}

// The checks run from the cheapest to the dearest and the first that fails sets the state. Images
// with changed pixels are kept as they are, since a rebuild would overwrite them.
void ResourceImage::buildImage(ResourceManager* manager)
{
    if (hasModifiedData())
        return;
    addLoaders(manager);
    // Made before the renderer (the Nookery5 form registers its types before
    // anything runs), it draws on the application's.
    std::shared_ptr<Renderer> renderer = m_renderer.lock();
    if (!renderer && gApplication)
        renderer = gApplication->renderer();
    // This has to come before the source check: file() is empty for a description that has not
    // been read yet, and would be reported as a missing name.
    if (!m_descriptionFile.empty()) {
        if (!readsDescriptionFiles() || !renderer)
            setState(kPrerequisites);
        else
            buildFromDescription(manager, *renderer);
        return;
    }
    const std::string source = sourceFile();
    if (source.empty()) {
        setState(kFilenameEmpty);
        return;
    }
    if (!dataFileExists(source, archiveMode())) {
        log("ResourceImage: \"%s\" is not there\n", source.c_str());
        setState(kFileNotFound);
        return;
    }
    if (!renderer) {
        setState(kPrerequisites);
        return;
    }
    int width = 0;
    int height = 0;
    if (!m_loader->size(width, height)) {
        setState(kInvalidFormat);
        return;
    }
    std::shared_ptr<const Picture> picture = sharedPicture(manager, *renderer, width, height);
    // The build may have run inside another resource, whose setState() did not reach this one, so
    // the state is carried over by hand. A failed mask sets a state and still leaves frames to
    // use.
    if (picture->state != kNone)
        setState(picture->state);
    // A picture that was not built is not held: a later resource tries
    // again (the budget may have room by then).
    if (picture->frames.empty())
        return;
    m_picture = std::move(picture);
    m_images[""] = std::make_shared<Image>(m_picture->frames);
}

// Returns a picture in every case; an empty frame list means that it was not built. The build runs
// inside this call or not at all, so "decoded" tells afterwards whether this resource did the work
// or joined an earlier result.
std::shared_ptr<const ResourceImage::Picture> ResourceImage::sharedPicture(ResourceManager* manager,
                                                                           Renderer& renderer, int width, int height)
{
    bool decoded = false;
    auto build = [&] {
        decoded = true;
        // Counted from zero for each build, so that Picture::bytes holds the cost of this picture
        // alone. A 256x128 picture cut into 8 frames on one texture costs 256 * 128 * 4 + 7 * 256
        // = 132864 bytes, and a resource that joins later takes that sum in one step.
        m_bytesTaken = 0;
        Picture picture;
        Built built;
        // The budget is asked first, so a picture that does not fit is refused before any texture
        // is made for it.
        if (takeSectionBytes(manager, width, height, sourceFile())
            && buildGrid(manager, renderer, width, height, built)) {
            // Copied, not moved: applyMask() still needs the list in "built". Both lists point to
            // the same frames, so the mask's alpha shows in the picture as well.
            picture.frames = built.frames;
            // Without a file the mask was already decoded as the picture itself and must not be
            // applied twice.
            if (!file().empty() && !m_maskFile.empty())
                applyMask(manager, built,
                          m_padding == kPaddingAsRenderer ? renderer.alwaysPad() : m_padding == kPadding);
        }
        picture.state = state();
        picture.bytes = m_bytesTaken;
        return picture;
    };
    // Without a manager there is nobody to share with and no budget to take from.
    if (!manager)
        return std::make_shared<const Picture>(build());
    // Everything the build reads but the archive mode, which the manager
    // adds; none of them holds a NUL, so the key splits one way only.
    const std::string key = file() + '\0' + m_maskFile + '\0'
        + formatString("%p %d %d %d %d %d", static_cast<const void*>(&renderer), m_frameCount, m_columnCount,
                       m_padding, m_separateFrames ? 1 : 0, m_useAlphaChannel);
    std::shared_ptr<const Picture> picture = manager->sharedReading<Picture>(key, archiveMode(), build);
    // Each resource still takes from its section's budget what the picture
    // took when it was decoded, as its own copy did: the memory is shared,
    // the sections' accounting stays per resource.
    if (!decoded && !takeBytes(manager, picture->bytes, sourceFile()))
        return std::make_shared<const Picture>(Picture{{}, kTooBig, 0});
    return picture;
}

// Checks the counts, lays out the texture, charges the budget and only then creates and fills the
// image data. Each false return has set a state. For a 256x128 picture of 8 frames in 4 columns
// and 2 rows with padding, the texture is 264x132, a cell 66x66 and the part cut from the picture
// 64x64.
bool ResourceImage::buildGrid(ResourceManager* manager, Renderer& renderer, int width, int height, Built& built)
{
    const int columns = m_columnCount;
    const int frames = m_frameCount;
    // Counts that are not positive, or more frames across than pixels, give
    // no frame to cut.
    const int rows = columns > 0 && frames > 0 ? gridLines(frames, columns) : 0;
    // Guarantees that a cell is at least one pixel wide and high, which the divisions below rely
    // on.
    if (rows <= 0 || columns > width || rows > height) {
        log("ResourceImage: \"%s\" cannot be cut into %d frames of %d columns\n", sourceFile().c_str(), frames,
            columns);
        setState(kInvalidFormat);
        return false;
    }
    if (!gridWithinLimit(frames, sourceFile()))
        return false;
    const bool pad = m_padding == kPaddingAsRenderer ? renderer.alwaysPad() : m_padding == kPadding;
    const int border = pad ? 1 : 0;
    // Worked out in 64 bits, since the borders can push a large picture past the int range before
    // it is compared with the limit.
    const std::int64_t textureWidth = width + 2 * border * static_cast<std::int64_t>(columns);
    const std::int64_t textureHeight = height + 2 * border * static_cast<std::int64_t>(rows);
    // The cell is always the source cell plus its two borders, even when the division leaves a
    // rest: 10 pixels in 3 columns give (10 + 6) / 3 = 5, which is 3 + 2. The pixel left over at
    // the right is not cut.
    const int cellWidth = static_cast<int>(textureWidth / columns);
    const int cellHeight = static_cast<int>(textureHeight / rows);
    bool separate = m_separateFrames;
    // A texture too large as a whole is split into one per frame, even when separate frames were
    // not asked for. Only a single cell that is still too large is an error.
    if (textureWidth > Renderer::kTextureLimit || textureHeight > Renderer::kTextureLimit) {
        if (!Renderer::fitsTextureLimit(cellWidth, cellHeight)) {
            setState(kTooBig);
            return false;
        }
        separate = true;
    }
    // Comes after the choice above, because separate frames cost a texture each.
    if (!takeFrameBytes(manager, frames, separate, sourceFile()))
        return false;
    // A picture of one frame is decoded straight into its image data.
    const bool wholePicture = frames == 1 && columns == 1;
    if (!wholePicture && !m_loader->decode()) {
        setState(kInvalidFormat);
        return false;
    }
    const std::string source = sourceFile();
    const bool maskOnly = file().empty();
    const bool useAlpha = m_useAlphaChannel != kAlphaOff;
    std::shared_ptr<ImageData> shared;
    if (!separate) {
        // The casts cannot lose anything: one shared texture is used only when both sides are
        // within the renderer's limit. The lock taken here is held until every frame is written.
        shared =
            renderer.createImageData(source, static_cast<int>(textureWidth), static_cast<int>(textureHeight), false);
        if (!shared || !shared->lock(false)) {
            setState(kOutOfMemory);
            return false;
        }
    }
    const int sourceWidth = width / columns;
    const int sourceHeight = height / rows;
    bool anyAlpha = false;
    // Which frames came out with every alpha full; marked once every frame
    // is written, since each copy locks the shared data again.
    std::vector<bool> opaque;
    // The frame count ends both loops, so the last row may stay partly uncut.
    for (int row = 0, counted = 0; row < rows && counted < frames; ++row) {
        for (int column = 0; column < columns && counted < frames; ++column, ++counted) {
            std::shared_ptr<ImageData> data = shared;
            if (separate) {
                data = renderer.createImageData(source, cellWidth, cellHeight, false);
                // Skipped before anything is recorded, which keeps records, frames and "opaque" in
                // step. Later frames then move up by one index.
                if (!data || !data->lock(false))
                    continue;
            }
            // In the 264x132 example, row 1 and column 2 read from (128, 64) and write to (1 + 2 *
            // 66, 1 + 66) = (133, 67). On a texture of its own the same frame goes to (1, 1).
            ImageCopyCoords record{column * sourceWidth,
                                   row * sourceHeight,
                                   border + (separate ? 0 : column * cellWidth),
                                   border + (separate ? 0 : row * cellHeight),
                                   sourceWidth,
                                   sourceHeight};
            bool hasAlpha = false;
            const bool copied = wholePicture
                ? m_loader->decodeInto(*data, record.destX, record.destY, pad, maskOnly, kMaskColour, hasAlpha,
                                       useAlpha)
                : m_loader->copyRect(record.sourceX, record.sourceY, record.width, record.height, *data, record.destX,
                                     record.destY, pad, maskOnly, kMaskColour, hasAlpha, useAlpha);
            // There is just one frame here, so the data locked is either the shared one or that
            // frame's own, and one unlock balances both cases.
            if (!copied && wholePicture) {
                data->unlock();
                setState(kInvalidFormat);
                return false;
            }
            // One frame of many that fails is logged and kept, so the frames after it keep their
            // numbers.
            if (!copied)
                log("ResourceImage: frame %d of \"%s\" was not copied\n", counted, source.c_str());
            built.records.push_back(record);
            built.frames.push_back(
                std::make_shared<ImageFrame>(data, record.destX, record.destY, record.width, record.height));
            anyAlpha |= hasAlpha;
            // A frame that was not copied must not count as opaque, since its pixels are not
            // known.
            opaque.push_back(copied && !hasAlpha && !maskOnly);
            // A separate texture is finished at once. A shared one has to wait until after the
            // loops, when the alpha of all its frames is known.
            if (separate) {
                data->unlock();
                data->setUsesAlpha(hasAlpha);
                data->setAlphaOnly(maskOnly);
                data->setModified(false);
            }
        }
    }
    if (shared) {
        shared->unlock();
        shared->setUsesAlpha(anyAlpha);
        shared->setAlphaOnly(maskOnly);
        // Cleared last, so that filling the texture is not taken for drawing, which would block
        // unload().
        shared->setModified(false);
    }
    // An explicit setting overrides what the pixels showed. On a shared texture this sets the same
    // value several times.
    if (m_useAlphaChannel != kAlphaAsFound) {
        for (const auto& frame : built.frames)
            frame->imageData()->setUsesAlpha(m_useAlphaChannel == kAlphaOn);
    }
    // A padded frame's ring copies its edges: opaque where the frame is.
    for (std::size_t i = 0; i < built.frames.size(); ++i)
        built.frames[i]->markOpaque(opaque[i], pad);
    // Reached with no frames when no separate texture could be made or locked.
    if (built.frames.empty()) {
        setState(kInvalidFormat);
        return false;
    }
    return true;
}

// The count is 64-bit because a description adds up the frames of all its images before asking.
// 65536 frames pass and 65537 do not.
bool ResourceImage::gridWithinLimit(std::int64_t frames, const std::string& source)
{
    if (frames <= kMaxFrames)
        return true;
    log("ResourceImage: \"%s\" asks for %lld frames, more than %d\n", source.c_str(), static_cast<long long>(frames),
        kMaxFrames);
    setState(kTooBig);
    return false;
}

// Widened before multiplying, so large sides cannot overflow: 1024x512 asks for 2097152 bytes.
bool ResourceImage::takeSectionBytes(ResourceManager* manager, int width, int height, const std::string& source)
{
    // The picture is held as 32-bit colour.
    return takeBytes(manager, static_cast<std::int64_t>(width) * height * 4, source);
}

// The first frame is free, so a single frame on a shared texture asks for 0 bytes. Eight frames
// ask for 7 * 256 = 1792, and for 8 * 4096 = 32768 more when separate. No frames at all give a
// negative sum, which takeBytes() accepts.
bool ResourceImage::takeFrameBytes(ResourceManager* manager, std::int64_t frames, bool separate,
                                   const std::string& source)
{
    // What a frame object holds, and the least the device gives a texture.
    constexpr std::int64_t kFrameBytes = 256;
    constexpr std::int64_t kTextureBytes = 4096;
    return takeBytes(manager, (frames - 1) * kFrameBytes + (separate ? frames * kTextureBytes : 0), source);
}

// m_bytesTaken grows only when the manager granted the bytes, so a refused request does not reach
// Picture::bytes.
bool ResourceImage::takeBytes(ResourceManager* manager, std::int64_t bytes, const std::string& source)
{
    if (!manager || bytes <= 0)
        return true;
    if (manager->takeSectionBytes(bytes, source)) {
        m_bytesTaken += bytes;
        return true;
    }
    setState(kTooBig);
    return false;
}

// The mask is read at source coordinates, so it has to cover the picture as a whole, not a single
// frame. Sizes are checked for all records before the first pixel is written. A failure sets
// kSubResource and leaves the frames in place.
void ResourceImage::applyMask(ResourceManager* manager, const Built& built, bool pad)
{
    Mask mask(m_maskFile, Mask::kAlpha, 0.5f, archiveMode());
    mask.load(manager);
    // Belongs to the local mask, so it must not be used after this method.
    const MaskData* values = mask.data();
    if (mask.state() != kNone || !values) {
        setState(kSubResource);
        return;
    }
    // A mask smaller than the picture leaves the picture's alpha alone.
    for (const ImageCopyCoords& record : built.records) {
        // Source positions are never negative, so testing the bottom right pixel covers the whole
        // rectangle.
        if (!values->contains(record.sourceX + record.width - 1, record.sourceY + record.height - 1)) {
            log("ResourceImage: the mask \"%s\" is smaller than \"%s\"\n", m_maskFile.c_str(), file().c_str());
            setState(kSubResource);
            return;
        }
    }
    for (std::size_t i = 0; i < built.records.size(); ++i) {
        const ImageCopyCoords& record = built.records[i];
        ImageData& data = *built.frames[i]->imageData();
        {
            // The braces end the lock before the flags below are set, the same order as in
            // buildGrid().
            WriteLock locked(&data);
            if (!locked) {
                setState(kSubResource);
                return;
            }
            for (int row = 0; row < record.height; ++row) {
                std::uint32_t* out = data.pixelAddress(record.destX, record.destY + row);
                for (int column = 0; column < record.width; ++column) {
                    const std::uint32_t alpha = values->alphaAt(record.sourceX + column, record.sourceY + row);
                    // Keeps the colour and replaces the top byte: 0x80FF0000 with a mask value of
                    // 0x40 becomes 0x40FF0000.
                    out[column] = (out[column] & 0x00FFFFFFu) | alpha << 24;
                }
            }
            // Has to follow the loop, so that the border repeats the new alpha and not the old.
            if (pad)
                ImageFrame::extendEdges(data, record.destX, record.destY, record.width, record.height);
            ImageFrame::fillTransparentColors(data, record.destX, record.destY, record.width, record.height);
        }
        // The mask supplies alpha, so "as found" counts as on here; only an explicit off turns it
        // off.
        data.setUsesAlpha(m_useAlphaChannel != kAlphaOff);
        data.setAlphaOnly(false);
    }
}

struct ResourceImage::Description {
    // Null when the file cannot be read or holds no "image".
    std::shared_ptr<PropertyNode> node;
};

// Reads the description, decodes its picture onto one texture and builds the images in a local
// map. m_images is replaced only once all of them are valid, so an error before that leaves it as
// it was. file() and m_maskFile change early on.
void ResourceImage::buildFromDescription(ResourceManager* manager, Renderer& renderer)
{
    auto read = [this] {
        PropertyStore description;
        description.setArchiveMode(archiveMode());
        return Description{description.loadFile(m_descriptionFile) ? description.getNode("image") : nullptr};
    };
    // Held as a member so that other resources with the same description find it while this one is
    // loaded.
    m_description = manager ? manager->sharedReading<Description>(m_descriptionFile, archiveMode(), read)
                            : std::make_shared<const Description>(read());
    const std::shared_ptr<PropertyNode> node = m_description->node;
    if (!node) {
        log("ResourceImage: the description \"%s\" holds no image\n", m_descriptionFile.c_str());
        setState(kSubResource);
        return;
    }
    const std::string fileName = node->getText("file");
    const std::string maskName = node->getText("mask");
    // Both names come from the description from now on; a mask set on the resource itself is
    // replaced, even by an empty name.
    setFile(pathBesideFile(m_descriptionFile, fileName));
    m_maskFile = pathBesideFile(m_descriptionFile, maskName);
    // A name that was given but came back empty was refused by pathBesideFile(). A name that was
    // not given is allowed.
    if ((!fileName.empty() && file().empty()) || (!maskName.empty() && m_maskFile.empty())) {
        log("ResourceImage: the description \"%s\" names a file outside the data folder\n", m_descriptionFile.c_str());
        setState(kSubResource);
        return;
    }
    // As with a plain picture, a mask named alone is the picture: white,
    // with the mask's values as its alpha.
    const std::string picture = sourceFile();
    if (picture.empty()) {
        setState(kFilenameEmpty);
        return;
    }
    const bool maskOnly = file().empty();
    // The loader held so far was made before the picture's name was known, and addLoaders() would
    // keep it.
    m_loader.reset();
    addLoaders(manager);
    if (!dataFileExists(picture, archiveMode())) {
        setState(kFileNotFound);
        return;
    }
    int width = 0;
    int height = 0;
    if (!m_loader->size(width, height)) {
        setState(kInvalidFormat);
        return;
    }
    // The frames here all lie on one texture, so there is no falling back to separate ones as in
    // buildGrid().
    if (!Renderer::fitsTextureLimit(width, height)) {
        setState(kTooBig);
        return;
    }
    if (!takeSectionBytes(manager, width, height, picture))
        return;
    auto data = renderer.createImageData(picture, width, height, false);
    if (!data) {
        setState(kOutOfMemory);
        return;
    }
    bool hasAlpha = false;
    if (!m_loader->decodeInto(*data, 0, 0, false, maskOnly, kMaskColour, hasAlpha, m_useAlphaChannel != kAlphaOff)) {
        setState(kInvalidFormat);
        return;
    }
    data->setUsesAlpha(m_useAlphaChannel == kAlphaAsFound ? hasAlpha : m_useAlphaChannel == kAlphaOn);
    data->setAlphaOnly(maskOnly);
    data->setModified(false);

    // Named images, or the "image" node itself as the one image "".
    std::vector<std::pair<std::string, std::shared_ptr<PropertyNode>>> descriptions;
    // Elements of "images" that are not nodes are passed over.
    if (auto images = node->getVector("images")) {
        for (const PropertyPtr& element : images->elements()) {
            if (auto entry = std::dynamic_pointer_cast<PropertyNode>(element))
                descriptions.emplace_back(entry->getText("name"), entry);
        }
    } else {
        descriptions.emplace_back("", node);
    }
    std::map<std::string, std::shared_ptr<Image>> built;
    // The frames of every image so far: the limit holds for the file.
    std::int64_t framesMade = 0;
    for (const auto& [name, frames] : descriptions) {
        auto image = std::make_shared<Image>();
        if (auto list = frames->getVector("frames")) {
            std::vector<std::shared_ptr<ImageFrame>> made;
            for (const PropertyPtr& element : list->elements()) {
                auto rect = std::dynamic_pointer_cast<PropertyNode>(element);
                if (!rect)
                    continue;
                // Wide enough that no value of the file can overflow.
                std::int64_t w = integerOf(*rect, "width", 0);
                std::int64_t h = integerOf(*rect, "height", 0);
                std::int64_t x = integerOf(*rect, "x", 0);
                std::int64_t y = integerOf(*rect, "y", 0);
                // "minx" and "maxx" override "x", and "maxx" wins when both are given. They name
                // an edge whatever the sign of the width: minx 5 with width -10 gives x = 15 here,
                // which the step below turns into x = 5 and w = 10. maxx 20 with width 10 gives x
                // = 10. The rows work the same way.
                if (rect->hasProperty("minx"))
                    x = w < 0 ? integerOf(*rect, "minx", 0) - w : integerOf(*rect, "minx", 0);
                if (rect->hasProperty("maxx"))
                    x = w < 0 ? integerOf(*rect, "maxx", 0) : integerOf(*rect, "maxx", 0) - w;
                if (rect->hasProperty("miny"))
                    y = h < 0 ? integerOf(*rect, "miny", 0) - h : integerOf(*rect, "miny", 0);
                if (rect->hasProperty("maxy"))
                    y = h < 0 ? integerOf(*rect, "maxy", 0) : integerOf(*rect, "maxy", 0) - h;
                // A negative extent reaches back from the position.
                if (w < 0) {
                    x += w;
                    w = -w;
                }
                if (h < 0) {
                    y += h;
                    h = -h;
                }
                // Comparing with width - w also catches a frame wider than the picture: the
                // difference is then negative and x is not. One bad frame rejects the whole
                // description.
                if (w == 0 || h == 0 || x < 0 || y < 0 || x > width - w || y > height - h) {
                    log("ResourceImage: a frame of \"%s\" in \"%s\" lies outside the picture\n", name.c_str(),
                        m_descriptionFile.c_str());
                    setState(kInvalidFormat);
                    return;
                }
                // The casts are exact, since the check above has put all four values inside the
                // picture.
                made.push_back(std::make_shared<ImageFrame>(data, static_cast<int>(x), static_cast<int>(y),
                                                            static_cast<int>(w), static_cast<int>(h),
                                                            propertyToFloat(rect->getPropertyPtr("offsetx")),
                                                            propertyToFloat(rect->getPropertyPtr("offsety"))));
            }
            framesMade += static_cast<std::int64_t>(made.size());
            if (!gridWithinLimit(framesMade, m_descriptionFile))
                return;
            image = std::make_shared<Image>(std::move(made));
        } else {
            int count = 1;
            int columnCount = 1;
            readGridCounts(*frames, count, columnCount);
            const std::int64_t x = integerOf(*frames, "x", 0);
            const std::int64_t y = integerOf(*frames, "y", 0);
            // A size that is not given reaches to the far edge: x = 50 in a picture 200 wide gives
            // a width of 150.
            const std::int64_t w = frames->hasProperty("width") ? integerOf(*frames, "width", 0) : width - x;
            const std::int64_t h = frames->hasProperty("height") ? integerOf(*frames, "height", 0) : height - y;
            // As with a plain picture, every frame keeps at least one pixel.
            if (count <= 0 || columnCount <= 0 || w <= 0 || h <= 0 || x < 0 || y < 0 || x > width - w || y > height - h
                || columnCount > w || gridLines(count, columnCount) > h) {
                log("ResourceImage: the grid of \"%s\" in \"%s\" does not fit the picture\n", name.c_str(),
                    m_descriptionFile.c_str());
                setState(kInvalidFormat);
                return;
            }
            // Added and checked before the frames are made, so an enormous count costs nothing.
            framesMade += count;
            if (!gridWithinLimit(framesMade, m_descriptionFile))
                return;
            image->addGridFrames(static_cast<int>(x), static_cast<int>(y), static_cast<int>(w), static_cast<int>(h),
                                 data, count, columnCount);
        }
        // A name that appears twice keeps the later image, though the frames of both count towards
        // the limit.
        built[name] = image;
    }
    // Charged as not separate, because the frames share the one texture already paid for by its
    // pixels.
    if (!takeFrameBytes(manager, framesMade, false, m_descriptionFile))
        return;
    // A frame cut from a picture with some transparency may still be opaque.
    // The picture is counted once: the frames may cover it many times over.
    const std::optional<TransparentCounts> counts = hasAlpha ? std::optional<TransparentCounts>(*data) : std::nullopt;
    for (const auto& [name, image] : built) {
        for (int i = 0; i < image->frameCount(); ++i) {
            if (counts)
                image->frame(i)->scanOpaque(*counts);
            else
                image->frame(i)->markOpaque(true);
        }
    }
    // From here on the images are in place, and a mask that fails changes only the state.
    m_images = std::move(built);
    if (!maskOnly && !m_maskFile.empty()) {
        // The images share one texture, so a single record over the whole picture masks them all
        // once, even where frames overlap. No frame has a border here, hence no padding.
        Built whole;
        whole.records.push_back({0, 0, 0, 0, width, height});
        whole.frames.push_back(std::make_shared<ImageFrame>(data));
        applyMask(manager, whole, false);
    }
}

} // namespace Vantor
