/*
 * Turns a description file into a shared font. load runs build, directly or through the manager's
 * shared reading, and build reads the "font" node, loads the font image, has BitmapFont read the
 * glyphs and then adds the layers. Image failures do not stop the build: they are gathered in the
 * resource's state, which build copies into its result next to the font. The finished result is
 * swapped in under m_fontLock, the lock that font and unload take too.
 */
#include "engine/media/font/ResourceFont.h"

#include "engine/frame/core/Log.h"
#include "engine/frame/core/TextUtils.h"
#include "engine/frame/data/PropertyStore.h"
#include "engine/frame/data/PropertyValue.h"
#include "engine/frame/data/PropertyVector.h"
#include "engine/frame/files/FileLoading.h"
#include "engine/frame/resources/ResourceManager.h"
#include "engine/media/Image.h"
#include "engine/media/font/BitmapFont.h"
#include "engine/media/image/ResourceImage.h"

#include <cmath>

namespace Vantor {
namespace {

// A float key of a layer; empty, missing or not finite reads 0.
float floatOf(const PropertyNode& node, const char* key)
{
    const float value = propertyToFloat(node.getPropertyPtr(key));
    return std::isfinite(value) ? value : 0.0f;
}

} // namespace

ResourceFont::ResourceFont(std::weak_ptr<Renderer> renderer) : m_renderer(std::move(renderer)) {}

ResourceFont::~ResourceFont() = default;

// The pointer is copied under the lock, so the caller's font outlives an unload that follows at
// once.
std::shared_ptr<BitmapFont> ResourceFont::font() const
{
    std::lock_guard<std::mutex> hold(m_fontLock);
    return m_built ? m_built->font : nullptr;
}

std::shared_ptr<BaseObject> ResourceFont::getObject() { return font(); }

void ResourceFont::load(ResourceManager* manager)
{
    rememberManager(manager);
    auto read = [this, manager] { return build(manager); };
    // Without a manager there is nobody to share with and the description is read for this
    // resource alone.
    std::shared_ptr<const Built> built =
        manager ? manager->sharedReading<Built>(file(), archiveMode(), read) : std::make_shared<const Built>(read());
    // build set the state only on the resource that ran it; one that is handed a shared result
    // gets its state here. It has to be read before built is moved away.
    setState(built->state);
    // Published only when complete: the main thread may draw with it as
    // soon as it is there.
    {
        std::lock_guard<std::mutex> hold(m_fontLock);
        m_built = std::move(built);
    }
    markLoaded();
}

ResourceFont::Built ResourceFont::build(ResourceManager* manager)
{
    // Clears the state of an earlier load, because the state at the end of build is what the
    // result carries.
    setState(kNone);
    PropertyStore description;
    description.setArchiveMode(archiveMode());
    if (file().empty() || !dataFileExists(file(), archiveMode()) || !description.loadFile(file())) {
        log("ResourceFont: the description \"%s\" cannot be read", file().c_str());
        // This code travels in the result, and load then sets it on the resource.
        return {nullptr, kSubResource};
    }
    const std::shared_ptr<PropertyNode> node = description.getNode("font");
    if (!node) {
        log("ResourceFont: \"%s\" holds no \"font\"", file().c_str());
        return {nullptr, kInvalidFormat};
    }
    // Lives for this one build and spans the font image and the layers, so a picture used by both
    // is loaded once.
    SubImages made;
    std::shared_ptr<Image> image;
    if (const std::shared_ptr<PropertyNode> imageNode = node->getNode("image"))
        image = loadSubImage(*imageNode, manager, made);
    // The image has to be there first, since glyph rectangles are checked against its frame.
    std::shared_ptr<BitmapFont> font = BitmapFont::readDescription(*node, image);
    buildLayers(*node, *font, manager, made);
    // Read after buildLayers, so that a layer image's failure is included. The font is handed out
    // even then.
    return {std::move(font), state()};
}

void ResourceFont::buildLayers(const PropertyNode& fontNode, BitmapFont& font, ResourceManager* manager,
                               SubImages& made)
{
    const std::shared_ptr<PropertyVector> layers = fontNode.getVector("layers");
    if (!layers)
        return;
    for (const PropertyPtr& element : layers->elements()) {
        auto layerNode = std::dynamic_pointer_cast<PropertyNode>(element);
        if (!layerNode)
            continue;
        // May be null. The layer is added all the same, which keeps later layers at their index
        // and so matched to their tints.
        std::shared_ptr<Image> image = loadSubImage(*layerNode, manager, made);
        const Color colour(static_cast<std::uint32_t>(stringToInt(layerNode->getText("color"))));
        float padding = floatOf(*layerNode, "padding");
        if (padding < 0.0f) {
            log("ResourceFont: a layer of \"%s\" has a negative padding; 0 is used", file().c_str());
            padding = 0.0f;
        }
        auto layer = std::make_shared<FontLayer>(padding, colour, std::move(image));
        if (const std::shared_ptr<PropertyVector> cells = layerNode->getVector("chars")) {
            for (const PropertyPtr& cellElement : cells->elements()) {
                auto cell = std::dynamic_pointer_cast<PropertyNode>(cellElement);
                // Without "c" there is no character to file the cell under.
                if (!cell || cell->getText("c").empty())
                    continue;
                layer->addCellPosition(readCharCode(*cell), {floatOf(*cell, "sx"), floatOf(*cell, "sy")});
            }
        }
        font.addLayer(std::move(layer));
    }
}

std::shared_ptr<Image> ResourceFont::loadSubImage(const PropertyNode& node, ResourceManager* manager,
                                                  SubImages& made)
{
    const bool namesImage = node.hasProperty("image") && !node.getText("image").empty();
    const bool namesMask = node.hasProperty("mask") && !node.getText("mask").empty();
    if (!namesImage && !namesMask)
        return nullptr;
    const std::string imagePath = namesImage ? pathBesideFile(file(), node.getText("image")) : std::string();
    const std::string maskPath = namesMask ? pathBesideFile(file(), node.getText("mask")) : std::string();
    // A named file whose path comes back empty is refused here, because further on an empty path
    // means that no such file was named.
    if ((namesImage && imagePath.empty()) || (namesMask && maskPath.empty())) {
        setState(kSubResource);
        return nullptr;
    }
    // Both paths form the key: one image with and without a mask makes two entries.
    auto found = made.find({imagePath, maskPath});
    if (found == made.end()) {
        auto resource =
            std::make_shared<ResourceImage>(m_renderer, imagePath, maskPath, 1, ResourceImage::kNoPadding);
        resource->setArchiveMode(archiveMode());
        resource->load(manager);
        // Failures are kept as well, so a broken pair used by five layers is tried once, yet each
        // use still reports it below.
        SubImage result{resource->state() == kNone ? resource->image() : nullptr, resource->state()};
        found = made.emplace(std::make_pair(imagePath, maskPath), std::move(result)).first;
    }
    if (found->second.state != kNone) {
        log("ResourceFont: an image of \"%s\" did not load", file().c_str());
        setState(found->second.state);
        return nullptr;
    }
    return found->second.image;
}

void ResourceFont::unload()
{
    // The base class runs before the lock is taken, so m_fontLock is held only for the reset.
    ResourceObject::unload();
    std::lock_guard<std::mutex> hold(m_fontLock);
    m_built.reset();
}

bool ResourceFont::isSameFile(const ResourceObject& other) const
{
    return dynamic_cast<const ResourceFont*>(&other) && ResourceObject::isSameFile(other);
}

std::string ResourceFont::toString() const
{
    return formatString("Object: %s; ", font() ? "not 0" : "NULL") + ResourceObject::toString();
}

std::shared_ptr<Font> getFont(ResourceManager& manager, const std::string& section, const std::string& name)
{
    return std::dynamic_pointer_cast<Font>(manager.getResourceObject(section, name));
}

std::shared_ptr<Font> getFont(ResourceManager& manager, const std::string& fullName)
{
    return std::dynamic_pointer_cast<Font>(manager.getResourceObject(fullName));
}

void registerFontResourceType(ObjectFactory& factory, std::weak_ptr<Renderer> renderer)
{
    // The factory captures a weak pointer, so registering the type does not keep the renderer
    // alive.
    factory.registerSharedFactory("Font", std::make_shared<ResourceFactory<ResourceFont>>([renderer] {
                                      return std::make_shared<ResourceFont>(renderer);
                                  }));
}

} // namespace Vantor
