#pragma once
#include "engine/frame/resources/ResourceObject.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Vantor {

class Image;
class ImageData;
class ImageFrame;
class ImageLoader;
class PropertyNode;
class Renderer;

// A file named inside a description file, relative to that file's folder;
// empty when the name is empty or would leave the data folder.
std::string pathBesideFile(const std::string& file, const std::string& name);

// Where one frame of a build came from and where it went; kept in frame
// order for the mask step.
struct ImageCopyCoords {
    int sourceX = 0;
    int sourceY = 0;
    int destX = 0;
    int destY = 0;
    int width = 0;
    int height = 0;
};

// One picture file cut into a grid of frames on one texture, or one texture
// per frame when asked or when the whole would not fit the renderer's limit;
// optionally with a one-pixel border around every frame and with the alpha
// taken from a mask file. A description file (extension "xml") may instead
// name the picture, its mask and several named images with explicit frames.
class ResourceImage : public ResourceObject {
public:
    enum Padding : int { kNoPadding = 0, kPadding = 1, kPaddingAsRenderer = 2 };
    enum UseAlpha : int { kAlphaOff = 0, kAlphaOn = 1, kAlphaAsFound = 2 };
    // The most frames a grid may cut a picture into, and the most that all
    // the images of one description file have together. Each frame is an
    // object of its own (with a texture of its own when the frames are
    // separate), so without a bound a few keys could ask for millions of
    // one-pixel cells, or a short description for many such grids.
    static constexpr int kMaxFrames = 1 << 16;

    explicit ResourceImage(std::weak_ptr<Renderer> renderer = {});
    ResourceImage(std::weak_ptr<Renderer> renderer, const std::string& file, const std::string& maskFile,
                  int frameCount, int padding);
    ~ResourceImage() override;

    void readProperties(const PropertyNode* node) override;
    void readLua(const LuaVar& table) override;
    // Makes the decoder of the source file, shared through the manager.
    void addLoaders(ResourceManager* manager) override;
    // Builds the image; the decoded picture goes when the build ends.
    void load(ResourceManager* manager) override;
    std::shared_ptr<BaseObject> getObject() override { return shared_from_this(); }
    // Nothing while some frame's pixels were changed after loading.
    void unload() override;
    // The same non-empty file and the same mask file.
    bool isSameFile(const ResourceObject& other) const override;
    std::string toString() const override;

    // A file with the extension "xml" is a description file.
    void checkDescriptionFile();
    // The file, or the mask file when there is no file.
    std::string sourceFile() const;
    bool hasModifiedData() const;
    // The first image; the one of a plain picture file.
    std::shared_ptr<Image> image() const;
    std::shared_ptr<Image> image(const std::string& name) const;

    // Whether description files are read (one game's engine does; the
    // other's refuses them with "Prerequisites not fulfilled.").
    static void setReadsDescriptionFiles(bool on);
    static bool readsDescriptionFiles();

    const std::string& maskFile() const { return m_maskFile; }
    const std::string& descriptionFile() const { return m_descriptionFile; }
    int frameCount() const { return m_frameCount; }
    int columnCount() const { return m_columnCount; }
    bool separateFrames() const { return m_separateFrames; }

private:
    struct Built;
    struct Picture;

    // The frames of the picture file cut as this resource asks, shared
    // (ResourceManager::sharedReading) by every resource of the manager that
    // names the same file with the same mask, grid and options while any of
    // them is loaded: a short resource file may name one large picture under
    // many ids, and each would decode and hold its own copy.
    std::shared_ptr<const Picture> sharedPicture(ResourceManager* manager, Renderer& renderer, int width, int height);

    void buildImage(ResourceManager* manager);
    bool buildGrid(ResourceManager* manager, Renderer& renderer, int width, int height, Built& built);
    // False, with state 7 and a log line, for more than kMaxFrames frames.
    bool gridWithinLimit(std::int64_t frames, const std::string& source);
    void buildFromDescription(ResourceManager* manager, Renderer& renderer);
    // False, with state 7, when the picture would pass the manager's budget
    // of decoded bytes.
    bool takeSectionBytes(ResourceManager* manager, int width, int height, const std::string& source);
    // The same for the frames cut from the picture beyond its first, and
    // the textures of separate frames: many resources of a small picture,
    // each cut into thousands of cells, cost far more than their pixels.
    bool takeFrameBytes(ResourceManager* manager, std::int64_t frames, bool separate, const std::string& source);
    bool takeBytes(ResourceManager* manager, std::int64_t bytes, const std::string& source);
    // Replaces the alpha of every recorded frame by the mask file's values.
    void applyMask(ResourceManager* manager, const Built& built, bool pad);

    std::weak_ptr<Renderer> m_renderer;
    std::string m_maskFile;
    std::string m_descriptionFile;
    // The description's "image" node, read once for every image of that
    // description while any of them is loaded (ResourceManager::sharedReading):
    // a resource file may name one long description under many names.
    struct Description;
    std::shared_ptr<const Description> m_description;
    // What m_images of a plain picture file were cut from, held so that
    // other resources of the same picture share it.
    std::shared_ptr<const Picture> m_picture;
    std::map<std::string, std::shared_ptr<Image>> m_images;
    std::shared_ptr<ImageLoader> m_loader;
    int m_frameCount = 1;
    int m_columnCount = 1;
    int m_padding = kPaddingAsRenderer;
    bool m_separateFrames = false;
    int m_useAlphaChannel = kAlphaAsFound;
    // What takeBytes took since the picture's build began.
    std::int64_t m_bytesTaken = 0;
};

} // namespace Vantor
