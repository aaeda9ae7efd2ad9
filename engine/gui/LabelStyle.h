#pragma once
#include "engine/frame/core/UTF8String.h"
#include "engine/frame/core/VtVector.h"
#include "engine/gui/InlineImageIndex.h"
#include "engine/gui/StyleState.h"
#include "engine/gui/TextLine.h"
#include "engine/scene/Sprite.h"

#include <memory>
#include <string>

namespace Vantor {

class Font;
class Label;

// A sprite that shows a text with mark-up ("[color=#ff0000]red[/color]"):
// several fonts and colours, inline images with text flowing beside them,
// tab stops, per-line alignment, word wrap or truncation at its width, and a
// height that grows to the text. A tag that no kind answers to shows
// nothing, and a "[" that no "]" follows hides the rest of the text (an
// escaped "\[" is a character). The text is laid out into runs, one Label
// per word or stretch between tags, grouped into lines; the runs are drawn
// by the LabelStyle itself and are not nodes of the tree. The layout is kept
// until the text changes: setting the same text again costs nothing. Made
// by the name "LabelStyle"; a "vtx.Sprite" to scripts. Main thread only.
class LabelStyle : public Sprite {
public:
    class _Factory : public NodeFactory<LabelStyle> {};

    LabelStyle() : LabelStyle(nullptr, 0.0f, 0.0f, 0.0f, 0.0f, 0) {}
    LabelStyle(std::shared_ptr<Font> font, float x, float y, float width, float height, int wrapStyle);

    // "font" with "section", "wrapstyle", "alignh", "autofitheight", then
    // "text" (or the text of the key "textid"), which lays out with the
    // settings just read.
    void readProperties(const PropertyNode* node) override;
    void readLua(const LuaVar& table) override;
    // The runs, then the inline images, under the sprite's own colour.
    void draw(Graphics& graphics) override;

    // "\n" (backslash, n) starts a new line. A changed text drops the inline
    // images and lays out again; an equal one changes nothing.
    virtual void setText(const UTF8String& text);
    virtual void relayout();
    const UTF8String& text() const { return m_text; }
    // Takes effect at the next layout.
    void setFont(const std::shared_ptr<Font>& font) { m_state.font = font; }
    const std::shared_ptr<Font>& font() const { return m_state.font; }
    void setAutoFitHeight(bool on) { m_autoFitHeight = on; }
    bool autoFitHeight() const { return m_autoFitHeight; }

    const VtVector<std::shared_ptr<TextLine>>& lines() const { return m_lines; }
    const VtVector<SmartPtr<Sprite>>& inlineImages() const { return m_state.inlineImages; }
    // How many times the last layout looked at an inline image to move a run
    // clear of it or to narrow a line's free space: it grows with the images
    // beside each line, not with every image of the text.
    std::size_t imagesLookedAt() const { return m_images.answered(); }

    // For the mark-up tags, while a layout runs: the state they change, and
    // the end of the current line (aligned, and the pen moved below it).
    StyleState& state() { return m_state; }
    const StyleState& state() const { return m_state; }
    void finishLine();

private:
    void layout();
    // Places the pending run: wrapped, truncated or cut as the wrap style
    // says, moved clear of the inline images, then appended to the line.
    void flushRun();
    void truncateRun(Label& run);
    // Wordwrap of a run that overflows: onto a new line when it fits there,
    // else dropped. True when it moved.
    bool wrapRun(Label& run);
    void avoidImages(Label& run);
    // Where the free space of the current line ends, less the images that
    // stand in it.
    float freeSpace() const;
    // Whether the image stands in the free space of the current line (right
    // of the text's end, left of the end of the space, beside the line).
    bool standsInFreeSpace(const Sprite& image, float free) const;
    // The free space after the passes over the images that the same images
    // narrow whole; free itself when there are none to skip.
    float skipWholePasses(float free) const;
    // The first inline image at or after index first that reaches below the
    // top of the current line, or InlineImageIndex::kNone.
    std::size_t nextBesideLine(std::size_t first) const;
    float spaceAdvance();

    UTF8String m_text;
    StyleState m_state;
    VtVector<std::shared_ptr<TextLine>> m_lines;
    bool m_autoFitHeight = false;
    // The characters of the run being collected during a layout.
    std::string m_run;
    float m_runLineHeight = 0.0f;
    // Where the last run placed ends.
    float m_rightEdge = 0.0f;
    std::shared_ptr<TextLine> m_currentLine;
    // The inline images by how far down they reach; read by const walks,
    // it takes in the images appended since it was last asked.
    mutable InlineImageIndex m_images;
    // The advance of a blank in the font it was measured for.
    std::shared_ptr<Font> m_spaceFont;
    float m_spaceAdvance = 0.0f;
};

} // namespace Vantor
