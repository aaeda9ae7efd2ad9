#pragma once
#include "engine/frame/resources/ResourceObject.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

namespace Vantor {

class BitmapFont;
class Font;
class Image;
class ObjectFactory;
class Renderer;

// A font of a resource section (type "Font"): its "file" is a description
// file whose node "font" holds the glyph metrics, the font's own glyph
// image ("image" with "image" and "mask" files) and its drawing "layers".
// Image files are named relative to the description's folder and loaded at
// once, on the thread that loads the font.
class ResourceFont : public ResourceObject {
public:
    explicit ResourceFont(std::weak_ptr<Renderer> renderer = {});
    ~ResourceFont() override;

    // A font makes no loader of its own: its images load inside load.
    void addLoaders(ResourceManager*) override {}
    // Builds the font with all its layers, then hands it out. Any failure
    // leaves its state code (the last one wins); the resource ends loaded.
    void load(ResourceManager* manager) override;
    std::shared_ptr<BaseObject> getObject() override;
    // Drops the font; labels that hold it keep drawing with it.
    void unload() override;
    bool isSameFile(const ResourceObject& other) const override;
    std::string toString() const override;

    // Empty before loading, after a failed description and after unloading.
    std::shared_ptr<BitmapFont> font() const;

private:
    // What one load made of the description: the font (null when the
    // description failed) and the load's state. The loaded font resources of
    // one description share it through the manager while any of them holds
    // it, so a resource file naming one long description under many names
    // reads it and builds its glyph tables once. Labels hold only the font:
    // once every resource that shared it unloads, a load builds anew.
    struct Built {
        std::shared_ptr<BitmapFont> font;
        int state;
    };
    Built build(ResourceManager* manager);

    // What one load made of each pair of image and mask files: the image,
    // or the state of its failure. A description may name one picture in
    // any number of layers; each pair is decoded once and its image shared,
    // so a short file cannot multiply one picture's memory.
    struct SubImage {
        std::shared_ptr<Image> image;
        int state;
    };
    using SubImages = std::map<std::pair<std::string, std::string>, SubImage>;

    // The first image of an image resource made from the node's "image"
    // and "mask" files; empty when it names neither, or when it fails (its
    // state becomes the font's).
    std::shared_ptr<Image> loadSubImage(const PropertyNode& node, ResourceManager* manager, SubImages& made);
    void buildLayers(const PropertyNode& fontNode, BitmapFont& font, ResourceManager* manager, SubImages& made);

    std::weak_ptr<Renderer> m_renderer;
    // The loader thread publishes the font while the main thread may look
    // it up.
    mutable std::mutex m_fontLock;
    std::shared_ptr<const Built> m_built;
};

// That font resource's font; empty when unknown, failed or of another type.
std::shared_ptr<Font> getFont(ResourceManager& manager, const std::string& section, const std::string& name);
// The font by a name some section holds whole, else "section:name".
std::shared_ptr<Font> getFont(ResourceManager& manager, const std::string& fullName);

// Registers "Font", bound to the renderer its glyph images are made on.
void registerFontResourceType(ObjectFactory& factory, std::weak_ptr<Renderer> renderer);

} // namespace Vantor
