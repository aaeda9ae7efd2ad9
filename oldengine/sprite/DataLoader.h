#pragma once
#include "oldengine/sprite/ManifestLoader.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace io {
class InputStream;
class StreamTokenizer;
} // namespace io
namespace util {
class Vector;
}
namespace window {
class AudioClip;
class ImageArray;
class ImageBase;
} // namespace window

namespace sprite {

class GameCanvas3;
class SpriteBase;
class User;

// The older engine's data loader: makes the images (with "_automask"
// masks), sounds and sprites of a data manifest, creating each sprite by
// its class name (the canvas is asked first) and filling containers from
// their sub-manifests with nested loaders.
class DataLoader : public ManifestLoader {
public:
    // A null cache makes a new one; a given cache is shared (nested
    // loaders share their parent's). canvas and store may be null;
    // enclosing is the loader whose sub-manifest this one reads.
    DataLoader(const lang::String& dataFolder, GameCanvas3* owner, User* store, util::Hashtable* cache = nullptr,
               const ManifestLoader* enclosing = nullptr);
    ~DataLoader() override;

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "DataLoader"; }

    // Always an image (one reference for the caller), without pixels when
    // the picture is missing.
    window::ImageBase* loadImage(const lang::String& file);
    void addImage(const lang::String& imageName, const lang::String& file) override;
    void loadImagePack(const lang::String& file) override;
    // A clip that only knows its source; one reference for the caller.
    window::AudioClip* loadSound(const lang::String& soundName, bool sample);
    // The sprite the class spec ("Class" or "Class:sub-manifest") names,
    // made and set up from the entry; null for an unknown class.
    virtual SpriteBase* createSprite(const lang::String& classSpec, lang::IntArray* entryNumbers,
                                     window::ImageArray* entryImages, DataLoader* loader);

    GameCanvas3* canvas;

protected:
    lang::Object* newSound(const lang::String& soundName, bool sample) override;
    void addSprite(const lang::String& spriteName, const lang::String& classSpec,
                   const std::vector<std::optional<lang::String>>& imageNames, const std::vector<int32_t>& values,
                   const lang::String& manifest) override;
    int32_t countNested(const lang::String& classSpec) override;
    void advanceProgress() override;

private:
    // The entry's picture of that name: a known one, else the archive item
    // (with its "_automask" item as the mask when there is one).
    window::ImageBase* entryImage(const lang::String& imageName);
    // The picture of the file, made once in a load and counted against its
    // budget of decoded pixels; one reference.
    window::ImageBase* picture(const lang::String& file);
    // The image when the load's budget has room for its size, else it is
    // released and a picture without pixels stands in; one reference.
    window::ImageBase* keptWithinBudget(window::ImageBase* image);
    static window::ImageBase* withoutPicture();
};

} // namespace sprite
