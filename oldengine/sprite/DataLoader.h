#pragma once
#include "oldengine/lang/Array.h"
#include "oldengine/lang/String.h"
#include "oldengine/util/Hashtable.h"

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

// Reads a data manifest: a text of sections "<images>", "<sounds>",
// "<data>", "<strings>", "<sprites>" and "<end>" (keywords in any case, in
// any order, ";" comments, "" quoting) into images, sounds, numbers,
// strings and sprites made by class name. A counting pass first tells the
// loading screen how many items the parse will load.
//
// Every name the data gives for a loose file (manifests, pictures, packs,
// sounds, and the store's "@" values) is taken inside the data folder:
// absolute names and ".." are refused. Sub-manifests nest at most
// kMaxNesting deep, so a manifest that names itself ends with an error.
class DataLoader : public lang::Object {
public:
    static constexpr int32_t kMaxNumbers = 500;
    static constexpr int32_t kMaxNesting = 8;

    // A null cache makes a new one; a given cache is shared (nested
    // loaders share their parent's). canvas and store may be null.
    DataLoader(const lang::String& dataFolder, GameCanvas3* owner, User* store, util::Hashtable* cache = nullptr,
               int32_t nesting = 0);
    ~DataLoader() override;
    DataLoader(const DataLoader&) = delete;
    DataLoader& operator=(const DataLoader&) = delete;

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "DataLoader"; }

    // Items the parse will load: image pairs, packs, sounds and sprites.
    int32_t countItems(const lang::String& manifest);
    // False, after a message box titled "Error", when the manifest cannot
    // be opened or is damaged.
    bool parse(const lang::String& manifest);
    // The manifest ("+" an archive item, else a file in the folder), from
    // the cache when opened before; one reference for the caller. Throws
    // lang::Exception when it cannot be opened.
    io::InputStream* openStream(const lang::String& name);
    // Always an image (one reference for the caller), without pixels when
    // the picture is missing.
    window::ImageBase* loadImage(const lang::String& file);
    void addImage(const lang::String& imageName, const lang::String& file);
    void loadImagePack(const lang::String& file);
    // A clip that only knows its source; one reference for the caller.
    window::AudioClip* loadSound(const lang::String& soundName, bool sample);
    // The sprite the class spec ("Class" or "Class:sub-manifest") names,
    // made and set up from the entry; null for an unknown class.
    virtual SpriteBase* createSprite(const lang::String& classSpec, lang::IntArray* entryNumbers,
                                     window::ImageArray* entryImages, DataLoader* loader);

    // The folder joined with a loose file's name, or nothing when the name
    // is absolute or climbs out with "..".
    std::optional<lang::String> dataPath(const lang::String& name) const;

    GameCanvas3* canvas;
    User* user;
    lang::String folder;
    // Sounds (AudioClip) and strings of the last such sections, one
    // reference each; the canvas takes its own.
    lang::ObjectArray sounds;
    lang::StringArray strings;
    util::Hashtable* streamCache;
    lang::IntArray numbers;
    util::Vector* sprites = nullptr;
    util::Hashtable* names = nullptr;
    util::Hashtable images;

private:
    struct Token;
    class Walk;
    void advanceProgress();
    // Items of the sub-manifest a container entry names.
    int32_t countNested(const lang::String& classSpec);
    // The entry's picture of that name: a known one, else the archive item
    // (with its "_automask" item as the mask when there is one).
    window::ImageBase* entryImage(const lang::String& imageName);
    void addSprite(const lang::String& spriteName, const lang::String& classSpec,
                   const std::vector<std::optional<lang::String>>& imageNames, const std::vector<int32_t>& values,
                   const lang::String& manifest);
    // Runs the sections of the manifest; false after an error was shown.
    bool walk(const lang::String& manifest, bool counting, int32_t& count);
    static void showError(const lang::String& text, const char* caption);

    int32_t m_nesting;
};

} // namespace sprite
