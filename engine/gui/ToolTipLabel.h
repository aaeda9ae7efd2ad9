#pragma once
#include "engine/gui/Label.h"
#include "engine/media/Color.h"

namespace Vantor {

// The label that shows tooltip texts: its text in a box of a background
// colour with a one-unit frame, padding beyond the text on every side. With
// a maximum width it wraps long texts and fits the box to the longest line.
// Made by the name "ToolTipLabel".
class ToolTipLabel : public Label {
public:
    class _Factory : public NodeFactory<ToolTipLabel> {};

    ToolTipLabel();

    // The Label's keys, then "backgroundcolor", "bordercolor" (red, green
    // and blue taken), "padding" and "maxwidth".
    void readProperties(const PropertyNode* node) override;
    void readLua(const LuaVar& table) override;
    void draw(Graphics& graphics) override;
    // Shows the text (rather than carrying it as a tooltip of its own).
    void setTooltip(const std::string& text) override;

    const Color& backgroundColor() const { return m_backgroundColor; }
    const Color& borderColor() const { return m_borderColor; }
    float padding() const { return m_padding; }
    // The wrap width of tooltip texts; 0: no wrapping.
    float tipMaxWidth() const { return m_tipMaxWidth; }

private:
    // A maximum width wraps the tooltip texts.
    void applyWrapWidth();

    Color m_backgroundColor{1.0f, 1.0f, 1.0f, 0.882f};
    Color m_borderColor{1.0f, 0.0f, 0.0f, 0.0f};
    float m_padding = 3.0f;
    float m_tipMaxWidth = 0.0f;
};

} // namespace Vantor
