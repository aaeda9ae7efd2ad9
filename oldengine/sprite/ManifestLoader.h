#pragma once
#include "oldengine/lang/Array.h"
#include "oldengine/lang/String.h"
#include "oldengine/util/Hashtable.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace io {
class InputStream;
}
namespace util {
class Vector;
}

namespace sprite {

class User;

// What every data loader of the older games shares: the walk over a data
// manifest, a text of sections "<images>", "<sounds>", "<data>",
// "<strings>", "<sprites>" and "<end>" (keywords in any case, in any order,
// ";" comments, "" quoting), the stream cache, and the data folder that
// every loose name stays inside. A loader of one sprite layer makes the
// images, sounds and sprites the walk names; a counting pass first tells
// the loading screen how many items the parse will load.
//
// Absolute names and ".." are refused. Sub-manifests nest at most
// kMaxNesting deep, so a manifest that names itself ends with an error, and
// one load (with all its nested loads) reads at most kMaxSubManifests of
// them, so containers that each name the next level's sub-manifest several
// times cannot multiply the work level by level. Nor can many containers
// naming one long sub-manifest: the sub-manifests of one load hold at most
// kMaxNestedItems items (images, sounds, texts and sprite entries) between
// them, and the sub-manifest that passes it stops there. The first limit
// reached is reported once for the whole load; the top level goes on. More
// than kMaxNumbers numbers in a "<data>" section is an error too. A sprite
// entry naming a picture and a mask makes its own copy of the picture, as
// does a Larder magnifier entry that scales or turns one and a Larder
// fader entry (the copy it wipes, made once shown), so the copies of
// one load take at most maskedPixelBudget pixels between them; an entry
// past it is made without its picture, and the budget is a limit like the
// others. A picture
// file named again in the same load, under another name or by another
// sub-manifest, is not decoded again: every name shares the first picture.
class ManifestLoader : public lang::Object {
public:
    static constexpr int32_t kMaxNumbers = 500;
    static constexpr int32_t kMaxNesting = 8;
    static constexpr int32_t kMaxSubManifests = 1000;
    static constexpr int32_t kMaxNestedItems = 100000;
    // 2 GB of 32-bit pixels.
    static constexpr int64_t kMaxMaskedPixels = int64_t(512) * 1024 * 1024;
    static constexpr int64_t kMaxDecodedPixels = int64_t(512) * 1024 * 1024;

    ~ManifestLoader() override;
    ManifestLoader(const ManifestLoader&) = delete;
    ManifestLoader& operator=(const ManifestLoader&) = delete;

    // Items the parse will load: image pairs, packs, sounds and sprites.
    int32_t countItems(const lang::String& manifest);
    // False, after a message box titled "Error", when the manifest cannot
    // be opened or is damaged; false without a message when the program
    // began shutting down during the parse (it stops between two items).
    bool parse(const lang::String& manifest);
    // The manifest ("+" an archive item, else a file in the folder), from
    // the cache when opened before; one reference for the caller. Throws
    // lang::Exception when it cannot be opened.
    io::InputStream* openStream(const lang::String& name);
    // The folder joined with a loose file's name, or nothing when the name
    // is absolute or climbs out with "..".
    std::optional<lang::String> dataPath(const lang::String& name) const;

    User* user;
    lang::String folder;
    // Sounds and strings of the last such sections, one reference each;
    // the canvas takes its own.
    lang::ObjectArray sounds;
    lang::StringArray strings;
    util::Hashtable* streamCache;
    lang::IntArray numbers;
    util::Vector* sprites = nullptr;
    util::Hashtable* names = nullptr;
    util::Hashtable images;
    // Pixels the masked copies of one load may take; a nested loader takes
    // its enclosing loader's.
    int64_t maskedPixelBudget = kMaxMaskedPixels;
    // Pixels the pictures one load decodes or measures may take, each file
    // counted once; a nested loader takes its enclosing loader's.
    int64_t decodedPixelBudget = kMaxDecodedPixels;

protected:
    // A null cache makes a new one; a given cache is shared (nested loaders
    // share their parent's). The store may be null. enclosing is the loader
    // whose sub-manifest this one reads, null for a load of its own.
    ManifestLoader(const lang::String& dataFolder, User* store, util::Hashtable* cache,
                   const ManifestLoader* enclosing);

    // The layer's own making of what the manifest names.
    virtual void loadImagePack(const lang::String& file) = 0;
    virtual void addImage(const lang::String& imageName, const lang::String& file) = 0;
    // A clip that only knows its source; one reference for the caller.
    virtual lang::Object* newSound(const lang::String& soundName, bool sample) = 0;
    virtual void addSprite(const lang::String& spriteName, const lang::String& classSpec,
                           const std::vector<std::optional<lang::String>>& imageNames,
                           const std::vector<int32_t>& values, const lang::String& manifest) = 0;
    // Items of the sub-manifest a container entry names.
    virtual int32_t countNested(const lang::String& classSpec) = 0;
    virtual void advanceProgress() = 0;

    // The picture made earlier in this load (its sub-manifests included)
    // from the same file, however it was spelt, else the one make() makes,
    // which is kept for the rest of the load; one reference for the caller.
    // Each decoding may take the memory of the largest picture, so a short
    // manifest naming one file many times would otherwise exhaust memory.
    lang::Object* sharedPicture(const lang::String& file, const std::function<lang::Object*()>& make);
    // The same for a picture of an image pack: the pack's pictures are
    // decoded once in a load, however many sub-manifests name the pack.
    lang::Object* sharedPackPicture(const lang::String& pack, const std::string& name,
                                    const std::function<lang::Object*()>& make);
    // True when the sprite entry of the manifest may make its masked copy
    // of a width x height picture, which then counts against the load's
    // budget; false, with the load's one message, past it.
    bool takeMaskedCopy(int32_t width, int32_t height, const lang::String& manifest);
    // The same budget for a scaled copy of that many pixels (Larder's
    // magnifier entries), and what is left of it.
    bool takeScaledCopy(int64_t pixels, const lang::String& manifest);
    // The same budget for a working copy a sprite makes of its picture once
    // shown (Larder's fader entries).
    bool takeWorkingCopy(int64_t pixels, const lang::String& manifest);
    int64_t copyPixelsLeft() const { return maskedPixelBudget - m_limits->maskedPixels; }
    // True when the load may keep a decoded picture of width x height,
    // which then counts against its budget for decoded pixels, or the
    // pixels its loading decoded when more (its masks). Past it the load
    // reports once and decodes no more: decodesMore is false from then on,
    // so a manifest of many names cannot make it decode on.
    bool takeDecodedPicture(int32_t width, int32_t height, int64_t decoded = 0);
    // False, with the load's one message, once the budget is spent.
    bool decodesMore();

    // The first free position of a sounds or strings list at the start of
    // its section: the list is emptied first unless sections append.
    int32_t startList(lang::ObjectArray& list) const;
    static void showError(const lang::String& text, const char* caption);
    // A class spec "Class:sub-manifest" cut at its first colon.
    static void splitClassSpec(const lang::String& spec, lang::String& className, lang::String& subManifest);

    int32_t m_nesting;
    // A later "<sounds>" or "<strings>" section adds to the list (Larder's
    // loader) instead of replacing it (the sprite engine's).
    bool m_sectionsAppend = false;

private:
    struct Token;
    struct Interrupted;
    struct TooManyItems;
    class Walk;
    // What one load shares with the loaders of its sub-manifests.
    struct LoadLimits {
        int32_t subManifestReads = 0;
        int32_t nestedItems = 0;
        int64_t maskedPixels = 0;
        int64_t decodedPixels = 0;
        bool reported = false;
    };
    // Runs the sections of the manifest; false after an error was shown.
    bool walk(const lang::String& manifest, bool counting, int32_t& count);
    // False, with the load's one message, when reading this sub-manifest
    // would pass the nesting or the read limit (or the item limit is spent).
    bool withinLimits(const lang::String& manifest, bool counting);
    // The load's one message for the first limit reached.
    void reportLimit(const char* refusal, const lang::String& manifest, bool counting);
    // A copy of that many pixels within the budget, counted; false, with
    // the load's one message, past it.
    bool takeCopy(int64_t pixels, const char* refusal, const lang::String& manifest);

    std::shared_ptr<LoadLimits> m_limits;
    // The manifest this loader walks, for the load's one report.
    lang::String m_walking;
    // Pictures made in this load by the file that made them; emptied when
    // the load ends.
    std::shared_ptr<util::Hashtable> m_pictures;
};

} // namespace sprite
