/*
 * Lays a text out into lines and draws them in one font. The setters that shape the text store
 * their value and call layout(), which has buildLines() break the text and placeLines() measure
 * and align the lines, and then sizes the sprite to the result. The outcome stays in m_lines,
 * m_textWidth, m_textHeight and m_padOffset, so that draw() and reportDrawn() need no layout of
 * their own. Property nodes and Lua tables feed the same state, with the text read after the
 * styles it is laid out by.
 */
#include "engine/gui/Label.h"

#include "engine/frame/ApplicationCore.h"
#include "engine/frame/core/Log.h"
#include "engine/frame/core/TextUtils.h"
#include "engine/frame/data/BasicProperties.h"
#include "engine/frame/data/PropertyNode.h"
#include "engine/frame/data/PropertyValue.h"
#include "engine/frame/lua/LuaBinding.h"
#include "engine/frame/lua/LuaTableRef.h"
#include "engine/frame/lua/LuaVar.h"
#include "engine/frame/lua/ProtectedIndex.h"
#include "engine/frame/resources/ResourceManager.h"
#include "engine/gui/LabelLua.h"
#include "engine/gui/LineBreaker.h"
#include "engine/media/Graphics.h"
#include "engine/media/font/Font.h"
#include "engine/media/font/ResourceFont.h"
#include "engine/scene/AnimTree.h"
#include "engine/scene/ModifierMethod.h"
#include "platform/system/FrameReport.h"

#include <algorithm>
#include <cmath>

namespace Vantor {
namespace {

// Color takes alpha first, then red, green and blue.
const Color kOpaqueBlack(1.0f, 0.0f, 0.0f, 0.0f);

// The pad offset's direction for the nine named anchor kinds.
const Point_t<float> kPadDirections[] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {0, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};

float floatOf(const PropertyNode& node, const char* key) { return propertyToFloat(node.getPropertyPtr(key)); }

} // namespace

const char* const Label::kWrapWords[] = {"autowidth", "wordwrap", "truncate", nullptr};
const char* const Label::kAlignWords[] = {"left", "center", "right", nullptr};
const char* const Label::kPadWords[] = {"offset", "none", nullptr};

// The limits start as the sprite's own size, read back from the base class, which is built before
// the members. No layout runs here: the first setter that changes something does it.
Label::Label(float x, float y, float width, float height, int wrapStyle, std::shared_ptr<Font> font)
    : Sprite(x, y, width, height), m_font(std::move(font)), m_wrapStyle(wrapStyle), m_maxWidth(this->width()),
      m_maxHeight(this->height())
{
    setOption(kRoundPos, true);
    bindLabelLuaClass(*this);
}

// Gives null while there is no application or it has no resource manager. Both readers pass the
// result straight to setFont, so the label then has no font.
std::shared_ptr<Font> Label::findFont(const std::string* section, const std::string& name)
{
    const std::shared_ptr<ResourceManager> manager = gApplication ? gApplication->resourceManager() : nullptr;
    if (!manager)
        return nullptr;
    return section ? getFont(*manager, *section, name) : getFont(*manager, name);
}

// The styles go straight into the fields without a layout of their own; setText, which comes after
// them, lays out with all of them in place. The width and height read by the base class become the
// limits for wrapping and fitting.
void Label::readProperties(const PropertyNode* node)
{
    Sprite::readProperties(node);
    m_maxWidth = width();
    m_maxHeight = height();
    if (!node)
        return;
    // Both keys are needed here, while readLua also takes a font name without a section.
    if (node->hasProperty("font") && node->hasProperty("section")) {
        const std::string section = node->getText("section");
        setFont(findFont(&section, node->getText("font")));
    }
    // The numbering must have no gap: with "color0", "color1" and "color3" given, the loop ends at
    // the missing "color2" and two layers are set.
    for (int n = 0; node->hasProperty("color" + std::to_string(n)); ++n)
        setLayerColor(Color(static_cast<std::uint32_t>(stringToInt(node->getText("color" + std::to_string(n))))), n);
    m_wrapStyle = node->getEnum("wrapstyle", kWrapWords, m_wrapStyle);
    m_padStyle = node->getEnum("padstyle", kPadWords, m_padStyle);
    m_alignH = node->getEnum("alignh", kAlignWords, m_alignH);
    if (node->hasProperty("autofitheight"))
        m_autoFitHeight = node->getBoolean("autofitheight");
    if (node->hasProperty("lineheight"))
        m_lineHeight = floatOf(*node, "lineheight");
    if (node->hasProperty("charspacing"))
        m_lines.setCharSpacing(floatOf(*node, "charspacing"));
    // The first of the three that applies wins. An empty "textid" falls through to "text", and an
    // empty "text" to "value".
    if (node->hasProperty("textid") && !node->getText("textid").empty())
        setTextFromKey(node->getText("textid"));
    else if (node->hasProperty("text") && !node->getText("text").empty())
        setText(node->getText("text"));
    else if (node->hasProperty("value"))
        setText(node->getText("value"));
    if (!node->hasProperty("roundpos"))
        setOption(kRoundPos, true);
}

// Unlike readProperties, this goes through the setters for most keys, so a key with a new value
// lays the label out at once. A missing key leaves its setting as it was.
void Label::readLua(const LuaVar& table)
{
    Sprite::readLua(table);
    const LuaVar font = table.field("font").get();
    // An engine object in place of a name takes the font away, a string is looked up, and any
    // other value leaves the font alone.
    if (font.toObject()) {
        setFont(nullptr);
    } else if (font.isString()) {
        std::string section;
        const bool inSection = table.readField("section", section);
        setFont(findFont(inSection ? &section : nullptr, font.toStdString()));
    }
    for (int n = 0;; ++n) {
        const LuaVar value = table.field("color" + std::to_string(n)).get();
        if (!value.isNumber() && !value.isTable())
            break;
        // A table whose "__index" answers every key would never end the list.
        if (n == kMaxLayerColours) {
            log("Label: layer colours past %d are left out\n", kMaxLayerColours);
            break;
        }
        Color colour;
        colour.fromLua(value);
        setLayerColor(colour, n);
    }
    // A negative word means that no choice was read, and the present style stays.
    int word = table.readField("wrapstyle|wrapStyle", kWrapWords);
    if (word >= 0)
        setWrapStyle(word);
    word = table.readField("padstyle|padStyle", kPadWords);
    if (word >= 0)
        setPadStyle(word);
    word = table.readField("align|alignh", kAlignWords);
    if (word >= 0)
        setAlignH(word);
    bool flag = false;
    if (table.readField("autofitheight|autoFitHeight", flag))
        setAutoFitHeight(flag);
    float number = 0.0f;
    if (table.readField("lineheight|lineHeight", number))
        setLineHeight(number);
    if (table.readField("maxwidth|maxWidth", number))
        setMaxWidth(number);
    if (table.readField("maxheight|maxHeight", number))
        setMaxHeight(number);
    if (table.readField("charspacing|charSpacing", number))
        m_lines.setCharSpacing(number);
    // The text comes last, so that its layout uses the font, widths and spacing read above. A
    // "textid" wins over a "text".
    std::string text;
    if (table.readField("textid|textID", text))
        setTextFromKey(text);
    else if (table.readField("text", text))
        setText(text);
}

// Clears the fields directly instead of through the setters, so no layout runs on a half-cleared
// label. With the font gone, draw() returns at once until a new one is set.
void Label::reset()
{
    Sprite::reset();
    m_font.reset();
    m_text = UTF8String();
    m_textKey.clear();
    m_padOffset = {};
    m_lines.lines().clear();
    m_lines.colors().clear();
    m_lines.setCharSpacing(0.0f);
    m_lines.invalidate();
    m_textWidth = m_textHeight = 0.0f;
    m_maxWidth = m_maxHeight = 0.0f;
    m_wrapStyle = kAutoWidth;
    m_alignH = kLeft;
    m_padStyle = kPadOffset;
    m_lineHeight = -1.0f;
    m_autoFitHeight = true;
}

void Label::draw(Graphics& graphics)
{
    if (!m_font || m_lines.lines().empty())
        return;
    graphics.copyFrom(*this);
    // The label's own alpha arrives through the pushed colour; left in the
    // context as well it would count twice for tinted layers.
    graphics.setAlpha(1.0f);
    graphics.pushColor(color());
    m_font->drawLines(graphics, m_lines);
    graphics.popColor();
    graphics.markDirty();
}

void Label::reportDrawn(platform::FrameReport& report, const Graphics& graphics) const
{
    // A key the game has no text for shows nothing here, yet it is a fault
    // to report.
    if (!m_font || (m_text.str().empty() && m_textKey.empty()))
        return;
    // A label with no area is reported as a point at its world position, so that its text still
    // appears in the report with a place.
    BoundsRect own = worldBounds(false);
    if (own.isEmpty()) {
        const Point_t<float> at = worldPosition();
        own = {at.x, at.y, at.x, at.y};
    }
    // Truncation shortens the lines to the label's width: the text as
    // written is what the player was meant to read.
    float glyphWidth = m_textWidth;
    if (m_wrapStyle == kTruncate) {
        for (const UTF8String& piece : m_text.split("\n"))
            glyphWidth = std::max(glyphWidth, measure(piece));
    }
    // The text's size is in the label's own units and the box in world units. A label 100 wide
    // whose world bounds are 150 wide has a scale of 1.5, so glyphs 80 wide are reported as 120. A
    // width or height of 0 uses 1 instead of dividing by it.
    const float scaleX = width() > 0.0f ? (own.right - own.left) / width() : 1.0f;
    const float scaleY = height() > 0.0f ? (own.bottom - own.top) / height() : 1.0f;
    const platform::ReportBox box{own.left, own.top, glyphWidth * scaleX, m_textHeight * scaleY};
    const RectF clip = RectF::intersection(graphics.clipBounds(), {own.left, own.top, own.right - own.left,
                                                                   own.bottom - own.top});
    // Layer 0 stands for the whole text; without layer colours the font's default is what shows.
    const Color& front = m_lines.colors().empty() ? m_font->defaultColor() : m_lines.colors()[0];
    // The layer's colour goes in with an alpha of 1, so the reported alpha comes from the
    // inherited colour and the label's own colour alone.
    const Color shown = graphics.inheritedColor() * color() * Color(1.0f, front.red(), front.green(), front.blue());
    // Clamped before scaling, so the result stays within 0 to 255; 0.5 gives 127.5, which rounds
    // to 128.
    const auto level = [](float value) { return static_cast<int>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255)); };
    const platform::ReportColor colour{level(shown.red()), level(shown.green()), level(shown.blue()),
                                       level(shown.alpha())};
    // Wholly faded out (a page not turned to, a line yet to fade in), the
    // label puts nothing on the screen.
    if (colour.alpha == 0)
        return;
    report.addText(m_text.str(), m_textKey.empty() ? nullptr : &m_textKey,
                   !m_textKey.empty() && gameTextMissing(m_textKey), box, {clip.x, clip.y, clip.w, clip.h}, &colour);
}

// Adds the sprite's animations first, then one that sets the text when the tree runs it, not now.
// The last animation added is returned, so a "text" key replaces the base class's answer.
std::shared_ptr<Modifier> Label::buildAnimation(lua_State* L, int descriptionIndex, AnimTree& tree, int duration)
{
    std::shared_ptr<Modifier> last = Sprite::buildAnimation(L, descriptionIndex, tree, duration);
    // A negative index counts from the top of the stack and would name another value after a push,
    // so it is made absolute first: -1 with 5 values on the stack becomes 5.
    const int index = descriptionIndex > 0 ? descriptionIndex : lua_gettop(L) + descriptionIndex + 1;
    // Read protected, as the description's other keys: C++ objects are alive.
    pushFieldProtected(L, index, "text");
    // Tests the type itself, since a number would otherwise pass as a string and lua_tolstring
    // would convert it in place. The bytes are copied by length before the pop, after which Lua
    // may free the string.
    if (lua_type(L, -1) == LUA_TSTRING) {
        size_t length = 0;
        const char* bytes = lua_tolstring(L, -1, &length);
        UTF8String text(std::string(bytes, length));
        last = tree.addAnimation(this, createMethodModifier<Label>(this, &Label::setText, std::move(text)), duration);
    }
    lua_pop(L, 1);
    return last;
}

std::string Label::toString() const { return Sprite::toString() + "\"" + m_text.str() + "\"; "; }

std::string Label::toShortString() const { return GameNode::toShortString() + "\"" + m_text.str() + "\"; "; }

void Label::setAnchorPoint(std::uint32_t kind)
{
    // Two explicit anchors may have different coordinates under the same kind, so an equal kind is
    // no reason to stop there.
    if (anchorPoint().kind == kind && kind != AnchorPoint::kExplicit)
        return;
    Sprite::setAnchorPoint(kind);
    layout();
}

void Label::setAnchorPoint(const AnchorPoint& anchor)
{
    if (anchorPoint().sameAs(anchor))
        return;
    Sprite::setAnchorPoint(anchor);
    layout();
}

void Label::setAnchorPoint(float x, float y)
{
    if (anchorPoint().isExplicitAt(x, y))
        return;
    Sprite::setAnchorPoint(x, y);
    layout();
}

void Label::setAlignH(int align)
{
    if (align == m_alignH)
        return;
    m_alignH = align;
    layout();
}

// The key is forgotten even when the text turns out the same, because the text no longer comes
// from it. The comparison is made after the line breaks are replaced, as m_text holds them in that
// form: the four characters a, \, n, b are kept as three.
void Label::setText(const UTF8String& text)
{
    m_textKey.clear();
    std::string bytes = text.str();
    replaceAll("\\n", bytes, "\n");
    if (bytes == m_text.str())
        return;
    m_text = std::move(bytes);
    layout();
}

void Label::setTextFromKey(const std::string& key)
{
    // The order matters: setText clears the key, so it can be remembered only afterwards.
    setText(gameText(key));
    m_textKey = key;
}

void Label::setMaxWidth(float width)
{
    if (width == m_maxWidth)
        return;
    m_maxWidth = width;
    layout();
}

void Label::setMaxHeight(float height)
{
    if (height == m_maxHeight)
        return;
    m_maxHeight = height;
    layout();
}

// Lays out even when the font is the one already set.
void Label::setFont(const std::shared_ptr<Font>& font)
{
    m_font = font;
    layout();
}

// Setting layer 2 on an empty list first adds three opaque black entries, so layers 0 and 1 stay
// black until they are set. A negative layer is ignored.
void Label::setLayerColor(const Color& colour, int layer)
{
    if (layer < 0)
        return;
    VtVector<Color>& colours = m_lines.colors();
    while (colours.size() <= static_cast<std::size_t>(layer))
        colours.push_back(kOpaqueBlack);
    Color& entry = colours[static_cast<std::size_t>(layer)];
    if (!entry.differs(colour.alpha(), colour.red(), colour.green(), colour.blue()))
        return;
    entry.setRedGreenBlue(colour.red(), colour.green(), colour.blue());
    layout();
}

void Label::setWrapStyle(int style)
{
    if (style == m_wrapStyle)
        return;
    m_wrapStyle = style;
    layout();
}

void Label::setAutoFitHeight(bool on)
{
    if (on == m_autoFitHeight)
        return;
    m_autoFitHeight = on;
    layout();
}

void Label::setLineHeight(float height)
{
    if (height == m_lineHeight)
        return;
    m_lineHeight = height;
    layout();
}

void Label::setPadStyle(int style)
{
    if (style == m_padStyle)
        return;
    m_padStyle = style;
    layout();
}

// Without a font a negative line height is returned as it stands; placeLines() does not meet that
// case, since layout() stops earlier when there is no font.
float Label::effectiveLineHeight() const { return m_font && m_lineHeight < 0.0f ? m_font->lineHeight() : m_lineHeight; }

float Label::measure(const UTF8String& text, int kind, int count) const
{
    return m_font ? m_font->textWidth(text, m_lines.charSpacing(), kind, 0, count) : 0.0f;
}

// Without a font, everything measured from one is cleared, so no old lines or sizes remain. With a
// font, the lines are built first, because the size follows from them.
void Label::layout()
{
    if (!m_font) {
        setImage(nullptr);
        m_padOffset = {};
        m_textWidth = m_textHeight = 0.0f;
        m_lines.lines().clear();
        m_lines.invalidate();
        markDirty();
        return;
    }
    buildLines();
    // Wrapping or truncating to no width gives no usable box, so the size is left as it was.
    if (m_wrapStyle != kAutoWidth && m_maxWidth <= 0.0f) {
        setImage(nullptr);
        return;
    }
    float w = m_textWidth;
    float h = m_textHeight;
    // The box is the text's size, cut to the limits that apply, then rounded up so that no part of
    // a glyph's unit is lost. A text 130.4 wide becomes 131 under auto width, but 100 when it
    // wraps with a maximum of 100. The height limit counts only with automatic fitting off.
    if (m_wrapStyle != kAutoWidth && m_maxWidth < w)
        w = m_maxWidth;
    if (!m_autoFitHeight && m_maxHeight < h)
        h = m_maxHeight;
    setSize(std::ceil(w), std::ceil(h));
}

void Label::addLine(const std::string& text)
{
    FontLine& line = m_lines.lines().emplace_back();
    line.text = text;
}

// Written line breaks split the text first, and the wrap style then works on each piece alone, so
// a wrapped line does not run on into the next piece. Positions come last, since alignment needs
// the widest of all lines.
void Label::buildLines()
{
    m_lines.lines().clear();
    m_lines.invalidate();
    const VtVector<UTF8String> pieces = m_text.split("\n");
    LineBreaker breaker(*m_font, m_lines.charSpacing());
    auto emit = [this](const std::string& text) { addLine(text); };
    for (const UTF8String& piece : pieces) {
        switch (m_wrapStyle) {
        case kWordWrap: breaker.wrapWords(piece.str(), m_maxWidth, emit); break;
        case kTruncate: breaker.truncate(piece.str(), m_maxWidth, emit); break;
        default: addLine(piece.str()); break;
        }
    }
    placeLines();
}

// Takes two passes: the first measures each line and finds the widest, the second aligns them
// against it.
void Label::placeLines()
{
    const float lineHeight = effectiveLineHeight();
    float widest = 0.0f;
    VtVector<FontLine>& lines = m_lines.lines();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        lines[i].width = measure(lines[i].text);
        lines[i].y = lineHeight * static_cast<float>(i);
        widest = std::max(widest, lines[i].width);
    }
    const bool round = anchorPoint().roundDown;
    for (FontLine& line : lines) {
        // Alignment is within the widest line, not within the maximum width. With a widest line of
        // 100, a line of 60 starts at 20 when centred and at 40 when right-aligned.
        line.x = m_alignH == kCenter ? (widest - line.width) * 0.5f : m_alignH == kRight ? widest - line.width : 0.0f;
        if (round) {
            line.x = std::floor(line.x);
            line.y = std::floor(line.y);
        }
    }
    m_textWidth = widest;
    // The last line counts with its full cell and the others with their line height: three lines
    // with a cell of 20 and a line height of 24 give 20 + 48 = 68.
    m_textHeight = m_font->cellHeight() + lineHeight * (static_cast<float>(lines.size()) - 1.0f);
    const std::uint32_t kind = anchorPoint().kind;
    // The bound keeps the index inside kPadDirections; other kinds get no offset. With a padding
    // of 2, the first entry moves the text by -2 in both directions.
    if (m_padStyle == kPadOffset && kind <= AnchorPoint::kBottomRight) {
        const float p = m_font->padding();
        m_padOffset = {kPadDirections[kind].x * p, kPadDirections[kind].y * p};
    } else {
        m_padOffset = {};
    }
    markDirty();
}

} // namespace Vantor
