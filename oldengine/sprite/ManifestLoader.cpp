/*
 * Reads a text manifest of sections and either counts its items or loads them. Both passes run
 * through walk, which opens the stream, sets up the tokenizer and hands it to a Walk; a counting
 * Walk leaves the result lists alone. Sprites can name sub-manifests, whose loaders are built with
 * the enclosing one and share its limits and picture table, so the budgets hold for the load as a
 * whole. The outermost walk resets those limits at its start and clears the shared pictures at its
 * end. Failures inside a walk become a false result.
 */
#include "oldengine/sprite/ManifestLoader.h"

#include "oldengine/io/ByteArrayInputStream.h"
#include "oldengine/io/FileInputStream.h"
#include "oldengine/io/LooseFile.h"
#include "oldengine/io/StreamTokenizer.h"
#include "oldengine/lang/Exception.h"
#include "oldengine/lang/TextFunctions.h"
#include "oldengine/sprite/User.h"
#include "oldengine/util/Vector.h"
#include "oldengine/window/WindowProcess.h"
#include "platform/system/MessageBox.h"

#include <algorithm>
#include <string_view>

namespace sprite {

namespace {

// One text for every spelling of the same pictures: each part of a
// "picture|mask" name that is a loose file becomes the file it reaches, so
// "./", doubled or backward separators and links do not count as another
// file; archive items ("+") are found by their exact names.
std::string pictureKey(const lang::String& file)
{
    std::string key;
    std::string_view rest(file.c_str(), size_t(file.length()));
    for (;;) {
        const size_t bar = rest.find('|');
        const std::string part(rest.substr(0, bar));
        // An archive item keeps its text even if a loose file of the same spelling exists. In
        // "+a|./b" the first part stays "+a" and the second becomes the path of b, with the bar
        // kept between them.
        const auto loose = part.starts_with("+") ? std::nullopt : io::looseFilePath(part.c_str());
        key += loose ? loose->string() : part;
        if (bar == std::string_view::npos)
            return key;
        key += '|';
        rest.remove_prefix(bar + 1);
    }
}

} // namespace

// One token of the manifest: a text (a word or quoted), a number, or the
// end of the text.
struct ManifestLoader::Token {
    enum Kind { end, text, number };
    Kind kind = end;
    lang::String word;
    double value = 0.0;

    bool isEnd() const { return kind == end; }
    bool isNumber() const { return kind == number; }
    // Quoted texts arrive as the same kind of token, so one that begins with '<' also ends a list.
    bool isKeyword() const { return kind == text && word.startsWith("<"); }
    // A number where a text is expected stands for its decimal text.
    lang::String asText() const { return kind == number ? lang::String(value) : word; }
};

// Ends a loading walk between two items once the program is shutting down:
// the walk that catches it answers false without a message, and each walk
// it nests in stops at its own next item.
struct ManifestLoader::Interrupted {};

// Ends the walk of a sub-manifest at the item that passes the load's limit
// of items read from sub-manifests.
struct ManifestLoader::TooManyItems {};

// One pass over a manifest, counting or loading.
class ManifestLoader::Walk {
public:
    Walk(ManifestLoader& loader, io::StreamTokenizer& tokens, const lang::String& manifest, bool counting)
        : m_loader(loader), m_tokens(tokens), m_manifest(manifest), m_counting(counting)
    {
    }

    // Throws lang::Exception on a damaged manifest.
    void run(int32_t& count)
    {
        // The section readers return the token that ended their list, often the next section's
        // keyword. It has to be examined here before another is read, or that section would be
        // skipped. The contents of an unknown section are passed over token by token.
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
            // Words and quoted texts both land here, with the quotes already removed by the
            // tokenizer.
            token.word = m_tokens.sval;
            break;
        }
        return token;
    }

    static bool endsList(const Token& token) { return token.isEnd() || token.isKeyword(); }

    // Before each image and sprite made: a closed window or a signal ends
    // the load here instead of after the last item.
    void stopWhenShuttingDown() const
    {
        // The counting pass is not interrupted; it makes no images or sprites.
        if (!m_counting && window::process::isShuttingDown())
            throw Interrupted{};
    }

    // Before each item of a sub-manifest: one more of the load's budget.
    void takeItem() const
    {
        // Items of the outermost manifest are free. The counter is shared by the loaders of one
        // load, so many small sub-manifests use it up just as one large one does.
        if (m_loader.m_nesting > 0 && ++m_loader.m_limits->nestedItems > kMaxNestedItems)
            throw TooManyItems{};
    }

    Token images(int32_t& count)
    {
        Token token = next();
        while (!endsList(token)) {
            const lang::String first = token.asText();
            stopWhenShuttingDown();
            takeItem();
            // A pack is a single token and counts as one item, however many pictures it holds.
            // Anything else is the first half of a pair.
            if (first.endsWith(".bin")) {
                ++count;
                if (!m_counting)
                    m_loader.loadImagePack(first);
            } else {
                token = next();
                // A pair cut off by the end of the text is dropped and not counted.
                if (token.isEnd())
                    return token;
                ++count;
                if (!m_counting)
                    m_loader.addImage(first, token.asText());
            }
            // One step for each item counted above, so that progress and the counted total agree.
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
            // Shorter names are left out of the count as well as the list, so they take no slot
            // and later sounds move up.
            if (name.length() >= 3) {
                takeItem();
                accepted.push_back(name);
            }
        }
        // Names are collected before anything is made, because the array is sized once for all of
        // them.
        count += int32_t(accepted.size());
        if (m_counting)
            return token;
        // When appending to a list of 4 with 2 accepted names, first is 4, the length becomes 6
        // and slots 4 and 5 are filled.
        const int32_t first = m_loader.startList(m_loader.sounds);
        m_loader.sounds.setLength(first + int32_t(accepted.size()));
        for (size_t i = 0; i < accepted.size(); ++i) {
            // A leading '*' is a marker and not part of the name: "*tune" asks newSound for "tune"
            // with the flag false.
            const bool stream = accepted[i].startsWith("*");
            m_loader.sounds[first + int32_t(i)] =
                m_loader.newSound(stream ? accepted[i].substring(1) : accepted[i], !stream);
            m_loader.advanceProgress();
        }
        return token;
    }

    Token data()
    {
        std::vector<int32_t> values;
        Token token = next();
        // Unlike the other lists, this one ends at the first token that is not a number; run then
        // skips stray words up to the next keyword.
        for (; token.isNumber(); token = next()) {
            // Checked before adding, so a section with exactly the limit passes. The check applies
            // in the counting pass too.
            if (int32_t(values.size()) == kMaxNumbers)
                throw new lang::Exception(lang::String("More than 500 numbers in a <data> section of ") + m_manifest);
            values.push_back(lang::truncateToInt32(token.value));
        }
        if (!m_counting) {
            // Numbers replace the earlier ones even when sections append, since startList is not
            // consulted.
            m_loader.numbers.setLength(int32_t(values.size()));
            std::copy(values.begin(), values.end(), m_loader.numbers.data());
        }
        return token;
    }

    Token strings()
    {
        std::vector<lang::String> texts;
        Token token = next();
        for (; !endsList(token); token = next()) {
            takeItem();
            texts.push_back(token.asText());
        }
        if (!m_counting) {
            // The list is touched only after the whole section has been read, so running out of
            // items midway leaves the old strings in place.
            const int32_t first = m_loader.startList(m_loader.strings);
            m_loader.strings.setLength(first + int32_t(texts.size()));
            for (size_t i = 0; i < texts.size(); ++i)
                m_loader.strings.set(first + int32_t(i), new lang::String(texts[i]));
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
            // The numbers separate one sprite from the next. In "hero Actor a.bmp 10 20 door
            // Actor" the text after 20 starts a new sprite; without numbers, "door" and what
            // follows would be taken as further image names of "hero".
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
            stopWhenShuttingDown();
            takeItem();
            // The sprite itself was counted above; counting adds the items of the sub-manifest its
            // class text may name.
            if (m_counting)
                count += m_loader.countNested(classSpec);
            else
                m_loader.addSprite(name, classSpec, imageNames, values, m_manifest);
        }
        return token;
    }

    ManifestLoader& m_loader;
    io::StreamTokenizer& m_tokens;
    const lang::String& m_manifest;
    bool m_counting;
};

// An enclosing loader passes on its limits and pictures by shared pointer, so amounts taken at any
// depth add up. The pixel budgets are plain copies: changing them on the outer loader afterwards
// does not reach this one.
ManifestLoader::ManifestLoader(const lang::String& dataFolder, User* store, util::Hashtable* cache,
                               const ManifestLoader* enclosing)
    : user(store), folder(dataFolder), streamCache(cache), m_nesting(enclosing ? enclosing->m_nesting + 1 : 0),
      m_limits(enclosing ? enclosing->m_limits : std::make_shared<LoadLimits>()),
      m_pictures(enclosing ? enclosing->m_pictures : std::make_shared<util::Hashtable>())
{
    if (enclosing) {
        maskedPixelBudget = enclosing->maskedPixelBudget;
        decodedPixelBudget = enclosing->decodedPixelBudget;
    }
    if (user)
        user->addRef();
    // The loader holds one reference to its cache in both cases, its own or the caller's, so the
    // destructor can release it without asking where it came from.
    if (streamCache) {
        streamCache->addRef();
    } else {
        streamCache = new util::Hashtable;
        streamCache->setStringKeys(true);
    }
    images.setStringKeys(true);
    m_pictures->setStringKeys(true);
}

ManifestLoader::~ManifestLoader()
{
    sounds.releaseElements();
    strings.releaseElements();
    lang::release(sprites);
    lang::release(names);
    lang::release(streamCache);
    lang::release(user);
}

int32_t ManifestLoader::startList(lang::ObjectArray& list) const
{
    // When replacing, the old elements are released here but the array keeps its length until the
    // caller sets the new one.
    if (m_sectionsAppend)
        return list.length();
    list.releaseElements();
    return 0;
}

lang::Object* ManifestLoader::sharedPicture(const lang::String& file, const std::function<lang::Object*()>& make)
{
    const lang::String key(pictureKey(file).c_str());
    // A picture already made gets an extra reference for this caller; a new one is returned with
    // the reference that make produced. Either way the caller has one to release.
    if (lang::Object* made = m_pictures->get(key)) {
        made->addRef();
        return made;
    }
    lang::Object* made = make();
    m_pictures->put(key, made);
    return made;
}

lang::Object* ManifestLoader::sharedPackPicture(const lang::String& pack, const std::string& name,
                                               const std::function<lang::Object*()>& make)
{
    // A '#' and the picture's name after the pack's file: no file a
    // manifest names in its own right.
    return sharedPicture(pack + "#" + name.c_str(), make);
}

bool ManifestLoader::takeMaskedCopy(int32_t width, int32_t height, const lang::String& manifest)
{
    // Widened before multiplying: 65536 by 65536 is 4294967296, which does not fit in 32 bits. A
    // negative side counts as 0.
    const int64_t pixels = int64_t(std::max(width, 0)) * int64_t(std::max(height, 0));
    return takeCopy(pixels, "Masked pictures too large for one load at ", manifest);
}

bool ManifestLoader::takeScaledCopy(int64_t pixels, const lang::String& manifest)
{
    return takeCopy(pixels, "Scaled pictures too large for one load at ", manifest);
}

bool ManifestLoader::takeWorkingCopy(int64_t pixels, const lang::String& manifest)
{
    return takeCopy(pixels, "Working copies of pictures too large for one load at ", manifest);
}

bool ManifestLoader::takeCopy(int64_t pixels, const char* refusal, const lang::String& manifest)
{
    // Taken never passes the budget, so the difference cannot overflow.
    if (pixels > copyPixelsLeft()) {
        reportLimit(refusal, manifest, false);
        return false;
    }
    m_limits->maskedPixels += pixels;
    return true;
}

bool ManifestLoader::takeDecodedPicture(int32_t width, int32_t height, int64_t decoded)
{
    // The larger of the picture's area and the pixels actually decoded is charged, so a small
    // picture inside a large decoded one costs the full amount.
    const int64_t pixels = std::max(int64_t(std::max(width, 0)) * int64_t(std::max(height, 0)), decoded);
    if (pixels > decodedPixelBudget - m_limits->decodedPixels) {
        // A refusal marks the budget as spent, so later pictures with any pixels are refused too,
        // even small ones. With a budget of 100 and 60 taken, a picture of 50 sets the count to
        // 100, and decodesMore then reports and returns false.
        m_limits->decodedPixels = std::max(m_limits->decodedPixels, decodedPixelBudget);
        return decodesMore();
    }
    m_limits->decodedPixels += pixels;
    return true;
}

bool ManifestLoader::decodesMore()
{
    if (m_limits->decodedPixels < decodedPixelBudget)
        return true;
    reportLimit("Pictures too large for one load at ", m_walking, false);
    return false;
}

void ManifestLoader::splitClassSpec(const lang::String& spec, lang::String& className, lang::String& subManifest)
{
    // Only the first colon splits: "Menu:sub.txt" gives "Menu" and "sub.txt", and further colons
    // stay in the second part. Without a colon the second part is empty.
    const int32_t colon = spec.indexOf(':');
    className = colon < 0 ? spec : spec.substring(0, colon);
    subManifest = colon < 0 ? lang::String() : spec.substring(colon + 1);
}

void ManifestLoader::showError(const lang::String& text, const char* caption)
{
    platform::MessageBoxRequest box;
    box.title = caption;
    box.text = text.c_str();
    platform::messageBox(box);
}

std::optional<lang::String> ManifestLoader::dataPath(const lang::String& name) const
{
    // A rooted name or one with a colon, such as a drive letter, could lead outside the data
    // folder.
    if (name.isEmpty() || name.startsWith("/") || name.startsWith("\\") || name.indexOf(':') >= 0)
        return std::nullopt;
    // No part of the name may be "..".
    int32_t start = 0;
    for (int32_t i = 0; i <= name.length(); ++i) {
        // An imagined separator after the last character makes the final part go through the same
        // test. In "a/../b" the part from 2 to 4 is ".." and the name is refused, while "a..b" is
        // one ordinary part.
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

io::InputStream* ManifestLoader::openStream(const lang::String& name)
{
    if (auto* cached = static_cast<io::InputStream*>(streamCache->get(name))) {
        // A cached stream was left where its last reader stopped, so it is rewound. It has one
        // read position, shared by all who hold it.
        cached->reset();
        cached->addRef();
        return cached;
    }
    io::InputStream* stream = nullptr;
    // Archive items are not paths, so they skip the checks and the folder of dataPath.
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

bool ManifestLoader::withinLimits(const lang::String& manifest, bool counting)
{
    // The sub-manifest that spent the items reported it.
    if (m_limits->nestedItems > kMaxNestedItems)
        return false;
    const char* refusal = nullptr;
    // Depth is tested first, so a manifest refused for its depth does not use up one of the
    // allowed reads.
    if (m_nesting > kMaxNesting)
        refusal = "Sub-manifests nested too deeply at ";
    else if (++m_limits->subManifestReads > kMaxSubManifests)
        refusal = "Too many sub-manifests in one load at ";
    if (!refusal)
        return true;
    reportLimit(refusal, manifest, counting);
    return false;
}

void ManifestLoader::reportLimit(const char* refusal, const lang::String& manifest, bool counting)
{
    // Every container past the limit is refused the same way: one box for
    // the load, not one click for each of them.
    if (!counting && !m_limits->reported) {
        m_limits->reported = true;
        showError(lang::String(refusal) + manifest, "Error");
    }
}

bool ManifestLoader::walk(const lang::String& manifest, bool counting, int32_t& count)
{
    // The counting pass and the parse each start the load's limits afresh.
    if (m_nesting == 0)
        *m_limits = LoadLimits();
    else if (!withinLimits(manifest, counting))
        return false;
    m_walking = manifest;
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
        // With the angle brackets as word characters, "<images>" arrives as one word.
        tokens->wordChars('<', '<');
        tokens->wordChars('>', '>');
        Walk(*this, *tokens, manifest, counting).run(count);
    } catch (lang::Exception* error) {
        // The counting pass stays quiet: the parse that follows reports.
        if (!counting)
            showError(error->getMessage(), "Error");
        error->release();
        ok = false;
    } catch (Interrupted) {
        ok = false;
    } catch (TooManyItems) {
        // The item count stays above its limit, so enclosing sub-manifests stop at their next item
        // and further ones are refused by withinLimits. The outermost manifest goes on, as its own
        // items are not limited.
        reportLimit("Too many items in the sub-manifests of one load at ", manifest, counting);
        ok = false;
    }
    // The tokenizer reads from the stream, so it goes first.
    lang::release(tokens);
    lang::release(stream);
    if (m_nesting == 0)
        m_pictures->clear();
    return ok;
}

int32_t ManifestLoader::countItems(const lang::String& manifest)
{
    int32_t count = 0;
    // The result of the walk is ignored: after a failure the count covers the items reached so
    // far.
    walk(manifest, true, count);
    return count;
}

bool ManifestLoader::parse(const lang::String& manifest)
{
    // Sprites, names and images start empty on each parse. Sounds, strings and numbers are
    // replaced only when their section is read, so a manifest without such a section keeps the
    // earlier ones.
    lang::release(sprites);
    lang::release(names);
    sprites = new util::Vector(10);
    names = new util::Hashtable;
    names->setStringKeys(true);
    images.clear();
    int32_t count = 0;
    return walk(manifest, false, count);
}

} // namespace sprite
