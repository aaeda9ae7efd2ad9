/*
 * Drives a single-line text field the way the game loop would, with character, key and mouse
 * messages, and checks its text, caret, selection, label and focus after them. The fixture builds
 * a focused field on a font of fixed advances, so widths and click positions can be worked out by
 * hand. Its helpers turn strings into character messages and key names into down and up pairs,
 * while modifiers and the clipboard go through process-wide state. Handlers are observed through
 * Lua globals or through a plain callback that writes to a vector of the fixture. Blinking runs
 * only as far as a test advances its own animation tree.
 */
#include "engine/gui/LabelInput.h"
#include "engine/frame/core/SystemText.h"
#include "engine/frame/input/KeyTable.h"
#include "engine/frame/input/KeyboardMessageData.h"
#include "engine/frame/runtime/Message.h"
#include "engine/gui/tests/GuiTestSupport.h"
#include "engine/scene/AnimTree.h"
#include "testing/FakeGameWindow.h"
#include "testing/FontFixture.h"

#include <SDL.h>

using namespace Vantor;

namespace {

// The fixed-cell font with an "é" as well: characters advance 10, the
// space 5.
std::shared_ptr<BitmapFont> fontWithAccent()
{
    std::string glyphs = testing_support::monoGlyphsXml();
    // The new glyph goes in before the last closing Vector tag, so it joins the list that ends
    // there. Its name is the two-byte UTF-8 form of "é", and its advance of 10 matches the other
    // letters.
    glyphs.insert(glyphs.rfind("</Vector>"), testing_support::glyphXml("\xC3\xA9", 10, 8, 12, 1, 2));
    return testing_support::fontFromXml(glyphs);
}

// A font that counts its measurements, laying out as the font it wraps.
class CountingFont : public Font {
public:
    // Shares ownership of the wrapped font, so a test can hand over a temporary and keep only the
    // wrapper to read the count.
    explicit CountingFont(std::shared_ptr<Font> font) : m_font(std::move(font)) {}
    void drawLines(Graphics& graphics, FontLines& lines) override { m_font->drawLines(graphics, lines); }
    float textWidth(const UTF8String& text, float extraSpacing, int which, int start, int count) const override
    {
        // Counted on entry, whatever the length of the range: measuring 20,000 characters in one
        // call adds 1, measuring them one by one adds 20,000.
        ++measured;
        return m_font->textWidth(text, extraSpacing, which, start, count);
    }
    void charPositions(const UTF8String& text, FontCharPositions& out, float extraSpacing, int start,
                       int count) const override
    {
        // Passed on without counting, so the limit checked on the count covers calls of textWidth
        // alone.
        m_font->charPositions(text, out, extraSpacing, start, count);
    }
    bool hasChar(std::uint32_t codePoint) const override { return m_font->hasChar(codePoint); }
    bool optionFlag() const override { return m_font->optionFlag(); }
    void setOptionFlag(bool on) override { m_font->setOptionFlag(on); }
    bool fixedFlag() const override { return m_font->fixedFlag(); }
    float cellHeight() const override { return m_font->cellHeight(); }
    float baseline() const override { return m_font->baseline(); }
    float charSpacing() const override { return m_font->charSpacing(); }
    float lineHeight() const override { return m_font->lineHeight(); }
    const Color& defaultColor() const override { return m_font->defaultColor(); }
    bool hasFixedColors() const override { return m_font->hasFixedColors(); }
    int layerCount() const override { return m_font->layerCount(); }
    float padding() const override { return m_font->padding(); }

    // Mutable because textWidth is const. It only grows; a test sets it back to 0 before the work
    // it wants to measure.
    mutable int measured = 0;

private:
    std::shared_ptr<Font> m_font;
};

// A binding takes a plain function pointer, which can capture nothing, so the callback finds the
// running test's vector here. It is valid from SetUp to TearDown.
std::vector<bool>* gFocusAtReturn = nullptr;
// Notes whether the field still has the focus at the moment its handler runs. The second argument
// must be the LabelInput itself, so bind this only to a field's own bindings.
void recordReturn(ToStringable*, ToStringable* argument)
{
    gFocusAtReturn->push_back(dynamic_cast<LabelInput*>(argument)->isFocused());
}

// Each test starts with an empty, focused field, 200 wide and 20 high, whose label grows with its
// text and has no limit of its own.
class LabelInputTest : public gui_test::GuiTest {
protected:
    void SetUp() override
    {
        // The base goes first: it makes the application, object factory and Lua state that the
        // field and the tests work with.
        GuiTest::SetUp();
        field = new LabelInput(0.0f, 0.0f, 200.0f, 20.0f);
        field->setLabel(SmartPtr<Label>(new Label(0.0f, 0.0f, 0.0f, 0.0f, Label::kAutoWidth, fontWithAccent())));
        field->setFocused(true);
        gFocusAtReturn = &focusAtReturn;
    }
    void TearDown() override
    {
        // SDL keeps the modifiers for the whole process, so a Ctrl or Shift left set would change
        // what keys mean in the next test.
        SDL_SetModState(KMOD_NONE);
        gFocusAtReturn = nullptr;
        // The field is let go while the application, the Lua state and the renderer still exist,
        // since the base class takes them down next.
        field = nullptr;
        GuiTest::TearDown();
    }

    // Sends one message per character, not per byte: byteOffset finds where character i starts and
    // decodeAt reads its code point. "é" is two bytes but arrives once, as 233. No key-down goes
    // with it, so the key code is 0.
    void type(const std::string& text)
    {
        const UTF8String typed(text);
        for (int i = 0; i < typed.length(); ++i)
            field->onChar(KeyboardMessageData(static_cast<int>(typed.decodeAt(typed.byteOffset(i))), 0));
    }
    // A full stroke, down and up, so that no key stays held afterwards. The message has no place
    // for modifiers; they are set in SDL's state around both halves and cleared again. No onChar
    // follows, so this does not type text.
    void press(int keyCode, SDL_Keymod modifiers = KMOD_NONE, int character = 0)
    {
        SDL_SetModState(modifiers);
        field->onKeyDown(KeyboardMessageData(character, keyCode));
        field->onKeyUp(KeyboardMessageData(character, keyCode));
        SDL_SetModState(KMOD_NONE);
    }
    // Goes the way a player would: the bytes are put on the clipboard and Ctrl+V is pressed, known
    // by its character 'v' with a key code of 0. The clipboard keeps the bytes afterwards.
    void paste(const std::string& bytes)
    {
        setClipboardText(bytes);
        press(0, KMOD_LCTRL, 'v');
    }
    // Start and end as character indexes, the end exclusive. An equal pair means that nothing is
    // selected.
    std::pair<int, int> selection() const { return {field->selectionStart(), field->selectionEnd()}; }

    SmartPtr<LabelInput> field;
    // One entry per run of recordReturn, so the size also tells how often the handler ran.
    std::vector<bool> focusAtReturn;
};

TEST_F(LabelInputTest, EachTypedCharacterReportsAChange)
{
    runWith(field.get(), "node.textChanged = function(self) changes = (changes or 0) + 1 end");
    type("ab\xC3\xA9");
    EXPECT_EQ(field->text().str(), "ab\xC3\xA9");
    EXPECT_EQ(global("changes"), "3");
    // The caret counts characters: "abé" is four bytes, yet the caret stands at 3.
    EXPECT_EQ(field->caret(), 3);
    EXPECT_EQ(field->label()->text().str(), "ab\xC3\xA9");
    type("\xE2\x82\xAC");
    EXPECT_EQ(field->text().str(), "ab\xC3\xA9") << "a character the font lacks is dropped";
}

// Characters advance 10, so a width of 25 holds two. Typing and pasting
// refuse whole what would not fit; setText instead cuts from the end until
// it fits (a password by its mask).
TEST_F(LabelInputTest, FilterLengthWidthAndEncodingLimitWhatIsEntered)
{
    // A limit of -1 means none. An empty pasted text skips the paste and a null set text skips
    // setText, so a row exercises only the ways of entry it names.
    struct Case {
        const char* name;
        const char* filter;
        int maxLength;
        int maxWidth;
        bool password;
        const char* typed;
        const char* pasted;
        const char* set;
        const char* expected;
    };
    // The filter drops single characters where the limits refuse a whole paste: "a1b" leaves "1",
    // then "x2y3z" adds "23". In the row of invalid bytes, a stray 0xFF, a lead byte without its
    // second byte, an overlong form and an encoded surrogate all go, while the valid "é" at the
    // end stays.
    const Case cases[] = {
        {"digits only", "0123456789", -1, -1, false, "a1b", "x2y3z", nullptr, "123"},
        {"a fourth character is refused", "", 3, -1, false, "abcd", "", nullptr, "abc"},
        {"a paste that would pass the limit is refused whole", "", 4, -1, false, "ab", "cde", nullptr, "ab"},
        {"invalid bytes are cleaned out of a paste", "", -1, -1, false, "",
         "a\xFF"
         "b\xC3"
         "c\xC0\xAF"
         "d\xED\xA0\x80"
         "\xC3\xA9",
         nullptr, "abcd\xC3\xA9"},
        {"the limit counts characters, not bytes", "", 3, -1, false, "\xC3\xA9\xC3\xA9", "\xC3\xA9", nullptr,
         "\xC3\xA9\xC3\xA9\xC3\xA9"},
        {"a third character past the width is refused", "", -1, 25, false, "abc", "", nullptr, "ab"},
        {"a paste past the width is refused whole", "", -1, 25, false, "a", "bc", nullptr, "a"},
        {"a set text is cut to the width", "", -1, 25, false, "", "", "wxyz", "wx"},
        {"a set password is cut to what its mask fits", "", -1, 25, true, "", "", "wxyz", "wx"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One field serves all the rows, so the text is emptied and every setting written anew;
        // otherwise a limit or the mask of the row before would still apply.
        field->setText("");
        field->setFilter(c.filter);
        field->setMaxLength(c.maxLength);
        field->setMaxWidth(c.maxWidth);
        field->setPassword(c.password);
        type(c.typed);
        if (*c.pasted)
            paste(c.pasted);
        if (c.set)
            field->setText(c.set);
        EXPECT_EQ(field->text().str(), c.expected);
        // However the text came in, the caret ends behind it, and the label shows as many
        // characters as the text has, even when they are mask characters.
        EXPECT_EQ(field->caret(), field->text().length());
        EXPECT_EQ(field->label()->text().length(), field->text().length());
    }
}

TEST_F(LabelInputTest, APasteOverASelectionFitsWhenTheResultDoes)
{
    field->setMaxLength(3);
    type("abc");
    // Shift+Home selects 0 to 3 with the caret at 0, Right drops that selection and moves to 1,
    // and two Shift+Rights select 1 to 3.
    press(kKeyHome, KMOD_LSHIFT);
    press(kKeyRight);
    press(kKeyRight, KMOD_LSHIFT);
    press(kKeyRight, KMOD_LSHIFT);
    ASSERT_EQ(selection(), (std::pair<int, int>{1, 3}));
    // The field is full, but the two selected characters give way first: 3 - 2 + 2 = 3, which the
    // limit allows.
    paste("XY");
    EXPECT_EQ(field->text().str(), "aXY");
    EXPECT_EQ(field->caret(), 3);
}

TEST_F(LabelInputTest, APasswordShowsBulletsAndCopiesNothing)
{
    field->setPassword(true);
    type("abc");
    EXPECT_EQ(field->label()->text().str(), "\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2");
    // A marker on the clipboard: if copy or cut wrote anything, even bullets, it would be gone.
    setClipboardText("before");
    press(0, KMOD_LCTRL, 'a');
    press(0, KMOD_LCTRL, 'c');
    EXPECT_EQ(getClipboardText().str(), "before");
    press(0, KMOD_LCTRL, 'x');
    EXPECT_EQ(getClipboardText().str(), "before");
    EXPECT_EQ(field->text().str(), "") << "cut still deletes";
}

TEST_F(LabelInputTest, CopyAndCutTakeTheSelectionElseTheWholeText)
{
    type("hello");
    press(0, KMOD_LCTRL, 'c');
    EXPECT_EQ(getClipboardText().str(), "hello");
    // From the caret at 5, two steps left select 3 to 5, the "lo" that the cut takes.
    press(kKeyLeft, KMOD_LSHIFT);
    press(kKeyLeft, KMOD_LSHIFT);
    press(0, KMOD_LCTRL, 'x');
    EXPECT_EQ(getClipboardText().str(), "lo");
    EXPECT_EQ(field->text().str(), "hel");
}

TEST_F(LabelInputTest, ShiftHomeSelectsToTheStartAndRightCollapses)
{
    type("hello");
    press(kKeyHome, KMOD_LSHIFT);
    EXPECT_EQ(selection(), (std::pair<int, int>{0, 5}));
    EXPECT_EQ(field->caret(), 0);
    // Right steps on from the caret at 0 to 1; it does not jump to the far end of the old
    // selection at 5.
    press(kKeyRight);
    EXPECT_EQ(selection(), (std::pair<int, int>{1, 1}));
    EXPECT_EQ(field->caret(), 1);
}

TEST_F(LabelInputTest, BackspaceAndDeleteAtTheEdgesChangeNothing)
{
    type("ab");
    // The handler is set after typing, so the two typed characters are not counted.
    runWith(field.get(), "node.textChanged = function() changes = (changes or 0) + 1 end");
    press(kKeyDelete);
    press(kKeyHome);
    press(kKeyBackspace);
    EXPECT_EQ(field->text().str(), "ab");
    // The global was never set, so it reads as an empty text: no change was reported, not even one
    // that left the text the same.
    EXPECT_EQ(global("changes"), "");
    press(kKeyDelete);
    EXPECT_EQ(field->text().str(), "b");
}

// A player holding an arrow or Delete clicks elsewhere and lets the key go
// there; back in the field, typing must not repeat that key.
TEST_F(LabelInputTest, AKeyReleasedWhileUnfocusedIsNoLongerHeld)
{
    // The caret stands at 2 in "hello" when the key goes down, and the key acts once. Left moves
    // to 1 and gives "hxello", Right moves to 3 and gives "helxlo", Delete takes the first "l" and
    // gives "hexlo". A repeated Left would put the x at 0 instead.
    struct Case {
        const char* name;
        int key;
        const char* typed;
    };
    const Case cases[] = {
        {"Left", kKeyLeft, "hxello"},
        {"Right", kKeyRight, "helxlo"},
        {"Delete", kKeyDelete, "hexlo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        field->setText("hello");
        press(kKeyHome);
        press(kKeyRight);
        press(kKeyRight);
        field->onKeyDown(KeyboardMessageData(0, c.key));
        // The point lies outside the 200 by 20 field, so the press takes the focus away while the
        // key is still down.
        field->onLeftDown(MouseMessageData(500.0f, 500.0f, MouseMessageData::kLeft));
        ASSERT_FALSE(field->isFocused());
        EXPECT_FALSE(field->onKeyUp(KeyboardMessageData(0, c.key))) << "unfocused: not consumed";
        field->setFocused(true);
        // Typing a letter sends a key-down and then its character. The key-down is where a key
        // still thought to be held could act again, so both are sent.
        field->onKeyDown(KeyboardMessageData('X', 0));
        field->onChar(KeyboardMessageData('x', 0));
        EXPECT_EQ(field->text().str(), c.typed);
    }
}

TEST_F(LabelInputTest, ADoubleClickSelectsAWordWithItsSpaceButNotItsComma)
{
    field->setText("ab cd, ef");
    const float y = 8.0f;
    // The label may sit at an offset, so its local x is converted before it is sent. The letters
    // stand at a 0, b 10, space 20, c 25, d 35, comma 45, so 38 falls on "d" and, below, 3 falls
    // on "a". The last argument marks a double click.
    field->onLeftDown(MouseMessageData(field->label()->localToGlobal({38.0f, y}).x, y, MouseMessageData::kLeft, true));
    field->onLeftUp(MouseMessageData(38.0f, y));
    EXPECT_EQ(selection(), (std::pair<int, int>{3, 5})) << "\"cd\" without the comma";
    field->onLeftDown(MouseMessageData(field->label()->localToGlobal({3.0f, y}).x, y, MouseMessageData::kLeft, true));
    EXPECT_EQ(selection(), (std::pair<int, int>{0, 3})) << "\"ab \" with its space";
    EXPECT_EQ(field->caret(), 3);
}

TEST_F(LabelInputTest, ADoubleClickInALongTextSelectsTheWordUnderThePoint)
{
    // "ab ", a word of 20,000 letters, ", ef": characters advance 10 and the
    // space 5, so the long word runs from 25 to 200,025 and "ef" starts at
    // 200,040.
    field->setText("ab " + std::string(20000, 'x') + ", ef");
    struct Case {
        const char* name;
        float x;
        std::pair<int, int> selected;
    };
    // Indexes follow the text: three characters for "ab ", 20,000 letters from 3 to 20003, the
    // comma and space at 20003 and 20004, and "ef" from 20005 to 20007. The last x spans 200,015
    // to 200,025, so 200,018 still hits the long word.
    const Case cases[] = {
        {"the long word near its start", 28.0f, {3, 20003}},
        {"the long word near its end", 200018.0f, {3, 20003}},
        {"the last word", 200043.0f, {20005, 20007}},
    };
    const float y = 8.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        field->onLeftDown(
            MouseMessageData(field->label()->localToGlobal({c.x, y}).x, y, MouseMessageData::kLeft, true));
        EXPECT_EQ(selection(), c.selected);
        EXPECT_EQ(field->caret(), c.selected.second);
    }
}

TEST_F(LabelInputTest, ReturnDropsTheFocusBeforeItsHandlerRuns)
{
    field->returnBinding.callback = &recordReturn;
    EXPECT_TRUE(field->onKeyUp(KeyboardMessageData(0, kKeyEnter)));
    // Exactly one entry, and it is false: the handler ran once, with the focus already gone.
    EXPECT_EQ(focusAtReturn, std::vector<bool>{false});
    EXPECT_FALSE(field->onKeyUp(KeyboardMessageData(0, kKeyEnter))) << "unfocused: not consumed";
    EXPECT_EQ(focusAtReturn.size(), 1u);

    field->setFocused(true);
    // Compares self with the global node that runWith sets, so the handler must get the field's
    // own table and not a copy.
    runWith(field.get(), "node.onReturn = function(self) returned = self == node end");
    field->onKeyUp(KeyboardMessageData(0, kKeyEnter));
    EXPECT_EQ(lua->runString("return tostring(returned)").toStdString(), "true");
    EXPECT_EQ(focusAtReturn.size(), 1u) << "the Lua handler replaces the callback";
}

TEST_F(LabelInputTest, TabReturnAndEscapeEndTheInputAndOnlyEscapeGivesTheTextCursorBack)
{
    auto window = std::make_shared<input_test::FakeWindow>();
    application->setGameWindow(window);
    struct Case {
        const char* name;
        int key;
        // A pointer to member lets one loop put the same callback on a different binding in each
        // row.
        iGuiMethod LabelInput::*binding;
        int cursorAfter;
    };
    const Case cases[] = {
        {"Tab", kKeyTab, &LabelInput::tabBinding, LabelInput::kTextCursor},
        {"Return", kKeyEnter, &LabelInput::returnBinding, LabelInput::kTextCursor},
        {"Escape", kKeyEscape, &LabelInput::escapeBinding, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The record is emptied per row, since the check below expects a single entry.
        focusAtReturn.clear();
        ((*field).*c.binding).callback = &recordReturn;
        // Pressing a key ended the input in the row before, so each row clicks into the field
        // again. This also leaves the mouse over the field, which is why the text cursor can
        // outlast the focus after Tab and Return.
        field->onLeftDown(MouseMessageData(10.0f, 10.0f, MouseMessageData::kLeft));
        field->onLeftUp(MouseMessageData(10.0f, 10.0f));
        ASSERT_TRUE(field->isFocused());
        EXPECT_EQ(window->chooseCursorId(), LabelInput::kTextCursor);
        EXPECT_TRUE(field->onKeyUp(KeyboardMessageData(0, c.key)));
        EXPECT_EQ(focusAtReturn, std::vector<bool>{false}) << "the focus goes before the handler runs";
        EXPECT_EQ(window->chooseCursorId(), c.cursorAfter);
        // Off the field the text cursor goes in every row, so the next one starts from cursor 0.
        field->onMouseMove(MouseMessageData(500.0f, 500.0f));
        EXPECT_EQ(window->chooseCursorId(), 0);
    }
    // The base TearDown does not clear the game window, so the test takes its own away.
    application->setGameWindow(nullptr);
}

TEST_F(LabelInputTest, LosingTheFocusMovesTheCaretToTheEndOnlyWithACaretImage)
{
    loadPictures({{"caret", 2, 12, {0xFF000000u}}});
    for (const bool withImage : {false, true}) {
        SCOPED_TRACE(withImage ? "with a caret image" : "without one");
        field->setCursorImage(withImage ? manager->getImage("gui", "caret") : nullptr);
        // The pass before ended without the focus, and the keys below need it.
        field->setFocused(true);
        field->setText("hello");
        // Left moves from 5 to 4 and Shift+Left to 3, so the caret is at neither end and 3 to 4 is
        // selected. With an image, losing the focus gives 5 and an empty selection; without one,
        // both stay as they are.
        press(kKeyLeft);
        press(kKeyLeft, KMOD_LSHIFT);
        ASSERT_EQ(selection(), std::make_pair(3, 4));
        field->setFocused(false);
        EXPECT_EQ(field->caret(), withImage ? 5 : 3);
        EXPECT_EQ(selection(), withImage ? std::make_pair(5, 5) : std::make_pair(3, 4));
        if (withImage) {
            EXPECT_FALSE(field->caretSprite()->isVisible());
        }
    }
}

TEST_F(LabelInputTest, AFieldWithoutALabelEditsWithoutMeasuring)
{
    SmartPtr<LabelInput> bare(new LabelInput(0.0f, 0.0f, 100.0f, 20.0f));
    bare->setFocused(true);
    // A width limit with no label has nothing to be measured against. Typing, a double click and a
    // key release must all get by without one.
    bare->setMaxWidth(50);
    bare->onChar(KeyboardMessageData('a', 0));
    bare->onChar(KeyboardMessageData('\b', 0));
    bare->onLeftDown(MouseMessageData(10.0f, 5.0f, MouseMessageData::kLeft, true));
    bare->onKeyUp(KeyboardMessageData(0, kKeyBackspace));
    EXPECT_EQ(bare->text().str(), "");
}

TEST_F(LabelInputTest, ALuaDescriptionBuildsTheLabelAndAppliesTheLimits)
{
    SmartPtr<LabelInput> made = fromLua<LabelInput>(
        "{ class = 'LabelInput', width = 100, height = 20, filter = 'abc', maxLength = 2, text = 'cab',"
        " label = { class = 'Label' } }");
    ASSERT_TRUE(made && made->label());
    EXPECT_EQ(made->label()->parent(), made.get());
    // "cab" is longer than the limit of 2 but stays whole. The "a" typed next passes the filter
    // and is still refused, because the text is already past the limit.
    EXPECT_EQ(made->text().str(), "cab") << "setText does not apply maxLength";
    made->setFocused(true);
    made->onChar(KeyboardMessageData('a', 0));
    EXPECT_EQ(made->text().str(), "cab");

    SmartPtr<LabelInput> secret = fromLua<LabelInput>(
        "{ class = 'LabelInput', text = 'pin', password = true, label = { class = 'Label' } }");
    ASSERT_TRUE(secret && secret->label());
    // The description holds text, password and label together, so the label must come out masked
    // whichever of them is applied first.
    EXPECT_EQ(secret->label()->text().str(), "\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2") << "never shown in clear";
}

TEST_F(LabelInputTest, NewBlinkTimesTakeOverTheRunningBlink)
{
    auto tree = AnimTree::create(lua);
    application->setAnimTree(tree);
    loadPictures({{"caret", 2, 12, {0xFF000000u}}});
    field->setCursorImage(manager->getImage("gui", "caret"));
    // The same sprite is watched through the change of times, so the new durations must act on it
    // and not on a new caret.
    Sprite& caret = *field->caretSprite();
    tree->advance(100);
    EXPECT_EQ(caret.color().alpha(), 1.0f) << "shown first, for 500 ms";
    field->setBlinkDurations(1000, 1000);
    // Each frame shows the blink as it stood when the frame began: the shown
    // time under way ends at 500 as it began, then 1000 hidden, 1000 shown.
    struct Step {
        int ms;
        float alpha;
    };
    // Traced by the time each frame begins: 100 is shown, 500 and 600 are hidden, 1500 and 1600
    // are shown, 2500 is hidden again. The new times thus count from 500, not from the moment they
    // were set.
    const Step steps[] = {{400, 1.0f}, {100, 0.0f}, {900, 0.0f}, {100, 1.0f}, {900, 1.0f}, {100, 0.0f}};
    // The tree has already advanced 100 ms, so the first step begins there.
    int begun = 100;
    for (const Step& step : steps) {
        SCOPED_TRACE(begun);
        tree->advance(step.ms);
        EXPECT_EQ(caret.color().alpha(), step.alpha);
        begun += step.ms;
    }
    field->setCursorImage(nullptr);
    application->setAnimTree(nullptr);
}

// Blink times come from data files: no pair of ints, however large, may
// overflow while the caret's period is summed.
TEST_F(LabelInputTest, BlinkTimesAtTheEndsOfIntFromAFileStillBlinkOrHoldTheCaret)
{
    auto tree = AnimTree::create(lua);
    application->setAnimTree(tree);
    loadPictures({{"caret", 2, 12, {0xFF000000u}}});
    struct Case {
        const char* on;
        const char* off;
        float alphaAfterASecond;
    };
    // The largest int twice sums to 4294967294, and even with 1 added it passes the largest int by
    // one; the two smallest sum to -4294967296. A shown time of 2147483647 ms lasts over 24 days,
    // so the caret is still shown after a second. Negative times hold it shown as well.
    const Case cases[] = {
        {"2147483647", "2147483647", 1.0f},
        {"2147483647", "1", 1.0f},
        {"-2147483648", "-2147483648", 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.on) + " " + c.off);
        // The times are pasted in as text, so they pass through the same parsing as a data file's.
        SmartPtr<LabelInput> made = fromProperties<LabelInput>(
            std::string("<LabelInput><String id='section' value='gui'/><String id='cursorimage' value='caret'/>"
                        "<Integer id='durationon' value='")
            + c.on + "'/><Integer id='durationoff' value='" + c.off + "'/></LabelInput>");
        ASSERT_TRUE(made && made->caretSprite());
        made->setFocused(true);
        // Ten frames of 100 ms make the second, so the blink is stepped repeatedly and not just
        // once.
        for (int i = 0; i < 10; ++i)
            tree->advance(100);
        EXPECT_EQ(made->caretSprite()->color().alpha(), c.alphaAfterASecond);
        made->setCursorImage(nullptr);
    }
    application->setAnimTree(nullptr);
}

TEST_F(LabelInputTest, AResetDropsTheKeyHandlersButNotTheFieldsConnection)
{
    field->callback = &recordReturn;
    field->returnBinding.callback = &recordReturn;
    field->reset();
    // The field's own callback belongs to whoever connected it and must outlast a reset, unlike
    // the key binding checked next.
    EXPECT_EQ(field->callback, &recordReturn) << "a dialog's binding of textChanged";
    EXPECT_EQ(field->returnBinding.callback, nullptr);
}

TEST_F(LabelInputTest, TheCaretGoesWithItsField)
{
    loadPictures({{"caret", 2, 12, {0xFF000000u}}});
    field->setCursorImage(manager->getImage("gui", "caret"));
    // Set twice on purpose: the second image must not leave a second caret behind as a sibling.
    field->setCursorImage(manager->getImage("gui", "caret"));
    type("abc");
    ASSERT_NE(field->caretSprite(), nullptr);
    EXPECT_EQ(field->caretSprite()->parent(), field.get());
    EXPECT_EQ(field->caretSprite()->nextSibling(), nullptr) << "the caret stays in front";
    // A weak pointer does not keep the sprite alive, so the lock below fails only if nothing else
    // holds it once the field is gone.
    WeakPtr<Sprite> caret(field->caretSprite());
    field = nullptr;
    EXPECT_FALSE(caret.lock()) << "no reference of the caret outlives the field";
}

// A text from a script or a file may be long. Cutting it to the field's
// width and finding the character under a click look at a few prefixes,
// not at one per character (a 20,000-character text took minutes).
TEST_F(LabelInputTest, ALongTextIsCutAndClickedWithAFewMeasurements)
{
    auto font = std::make_shared<CountingFont>(fontWithAccent());
    // Replaces the fixture's label, so the field measures through the counting font from here on.
    field->setLabel(SmartPtr<Label>(new Label(0.0f, 0.0f, 0.0f, 0.0f, Label::kAutoWidth, font)));
    const std::string text(20000, 'a');
    // A null kept text means the whole text stays, and only then is the caret column used; a cut
    // text expects the caret at its end. A clickX of 0 means no click.
    struct Case {
        const char* name;
        int maxWidth;
        float clickX;
        const char* kept;
        int caret;
    };
    // Characters advance 10 from a padding of 0: the pen after n of them
    // stands at 10 n.
    const Case cases[] = {
        {"cut to two characters", 25, 0.0f, "aa", 0},
        {"cut to nothing", 5, 0.0f, "", 0},
        {"kept whole, clicked near the end", -1, 199962.0f, nullptr, 19996},
        {"kept whole, clicked past the end", -1, 250000.0f, nullptr, 20000},
        {"kept whole, clicked nearer the next character", -1, 1236.0f, nullptr, 124},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        field->setMaxWidth(c.maxWidth);
        // Set back before setText, so the cut and the click share one count.
        font->measured = 0;
        field->setText(text);
        EXPECT_EQ(field->text().str(), c.kept ? std::string(c.kept) : text);
        if (c.clickX > 0.0f)
            field->onLeftDown(MouseMessageData(c.clickX, 5.0f, MouseMessageData::kLeft, false));
        EXPECT_EQ(field->caret(), c.kept ? static_cast<int>(std::string(c.kept).size()) : c.caret);
        // Halving 20,000 takes about 15 looks, so 200 leaves ample room for the cut and the click
        // together, while one look per character would go far past it.
        EXPECT_LT(font->measured, 200);
    }
}

} // namespace
