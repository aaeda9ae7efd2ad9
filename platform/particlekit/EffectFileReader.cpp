/*
 * Turns effect XML into a list of checked emitter descriptions, or into one error text. read()
 * parses the buffer and hands each Emitter element to readEmitter(), which gathers the node's keys
 * into maps and then pulls typed, range-checked fields out of them. The helpers report a broken
 * rule by throwing FileError; read() catches it, drops the emitters gathered so far and keeps the
 * message. An optional key that is absent leaves the default from EmitterDescription, while one
 * that is present but malformed fails the whole file.
 */
#include "platform/particlekit/EffectFileReader.h"

#include "platform/xml/XmlText.h"

#include <tinyxml.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <stdexcept>

namespace platform::particlekit {

namespace {

// A broken rule; read() turns it into the error text.
struct FileError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The scalar keys of one node: its attributes (less "id") and its typed
// children ("<Float id='rate' value='40'/>", the value also as the text),
// and the vectors among its children by id.
struct NodeKeys {
    std::map<std::string, std::string> scalars;
    // The elements belong to the parsed document, so a NodeKeys must not outlive it.
    std::map<std::string, const TiXmlElement*> vectors;
};

// Children are read after the attributes and overwrite them: rate='10' with a Float child whose id
// is "rate" and value '40' gives 40. Among repeated children the last one wins.
NodeKeys keysOf(const TiXmlElement& node)
{
    NodeKeys keys;
    for (const TiXmlAttribute* a = node.FirstAttribute(); a; a = a->Next())
        if (std::strcmp(a->Name(), "id") != 0)
            keys.scalars[a->Name()] = a->Value();
    for (const TiXmlElement* child = node.FirstChildElement(); child; child = child->NextSiblingElement()) {
        const char* id = child->Attribute("id");
        if (!id)
            continue;
        if (std::strcmp(child->Value(), "Vector") == 0) {
            keys.vectors[id] = child;
            continue;
        }
        const char* value = child->Attribute("value");
        if (!value)
            value = child->GetText();
        // With neither a value nor text the key is still kept, as an empty string, so number()
        // refuses it instead of the default quietly applying.
        keys.scalars[id] = value ? value : "";
    }
    return keys;
}

double number(const std::string& key, const std::string& text, double low, double high)
{
    const char* begin = text.c_str();
    char* end = nullptr;
    // strtod and strtoull set errno on overflow but do not clear it, so a stale ERANGE would fail
    // a good number.
    errno = 0;
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const double value = hex ? static_cast<double>(std::strtoull(begin, &end, 16)) : std::strtod(begin, &end);
    // The end pointer must land on the terminator, so "40px" fails instead of reading as 40.
    // strtod also accepts infinities and NaN, which isfinite() turns away.
    if (text.empty() || end == begin || *end != '\0' || errno == ERANGE || !std::isfinite(value))
        throw FileError("\"" + key + "\" is not a number: \"" + text + "\"");
    if (value < low || value > high)
        throw FileError("\"" + key + "\" is out of range: " + text);
    return value;
}

template <class T>
void readNumber(const NodeKeys& keys, const char* key, T& out, double low, double high)
{
    auto found = keys.scalars.find(key);
    if (found != keys.scalars.end())
        out = static_cast<T>(number(key, found->second, low, high));
}

// The index of the matching word becomes the enum value. An unknown word is an error and does not
// fall back to the default.
template <class Enum, size_t N>
void readWord(const NodeKeys& keys, const char* key, Enum& out, const char* const (&words)[N])
{
    auto found = keys.scalars.find(key);
    if (found == keys.scalars.end())
        return;
    for (size_t i = 0; i < N; ++i)
        if (found->second == words[i]) {
            out = static_cast<Enum>(i);
            return;
        }
    throw FileError("\"" + std::string(key) + "\" has no such word: \"" + found->second + "\"");
}

// Keys of a curve: "time" and "value" of each element, times rising in 0..1.
std::vector<LifeCurve::Key> curveKeys(const std::string& name, const TiXmlElement& vector, double low, double high)
{
    std::vector<LifeCurve::Key> keys;
    for (const TiXmlElement* element = vector.FirstChildElement(); element; element = element->NextSiblingElement()) {
        // Tested before the push, so 64 keys pass and the 65th is refused.
        if (keys.size() == EffectFileReader::kMaxCurveKeys)
            throw FileError("\"" + name + "\" has too many keys");
        const NodeKeys item = keysOf(*element);
        // A key without "time" stays at 0, so it is refused if it follows a key with a later time.
        float time = 0.0f;
        double value = 0.0;
        readNumber(item, "time", time, 0.0, 1.0);
        auto found = item.scalars.find("value");
        if (found == item.scalars.end())
            throw FileError("a key of \"" + name + "\" has no value");
        value = number(name, found->second, low, high);
        // Equal times pass, which lets a curve jump: after a key of value 1 at 0.5 and another of
        // value 2 at 0.5, the curve gives 1 at exactly 0.5 and continues from 2.
        if (!keys.empty() && time < keys.back().time)
            throw FileError("the keys of \"" + name + "\" go back in time");
        keys.push_back({time, static_cast<float>(value)});
    }
    // LifeCurve::at() reads the first key without a check, so an empty list must not get through.
    if (keys.empty())
        throw FileError("\"" + name + "\" has no keys");
    return keys;
}

// A Vector wins over a scalar of the same key. A scalar becomes a flat curve, and with neither the
// curve keeps its default.
void readCurve(const NodeKeys& keys, const char* key, LifeCurve& out, double low, double high)
{
    auto vector = keys.vectors.find(key);
    if (vector != keys.vectors.end()) {
        out = LifeCurve(curveKeys(key, *vector->second, low, high));
        return;
    }
    float constant = 0.0f;
    if (keys.scalars.count(key)) {
        readNumber(keys, key, constant, low, high);
        out = LifeCurve(constant);
    }
}

// "color": packed 0xRRGGBB values over life, split into three curves.
void readColour(const NodeKeys& keys, EmitterDescription& emitter)
{
    if (!keys.vectors.count("color") && !keys.scalars.count("color"))
        return;
    std::vector<LifeCurve::Key> red;
    std::vector<LifeCurve::Key> green;
    std::vector<LifeCurve::Key> blue;
    auto vector = keys.vectors.find("color");
    std::vector<LifeCurve::Key> values;
    if (vector != keys.vectors.end())
        values = curveKeys("color", *vector->second, 0.0, 0xFFFFFF);
    else
        values.push_back({0.0f, static_cast<float>(number("color", keys.scalars.at("color"), 0.0, 0xFFFFFF))});
    // Channels are split at each key, before any interpolation, since blending packed values would
    // carry from one channel into the next. 0xFF8000 gives red 1, green 128/255 (about 0.502) and
    // blue 0.
    for (const LifeCurve::Key& key : values) {
        // A float holds whole numbers up to 2^24 exactly, so even 0xFFFFFF comes back from the key
        // unchanged.
        const auto rgb = static_cast<std::uint32_t>(key.value);
        red.push_back({key.time, static_cast<float>((rgb >> 16) & 0xFF) / 255.0f});
        green.push_back({key.time, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f});
        blue.push_back({key.time, static_cast<float>(rgb & 0xFF) / 255.0f});
    }
    emitter.red = LifeCurve(std::move(red));
    emitter.green = LifeCurve(std::move(green));
    emitter.blue = LifeCurve(std::move(blue));
}

// Both lists follow the order of TextureShape and BlendKind; a new enum value needs its word at
// the same position.
const char* const kTextureWords[] = {"none", "disc", "soft", "star", "ring"};
const char* const kBlendWords[] = {"alpha", "additive", "add", "multiply", "opaque"};

EmitterDescription readEmitter(const TiXmlElement& node)
{
    EmitterDescription emitter;
    const char* id = node.Attribute("id");
    if (!id || !*id)
        throw FileError("an emitter has no id");
    emitter.name = id;
    const NodeKeys keys = keysOf(node);
    readNumber(keys, "rate", emitter.rate, 0.0, 100000.0);
    readNumber(keys, "burst", emitter.burst, 0.0, 16384.0);
    readNumber(keys, "duration", emitter.duration, -1.0, 3600.0);
    readNumber(keys, "life", emitter.life, 0.001, 600.0);
    readNumber(keys, "lifespread", emitter.lifeSpread, 0.0, 600.0);
    readNumber(keys, "speed", emitter.speed, -100000.0, 100000.0);
    readNumber(keys, "speedspread", emitter.speedSpread, 0.0, 100000.0);
    readNumber(keys, "direction", emitter.direction, -3600.0, 3600.0);
    readNumber(keys, "spread", emitter.spread, 0.0, 360.0);
    readNumber(keys, "gravityx", emitter.gravityX, -1000000.0, 1000000.0);
    readNumber(keys, "gravity", emitter.gravityY, -1000000.0, 1000000.0);
    readNumber(keys, "radius", emitter.radius, 0.0, 100000.0);
    readNumber(keys, "seed", emitter.seed, 0.0, 4294967295.0);
    readWord(keys, "texture", emitter.texture, kTextureWords);
    readWord(keys, "blend", emitter.blend, kBlendWords);
    readColour(keys, emitter);
    readCurve(keys, "alpha", emitter.alpha, 0.0, 1.0);
    readCurve(keys, "size", emitter.size, 0.0, 1024.0);
    return emitter;
}

} // namespace

bool EffectFileReader::read(const void* data, std::size_t size)
{
    // Old results go first, so a reader can be used again and an early refusal leaves no emitters
    // from the previous file.
    m_emitters.clear();
    m_error.clear();
    if (!data || size == 0) {
        m_error = "the file is empty";
        return false;
    }
    if (size > kMaxFileBytes) {
        m_error = "the file is too large";
        return false;
    }
    // TinyXML expands no entities but its five own.
    TiXmlDocument document;
    std::string error;
    if (!platform::parseXmlText(std::string(static_cast<const char*>(data), size), true, document, error)) {
        m_error = "not XML: " + error;
        return false;
    }
    const TiXmlElement* root = document.RootElement();
    try {
        if (!root)
            throw FileError("no root element");
        // Direct children of the root with another name are skipped without an error.
        for (const TiXmlElement* node = root->FirstChildElement("Emitter"); node;
             node = node->NextSiblingElement("Emitter")) {
            if (m_emitters.size() == kMaxEmitters)
                throw FileError("too many emitters");
            EmitterDescription emitter = readEmitter(*node);
            // KitFile::find() returns the first match, so a second emitter of the same name could
            // not be reached.
            for (const EmitterDescription& other : m_emitters)
                if (other.name == emitter.name)
                    throw FileError("two emitters are named \"" + emitter.name + "\"");
            m_emitters.push_back(std::move(emitter));
        }
        if (m_emitters.empty())
            throw FileError("no emitters");
    } catch (const FileError& error) {
        m_emitters.clear();
        m_error = error.what();
        return false;
    }
    return true;
}

} // namespace platform::particlekit
