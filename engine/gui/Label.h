#pragma once
#include "engine/frame/core/Point.h"
#include "engine/frame/core/UTF8String.h"
#include "engine/media/font/FontLines.h"
#include "engine/scene/Sprite.h"

#include <memory>

namespace Vantor {

class Font;

// The plain text node: a sprite that shows a UTF-8 text in one bitmap font,
// broken into lines (as written, by word wrap or by truncation), aligned
// left, centred or right, with optional colours for the font's layers. It
// sizes itself to the text and shifts itself by the font's glyph padding so
// that the glyphs, not their padded cells, sit on its anchor point. The
// layout is kept until the text, font, width or style changes. In Lua it is
// the class "vtx.Label". Main thread only.
class Label : public Sprite {
public:
    class _Factory : public NodeFactory<Label> {};

    enum WrapStyle : int { kAutoWidth = 0, kWordWrap = 1, kTruncate = 2 };
    enum AlignH : int { kLeft = 0, kCenter = 1, kRight = 2 };
    enum PadStyle : int { kPadOffset = 0, kPadNone = 1 };
    static const char* const kWrapWords[];
    static const char* const kAlignWords[];
    static const char* const kPadWords[];
    // Layer colours a Lua table gives at most: more than any font has layers.
    static constexpr int kMaxLayerColours = 256;

    Label() : Label(0.0f, 0.0f, 0.0f, 0.0f, kAutoWidth, nullptr) {}
    Label(float x, float y, float width, float height, int wrapStyle, std::shared_ptr<Font> font);

    void readProperties(const PropertyNode* node) override;
    void readLua(const LuaVar& table) override;
    void reset() override;
    void draw(Graphics& graphics) override;
    // A text item: the glyphs' box (as wide as the text written, where
    // truncation cut it), the label's own box under the clip, the colour of
    // the font's front layer, and the key it was looked up by.
    void reportDrawn(platform::FrameReport& report, const Graphics& graphics) const override;
    std::shared_ptr<Modifier> buildAnimation(lua_State* L, int descriptionIndex, AnimTree& tree, int duration) override;
    std::string toString() const override;
    std::string toShortString() const override;

    // The drawn text stands at the position moved by the pad offset.
    float ownerX() const override { return x() + m_padOffset.x; }
    float ownerY() const override { return y() + m_padOffset.y; }
    // The pad offset follows the anchor's kind: each lays out when it changes.
    using Sprite::setAnchorPoint;
    void setAnchorPoint(std::uint32_t kind) override;
    void setAnchorPoint(const AnchorPoint& anchor) override;
    void setAnchorPoint(float x, float y) override;

    virtual int alignV() const { return 0; }
    virtual int alignH() const { return m_alignH; }
    virtual void setAlignV(int) {}
    virtual void setAlignH(int align);
    virtual const Point_t<float>& padOffset() const { return m_padOffset; }
    // "\n" (backslash, n) in the text starts a new line.
    virtual void setText(const UTF8String& text);
    // The game's text for key; the label remembers the key until the text
    // is set otherwise.
    void setTextFromKey(const std::string& key);
    const std::string& textKey() const { return m_textKey; }
    virtual const UTF8String& text() const { return m_text; }
    virtual void setMaxWidth(float width);
    virtual float maxWidth() const { return m_maxWidth; }
    virtual void setMaxHeight(float height);
    virtual float maxHeight() const { return m_maxHeight; }
    virtual void setFont(const std::shared_ptr<Font>& font);
    virtual const std::shared_ptr<Font>& font() const { return m_font; }
    // Only red, green and blue are taken; the list grows with opaque black.
    virtual void setLayerColor(const Color& colour, int layer);
    virtual void setWrapStyle(int style);
    virtual int wrapStyle() const { return m_wrapStyle; }
    virtual void layout();

    void setAutoFitHeight(bool on);
    bool autoFitHeight() const { return m_autoFitHeight; }
    void setLineHeight(float height);
    // Negative: the font's line height.
    float lineHeight() const { return m_lineHeight; }
    float effectiveLineHeight() const;
    void setPadStyle(int style);
    int padStyle() const { return m_padStyle; }
    // Takes effect at the next layout and draw.
    void setCharSpacing(float spacing)
    {
        m_lines.setCharSpacing(spacing);
        markDirty();
    }
    float charSpacing() const { return m_lines.charSpacing(); }
    // The font's width of the first count characters (-1: all); 0 without a font.
    float measure(const UTF8String& text, int kind = 0, int count = -1) const;

    const FontLines& lines() const { return m_lines; }
    float textWidth() const { return m_textWidth; }
    float textHeight() const { return m_textHeight; }

private:
    void buildLines();
    void addLine(const std::string& text);
    void placeLines();
    // The resource manager's font by section and name, or by full name when
    // no section is given (an empty section is still a section).
    static std::shared_ptr<Font> findFont(const std::string* section, const std::string& name);

    FontLines m_lines;
    std::shared_ptr<Font> m_font;
    UTF8String m_text;
    std::string m_textKey;
    Point_t<float> m_padOffset;
    float m_textWidth = 0.0f;
    float m_textHeight = 0.0f;
    int m_wrapStyle = kAutoWidth;
    int m_alignH = kLeft;
    int m_padStyle = kPadOffset;
    bool m_autoFitHeight = true;
    float m_maxWidth = 0.0f;
    float m_maxHeight = 0.0f;
    float m_lineHeight = -1.0f;
};

} // namespace Vantor
