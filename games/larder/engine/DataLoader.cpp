#include "games/larder/engine/DataLoader.h"

#include "games/larder/engine/AudioClip.h"
#include "games/larder/engine/DialogSprite.h"
#include "games/larder/engine/GameCanvas2.h"
#include "games/larder/engine/MagnifySprite.h"
#include "oldengine/io/FileInputStream.h"
#include "oldengine/lang/Class.h"
#include "oldengine/lang/Exception.h"
#include "oldengine/sprite/ImagePack.h"
#include "oldengine/sprite/User.h"
#include "oldengine/util/Vector.h"
#include "oldengine/window/ImageBase.h"
#include "platform/system/DebugLog.h"

namespace larder {

DataLoader::DataLoader(const lang::String& dataFolder, GameCanvas2* owner, sprite::User* store, util::Hashtable* cache,
                       const sprite::ManifestLoader* enclosing)
    : ManifestLoader(dataFolder, store, cache, enclosing), canvas(owner)
{
    // Sound numbers run on through every "<sounds>" section of a manifest.
    m_sectionsAppend = true;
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
    if (canvas)
        canvas->loadedItems.fetch_add(1);
}

Image* DataLoader::picture(const lang::String& file)
{
    // Each picture is decoded as it is first named, and each may take the
    // memory of the largest one the decoders accept: the load keeps what its
    // budget allows and, past it, reads no more.
    return static_cast<Image*>(sharedPicture(file, [this, &file] {
        return decodesMore() ? keptWithinBudget(new Image(file)) : new Image(lang::String());
    }));
}

Image* DataLoader::keptWithinBudget(Image* image)
{
    if (!image->hasPixels() || takeDecodedPicture(image->width, image->height, image->decodedPixels))
        return image;
    image->release();
    return new Image(lang::String());
}

bool DataLoader::readWithinBudget(Image* image)
{
    if (image->hasPixels())
        return true;
    if (image->name.isEmpty() || image->loadFailed || !decodesMore())
        return false;
    image->load();
    if (!image->hasPixels())
        return false;
    if (takeDecodedPicture(image->width, image->height, image->decodedPixels))
        return true;
    image->unload();
    return false;
}

Image* DataLoader::loadImageFile(const lang::String& name)
{
    auto fromFile = [this](const lang::String& file) {
        // Outside the data folder there is nothing to read.
        return picture(dataPath(file).value_or(lang::String()));
    };
    if (!name.startsWith("@"))
        return name.startsWith("+") ? picture(name) : fromFile(name);
    const lang::String rest = name.substring(1);
    const lang::String fallback = lang::String("+") + rest;
    const lang::String chosen = user ? user->getString(rest, fallback) : fallback;
    Image* image = nullptr;
    if (chosen.startsWith("+")) {
        image = picture(chosen);
    } else {
        const bool eager = window::ImageBase::isEagerLoading();
        window::ImageBase::setEagerLoading(true);
        image = fromFile(chosen);
        window::ImageBase::setEagerLoading(eager);
    }
    // A stored name of a picture that is not there, file or archive item,
    // leaves the default picture, not none. One a hidden dialog of this load
    // has freed is read back.
    if (readWithinBudget(image))
        return image;
    image->release();
    return picture(fallback);
}

void DataLoader::addImage(const lang::String& imageName, const lang::String& file)
{
    Image* image = loadImageFile(file);
    images.put(imageName, image);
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
        sprite::ImagePack::read(*stream, [this, &path](const std::string& name, std::vector<uint8_t>& data) {
            if (!decodesMore())
                return;
            lang::Object* image = sharedPackPicture(*path, name, [this, &data] {
                return keptWithinBudget(new Image(data.data(), data.size()));
            });
            images.put(name.c_str(), image);
            image->release();
        });
    } catch (lang::Exception* error) {
        // A pack that cannot be read adds what it held up to the error.
        error->release();
    }
    lang::release(stream);
}

AudioClip* DataLoader::loadSound(const lang::String& soundName, bool sample)
{
    int32_t kind = sample ? AudioClip::kSample : AudioClip::kStream;
    if (soundName.endsWith(".s3m") || soundName.endsWith(".mod") || soundName.endsWith(".xm"))
        kind = AudioClip::kSong;
    auto* clip = new AudioClip;
    if (soundName.startsWith("+"))
        clip->setSource(soundName, kind);
    else if (const auto path = dataPath(soundName))
        clip->setSource(*path, kind);
    return clip;
}

lang::Object* DataLoader::newSound(const lang::String& soundName, bool sample) { return loadSound(soundName, sample); }

int32_t DataLoader::countNested(const lang::String& classSpec)
{
    lang::String className, subManifest;
    splitClassSpec(classSpec, className, subManifest);
    lang::Class* record = lang::Class::forName(className);
    if (!record || subManifest.isEmpty())
        return 0;
    lang::Object* instance = record->newInstance();
    const bool container = instance->isInstanceOf("FancyContainer");
    instance->release();
    if (!container)
        return 0;
    DataLoader nested(folder, canvas, user, streamCache, this);
    return nested.countItems(subManifest);
}

void DataLoader::addSprite(const lang::String& spriteName, const lang::String& classSpec,
                           const std::vector<std::optional<lang::String>>& imageNames,
                           const std::vector<int32_t>& values, const lang::String& manifest)
{
    std::vector<Image*> found;
    for (const auto& imageName : imageNames) {
        if (!imageName) {
            found.push_back(nullptr);
            continue;
        }
        auto* image = static_cast<Image*>(images.get(*imageName));
        if (!image) {
            addImage(*imageName, lang::String("+") + *imageName);
            image = static_cast<Image*>(images.get(*imageName));
        }
        // A picture that is nowhere leaves the entry one image shorter. One
        // a hidden dialog of this load has freed is read back here.
        if (image && readWithinBudget(image))
            found.push_back(image);
    }
    // A picture with a mask becomes the sprite's own masked copy.
    if (found.size() >= 2 && found[0] && !takeMaskedCopy(found[0]->width, found[0]->height, manifest))
        found[0] = nullptr;
    ImageArray entryImages(int32_t(found.size()));
    for (size_t i = 0; i < found.size(); ++i) {
        if (found[i])
            found[i]->addRef();
        entryImages.set(int32_t(i), found[i]);
    }
    lang::IntArray entryNumbers(int32_t(values.size()));
    std::copy(values.begin(), values.end(), entryNumbers.data());

    SpriteBase* made = canvas ? canvas->createSprite(classSpec, entryNumbers, entryImages, this) : nullptr;
    if (!made)
        made = createSprite(classSpec, entryNumbers, entryImages, this);
    entryImages.releaseElements();
    if (!made)
        return;
    // A magnifier's scaled picture was made within what the budget had
    // left: counted now, or reported when it was too large to be made.
    if (auto* magnifier = dynamic_cast<MagnifySprite*>(made); magnifier && magnifier->entryPixels > 0)
        takeScaledCopy(magnifier->entryPixels, manifest);
    // A sprite that works on a copy of its picture makes it only once shown,
    // so many entries over one picture would each take its memory again.
    if (const int64_t pixels = made->ownCopyPixels(); pixels > 0 && !takeWorkingCopy(pixels, manifest))
        made->goWithoutOwnCopy();
    advanceProgress();
    sprites->addElement(made);
    if (!spriteName.isEmpty()) {
        made->name = spriteName;
        if (names->get(spriteName))
            showError(spriteName, (lang::String("Duplicate name in ") + manifest).c_str());
        names->put(spriteName, made);
    }
    made->release();
}

SpriteBase* DataLoader::createSprite(const lang::String& classSpec, lang::IntArray& entryNumbers,
                                     ImageArray& entryImages, DataLoader*)
{
    lang::String className, subManifest;
    splitClassSpec(classSpec, className, subManifest);
    lang::Class* record = lang::Class::forName(className);
    if (!record)
        return nullptr;
    lang::Object* instance = record->newInstance();
    auto* made = dynamic_cast<SpriteBase*>(instance);
    if (!made) {
        instance->release();
        return nullptr;
    }
    if (auto* magnifier = dynamic_cast<MagnifySprite*>(made))
        magnifier->pictureAllowance = copyPixelsLeft();
    if (!made->init(entryImages, entryNumbers)) {
        platform::debugLog(std::string("DataLoader: a ") + className.c_str() + " entry with "
                           + std::to_string(entryNumbers.length()) + " numbers cannot be set up; left out");
        made->release();
        return nullptr;
    }
    auto* container = dynamic_cast<FancyContainer*>(made);
    if (!container || subManifest.isEmpty())
        return made;
    DataLoader nested(folder, canvas, user, streamCache, this);
    if (nested.parse(subManifest)) {
        container->addSprites(*nested.sprites);
        container->setNameTable(&nested);
    }
    return made;
}

} // namespace larder
