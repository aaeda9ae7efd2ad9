// Reading the "font" node of a font description into a BitmapFont.
#include "engine/frame/core/Log.h"
#include "engine/frame/core/TextUtils.h"
#include "engine/frame/data/PropertyNode.h"
#include "engine/frame/data/PropertyValue.h"
#include "engine/frame/data/PropertyVector.h"
#include "engine/media/Image.h"
#include "engine/media/font/BitmapFont.h"
#include "engine/media/font/UTF8Iterator.h"

#include <cctype>
#include <cmath>
#include <vector>

namespace Vantor {
namespace {

// A number of the node read with "%f" (an empty or missing text reads 0).
// False for a text that names no finite number ("inf", "nan"): no length
// of a glyph may be one.
bool readNumber(const PropertyNode& node, const char* key, float& out)
{
    out = propertyToFloat(node.getPropertyPtr(key));
    if (std::isfinite(out))
        return true;
    // The stored 0 keeps inf and nan out of the caller's record even where the result is only
    // logged, as in numberOf.
    out = 0.0f;
    return false;
}

// A number that is only stored (spacing, metrics): one that is not finite reads 0.
float numberOf(const PropertyNode& node, const char* key)
{
    float value = 0.0f;
    if (!readNumber(node, key, value))
        log("BitmapFont: \"%s\" is not a number; 0 is used", key);
    return value;
}

// Decoding up front lets parseKerningChar step by index, one entry per character whatever its
// length in bytes.
std::vector<std::uint32_t> codePointsOf(const std::string& text)
{
    std::vector<std::uint32_t> codes;
    for (UTF8Iterator it(text); !it.atEnd(); it.next())
        codes.push_back(it.codePoint());
    return codes;
}

// A hexadecimal number at the start of the text as "%x" reads it: blanks,
// a sign and a "0x" may stand before the digits, and a minus negates the
// 32-bit value. False when there are no digits. A value past 32 bits keeps
// its low bits.
bool readHexPrefix(const std::string& text, unsigned long long& value)
{
    std::size_t at = 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
        ++at;
    const bool negative = at < text.size() && text[at] == '-';
    if (at < text.size() && (text[at] == '-' || text[at] == '+'))
        ++at;
    // A "0x" without a digit after it reads as the 0 alone.
    if (at + 2 < text.size() && text[at] == '0' && (text[at + 1] == 'x' || text[at + 1] == 'X')
        && std::isxdigit(static_cast<unsigned char>(text[at + 2])))
        at += 2;
    std::size_t end = at;
    while (end < text.size() && std::isxdigit(static_cast<unsigned char>(text[end])))
        ++end;
    if (end == at)
        return false;
    value = 0;
    for (std::size_t i = at; i < end; ++i) {
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
        // The mask drops what the shift pushes past 32 bits, so "123456789" ends as 0x23456789.
        // Letters lie above '9' in ASCII, which lets one comparison tell the two digit ranges
        // apart.
        value = (value << 4 & 0xFFFFFFFFull) | static_cast<unsigned>(c <= '9' ? c - '0' : c - 'a' + 10);
    }
    // Negation wraps within 32 bits: "-1" gives 0xFFFFFFFF.
    if (negative)
        value = (0 - value) & 0xFFFFFFFFull;
    return true;
}

// The "width" of a kerning node; 0 when absent, empty or not finite.
float kerningValue(const PropertyNode& node) { return node.hasProperty("width") ? numberOf(node, "width") : 0.0f; }

} // namespace

// A leading '#' sends the whole text to stringToInt, even when the '#' stands alone. Any other
// text counts by its first character and the rest is ignored.
std::uint32_t readCharCode(const PropertyNode& node)
{
    const std::string text = node.getText("c");
    if (!text.empty() && text[0] == '#')
        return static_cast<std::uint32_t>(stringToInt(text));
    return UTF8Iterator(text).codePoint();
}

// Reads one character, plain or written as "#hex;", starting at i, which must be inside the group.
// Afterwards i rests on the last entry used, the ';' for an escape, or on the group's size when
// the ';' is missing, so the caller steps on with ++i. In "A#42;" the call at 1 stops at 4 and
// yields 0x42. On failure i has moved all the same and result is untouched.
bool parseKerningChar(std::span<const std::uint32_t> group, std::size_t& i, std::uint32_t& result)
{
    if (group[i] != '#') {
        result = group[i];
        return true;
    }
    ++i;
    std::string digits;
    while (i < group.size() && group[i] != ';') {
        // A '?' ends the hex digits. Narrowing the code point instead could forge one: the low
        // byte of U+0141 is 0x41, an 'A'.
        digits += group[i] < 0x80 ? static_cast<char>(group[i]) : '?';
        ++i;
    }
    unsigned long long value = 0;
    if (!readHexPrefix(digits, value))
        return false;
    result = static_cast<std::uint32_t>(value);
    return true;
}

// The order matters: the space widths come first so that an entry in "chars" can override them,
// and the default glyph comes last because it is derived from the space and from the finished
// glyph table.
std::shared_ptr<BitmapFont> BitmapFont::readDescription(const PropertyNode& node, std::shared_ptr<Image> image)
{
    auto font = std::make_shared<BitmapFont>(std::move(image));
    if (node.hasProperty("charspacing"))
        font->m_charSpacing = numberOf(node, "charspacing");
    if (node.hasProperty("spacewidth")) {
        const float width = numberOf(node, "spacewidth");
        for (std::uint32_t space : {0x20u, 0xA0u}) {
            FontGlyph& g = font->glyphRecord(space);
            g.width = g.sw = width;
        }
        // A "spacewidth" of 10 gives this record an advance of 5 but a rectangle width of 10.
        FontGlyph& half = font->glyphRecord(0x2002);
        half.width = width * 0.5f;
        half.sw = width;
    }
    if (node.hasProperty("lineheight"))
        font->m_lineHeight = numberOf(node, "lineheight");
    if (node.hasProperty("baseline"))
        font->m_baseline = numberOf(node, "baseline");
    if (auto chars = node.getVector("chars")) {
        for (const PropertyPtr& element : chars->elements()) {
            if (auto glyphNode = std::dynamic_pointer_cast<PropertyNode>(element))
                font->readGlyph(*glyphNode);
        }
    }
    // The three lists write into the same pair tables by assignment, so for a pair named twice
    // "manualkerning" beats "newkerning", which beats "kerning".
    if (auto list = node.getVector("kerning"))
        font->readLegacyKerning(*list);
    if (auto list = node.getVector("newkerning"))
        font->readKerning(*list);
    if (auto list = node.getVector("manualkerning"))
        font->readKerning(*list);
    font->makeDefaultGlyph();
    return font;
}

// Works on a copy and stores it only once its rectangle is accepted, so a rejected entry leaves an
// earlier record for the character as it was. From such a record the kerning stays, and so do the
// grid cell and the image corner when "ix" or "sx" is absent; the other numbers are overwritten,
// with 0 if missing.
void BitmapFont::readGlyph(const PropertyNode& node)
{
    const std::string text = node.getText("c");
    if (text.empty()) {
        log("BitmapFont: a glyph without \"c\" is left out");
        return;
    }
    const std::uint32_t code = readCharCode(node);
    FontGlyph read = m_glyphs.count(code) ? m_glyphs[code] : FontGlyph();
    bool finite = readNumber(node, "width", read.width);
    // The read stands before the && so that it still runs after an earlier number has failed.
    finite = readNumber(node, "sw", read.sw) && finite;
    finite = readNumber(node, "sh", read.sh) && finite;
    finite = readNumber(node, "bx", read.bx) && finite;
    finite = readNumber(node, "by", read.by) && finite;
    if (node.hasProperty("ix")) {
        read.column = propertyToInteger(node.getPropertyPtr("ix"));
        read.row = propertyToInteger(node.getPropertyPtr("iy"));
    }
    if (node.hasProperty("sx")) {
        finite = readNumber(node, "sx", read.sx) && finite;
        finite = readNumber(node, "sy", read.sy) && finite;
    }
    bool fits = finite && read.sw >= 0.0f && read.sh >= 0.0f;
    const std::shared_ptr<ImageFrame> frame = m_image ? m_image->frame(0) : nullptr;
    // Without a frame to measure against, finite numbers and non-negative sizes are enough.
    if (fits && frame) {
        // The far edges may touch the frame's border: in a frame 256 wide, sx 250 with sw 6 fits
        // and with sw 7 does not.
        fits = read.sx >= 0.0f && read.sy >= 0.0f && read.sx + read.sw <= static_cast<float>(frame->width())
            && read.sy + read.sh <= static_cast<float>(frame->height());
    }
    if (!fits) {
        log("BitmapFont: the glyph \"%s\" has no valid rectangle and is left out", text.c_str());
        return;
    }
    m_glyphs[code] = std::move(read);
    // The lowest glyph bottom below the line top: by 4 with sh 20 gives 24. Replacing a glyph by a
    // shorter one does not lower it.
    m_cellMaximum = std::max(m_cellMaximum, m_glyphs[code].by + m_glyphs[code].sh);
}

// Each comma-separated group pairs its first character with every later one: "AVW" sets A-V and
// A-W to the node's value. A comma as a character has to be written "#2C;", since the split comes
// before the escapes are read.
void BitmapFont::readKerning(const PropertyVector& list)
{
    for (const PropertyPtr& element : list.elements()) {
        auto node = std::dynamic_pointer_cast<PropertyNode>(element);
        if (!node)
            continue;
        const float value = kerningValue(*node);
        VtVector<std::string> groups;
        splitString(node->getText("chars"), groups, ",");
        for (const std::string& text : groups) {
            const std::vector<std::uint32_t> group = codePointsOf(text);
            if (group.size() < 2)
                continue;
            std::size_t i = 0;
            std::uint32_t left = 0;
            if (!parseKerningChar(group, i, left))
                continue;
            // The increment steps over the left character or its closing ';'. A right character
            // that cannot be read is skipped alone and the group goes on.
            for (++i; i < group.size(); ++i) {
                std::uint32_t right = 0;
                if (parseKerningChar(group, i, right))
                    glyphRecord(left).kerning[right] = value;
            }
        }
    }
}

// Tokens are hex numbers led by '#'. A byte 1 at the front, or a token of value 0, makes the next
// token the left character, and the tokens after it are its right partners: "#0#41#56#57" sets the
// pairs 0x41-0x56 and 0x41-0x57.
void BitmapFont::readLegacyKerning(const PropertyVector& list)
{
    for (const PropertyPtr& element : list.elements()) {
        auto node = std::dynamic_pointer_cast<PropertyNode>(element);
        if (!node)
            continue;
        const float value = kerningValue(*node);
        const std::string text = node->getText("chars");
        bool newLeft = false;
        std::uint32_t left = 0;
        std::size_t position = 0;
        while (position < text.size()) {
            if (text[position] == 1) {
                newLeft = true;
                ++position;
                continue;
            }
            const std::size_t start = position + 1;
            std::size_t end = text.find('#', start);
            if (end == std::string::npos)
                end = text.size();
            // Moved before the token is checked, so an empty or unreadable one still advances the
            // loop.
            position = end;
            unsigned long long token = 0;
            if (start >= end || !readHexPrefix(text.substr(start, end - start), token))
                continue;
            // Only the low 16 bits count, so 0x10041 reads as 0x41 and 0x10000 acts as the 0
            // marker.
            const auto t = static_cast<std::uint32_t>(token & 0xFFFFu);
            if (t == 0)
                newLeft = true;
            else if (newLeft) {
                left = t;
                newLeft = false;
            } else {
                glyphRecord(left).kerning[t] = value;
            }
        }
    }
}

// With a space advance of 8 the default glyph is 16 wide; its bx is the mean over all records,
// spaces included. Its height stays 0.
void BitmapFont::makeDefaultGlyph()
{
    FontGlyph made;
    made.width = made.sw = 2.0f * glyph(0x20).width;
    float sum = 0.0f;
    for (const auto& entry : m_glyphs)
        sum += entry.second.bx;
    made.bx = m_glyphs.empty() ? 0.0f : sum / static_cast<float>(m_glyphs.size());
    m_defaultGlyph = std::move(made);
}

} // namespace Vantor
