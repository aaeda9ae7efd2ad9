/*
 * Draws a label inside a framed, filled box and sizes it for tooltip texts. Both readers let Label
 * take its keys first, then read the box's colours, padding and maximum width, and finish with
 * applyWrapWidth, which needs that width. From then on setTooltip lays out each text, and draw
 * paints the box around the resulting size.
 */
#include "engine/gui/ToolTipLabel.h"

#include "engine/frame/core/TextUtils.h"
#include "engine/frame/data/PropertyNode.h"
#include "engine/frame/data/PropertyValue.h"
#include "engine/frame/lua/LuaVar.h"
#include "engine/media/Graphics.h"

namespace Vantor {
namespace {

void readRGB(const PropertyNode& node, const char* key, Color& colour)
{
    if (node.hasProperty(key))
        colour.setRGB(static_cast<std::uint32_t>(stringToInt(node.getText(key))));
}

void readRGB(const LuaVar& table, const char* key, Color& colour)
{
    const LuaVar value = table.getAltField(key);
    if (!value.isNumber() && !value.isTable())
        return;
    // Read into a temporary so that only red, green and blue are copied and the alpha of the
    // target colour stays as it was.
    Color read;
    read.fromLua(value);
    colour.setRedGreenBlue(read.red(), read.green(), read.blue());
}

} // namespace

ToolTipLabel::ToolTipLabel() : Label(0.0f, 0.0f, 0.0f, 0.0f, kAutoWidth, nullptr)
{
    m_tipMaxWidth = maxWidth();
    setPadStyle(kPadNone);
}

void ToolTipLabel::readProperties(const PropertyNode* node)
{
    Label::readProperties(node);
    if (!node)
        return;
    readRGB(*node, "backgroundcolor", m_backgroundColor);
    readRGB(*node, "bordercolor", m_borderColor);
    if (node->hasProperty("padding"))
        m_padding = propertyToFloat(node->getPropertyPtr("padding"));
    if (node->hasProperty("maxwidth"))
        m_tipMaxWidth = propertyToFloat(node->getPropertyPtr("maxwidth"));
    applyWrapWidth();
}

void ToolTipLabel::readLua(const LuaVar& table)
{
    Label::readLua(table);
    readRGB(table, "backgroundcolor|backgroundColor", m_backgroundColor);
    readRGB(table, "bordercolor|borderColor", m_borderColor);
    table.readField("padding", m_padding);
    table.readField("maxwidth|maxWidth", m_tipMaxWidth);
    applyWrapWidth();
}

void ToolTipLabel::applyWrapWidth()
{
    // Wrapping is only ever switched on here; a width of 0 leaves the wrap style that Label has.
    if (m_tipMaxWidth > 0.0f)
        setWrapStyle(kWordWrap);
}

void ToolTipLabel::setTooltip(const std::string& text)
{
    // The previous text shrank the maximum width to its own, so the full limit must return before
    // the new layout. With a limit of 200 and a last text 80 wide, the new one would otherwise
    // wrap at 80.
    if (m_tipMaxWidth > 0.0f)
        setMaxWidth(m_tipMaxWidth);
    setText(text);
    if (m_tipMaxWidth > 0.0f)
        setMaxWidth(textWidth());
}

void ToolTipLabel::draw(Graphics& graphics)
{
    const float p = m_padding;
    const float w = width();
    const float h = height();
    graphics.copyFrom(*this);
    // The node's colour, alpha included, multiplies the box through the
    // pushed colour; left in the context as well it would count twice.
    graphics.setAlpha(1.0f);
    graphics.pushColor(color());
    graphics.setColorRGB(m_borderColor);
    // The text starts at 0,0, so the box reaches into negative coordinates. For a 100 by 20 text
    // with padding 3 the frame is at -3,-3 sized 106 by 26, and the fill at -2,-2 sized 104 by 24.
    graphics.setQuadRect({-p, -p, w + 2.0f * p, h + 2.0f * p});
    graphics.setDrawKind(kDrawLines);
    graphics.draw();
    graphics.setColorRGB(m_backgroundColor);
    graphics.setQuadRect({1.0f - p, 1.0f - p, w + 2.0f * p - 2.0f, h + 2.0f * p - 2.0f});
    graphics.setDrawKind(kDrawColor);
    graphics.draw();
    // Popped before the text is drawn, so the colour pushed for the box does not multiply the text
    // as well.
    graphics.popColor();
    Label::draw(graphics);
}

} // namespace Vantor
