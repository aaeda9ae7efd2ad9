/*
 * Carries out mark-up tags on the text being laid out by changing the StyleState of the LabelStyle
 * passed in: its pen, font, settings, stacks and inline pictures. Each apply tells its tag forms
 * apart by nameIndex, the order of the addName calls, so that order must match the branches.
 * Opening tags for colours, fonts and word settings push an entry even when their value cannot be
 * used, and the closing tag pops one, which keeps nested tags paired. A closing tag with nothing
 * to pop changes nothing.
 */
#include "engine/gui/StyleFormats.h"

#include "engine/frame/ApplicationCore.h"
#include "engine/frame/resources/ResourceManager.h"
#include "engine/gui/Label.h"
#include "engine/gui/LabelStyle.h"
#include "engine/media/font/ResourceFont.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <optional>

namespace Vantor {
namespace {

// The integer at the start of the text (leading blanks and a sign allowed)
// in the given base, 0 meaning C's "%i" forms; none when there is no digit.
std::optional<long long> leadingNumber(const std::string& text, int base)
{
    const char* start = text.c_str();
    char* end = nullptr;
    const long long value = std::strtoll(start, &end, base);
    // strtoll leaves end at the start when it finds no digit, which tells "abc" from a real "0".
    if (end == start)
        return std::nullopt;
    return value;
}

std::optional<int> leadingInt(const std::string& text, int base = 0)
{
    const std::optional<long long> value = leadingNumber(text, base);
    if (!value)
        return std::nullopt;
    // Limits the value before narrowing it: 99999999999 becomes INT_MAX instead of some wrapped
    // number.
    return static_cast<int>(std::clamp<long long>(*value, INT_MIN, INT_MAX));
}

// The text before the first comma, and after it (none without one).
std::pair<std::string, std::optional<std::string>> splitAtComma(const std::string& text)
{
    // "a," gives "a" and an empty second text, which is not the same as no comma: FormatFont looks
    // the font up in another way then.
    const std::size_t comma = text.find(',');
    if (comma == std::string::npos)
        return {text, std::nullopt};
    return {text.substr(0, comma), text.substr(comma + 1)};
}

// Compares exactly, including case, and relies on the null entry that ends the list. The position
// found is itself the value of the setting.
int wordIndex(const char* const* words, const std::string& word)
{
    for (int i = 0; words[i]; ++i)
        if (word == words[i])
            return i;
    return -1;
}

// The order carries meaning, because FormatWord stores the position: "baseline" is 2.
const char* const kAlignVWords[] = {"top", "center", "baseline", "bottom", nullptr};

} // namespace

void FormatNewLine::apply(int, const std::string&, LabelStyle& style) const { style.finishLine(); }

FormatColor::FormatColor()
{
    addName("color");
    addName("/color");
}

void FormatColor::apply(int nameIndex, const std::string& value, LabelStyle& style) const
{
    VtVector<std::pair<Color, int>>& stack = style.state().colorStack;
    if (nameIndex == 1) {
        if (!stack.empty())
            stack.pop_back();
        return;
    }
    auto [colour, layerText] = splitAtComma(value);
    // Base 10 is given here, so "010" is layer 10 and not octal 8.
    const int layer = layerText ? leadingInt(*layerText, 10).value_or(0) : 0;
    // With "#" in front strtoll would find no digit and every such colour would become 0.
    if (!colour.empty() && colour[0] == '#')
        colour.erase(0, 1);
    else if (colour.size() >= 2 && colour[0] == '0' && (colour[1] == 'x' || colour[1] == 'X'))
        colour.erase(0, 2);
    // "#ff8000,2" ends as 0xff8000 on layer 2. An unreadable colour counts as 0 and is still
    // pushed, so its closing tag does not drop an outer colour.
    const auto packed = static_cast<std::uint32_t>(leadingNumber(colour, 16).value_or(0));
    stack.push_back({Color(packed), layer});
}

FormatFont::FormatFont()
{
    addName("font");
    addName("/font");
}

void FormatFont::apply(int nameIndex, const std::string& value, LabelStyle& style) const
{
    StyleState& state = style.state();
    if (nameIndex == 1) {
        if (!state.fontStack.empty()) {
            state.font = state.fontStack.back();
            state.fontStack.pop_back();
        }
        return;
    }
    // The old font is saved and cleared before the lookup, so a missing manager leaves no font,
    // yet "/font" can still restore the previous one.
    state.fontStack.push_back(state.font);
    state.font.reset();
    const std::shared_ptr<ResourceManager> manager = applicationResourceManager();
    if (!manager)
        return;
    const auto [name, section] = splitAtComma(value);
    // The two-part lookup takes the section first, the reverse of the order in the tag.
    state.font = section ? getFont(*manager, *section, name) : getFont(*manager, value);
}

void FormatImage::apply(int, const std::string& value, LabelStyle& style) const
{
    // name, section, placement, flow: the last field takes any further commas.
    std::string fields[4];
    // "logo,ui,left" fills name, section and placement; the third round finds no comma, takes the
    // rest and stops, so the flow stays empty.
    std::size_t start = 0;
    for (int i = 0; i < 4; ++i) {
        const std::size_t comma = i < 3 ? value.find(',', start) : std::string::npos;
        if (comma == std::string::npos) {
            // Without any comma even the name is left empty.
            if (i > 0)
                fields[i] = value.substr(start);
            break;
        }
        fields[i] = value.substr(start, comma - start);
        start = comma + 1;
    }
    const std::shared_ptr<ResourceManager> manager = applicationResourceManager();
    const std::shared_ptr<Image> image = manager ? manager->getImage(fields[1], fields[0]) : nullptr;
    if (!image)
        return;
    StyleState& state = style.state();
    // The sprite starts at the pen, and an empty or unknown placement leaves its x there. Centring
    // a picture 100 wide in a width of 300 gives x 100.
    SmartPtr<Sprite> sprite(new Sprite(state.penX, state.penY, image));
    const std::string& placement = fields[2];
    if (placement == "left")
        sprite->setX(0.0f);
    else if (placement == "center")
        sprite->setX((style.width() - sprite->width()) * 0.5f);
    else if (placement == "right")
        sprite->setX(style.width() - sprite->width());
    const std::string& flow = fields[3];
    if (flow == "none") {
        // Text already on the line is finished first. Since that may move the pen, y is taken
        // again from the state rather than from the sprite's creation.
        if (state.penX != 0.0f)
            style.finishLine();
        sprite->setY(state.penY);
        // Moves the pen below the picture, so that what follows starts under it.
        state.penY += sprite->height();
    } else if (flow == "single") {
        // The line becomes at least as high as the picture; a higher line keeps its height.
        state.lineHeight = std::max(state.lineHeight, sprite->height());
    }
    state.inlineImages.push_back(sprite);
    if (sprite->height() > style.height())
        style.setHeight(sprite->height());
}

// Pointers to members name the setting and its stack without binding them to one state, so a
// single format object can serve any LabelStyle handed to apply.
FormatWord::FormatWord(const char* open, const char* close, const char* const* words, int StyleState::*setting,
                       VtVector<int> StyleState::*saved)
    : m_words(words), m_setting(setting), m_saved(saved)
{
    addName(open);
    addName(close);
}

void FormatWord::apply(int nameIndex, const std::string& value, LabelStyle& style) const
{
    StyleState& state = style.state();
    int& setting = state.*m_setting;
    VtVector<int>& saved = state.*m_saved;
    if (nameIndex == 1) {
        if (!saved.empty()) {
            setting = saved.back();
            saved.pop_back();
        }
        return;
    }
    // Saving comes before the word is looked up, so the closing tag of an unknown word pops its
    // own entry and not that of an enclosing tag.
    saved.push_back(setting);
    const int word = wordIndex(m_words, value);
    if (word >= 0)
        setting = word;
}

FormatWrapStyle::FormatWrapStyle()
    : FormatWord("wrapstyle", "/wrapstyle", Label::kWrapWords, &StyleState::wrapStyle, &StyleState::wrapStyleStack)
{
}

FormatAlignV::FormatAlignV()
    : FormatWord("alignv", "/alignv", kAlignVWords, &StyleState::alignV, &StyleState::alignVStack)
{
}

FormatAlignH::FormatAlignH()
    : FormatWord("alignh", "/alignh", Label::kAlignWords, &StyleState::alignH, &StyleState::alignHStack)
{
}

// These two names are not an opening and closing pair: index 0 sets the stops and index 1 moves
// the pen.
FormatTab::FormatTab()
{
    addName("tabs");
    addName("tab");
}

void FormatTab::apply(int nameIndex, const std::string& value, LabelStyle& style) const
{
    StyleState& state = style.state();
    VtVector<int>& stops = state.tabStops;
    if (nameIndex == 0) {
        // A new list replaces the old one, and "tabs" without a value leaves no stops, after which
        // "tab" does nothing.
        stops.clear();
        if (value.empty())
            return;
        std::size_t start = 0;
        for (;;) {
            const std::size_t comma = value.find(',', start);
            const std::string piece =
                value.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
            // A piece without a number sets no stop.
            if (const std::optional<int> stop = leadingInt(piece))
                stops.push_back(*stop);
            if (comma == std::string::npos)
                break;
            start = comma + 1;
        }
        return;
    }
    if (stops.empty())
        return;
    if (value.empty()) {
        // Takes the first stop in the order written, not sorted, that is not left of the pen. With
        // stops 50 and 100, a pen at 60 goes to 100; a pen at 120 finds none, falls back to the
        // last stop and stays, because this form does not move left.
        int stop = stops.back();
        for (int candidate : stops) {
            if (static_cast<float>(candidate) >= state.penX) {
                stop = candidate;
                break;
            }
        }
        if (static_cast<float>(stop) > state.penX)
            state.penX = static_cast<float>(stop);
        return;
    }
    const std::optional<int> n = leadingInt(value);
    // Stops count from 1, so with 50 and 100 "tab=2" goes to 100, while 0 or 3 is ignored.
    if (n && *n >= 1 && static_cast<std::size_t>(*n) <= stops.size())
        state.penX = static_cast<float>(stops[static_cast<std::size_t>(*n - 1)]);
}

void FormatWidth::apply(int, const std::string& value, LabelStyle& style) const
{
    // "width=0x40" sets 64, "width=-5" sets 0, and "width=" leaves the width alone.
    if (const std::optional<int> width = leadingInt(value))
        style.setWidth(static_cast<float>(std::max(*width, 0)));
}

} // namespace Vantor
