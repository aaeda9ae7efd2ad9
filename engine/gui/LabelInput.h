#pragma once
#include "engine/frame/core/UTF8String.h"
#include "engine/frame/input/MouseCursorCounter.h"
#include "engine/frame/input/iInputListener.h"
#include "engine/gui/Label.h"
#include "engine/media/Color.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/iGuiMethod.h"

#include <cstdint>
#include <memory>

namespace Vantor {

class ModifierBlink;

// The one-line text entry: takes the keyboard focus when clicked, keeps an
// editable UTF-8 text with a caret and a selection, shows it (or a
// password mask) through a child label, draws the selection as a framed
// box and blinks a caret image. Typed and pasted text is kept to what the
// label's font can draw, the filter allows, and maxLength and maxWidth
// leave room for. Reports "textChanged" (through its own command binding),
// "onReturn", "onEscape" and "onTab". Main thread only.
class LabelInput : public Sprite, public iInputListener, public iGuiMethod {
public:
    static constexpr int kTextCursor = 3;

    class _Factory : public NodeFactory<LabelInput> {};

    LabelInput(float x = 0.0f, float y = 0.0f, float width = 0.0f, float height = 0.0f);
    ~LabelInput() override;

    void readProperties(const PropertyNode* node) override;
    void readLua(const LuaVar& table) override;
    void reset() override;
    // The background, then the selection box in the label's frame.
    void draw(Graphics& graphics) override;
    // Inside the sprite or inside the label.
    bool isInside(const Point_t<float>& world) const override;
    bool isInputListener() const override { return true; }

    bool onKeyDown(const KeyboardMessageData& key) override;
    bool onKeyUp(const KeyboardMessageData& key) override;
    bool onChar(const KeyboardMessageData& key) override;
    bool onMouseMove(const MouseMessageData& at) override;
    bool onLeftDown(const MouseMessageData& at) override;
    bool onLeftUp(const MouseMessageData& at) override;
    void resetInputState() override;

    // Filters the text, cuts it to maxWidth, shows it and reports
    // "textChanged" when it differs from the stored one.
    void setText(const UTF8String& text, bool moveCaretToEnd = true);
    const UTF8String& text() const { return m_text; }
    void setFocused(bool focused);
    bool isFocused() const { return m_focused; }
    void setFilter(const UTF8String& filter) { m_filter = filter; }
    void setMaxLength(int length) { m_maxLength = length; }
    void setMaxWidth(int width) { m_maxWidth = width; }
    void setPassword(bool on);
    void setPasswordMask(const UTF8String& mask);
    // An empty image removes the caret sprite.
    void setCursorImage(const std::shared_ptr<Image>& image);
    void setBlinkDurations(int on, int off);
    // Replaces the label (the previous one is marked obsolete).
    void setLabel(const SmartPtr<Label>& label);
    Label* label() const { return m_label.get(); }
    Sprite* caretSprite() const { return m_caretSprite.get(); }
    int caret() const { return m_caret; }
    int selectionStart() const { return m_selStart; }
    int selectionEnd() const { return m_selEnd; }
    // Inserts at the caret, over the selection; refused whole when the
    // result would exceed maxLength or maxWidth.
    void insertText(const UTF8String& text);

    iGuiMethod returnBinding;
    iGuiMethod escapeBinding;
    iGuiMethod tabBinding;

private:
    // The valid characters of the bytes that the font has and the filter
    // allows; invalid UTF-8 is dropped.
    UTF8String filterText(const std::string& bytes) const;
    bool acceptsChar(std::uint32_t codePoint) const;
    UTF8String shownText(const UTF8String& text) const;
    float measure(const UTF8String& text, int kind, int count) const;
    float textOffset(int count, int kind) const;
    void deleteText(bool backward);
    void moveCaret(int position, bool extend, bool collapse);
    void collapseSelection();
    void normalizeSelection();
    void placeCaret();
    int charIndexAt(const Point_t<float>& world) const;
    void selectWordAt(const Point_t<float>& world);
    void copySelection() const;
    void selectAll();
    void startBlink();
    void cancelBlink();
    // Whether the blink times make a period of some length; summed in 64
    // bits, as both come from data and may each be at an end of int.
    bool hasBlinkPeriod() const;
    void replaceCaption(const SmartPtr<Label>& caption);
    void adopt(GameNode* child);
    void updateTextCursor(bool wanted);
    void endInput(iGuiMethod& binding, const char* handler);
    int length() const { return m_text.length(); }

    UTF8String m_text;
    UTF8String m_filter;
    bool m_focused = false;
    bool m_password = false;
    UTF8String m_passwordMask;
    bool m_leftHeld = false;
    bool m_rightHeld = false;
    bool m_deleteHeld = false;
    bool m_dragging = false;
    bool m_wordSelected = false;
    int m_selStart = 0;
    int m_selEnd = 0;
    int m_leftOffset = 0;
    int m_topOffset = 0;
    int m_rightOffset = 0;
    int m_bottomOffset = 0;
    float m_selBoxLeft = 0.0f;
    float m_selBoxRight = 0.0f;
    Color m_selColor;
    Color m_selBorderColor;
    int m_maxLength = -1;
    int m_caret = 0;
    SmartPtr<Sprite> m_caretSprite;
    float m_cursorX = 0.0f;
    float m_cursorY = 0.0f;
    int m_durationOn = 500;
    int m_durationOff = 500;
    int m_maxWidth = -1;
    SmartPtr<Label> m_label;
    std::shared_ptr<ModifierBlink> m_blink;
    SmartPtr<Label> m_caption;
    MouseCursorCounter m_textCursor{kTextCursor, this};
};

} // namespace Vantor
