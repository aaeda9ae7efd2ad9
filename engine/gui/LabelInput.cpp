/*
 * Implements an editable text field with a caret, a selection, filtering, length limits and
 * password masking. Keyboard and mouse handlers turn input into moveCaret(), insertText() or
 * deleteText(); the last two build a new text and hand it to setText(), which filters and cuts it,
 * updates the label and calls "textChanged". The label does the measuring, so caret and selection
 * positions depend on its font. m_caret, m_selStart and m_selEnd count characters, and
 * normalizeSelection() must run after a selection change because draw() uses the edges it stores.
 */
#include "engine/gui/LabelInput.h"
#include "engine/frame/core/TextUtils.h"

#include "engine/frame/ApplicationCore.h"
#include "engine/frame/core/FrameDirty.h"
#include "engine/frame/core/SystemText.h"
#include "engine/frame/data/PropertyNode.h"
#include "engine/frame/data/PropertyValue.h"
#include "engine/frame/input/KeyTable.h"
#include "engine/frame/input/KeyboardMessageData.h"
#include "engine/frame/lua/LuaTableRef.h"
#include "engine/frame/resources/ResourceManager.h"
#include "engine/frame/runtime/Message.h"
#include "engine/media/Graphics.h"
#include "engine/media/font/Font.h"
#include "engine/scene/AnimTree.h"
#include "engine/scene/ModifierBlink.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace Vantor {
namespace {

const Color kSelectionColor(0.5f, 1.0f, 0.0f, 1.0f);
const Color kSelectionBorderColor(1.0f, 0.0f, 0.0f, 0.0f);
const char* const kBullet = "\xE2\x80\xA2";

// The code point of the valid UTF-8 sequence at pos and its length; a
// length of 0 for a byte that starts no valid sequence.
std::uint32_t decodeValid(const std::string& s, size_t pos, size_t& length)
{
    // The bytes C3 A9 give 3 from the lead byte, then (3 << 6) | 0x29 = 0xE9, with a length of 2.
    // The variable least is the smallest code that needs that many bytes: C0 80 would give 0,
    // which is below 0x80, and is refused.
    const auto lead = static_cast<unsigned char>(s[pos]);
    length = 0;
    size_t count = 0;
    std::uint32_t code = 0, least = 0;
    if (lead < 0x80) {
        length = 1;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        count = 2, code = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        count = 3, code = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        count = 4, code = lead & 0x07, least = 0x10000;
    } else {
        return 0;
    }
    // Must come before the loop, which reads the following bytes without a bound of its own.
    if (pos + count > s.size())
        return 0;
    for (size_t i = 1; i < count; ++i) {
        const auto next = static_cast<unsigned char>(s[pos + i]);
        if ((next & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and code points past Unicode are not text.
    if (code < least || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
        return 0;
    length = count;
    return code;
}

bool held(int engineKey) { return getKeyState(engineKey) != 0; }

// The smallest count in [low, high] for which passed(count) holds, or
// high + 1 when none does. A font's measures of a text's first characters
// never shrink as the count grows (they are the largest edges so far), so
// a long text costs a few measurements instead of one per character.
template <class Passed>
int firstCountPassing(int low, int high, Passed passed)
{
    // Searching 0 to 10 for a test that holds from 7 on tries 5, 8, 6 and 7, and ends with low at
    // 7. If the test never holds, low runs past high, which gives the high + 1 that callers check
    // for.
    while (low <= high) {
        const int middle = low + (high - low) / 2;
        if (passed(middle))
            high = middle - 1;
        else
            low = middle + 1;
    }
    return low;
}

} // namespace

LabelInput::LabelInput(float x, float y, float width, float height)
    : Sprite(x, y, width, height), m_passwordMask(kBullet), m_selColor(kSelectionColor),
      m_selBorderColor(kSelectionBorderColor)
{
    placeCaret();
}

// The blink modifier was also handed to the application's animation tree, so it is cancelled
// rather than only let go here.
LabelInput::~LabelInput()
{
    m_textCursor.withdraw();
    cancelBlink();
}

// A node that already has a parent is left where it is.
void LabelInput::adopt(GameNode* child)
{
    if (child && !child->parent())
        child->becomeChildOf(this);
}

// The label being replaced is marked obsolete, but setting the same one again must not do that to
// it. Null removes the label.
void LabelInput::setLabel(const SmartPtr<Label>& label)
{
    if (m_label && m_label != label)
        m_label->setObsolete(true);
    m_label = label;
    adopt(m_label.get());
}

void LabelInput::replaceCaption(const SmartPtr<Label>& caption)
{
    if (m_caption && m_caption != caption)
        m_caption->setObsolete(true);
    m_caption = caption;
    adopt(m_caption.get());
}

// Values go straight into the fields: a "text" read here is neither filtered nor cut to the
// maximum width, and "textChanged" is not called.
void LabelInput::readProperties(const PropertyNode* node)
{
    Sprite::readProperties(node);
    if (!node)
        return;
    const std::shared_ptr<ObjectFactory> factory = applicationObjectFactory();
    // The order of the file decides: a "text" before or after the label.
    for (const PropertyPtr& item : node->visibleChildren()) {
        const std::string key = item->name();
        const AbstractProperty* value = item.get();
        if (key == "width")
            setWidth(propertyToFloat(value));
        else if (key == "height")
            setHeight(propertyToFloat(value));
        else if (key == "maxlength")
            m_maxLength = propertyToInteger(value);
        else if (key == "text")
            m_text = propertyToString(value);
        else if (key == "cursorx")
            m_cursorX = propertyToFloat(value);
        else if (key == "cursory")
            m_cursorY = propertyToFloat(value);
        else if (key == "maxwidth")
            m_maxWidth = propertyToInteger(value);
        else if (key == "selcolor")
            m_selColor.setRGB(static_cast<std::uint32_t>(propertyToInteger(value)));
        else if (key == "selbordercolor")
            m_selBorderColor.setRGB(static_cast<std::uint32_t>(propertyToInteger(value)));
        else if (key == "selalpha")
            m_selColor.setAlpha(propertyToFloat(value));
        else if (key == "selborderalpha")
            m_selBorderColor.setAlpha(propertyToFloat(value));
        else if (key == "leftoffset")
            m_leftOffset = propertyToInteger(value);
        else if (key == "rightoffset")
            m_rightOffset = propertyToInteger(value);
        else if (key == "topoffset")
            m_topOffset = propertyToInteger(value);
        else if (key == "bottomoffset")
            m_bottomOffset = propertyToInteger(value);
        else if (key == "cursorimage" && node->hasProperty("section") && gApplication
                 && gApplication->resourceManager())
            setCursorImage(
                gApplication->resourceManager()->getImage(node->getText("section"), propertyToString(value)));
        else if (key == "durationon")
            setBlinkDurations(propertyToInteger(value),
                              node->hasProperty("durationoff") ? propertyToInteger(node->getPropertyPtr("durationoff"))
                                                               : propertyToInteger(value));
        else if (key == "label" && factory) {
            // The new label shows the text read so far, masked if the field is a password field.
            setLabel(factory->create<Label>(item));
            if (m_label)
                m_label->setText(shownText(m_text));
        } else if (key == "caption" && factory)
            replaceCaption(factory->create<Label>(item));
    }
    // Once at the end, because the cursor offsets and the label may come in any order.
    placeCaret();
}

// Reads the label, filter, password settings and limits before the text, because setText() uses
// all of them. A missing key leaves its setting as it was.
void LabelInput::readLua(const LuaVar& table)
{
    Sprite::readLua(table);
    iInputListener::readLua(table);
    const std::shared_ptr<ObjectFactory> factory = applicationObjectFactory();
    // An engine object as "label" is ignored, while one as "caption" removes the caption; a plain
    // table creates a new node in both cases.
    const LuaVar label = table.field("label").get();
    if (label.isTable() && !label.toObject() && factory)
        setLabel(factory->createFromLua<Label>(label));
    const LuaVar caption = table.field("caption").get();
    if (caption.isTable() && factory)
        replaceCaption(caption.toObject() ? SmartPtr<Label>() : factory->createFromLua<Label>(caption));
    // An engine object removes the caret, and a string names an image, which also needs a
    // "section" to be found.
    const LuaVar image = table.getAltField("cursorimage|cursorImage");
    if (image.isTable() && image.toObject())
        setCursorImage(nullptr);
    else if (image.isString() && table.field("section").get().isString() && gApplication
             && gApplication->resourceManager())
        setCursorImage(
            gApplication->resourceManager()->getImage(table.field("section").get().toStdString(), image.toStdString()));
    std::string text;
    if (table.readField("filter", text))
        setFilter(text);
    bool flag = false;
    if (table.readField("password", flag))
        setPassword(flag);
    if (table.readField("passwordmask", text))
        setPasswordMask(text);
    const struct {
        const char* keys;
        int* target;
    } integers[] = {{"maxwidth|maxWidth", &m_maxWidth},       {"maxlength|maxLength", &m_maxLength},
                    {"leftoffset|leftOffset", &m_leftOffset}, {"rightoffset|rightOffset", &m_rightOffset},
                    {"topoffset|topOffset", &m_topOffset},    {"bottomoffset|bottomOffset", &m_bottomOffset}};
    // Only numbers are taken; any other value leaves the setting unchanged.
    for (const auto& entry : integers) {
        const LuaVar value = table.getAltField(entry.keys);
        if (value.isNumber())
            *entry.target = saturatedInt(value.toNumber());
    }
    const struct {
        const char* keys;
        Color* target;
    } colours[] = {{"selectioncolor|selectionColor", &m_selColor}, {"bordercolor|borderColor", &m_selBorderColor}};
    for (const auto& entry : colours) {
        const LuaVar value = table.getAltField(entry.keys);
        if (value.isNil())
            continue;
        Color read;
        read.fromLua(value);
        // The alpha is kept, so a new selection colour stays as translucent as before.
        entry.target->setRedGreenBlue(read.red(), read.green(), read.blue());
    }
    if (table.readField("text", text))
        setText(text);
    // After the text, since gaining or losing focus works on the caret and the text as they now
    // stand.
    if (table.readField("focused", flag))
        setFocused(flag);
    placeCaret();
}

// Returns the field to its starting state without calling "textChanged" or any key handler. The
// label, caption and caret are marked obsolete through their setters instead of just being
// dropped.
void LabelInput::reset()
{
    Sprite::reset();
    initInputFlags();
    m_text = "";
    m_filter = "";
    m_focused = m_password = false;
    m_passwordMask = kBullet;
    setLabel(nullptr);
    replaceCaption(nullptr);
    setCursorImage(nullptr);
    m_selStart = m_selEnd = 0;
    m_leftOffset = m_topOffset = m_rightOffset = m_bottomOffset = 0;
    m_selBoxLeft = m_selBoxRight = 0.0f;
    m_cursorX = m_cursorY = 0.0f;
    m_durationOn = m_durationOff = 500;
    m_leftHeld = m_rightHeld = m_deleteHeld = false;
    m_dragging = m_wordSelected = false;
    m_caret = 0;
    m_maxLength = m_maxWidth = -1;
    m_selColor = kSelectionColor;
    m_selBorderColor = kSelectionBorderColor;
    m_textCursor.withdraw();
    // The key bindings; the field's own binding ("textChanged") stays with
    // whoever connected it.
    for (iGuiMethod* binding : {&returnBinding, &escapeBinding, &tabBinding}) {
        binding->setTarget(nullptr);
        binding->callback = nullptr;
    }
}

// A filter lists the allowed characters, and an empty one allows all. A character that passes must
// also exist in the label's font; without a font, only control characters are refused.
bool LabelInput::acceptsChar(std::uint32_t codePoint) const
{
    if (!m_filter.empty() && m_filter.indexOfCodePoint(codePoint) < 0)
        return false;
    // Without a font nothing can be drawn; controls are never text.
    if (m_label && m_label->font())
        return m_label->font()->hasChar(codePoint);
    return codePoint >= 0x20 && codePoint != 0x7F;
}

// An invalid byte is dropped alone and decoding resumes at the next one, so a stray FF between "a"
// and "b" gives "ab" and does not take valid text with it.
UTF8String LabelInput::filterText(const std::string& bytes) const
{
    UTF8String kept;
    for (size_t pos = 0; pos < bytes.size();) {
        size_t length = 0;
        const std::uint32_t code = decodeValid(bytes, pos, length);
        if (length == 0) {
            ++pos;
            continue;
        }
        if (acceptsChar(code))
            kept.append(code);
        pos += length;
    }
    return kept;
}

// Repeats the mask once for each character, so the text's length still shows while its content
// does not.
UTF8String LabelInput::shownText(const UTF8String& text) const
{
    if (!m_password)
        return text;
    UTF8String masked;
    for (int i = text.length(); i > 0; --i)
        masked += m_passwordMask;
    return masked;
}

float LabelInput::measure(const UTF8String& text, int kind, int count) const
{
    return m_label ? m_label->measure(text, kind, count) : 0.0f;
}

// Measures what is shown, so in a password field the caret and the selection line up with the
// masks instead of the hidden characters.
float LabelInput::textOffset(int count, int kind) const { return measure(shownText(m_text), kind, count); }

// The steps run in a fixed order: filter, mask, cut to width, update the label, store, call the
// handler, place the caret. The maximum length is not applied here but in insertText().
void LabelInput::setText(const UTF8String& text, bool moveCaretToEnd)
{
    UTF8String kept = filterText(text.str());
    UTF8String shown = shownText(kept);
    if (m_maxWidth > 0) {
        // Cut from the end, a character of each at a time, until what is
        // shown fits.
        const float limit = static_cast<float>(m_maxWidth);
        // Searches for the fewest characters to cut. Ten characters of 10 each with a limit of 75
        // need a cut of 3, which leaves 70. Cutting everything always passes, so the search has an
        // answer even when not one character fits.
        const int cut = firstCountPassing(0, shown.length(), [&](int count) {
            return measure(shown, 0, shown.length() - count) <= limit || count == shown.length();
        });
        if (cut > 0) {
            // The shown and the stored text lose the same number of characters, so that they keep
            // matching.
            shown.erase(shown.length() - cut, cut);
            kept.erase(std::max(kept.length() - cut, 0), cut);
        }
    }
    if (m_label)
        m_label->setText(shown);
    // The text is stored before the handler runs, so the handler reads the new one; setting an
    // equal text calls nothing.
    if (!(kept == m_text)) {
        m_text = kept;
        // The handler may drop the last reference to this field, which is still used below.
        SmartPtr<LabelInput> hold(this);
        invoke(luaTable().field("textChanged"), this);
    }
    if (moveCaretToEnd) {
        m_caret = length();
        placeCaret();
        collapseSelection();
    } else {
        // The text may have become shorter than the old caret position.
        m_caret = std::clamp(m_caret, 0, length());
        placeCaret();
    }
}

// Works on a copy, so a result that breaks a limit is refused as a whole and the text, caret and
// selection stay as they were. With "abcdef", 2 to 4 selected and "X" typed, the copy becomes
// "abef", then "abXef", and the caret ends at 3. An empty text just removes the selection, which
// is how cutting works.
void LabelInput::insertText(const UTF8String& text)
{
    UTF8String result = m_text;
    const UTF8String inserted = filterText(text.str());
    int at = m_caret;
    if (m_selStart != m_selEnd) {
        const int from = std::max(m_selStart, 0);
        const int to = std::min(m_selEnd, result.length());
        if (to > from)
            result.erase(from, to - from);
        at = m_selStart;
    }
    // The caret or selection may lie outside the text, so the insertion point is brought into
    // range before use.
    at = std::clamp(at, 0, result.length());
    result.insertAt(at, inserted.str());
    if (m_maxLength > 0 && result.length() > m_maxLength)
        return;
    if (m_maxWidth > 0 && measure(result, 0, -1) > static_cast<float>(m_maxWidth))
        return;
    m_caret = std::clamp(at, 0, length());
    placeCaret();
    setText(result, false);
    // setText() was told not to move the caret, so it is put behind the inserted characters here.
    // Only what passed the filter counts.
    m_caret = std::clamp(at + inserted.length(), 0, length());
    placeCaret();
    collapseSelection();
}

// Without a selection, the character beside the caret is selected and then removed like any other
// selection. With the caret at 3, that is 2 to 3 backward and 3 to 4 forward.
void LabelInput::deleteText(bool backward)
{
    if (m_text.empty())
        return;
    if (m_selStart == m_selEnd) {
        m_selStart = backward ? m_caret - 1 : m_caret;
        m_selEnd = backward ? m_caret : m_caret + 1;
    }
    UTF8String result = m_text;
    // Backspace at the start gives the range -1 to 0, and delete at the end reaches one past the
    // text. Clamping makes both empty, so nothing is erased.
    const int from = std::max(m_selStart, 0);
    const int to = std::min(m_selEnd, length());
    if (to > from)
        result.erase(from, to - from);
    m_caret = std::clamp(m_selStart, 0, result.length());
    placeCaret();
    setText(result, false);
    collapseSelection();
}

// Ends a drag as well, so a caller that starts one must set m_dragging afterwards.
void LabelInput::collapseSelection()
{
    m_selStart = m_selEnd = m_caret;
    m_dragging = false;
    normalizeSelection();
}

// When extending, the end of the selection where the caret stood moves with it. An empty selection
// grows to the side the caret goes to.
void LabelInput::moveCaret(int position, bool extend, bool collapse)
{
    const int old = m_caret;
    m_caret = std::clamp(position, 0, length());
    if (extend) {
        if (old == m_selStart && (m_caret < old || old != m_selEnd || m_caret <= old))
            m_selStart = m_caret;
        else
            m_selEnd = m_caret;
        // The moving end may cross the fixed one: with 2 to 5 selected and the caret at 2, a move
        // to 7 gives 7 to 5, which is swapped into 5 to 7.
        normalizeSelection();
    } else if (collapse) {
        collapseSelection();
    }
    placeCaret();
}

// Puts the two ends in order and measures their edges for draw(), which does not measure again.
void LabelInput::normalizeSelection()
{
    if (m_selEnd < m_selStart)
        std::swap(m_selStart, m_selEnd);
    m_selBoxLeft = textOffset(m_selStart, 2);
    m_selBoxRight = textOffset(m_selEnd, 2);
    markFrameDirty();
}

void LabelInput::placeCaret()
{
    if (!m_caretSprite || !m_label)
        return;
    // The label's drawn position, the width of the text before the caret and the cursor's own
    // shift add up: 10 + 35 - 1 gives 44 with the anchor at 0. Without a caret or a label there is
    // nothing to place.
    m_caretSprite->setPosition(m_label->ownerX() + textOffset(m_caret, 1) - m_label->anchorPoint().x + m_cursorX,
                               m_label->ownerY() + m_cursorY);
    // In front of the label. becomeChildOf moves a linked node without
    // touching the tree's reference; an unlink before it would add one.
    m_caretSprite->becomeChildOf(this);
}

// Gives the character boundary nearest to the point, from 0 before the text to length() past its
// end.
int LabelInput::charIndexAt(const Point_t<float>& world) const
{
    if (m_text.empty() || !m_label)
        return 0;
    const float x = m_label->globalToLocal(world).x;
    if (x <= 0.0f)
        return 0;
    // The first offset past the point; the pen before any character may
    // lie beyond the first one's, so that one is looked at alone.
    if (textOffset(0, 1) > x)
        return 0;
    // With boundaries at 10 and 20, a point at 14 is first passed by the second one. It lies 4
    // from the left and 6 from the right, so the answer is 1; at 16 it is 2, and a point exactly
    // between goes to the right.
    const int i = firstCountPassing(1, length(), [&](int count) { return textOffset(count, 1) > x; });
    if (i > length())
        return length();
    const float previous = textOffset(i - 1, 1);
    return x - previous < textOffset(i, 1) - x ? i - 1 : i;
}

void LabelInput::selectWordAt(const Point_t<float>& world)
{
    const int at = charIndexAt(world);
    // The word starts after the last separator before the point and ends
    // with the first one from the point on, which it takes along unless it
    // is a "." or a ",". Each search is one walk over the text, so a double
    // click costs time in proportion to the text's length.
    static const UTF8String kSeparators("\t., ");
    // In "one two three" a click at 5 finds the space at 3, so the word starts at 4. The next
    // space is at 7 and is taken along, so the selection ends at 8.
    const int start = m_text.findLastOf(std::min(at, length() - 1), kSeparators) + 1;
    int end = length();
    if (const int separator = m_text.findFirstOf(at); separator >= 0) {
        const std::uint32_t c = m_text.decodeAt(m_text.byteOffset(separator));
        end = separator + 1 - (c == '.' || c == ',' ? 1 : 0);
        // A "." or "," at the very start would leave an end of 0, so the selection runs to the end
        // of the text instead.
        if (end == 0)
            end = length();
    }
    m_selStart = start;
    m_selEnd = end;
    normalizeSelection();
    m_caret = std::clamp(m_selEnd, 0, length());
    placeCaret();
    // Tells onLeftUp() not to extend the selection to the release point, which would undo the word
    // selection.
    m_wordSelected = true;
}

// The flag changes even without a caret image; the rest concerns the caret. Losing focus moves the
// caret to the end and drops the selection. No handler is called here: endInput() does that.
void LabelInput::setFocused(bool focused)
{
    m_focused = focused;
    if (!m_caretSprite)
        return;
    m_caretSprite->setVisible(focused);
    if (!focused) {
        m_caret = length();
        collapseSelection();
        placeCaret();
    }
}

void LabelInput::setPassword(bool on)
{
    m_password = on;
    placeCaret();
}

void LabelInput::setPasswordMask(const UTF8String& mask)
{
    m_passwordMask = mask;
    placeCaret();
}

void LabelInput::setCursorImage(const std::shared_ptr<Image>& image)
{
    if (!image) {
        // The blink works on the caret sprite, so it is stopped before the sprite is given up.
        cancelBlink();
        if (m_caretSprite)
            m_caretSprite->setObsolete(true);
        m_caretSprite = nullptr;
        return;
    }
    // An existing sprite is kept and only gets the new image.
    if (!m_caretSprite)
        m_caretSprite = new Sprite();
    m_caretSprite->setImage(image);
    m_caretSprite->becomeChildOf(this);
    startBlink();
    placeCaret();
}

// Without a running blink the times are only stored, and startBlink() uses them later.
void LabelInput::setBlinkDurations(int on, int off)
{
    m_durationOn = on;
    m_durationOff = off;
    if (!m_blink)
        return;
    // A running blink takes the new times; a period of no length cannot
    // blink, so the caret then shows steadily as startBlink leaves it.
    if (hasBlinkPeriod())
        m_blink->setHoldTimes(on, off);
    else
        startBlink();
}

// Added in 64 bits, since two large int durations could overflow an int.
bool LabelInput::hasBlinkPeriod() const { return std::int64_t{m_durationOn} + m_durationOff > 0; }

void LabelInput::cancelBlink()
{
    if (m_blink)
        m_blink->setCancelled(true);
    m_blink = nullptr;
}

void LabelInput::startBlink()
{
    if (!m_caretSprite)
        return;
    cancelBlink();
    // A period of no length cannot blink: the caret then shows steadily.
    if (hasBlinkPeriod()) {
        m_blink = ModifierBlink::create(m_caretSprite.get(), 0.0f, 1.0f, 0, 0, m_durationOn, m_durationOff);
        if (gApplication && gApplication->animTree())
            gApplication->animTree()->addChild(m_blink);
    }
    // Sets the caret's visibility again to match the focus. In an unfocused field this also moves
    // the caret to the end and clears the selection.
    setFocused(m_focused);
}

void LabelInput::selectAll()
{
    m_selStart = 0;
    m_selEnd = length();
    normalizeSelection();
    m_caret = length();
    placeCaret();
}

// Without a selection the whole text is copied. A password is not put on the clipboard.
void LabelInput::copySelection() const
{
    if (m_password)
        return;
    const int from = std::max(m_selStart, 0), to = std::min(m_selEnd, length());
    setClipboardText(to > from ? m_text.substr(from, to - from) : m_text);
}

bool LabelInput::onKeyDown(const KeyboardMessageData& key)
{
    if (!m_focused)
        return false;
    // The edits below can call Lua's "textChanged", which may release the field, and m_focused is
    // still read at the end.
    SmartPtr<LabelInput> hold(this);
    // The flags stay set until onKeyUp() clears them, so each further key-down while a key is held
    // moves or deletes once more.
    m_deleteHeld = m_deleteHeld || key.keyCode == kKeyDelete;
    m_leftHeld = m_leftHeld || key.keyCode == kKeyLeft;
    m_rightHeld = m_rightHeld || key.keyCode == kKeyRight;
    // Letter shortcuts arrive with no key code and their character in code; tolower makes them
    // work in either case.
    if (held(kKeyCtrl) && key.keyCode == 0 && key.code < 0x80) {
        switch (std::tolower(key.code)) {
        case 'a': selectAll(); break;
        case 'c': copySelection(); break;
        case 'v': insertText(getClipboardText()); break;
        case 'x':
            // Cutting with nothing selected takes the whole text, matching what copySelection()
            // copies, and the empty insertion then removes it.
            if (m_selStart == m_selEnd) {
                m_selStart = 0;
                m_selEnd = length();
            }
            copySelection();
            insertText("");
            break;
        default: break;
        }
    }
    const bool shift = held(kKeyShift);
    // One action for each event: left comes before right, and right before delete.
    if (m_leftHeld)
        moveCaret(m_caret - 1, shift, true);
    else if (m_rightHeld)
        moveCaret(m_caret + 1, shift, true);
    else if (m_deleteHeld)
        deleteText(false);
    return m_focused;
}

// Focus goes before the handler runs, so a handler that focuses this field again is not undone.
void LabelInput::endInput(iGuiMethod& binding, const char* handler)
{
    SmartPtr<LabelInput> hold(this);
    setFocused(false);
    binding.invoke(luaTable().field(handler), this);
}

bool LabelInput::onKeyUp(const KeyboardMessageData& key)
{
    // A hold ends with its key's release, focused or not: a key let go
    // while the focus was elsewhere would otherwise stay held, and every key
    // pressed once the focus is back would move or delete again.
    switch (key.keyCode) {
    case kKeyDelete: m_deleteHeld = false; break;
    case kKeyLeft: m_leftHeld = false; break;
    case kKeyRight: m_rightHeld = false; break;
    default: break;
    }
    if (!m_focused)
        return false;
    switch (key.keyCode) {
    // Backspace acts on release, while delete and the arrows act in onKeyDown() and are only
    // answered for below.
    case kKeyBackspace: deleteText(true); return false;
    case kKeyTab: endInput(tabBinding, "onTab"); return true;
    case kKeyEnter: endInput(returnBinding, "onReturn"); return true;
    case kKeyEscape:
        m_textCursor.withdraw();
        endInput(escapeBinding, "onEscape");
        return true;
    case kKeyDelete:
    case kKeyLeft:
    case kKeyRight: return true;
    case kKeyEnd: moveCaret(length(), held(kKeyShift), true); return true;
    case kKeyHome: moveCaret(0, held(kKeyShift), true); return true;
    default: return false;
    }
}

// The character is checked here and again in insertText(). The answer is read after the edit, as a
// handler may have taken the focus away.
bool LabelInput::onChar(const KeyboardMessageData& key)
{
    if (!m_focused)
        return false;
    if (key.code > 0 && acceptsChar(static_cast<std::uint32_t>(key.code))) {
        UTF8String typed;
        typed.append(static_cast<std::uint32_t>(key.code));
        insertText(typed);
    }
    return m_focused;
}

void LabelInput::updateTextCursor(bool wanted)
{
    if (wanted)
        m_textCursor.raise();
    else
        m_textCursor.withdraw();
}

bool LabelInput::onLeftDown(const MouseMessageData& at)
{
    m_wordSelected = false;
    if (isInside(at)) {
        setFocused(true);
        if (at.doubleClick) {
            selectWordAt(at);
        } else {
            moveCaret(charIndexAt(at), held(kKeyShift), true);
            // After moveCaret(), because collapsing the selection clears this flag.
            m_dragging = true;
        }
    } else {
        setFocused(false);
    }
    updateTextCursor(m_focused && !isObsolete());
    return false;
}

// A drag extends the selection even outside the field, and the text cursor stays until the drag
// ends or the pointer is over the field.
bool LabelInput::onMouseMove(const MouseMessageData& at)
{
    if (m_focused && m_dragging)
        moveCaret(charIndexAt(at), true, false);
    updateTextCursor(!isObsolete() && ((m_focused && m_dragging) || isInside(at)));
    return false;
}

bool LabelInput::onLeftUp(const MouseMessageData& at)
{
    if (m_focused) {
        // A drag ends with the selection at the release point. A release outside the field without
        // a drag takes the focus away.
        if (m_dragging && !m_wordSelected)
            moveCaret(charIndexAt(at), true, false);
        else if (!m_dragging && !isInside(at))
            setFocused(false);
    }
    m_dragging = false;
    return false;
}

void LabelInput::resetInputState() { m_textCursor.withdraw(); }

bool LabelInput::isInside(const Point_t<float>& world) const
{
    // The label may reach beyond the field's own bounds, and a click there counts as well.
    return Sprite::isInside(world) || (m_label && m_label->isInside(world));
}

// Draws the sprite, then the selection as two rectangles. With no selection or no label, only the
// sprite is drawn.
void LabelInput::draw(Graphics& graphics)
{
    Sprite::draw(graphics);
    if (m_selStart == m_selEnd || !m_label)
        return;
    const Label& label = *m_label;
    float x = label.ownerX() - label.anchorPoint().x + m_selBoxLeft;
    const float y = label.ownerY() - label.anchorPoint().y + static_cast<float>(m_topOffset);
    float w = m_selBoxRight - m_selBoxLeft;
    const float h = label.textHeight() - static_cast<float>(m_topOffset) - static_cast<float>(m_bottomOffset);
    // The insets apply only where the selection touches an end of the text. With all of a text 60
    // wide selected and offsets of 3 and 2, the box starts 3 further right and is 55 wide.
    if (m_selStart == 0) {
        x += static_cast<float>(m_leftOffset);
        w -= static_cast<float>(m_leftOffset);
    }
    if (m_selEnd == length())
        w -= static_cast<float>(m_rightOffset);
    // The children's frame: where the label and the caret are drawn.
    graphics.reset();
    if (hasTransform())
        graphics.pushMatrix(localMatrix());
    else
        graphics.pushTranslation(this->x(), this->y());
    // The border is a full rectangle one unit larger on each side, so it must be drawn first,
    // under the selection colour.
    graphics.setColor(m_selBorderColor);
    graphics.drawRect({x - 1.0f, y - 1.0f, w + 2.0f, h + 2.0f});
    graphics.setColor(m_selColor);
    graphics.drawRect({x, y, w, h});
    // Undoes whichever of the two pushes above was made.
    graphics.popMatrix();
}

} // namespace Vantor
