#include "oldengine/sprite/DataLoader.h"

#include "oldengine/io/ByteArrayInputStream.h"
#include "oldengine/io/FileInputStream.h"
#include "oldengine/io/StreamTokenizer.h"
#include "oldengine/lang/Class.h"
#include "oldengine/lang/Exception.h"
#include "oldengine/lang/ResourceFile.h"
#include "oldengine/lang/TextFunctions.h"
#include "oldengine/sprite/DialogSprite.h"
#include "oldengine/sprite/GameCanvas3.h"
#include "oldengine/sprite/ImagePack.h"
#include "oldengine/sprite/SpriteBase.h"
#include "oldengine/sprite/User.h"
#include "oldengine/util/Vector.h"
#include "oldengine/window/AudioClip.h"
#include "oldengine/window/ImageArray.h"
#include "oldengine/window/ImageWinDX.h"
#include "platform/system/MessageBox.h"

#include <memory>
#include <vector>

namespace sprite {

namespace {

// Fetches the item just to learn whether it exists, so the reference is given back at once.
// Without a global archive the answer is false.
bool archiveHas(const lang::String& item)
{
    lang::ResourceFile* archive = lang::ResourceFile::getGlobal();
    if (!archive)
        return false;
    lang::ResourceItem* found = archive->getItem(item, false);
    if (!found)
        return false;
    found->release();
    return true;
}

// The two halves of a class spec; an empty subManifest means there is nothing to nest.
struct ClassSpec {
    lang::String className;
    lang::String subManifest;
};

// Tells loadImage when a chosen picture is unusable and the fallback is due.
bool withoutPixels(window::ImageBase* image) { return image->loadFailed || image->width <= 0 || image->height <= 0; }

} // namespace

DataLoader::DataLoader(const lang::String& dataFolder, GameCanvas3* owner, User* store, util::Hashtable* cache,
                       const ManifestLoader* enclosing)
    : ManifestLoader(dataFolder, store, cache, enclosing), canvas(owner)
{
    // This reference lasts as long as the loader and is given back in the destructor.
    if (canvas)
        canvas->addRef();
}

DataLoader::~DataLoader() { lang::release(canvas); }

bool DataLoader::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "DataLoader") || Object::isInstanceOf(className);
}

void DataLoader::advanceProgress()
{
    // Nested loaders are given the same canvas, so their sprites advance the same counter.
    if (canvas)
        ++canvas->progress;
}

int32_t DataLoader::countNested(const lang::String& classSpec)
{
    ClassSpec spec;
    splitClassSpec(classSpec, spec.className, spec.subManifest);
    lang::Class* record = lang::Class::forName(spec.className);
    // The count feeds the canvas's progress, so without a canvas there is nothing to count.
    if (!record || !canvas || spec.subManifest.isEmpty())
        return 0;
    // Whether the class is a container is asked of an instance, which is made for this question
    // and released again.
    lang::Object* instance = record->newInstance();
    const bool container = instance->isInstanceOf("FancyContainer");
    instance->release();
    if (!container)
        return 0;
    DataLoader nested(folder, canvas, user, streamCache, this);
    return nested.countItems(spec.subManifest);
}

window::ImageBase* DataLoader::picture(const lang::String& file)
{
    // Each file is read once in a load, and each may take the memory of the
    // largest picture the decoders accept: the load keeps what its budget
    // allows and, past it, reads no more.
    return static_cast<window::ImageBase*>(sharedPicture(file, [this, &file] {
        // Two checks guard the budget: decodesMore before the file is read, and keptWithinBudget
        // once the picture's size is known.
        return decodesMore() ? keptWithinBudget(window::ImageBase::newImageByName(file)) : withoutPicture();
    }));
}

window::ImageBase* DataLoader::keptWithinBudget(window::ImageBase* image)
{
    // A picture only measured so far (inside a hidden container) counts
    // too: it is decoded when its container is first shown. So do the masks
    // its name adds, decoded for it and let go.
    if (takeDecodedPicture(image->width, image->height, image->decodedPixels))
        return image;
    image->release();
    return withoutPicture();
}

window::ImageBase* DataLoader::withoutPicture() { return window::ImageBase::newImageByName(lang::String()); }

// A leading "+" passes the name on unchanged, a leading "@" looks up the user's choice, and any
// other name is resolved by dataPath. For "@face" the user store is asked for "face"; without an
// entry there, or without a store, the picture is "+face".
window::ImageBase* DataLoader::loadImage(const lang::String& file)
{
    if (file.startsWith("+"))
        return picture(file);
    if (file.startsWith("@")) {
        const lang::String key = file.substring(1);
        const lang::String fallback = lang::String("+") + key;
        const lang::String chosen = user ? user->getString(key, fallback) : fallback;
        window::ImageBase* image = nullptr;
        if (chosen.startsWith("+")) {
            image = picture(chosen);
        } else {
            const bool eager = window::ImageBase::isEagerLoading();
            // The user's file is loaded eagerly so that withoutPixels below can judge the result;
            // the previous setting is put back right after.
            window::ImageBase::setEagerLoading(true);
            image = picture(dataPath(chosen).value_or(lang::String()));
            window::ImageBase::setEagerLoading(eager);
        }
        if (withoutPixels(image)) {
            // The failed picture's reference must go before the variable is reused for the
            // fallback.
            image->release();
            image = picture(fallback);
        }
        return image;
    }
    return picture(dataPath(file).value_or(lang::String()));
}

void DataLoader::addImage(const lang::String& imageName, const lang::String& file)
{
    window::ImageBase* image = loadImage(file);
    images.put(imageName, image);
    // The images table keeps its own reference, so the one from loadImage is dropped.
    image->release();
}

void DataLoader::loadImagePack(const lang::String& file)
{
    const auto path = dataPath(file);
    if (!path)
        return;
    io::FileInputStream* stream = nullptr;
    try {
        stream = new io::FileInputStream(*path);
        ImagePack::read(*stream, [this, &path](const std::string& name, std::vector<uint8_t>& data) {
            // Once the budget is spent, further entries are passed over while the pack is still
            // read to its end.
            if (!decodesMore())
                return;
            // A picture is identified by pack path and entry name together, so equal names in two
            // packs stay apart.
            lang::Object* image = sharedPackPicture(*path, name, [this, &data] {
                return keptWithinBudget(new window::ImageWinDX(data.data(), int32_t(data.size())));
            });
            images.put(name.c_str(), image);
            image->release();
        });
    } catch (lang::Exception* error) {
        // A pack that cannot be read adds what it held up to the error.
        error->release();
    }
    // Still null here if opening the file threw.
    lang::release(stream);
}

lang::Object* DataLoader::newSound(const lang::String& soundName, bool sample) { return loadSound(soundName, sample); }

window::AudioClip* DataLoader::loadSound(const lang::String& soundName, bool sample)
{
    int32_t kind = sample ? window::AudioClip::kSample : window::AudioClip::kStream;
    // The file ending outranks the sample flag: "theme.xm" is a song even when a sample was asked
    // for.
    if (soundName.endsWith(".s3m") || soundName.endsWith(".mod") || soundName.endsWith(".xm"))
        kind = window::AudioClip::kSong;
    auto* clip = new window::AudioClip;
    // Names with "+" are passed on as they are. When dataPath yields nothing the clip is returned
    // without a source.
    if (soundName.startsWith("+"))
        clip->setSource(soundName, kind);
    else if (const auto path = dataPath(soundName))
        clip->setSource(*path, kind);
    return clip;
}

// The pointer returned is borrowed from the images table, so a caller that keeps it must add a
// reference, as addSprite does.
window::ImageBase* DataLoader::entryImage(const lang::String& imageName)
{
    if (auto* known = static_cast<window::ImageBase*>(images.get(imageName)))
        return known;
    lang::String file = lang::String("+") + imageName;
    // With "ball" and "ball_automask" in the archive, the name becomes "+ball|+ball_automask".
    if (archiveHas(imageName + "_automask"))
        file.append("|+").append(imageName).append("_automask");
    window::ImageBase* image = picture(file);
    images.put(imageName, image);
    image->release();
    return image;
}

void DataLoader::addSprite(const lang::String& spriteName, const lang::String& classSpec,
                           const std::vector<std::optional<lang::String>>& imageNames,
                           const std::vector<int32_t>& values, const lang::String& manifest)
{
    // A picture with a mask becomes the sprite's own masked copy.
    const bool masked = imageNames.size() >= 2 && imageNames[0] && imageNames[1];
    auto* entryImages = new window::ImageArray(int32_t(imageNames.size()));
    for (size_t i = 0; i < imageNames.size(); ++i) {
        // An unnamed picture leaves its slot empty, so later pictures keep their positions.
        if (!imageNames[i])
            continue;
        window::ImageBase* image = entryImage(*imageNames[i]);
        // Only the first picture of a masked pair is charged for the copy. If it is refused, its
        // slot stays empty and the sprite is still made.
        if (i == 0 && masked && !takeMaskedCopy(image->width, image->height, manifest))
            continue;
        // This reference belongs to the array and is given back by releaseElements below.
        image->addRef();
        entryImages->set(int32_t(i), image);
    }
    auto* entryNumbers = new lang::IntArray(int32_t(values.size()));
    std::copy(values.begin(), values.end(), entryNumbers->data());

    // The canvas may supply its own sprite for the class spec; null means this loader makes it.
    SpriteBase* made = canvas ? canvas->createSprite(classSpec, entryNumbers, entryImages, this) : nullptr;
    if (!made)
        made = createSprite(classSpec, entryNumbers, entryImages, this);
    entryImages->releaseElements();
    entryImages->release();
    entryNumbers->release();
    if (!made)
        return;
    advanceProgress();
    sprites->addElement(made);
    if (!spriteName.isEmpty()) {
        made->name = spriteName;
        // A duplicate is reported, yet the later sprite still takes the name; both stay in the
        // sprites list.
        if (names->get(spriteName))
            showError(spriteName, (lang::String("Duplicate name in ") + manifest).c_str());
        names->put(spriteName, made);
    }
    // The list holds its own reference, so the one from creation is dropped.
    made->release();
}

SpriteBase* DataLoader::createSprite(const lang::String& classSpec, lang::IntArray* entryNumbers,
                                     window::ImageArray* entryImages, DataLoader*)
{
    ClassSpec spec;
    splitClassSpec(classSpec, spec.className, spec.subManifest);
    lang::Class* record = lang::Class::forName(spec.className);
    if (!record)
        return nullptr;
    lang::Object* instance = record->newInstance();
    // A known class that is not a sprite is released and treated like an unknown one.
    auto* made = dynamic_cast<SpriteBase*>(instance);
    if (!made) {
        instance->release();
        return nullptr;
    }
    // Must come before the visibility test below, since a dialog's init sets its visibility from
    // the entry's numbers.
    made->init(entryImages, entryNumbers);
    auto* container = dynamic_cast<FancyContainer*>(made);
    if (!container || spec.subManifest.isEmpty())
        return made;

    DataLoader nested(folder, canvas, user, streamCache, this);
    // A hidden container's pictures are only measured until it shows.
    const bool hidden = !container->isVisible();
    // The count is raised for the parse and lowered by the same amount afterwards, so hidden
    // containers can nest.
    if (hidden)
        window::ImageBase::addImageLoadsInProgress(1);
    const bool ok = nested.parse(spec.subManifest);
    if (hidden)
        window::ImageBase::addImageLoadsInProgress(-1);
    if (ok) {
        container->bringAllToFront(*nested.sprites);
        // The dialog shares the nested loader's table of names and takes a reference to it, so the
        // names outlive the loader.
        if (auto* dialog = dynamic_cast<DialogSprite*>(container))
            dialog->setNameTable(&nested);
    }
    return made;
}

} // namespace sprite
