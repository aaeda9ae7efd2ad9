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

// One token of the manifest: a text (a word or quoted), a number, or the
// end of the text.
struct DataLoader::Token {
    enum Kind { end, text, number };
    Kind kind = end;
    lang::String word;
    double value = 0.0;

    bool isEnd() const { return kind == end; }
    bool isNumber() const { return kind == number; }
    bool isKeyword() const { return kind == text && word.startsWith("<"); }
    // A number where a text is expected stands for its decimal text.
    lang::String asText() const { return kind == number ? lang::String(value) : word; }
};

// One pass over a manifest, counting or loading.
class DataLoader::Walk {
public:
    Walk(DataLoader& loader, io::StreamTokenizer& tokens, const lang::String& manifest, bool counting)
        : m_loader(loader), m_tokens(tokens), m_manifest(manifest), m_counting(counting)
    {
    }

    // Throws lang::Exception on a damaged manifest.
    void run(int32_t& count)
    {
        Token token = next();
        while (!token.isEnd()) {
            if (!token.isKeyword()) {
                token = next();
                continue;
            }
            const lang::String keyword = token.word.toLowerCase();
            if (keyword.equals("<images>"))
                token = images(count);
            else if (keyword.equals("<sounds>"))
                token = sounds(count);
            else if (keyword.equals("<data>"))
                token = data();
            else if (keyword.equals("<strings>"))
                token = strings();
            else if (keyword.equals("<sprites>"))
                token = sprites(count);
            else if (keyword.equals("<end>"))
                return;
            else
                token = next();
        }
    }

private:
    Token next()
    {
        Token token;
        switch (m_tokens.nextToken()) {
        case io::StreamTokenizer::TT_EOF: break;
        case io::StreamTokenizer::TT_NUMBER:
            token.kind = Token::number;
            token.value = m_tokens.nval;
            break;
        default:
            token.kind = Token::text;
            token.word = m_tokens.sval;
            break;
        }
        return token;
    }

    static bool endsList(const Token& token) { return token.isEnd() || token.isKeyword(); }

    Token images(int32_t& count)
    {
        Token token = next();
        while (!endsList(token)) {
            const lang::String first = token.asText();
            if (first.endsWith(".bin")) {
                ++count;
                if (!m_counting)
                    m_loader.loadImagePack(first);
            } else {
                token = next();
                if (token.isEnd())
                    return token;
                ++count;
                if (!m_counting)
                    m_loader.addImage(first, token.asText());
            }
            if (!m_counting)
                m_loader.advanceProgress();
            token = next();
        }
        return token;
    }

    Token sounds(int32_t& count)
    {
        std::vector<lang::String> accepted;
        Token token = next();
        for (; !endsList(token); token = next()) {
            const lang::String name = token.asText();
            if (name.length() >= 3)
                accepted.push_back(name);
        }
        count += int32_t(accepted.size());
        if (m_counting)
            return token;
        m_loader.sounds.releaseElements();
        m_loader.sounds.setLength(int32_t(accepted.size()));
        for (size_t i = 0; i < accepted.size(); ++i) {
            const bool stream = accepted[i].startsWith("*");
            m_loader.sounds[int32_t(i)] = m_loader.loadSound(stream ? accepted[i].substring(1) : accepted[i], !stream);
            m_loader.advanceProgress();
        }
        return token;
    }

    Token data()
    {
        std::vector<int32_t> values;
        Token token = next();
        for (; token.isNumber(); token = next()) {
            if (int32_t(values.size()) == kMaxNumbers)
                throw new lang::Exception(lang::String("More than 500 numbers in a <data> section of ") + m_manifest);
            values.push_back(lang::truncateToInt32(token.value));
        }
        if (!m_counting) {
            m_loader.numbers.setLength(int32_t(values.size()));
            std::copy(values.begin(), values.end(), m_loader.numbers.data());
        }
        return token;
    }

    Token strings()
    {
        std::vector<lang::String> texts;
        Token token = next();
        for (; !endsList(token); token = next())
            texts.push_back(token.asText());
        if (!m_counting) {
            m_loader.strings.releaseElements();
            m_loader.strings.setLength(int32_t(texts.size()));
            for (size_t i = 0; i < texts.size(); ++i)
                m_loader.strings.set(int32_t(i), new lang::String(texts[i]));
        }
        return token;
    }

    Token sprites(int32_t& count)
    {
        Token token = next();
        while (!endsList(token)) {
            const lang::String name = token.asText();
            token = next();
            if (token.isEnd())
                return token;
            const lang::String classSpec = token.asText();
            // Image names up to the first number; "" is an empty slot.
            std::vector<std::optional<lang::String>> imageNames;
            for (token = next(); !endsList(token) && !token.isNumber(); token = next()) {
                if (token.word.isEmpty())
                    imageNames.emplace_back();
                else
                    imageNames.emplace_back(token.word);
            }
            std::vector<int32_t> values;
            for (; token.isNumber(); token = next())
                values.push_back(lang::truncateToInt32(token.value));
            ++count;
            if (m_counting)
                count += m_loader.countNested(classSpec);
            else
                m_loader.addSprite(name, classSpec, imageNames, values, m_manifest);
        }
        return token;
    }

    DataLoader& m_loader;
    io::StreamTokenizer& m_tokens;
    const lang::String& m_manifest;
    bool m_counting;
};

namespace {

// A class spec's class name and sub-manifest.
struct ClassSpec {
    lang::String className;
    lang::String subManifest;
};

ClassSpec splitClassSpec(const lang::String& spec)
{
    const int32_t colon = spec.indexOf(':');
    if (colon < 0)
        return {spec, lang::String()};
    return {spec.substring(0, colon), spec.substring(colon + 1)};
}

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

bool withoutPixels(window::ImageBase* image) { return image->loadFailed || image->width <= 0 || image->height <= 0; }

} // namespace

DataLoader::DataLoader(const lang::String& dataFolder, GameCanvas3* owner, User* store, util::Hashtable* cache,
                       int32_t nesting)
    : canvas(owner), user(store), folder(dataFolder), streamCache(cache), m_nesting(nesting)
{
    if (canvas)
        canvas->addRef();
    if (user)
        user->addRef();
    if (streamCache) {
        streamCache->addRef();
    } else {
        streamCache = new util::Hashtable;
        streamCache->setStringKeys(true);
    }
    images.setStringKeys(true);
}

DataLoader::~DataLoader()
{
    sounds.releaseElements();
    strings.releaseElements();
    lang::release(sprites);
    lang::release(names);
    lang::release(streamCache);
    lang::release(canvas);
    lang::release(user);
}

bool DataLoader::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "DataLoader") || Object::isInstanceOf(className);
}

void DataLoader::showError(const lang::String& text, const char* caption)
{
    platform::MessageBoxRequest box;
    box.title = caption;
    box.text = text.c_str();
    platform::messageBox(box);
}

std::optional<lang::String> DataLoader::dataPath(const lang::String& name) const
{
    if (name.isEmpty() || name.startsWith("/") || name.startsWith("\\") || name.indexOf(':') >= 0)
        return std::nullopt;
    // No part of the name may be "..".
    int32_t start = 0;
    for (int32_t i = 0; i <= name.length(); ++i) {
        const char c = i < name.length() ? name.c_str()[i] : '\\';
        if (c != '\\' && c != '/')
            continue;
        if (name.substring(start, i).equals(".."))
            return std::nullopt;
        start = i + 1;
    }
    if (folder.isEmpty())
        return name;
    lang::String path(folder);
    if (!path.endsWith("\\") && !path.endsWith("/"))
        path.append('\\');
    path.append(name);
    return path;
}

io::InputStream* DataLoader::openStream(const lang::String& name)
{
    if (auto* cached = static_cast<io::InputStream*>(streamCache->get(name))) {
        cached->reset();
        cached->addRef();
        return cached;
    }
    io::InputStream* stream = nullptr;
    if (name.startsWith("+")) {
        stream = new io::ByteArrayInputStream(name);
    } else {
        const auto path = dataPath(name);
        if (!path)
            throw new lang::Exception(lang::String("Error Opening ") + name);
        stream = new io::FileInputStream(*path);
    }
    streamCache->put(name, stream);
    return stream;
}

bool DataLoader::walk(const lang::String& manifest, bool counting, int32_t& count)
{
    if (m_nesting > kMaxNesting) {
        if (!counting)
            showError(lang::String("Sub-manifests nested too deeply at ") + manifest, "Error");
        return false;
    }
    io::InputStream* stream = nullptr;
    io::StreamTokenizer* tokens = nullptr;
    bool ok = true;
    try {
        stream = openStream(manifest);
        tokens = new io::StreamTokenizer(stream);
        tokens->eolIsSignificant(false);
        tokens->commentChar(';');
        tokens->quoteChar('"');
        tokens->parseNumbers();
        tokens->wordChars('<', '<');
        tokens->wordChars('>', '>');
        Walk(*this, *tokens, manifest, counting).run(count);
    } catch (lang::Exception* error) {
        // The counting pass stays quiet: the parse that follows reports.
        if (!counting)
            showError(error->getMessage(), "Error");
        error->release();
        ok = false;
    }
    lang::release(tokens);
    lang::release(stream);
    return ok;
}

int32_t DataLoader::countItems(const lang::String& manifest)
{
    int32_t count = 0;
    walk(manifest, true, count);
    return count;
}

bool DataLoader::parse(const lang::String& manifest)
{
    lang::release(sprites);
    lang::release(names);
    sprites = new util::Vector(10);
    names = new util::Hashtable;
    names->setStringKeys(true);
    images.clear();
    int32_t count = 0;
    return walk(manifest, false, count);
}

void DataLoader::advanceProgress()
{
    if (canvas)
        ++canvas->progress;
}

int32_t DataLoader::countNested(const lang::String& classSpec)
{
    const ClassSpec spec = splitClassSpec(classSpec);
    lang::Class* record = lang::Class::forName(spec.className);
    if (!record || !canvas || spec.subManifest.isEmpty())
        return 0;
    lang::Object* instance = record->newInstance();
    const bool container = instance->isInstanceOf("FancyContainer");
    instance->release();
    if (!container)
        return 0;
    DataLoader nested(folder, canvas, user, streamCache, m_nesting + 1);
    return nested.countItems(spec.subManifest);
}

window::ImageBase* DataLoader::loadImage(const lang::String& file)
{
    if (file.startsWith("+"))
        return window::ImageBase::newImageByName(file);
    if (file.startsWith("@")) {
        const lang::String key = file.substring(1);
        const lang::String fallback = lang::String("+") + key;
        const lang::String chosen = user ? user->getString(key, fallback) : fallback;
        window::ImageBase* image = nullptr;
        if (chosen.startsWith("+")) {
            image = window::ImageBase::newImageByName(chosen);
        } else {
            const bool eager = window::ImageBase::isEagerLoading();
            window::ImageBase::setEagerLoading(true);
            image = window::ImageBase::newImageByName(dataPath(chosen).value_or(lang::String()));
            window::ImageBase::setEagerLoading(eager);
        }
        if (withoutPixels(image)) {
            image->release();
            image = window::ImageBase::newImageByName(fallback);
        }
        return image;
    }
    return window::ImageBase::newImageByName(dataPath(file).value_or(lang::String()));
}

void DataLoader::addImage(const lang::String& imageName, const lang::String& file)
{
    window::ImageBase* image = loadImage(file);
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
        ImagePack::read(*stream, [this](const std::string& name, std::vector<uint8_t>& data) {
            auto* image = new window::ImageWinDX(data.data(), int32_t(data.size()));
            images.put(name.c_str(), image);
            image->release();
        });
    } catch (lang::Exception* error) {
        // A pack that cannot be read adds what it held up to the error.
        error->release();
    }
    lang::release(stream);
}

window::AudioClip* DataLoader::loadSound(const lang::String& soundName, bool sample)
{
    int32_t kind = sample ? window::AudioClip::kSample : window::AudioClip::kStream;
    if (soundName.endsWith(".s3m") || soundName.endsWith(".mod") || soundName.endsWith(".xm"))
        kind = window::AudioClip::kSong;
    auto* clip = new window::AudioClip;
    if (soundName.startsWith("+"))
        clip->setSource(soundName, kind);
    else if (const auto path = dataPath(soundName))
        clip->setSource(*path, kind);
    return clip;
}

window::ImageBase* DataLoader::entryImage(const lang::String& imageName)
{
    if (auto* known = static_cast<window::ImageBase*>(images.get(imageName)))
        return known;
    lang::String file = lang::String("+") + imageName;
    if (archiveHas(imageName + "_automask"))
        file.append("|+").append(imageName).append("_automask");
    window::ImageBase* image = window::ImageBase::newImageByName(file);
    images.put(imageName, image);
    image->release();
    return image;
}

void DataLoader::addSprite(const lang::String& spriteName, const lang::String& classSpec,
                           const std::vector<std::optional<lang::String>>& imageNames,
                           const std::vector<int32_t>& values, const lang::String& manifest)
{
    auto* entryImages = new window::ImageArray(int32_t(imageNames.size()));
    for (size_t i = 0; i < imageNames.size(); ++i) {
        if (!imageNames[i])
            continue;
        window::ImageBase* image = entryImage(*imageNames[i]);
        image->addRef();
        entryImages->set(int32_t(i), image);
    }
    auto* entryNumbers = new lang::IntArray(int32_t(values.size()));
    std::copy(values.begin(), values.end(), entryNumbers->data());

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
        if (names->get(spriteName))
            showError(spriteName, (lang::String("Duplicate name in ") + manifest).c_str());
        names->put(spriteName, made);
    }
    made->release();
}

SpriteBase* DataLoader::createSprite(const lang::String& classSpec, lang::IntArray* entryNumbers,
                                     window::ImageArray* entryImages, DataLoader*)
{
    const ClassSpec spec = splitClassSpec(classSpec);
    lang::Class* record = lang::Class::forName(spec.className);
    if (!record)
        return nullptr;
    lang::Object* instance = record->newInstance();
    auto* made = dynamic_cast<SpriteBase*>(instance);
    if (!made) {
        instance->release();
        return nullptr;
    }
    made->init(entryImages, entryNumbers);
    auto* container = dynamic_cast<FancyContainer*>(made);
    if (!container || spec.subManifest.isEmpty())
        return made;

    DataLoader nested(folder, canvas, user, streamCache, m_nesting + 1);
    // A hidden container's pictures are only measured until it shows.
    const bool hidden = !container->isVisible();
    if (hidden)
        window::ImageBase::addImageLoadsInProgress(1);
    const bool ok = nested.parse(spec.subManifest);
    if (hidden)
        window::ImageBase::addImageLoadsInProgress(-1);
    if (ok) {
        for (int32_t i = 0; i < nested.sprites->count(); ++i)
            container->bringToFront(static_cast<SpriteBase*>(nested.sprites->elementAt(i)));
        if (auto* dialog = dynamic_cast<DialogSprite*>(container))
            dialog->setNameTable(&nested);
    }
    return made;
}

} // namespace sprite
