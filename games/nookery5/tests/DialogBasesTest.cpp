/*
 * Checks the two dialog classes against small templates built in the tests: darkening, fades,
 * closing and its callback, then the message dialog's naming and reuse, button layout, commands
 * and picture placement. A test calls start() before it opens a dialog, because start() runs the
 * game and makes the menu scene that holds the dialogs. Time passes through frame() and frames(),
 * so fades, removals and callbacks show up after an exact number of milliseconds. The closing test
 * gets its results through a global pointer, which the fixture sets before the test body runs.
 */
#include "engine/frame/core/ToStringable.h"
#include "engine/media/Image.h"
#include "games/nookery5/dialogs/DialogMedium.h"
#include "games/nookery5/dialogs/DialogNookery5.h"
#include "games/nookery5/tests/DialogTestSupport.h"

using namespace nookery5_test;
using nookery5::DialogMedium;
using nookery5::DialogNookery5;

namespace {

// The extra elements go into the dialog itself, beside its width and height, not among its
// components.
std::string plainDialog(const std::string& extra = "")
{
    return dialog("DialogNookery5", "DIALOG_PLAIN", button("BUTTON_CLOSE"), extra);
}

// Counts the on-closed calls and whether the dialog had left its scene by then.
struct ClosedRecord {
    int calls = 0;
    // Taken from the dialog's open state at the latest call; false as well when the callback's
    // second argument is no DialogNookery5.
    bool removedFirst = false;
};
// The callback is a plain function, so it finds the running test's record here. SetUp must have
// set the pointer before a dialog closes, as recordClosed writes through it.
ClosedRecord* gClosed = nullptr;
void recordClosed(Vantor::ToStringable*, Vantor::ToStringable* dialog)
{
    ++gClosed->calls;
    auto* closed = dynamic_cast<DialogNookery5*>(dialog);
    gClosed->removedFirst = closed && !closed->isOpen();
}

struct DialogBasesTest : DialogTest {
    void SetUp() override { gClosed = &closed; }
    ClosedRecord closed;
};

// A cover of alpha 0.5 is the sign of darkening. The flag counts as off when it is missing, empty
// or the text "false"; the text "0" is none of these, so it darkens just as a Boolean true does.
TEST_F(DialogBasesTest, DarkeningFollowsTheTemplatesFlag)
{
    struct Case {
        const char* flag; // null: no flag
        bool dims;
    };
    start(plainDialog() + dialog("DialogNookery5", "DIALOG_FALSE", "", "<String id='dodarkenbackground'>false</String>")
          + dialog("DialogNookery5", "DIALOG_EMPTY", "", "<String id='dodarkenbackground'></String>")
          + dialog("DialogNookery5", "DIALOG_ZERO", "", "<String id='dodarkenbackground'>0</String>")
          + dialog("DialogNookery5", "DIALOG_TRUE", "", "<Boolean id='dodarkenbackground'>true</Boolean>"));
    for (const auto& [name, dims] :
         {std::pair{"DIALOG_PLAIN", false}, std::pair{"DIALOG_FALSE", false}, std::pair{"DIALOG_EMPTY", false},
          std::pair{"DIALOG_ZERO", true}, std::pair{"DIALOG_TRUE", true}}) {
        Vantor::SmartPtr<DialogNookery5> shown = open<DialogNookery5>(name);
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->coverColor().alpha() == 0.5f, dims) << name;
        EXPECT_EQ(shown->movable(), false);
    }
}

// fadeIn() makes the dialog transparent and cuts its input at once, before a frame has passed. Of
// the 250 ms, four frames of 50 ms cover 200 and input is still off; two more reach 300, past the
// end, where alpha is 1 and input is back.
TEST_F(DialogBasesTest, AFadeInHoldsInputOffUntilItEnds)
{
    start(plainDialog(), kFadeTime);
    Vantor::SmartPtr<DialogNookery5> shown = open<DialogNookery5>("DIALOG_PLAIN");
    ASSERT_TRUE(shown);
    shown->fadeIn();
    EXPECT_FALSE(takesInput(*shown));
    EXPECT_FLOAT_EQ(shown->color().alpha(), 0.0f);
    frames(50, 4);
    EXPECT_FALSE(takesInput(*shown)) << "200 of 250 ms";
    frames(50, 2);
    EXPECT_FLOAT_EQ(shown->color().alpha(), 1.0f);
    EXPECT_TRUE(takesInput(*shown));
}

// The dialog goes in frame number framesToGo: 250 ms take five frames of 50 ms, while a missing or
// zero fade time still takes one. close() itself cuts input at once but neither removes the dialog
// nor calls back. The callback comes after the removal, so a handler already finds the scene
// without the dialog.
TEST_F(DialogBasesTest, CloseFadesOutRemovesThenCallsBackOnce)
{
    struct Case {
        const char* texts;
        int framesToGo; // of 50 ms
    };
    for (const Case& c : {Case{kFadeTime, 5}, Case{"", 1}, Case{"<Integer id='DIALOG_FADE_TIME'>0</Integer>", 1}}) {
        SCOPED_TRACE(c.texts);
        // The record belongs to the fixture and outlives a single case, so the previous case's
        // count is cleared.
        closed = {};
        start(plainDialog(), c.texts);
        Vantor::SmartPtr<DialogNookery5> shown = open<DialogNookery5>("DIALOG_PLAIN");
        ASSERT_TRUE(shown);
        shown->setOnClosed(menu.get(), &recordClosed);
        shown->close();
        shown->close();
        EXPECT_FALSE(takesInput(*shown));
        // All frames but the last: four for the 250 ms fade, none for the other two cases, where
        // the checks below show that close() alone has removed nothing.
        frames(50, c.framesToGo - 1);
        EXPECT_EQ(closed.calls, 0);
        EXPECT_TRUE(menu->getDialog("DIALOG_PLAIN"));
        frame(50);
        EXPECT_EQ(closed.calls, 1);
        EXPECT_TRUE(closed.removedFirst);
        EXPECT_FALSE(menu->getDialog("DIALOG_PLAIN"));
        frames(50, 10);
        EXPECT_EQ(closed.calls, 1) << "a second close adds nothing";
        // Ends this case's game so that the next start() builds a new one. The framework's own
        // TearDown after the last case finds app empty and skips the shutdown.
        TearDown();
    }
}

// Closing during the fade-in: the fade-in's end must not give input back
// to a dialog that is fading out (a button would fire twice).
TEST_F(DialogBasesTest, ClosingDuringTheFadeInKeepsInputOff)
{
    start(plainDialog(), kFadeTime);
    Vantor::SmartPtr<DialogNookery5> shown = open<DialogNookery5>("DIALOG_PLAIN");
    ASSERT_TRUE(shown);
    shown->fadeIn();
    // 100 of 250 ms: the fade-in is still running when close() comes, and would end 150 ms later.
    frames(50, 2);
    shown->close();
    // At most 600 ms, so a dialog that stays fails the check after the loop instead of keeping the
    // test running. Input is checked after each frame because the old fade-in's end falls within
    // this time.
    for (int i = 0; i < 12 && menu->getDialog("DIALOG_PLAIN"); ++i) {
        frame(50);
        EXPECT_FALSE(takesInput(*shown)) << "frame " << i;
    }
    EXPECT_FALSE(menu->getDialog("DIALOG_PLAIN"));
}

// No texts are given, so there is no fade time and a closed message is gone after one frame.
struct DialogMediumTest : DialogTest {
    void startMedium() { start(mediumTemplate("DIALOG_SMALL")); }
    // The commands are passed in the order centre, left, right. The left one is empty, which the
    // test of the sent commands relies on.
    static Vantor::SmartPtr<DialogMedium> message(const std::string& header, bool centerOnly,
                                                  const std::string& right = "RIGHT")
    {
        return DialogMedium::open("DIALOG_SMALL", Vantor::UTF8String(header), Vantor::UTF8String("text"), centerOnly,
                                  "CENTER", "", right);
    }
    int dialogCount() const { return static_cast<int>(menu->dialogs().size()); }
};

// A header that is not empty becomes the dialog's name, so the second "Exit?" pushes out the first
// and one dialog remains. An empty header leaves the template's name, and asking again hands back
// the same object with its new commands, here "TWO" in place of "ONE".
TEST_F(DialogMediumTest, TheSameHeaderReplacesAnEmptyHeaderReuses)
{
    startMedium();
    Vantor::SmartPtr<DialogMedium> first = message("Exit?", false);
    Vantor::SmartPtr<DialogMedium> second = message("Exit?", false);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_EQ(dialogCount(), 1);
    EXPECT_EQ(second->name(), "Exit?");

    Vantor::SmartPtr<DialogMedium> unnamed = message("", false, "ONE");
    Vantor::SmartPtr<DialogMedium> again = message("", false, "TWO");
    EXPECT_EQ(unnamed, again);
    EXPECT_EQ(again->name(), "DIALOG_SMALL");
    EXPECT_EQ(dialogCount(), 2);
    again->handleMessage("BUTTON_RIGHT", again->rightButton());
    EXPECT_EQ(menu->messages, "TWO;");

    // A reused dialog whose side buttons an earlier layout removed cannot
    // show them: a fresh one takes its place.
    Vantor::SmartPtr<DialogMedium> centred = message("", true);
    // Runs the purge of obsolete nodes before the next request for an unnamed dialog.
    frame();
    Vantor::SmartPtr<DialogMedium> sides = message("", false);
    ASSERT_TRUE(sides);
    EXPECT_NE(sides, centred);
    EXPECT_TRUE(sides->leftButton() && sides->rightButton());
}

// The buttons a layout does not use leave the tree instead of being hidden, so a lookup by name
// gives null, as centerButton() does. The two passes use different headers, so the second does not
// replace the first.
TEST_F(DialogMediumTest, TheLayoutRemovesTheOtherButtonsAndTheirHolders)
{
    startMedium();
    for (bool centerOnly : {true, false}) {
        Vantor::SmartPtr<DialogMedium> shown = message(centerOnly ? "one" : "two", centerOnly);
        ASSERT_TRUE(shown);
        frame();
        for (const char* name : {"BUTTON_LEFT", "BUTTON_RIGHT", "BUTTONHOLDER_LEFT", "BUTTONHOLDER_RIGHT"})
            EXPECT_EQ(shown->child(name, true) == nullptr, centerOnly) << name;
        for (const char* name : {"BUTTON_CENTER", "BUTTONHOLDER_CENTER"})
            EXPECT_EQ(shown->child(name, true) == nullptr, !centerOnly) << name;
        EXPECT_EQ(shown->centerButton() == nullptr, !centerOnly);
        EXPECT_EQ(shown->headerLabel()->text().str(), centerOnly ? "one" : "two");
    }
}

// MenuScene appends ";" to whatever command it gets, so a lone ";" proves that the left button's
// empty command was sent. The unknown button adds nothing to it.
TEST_F(DialogMediumTest, AButtonSendsItsCommandEvenEmptyThenCloses)
{
    startMedium();
    Vantor::SmartPtr<DialogMedium> shown = message("Sure?", false);
    ASSERT_TRUE(shown);
    menu->openDialog(shown.get());
    shown->handleMessage("BUTTON_LEFT", shown->leftButton());
    shown->handleMessage("BUTTON_ELSEWHERE", nullptr);
    EXPECT_EQ(menu->messages, ";");
    EXPECT_TRUE(shown->isClosing());
    frame();
    EXPECT_FALSE(menu->getDialog("Sure?"));
}

// The expected picture positions fit half the message's top plus 46, with a half going up: 205
// gives 102.5 + 46 = 148.5, so 149, and 240 gives 166. The top does not simply shrink as the
// height grows: height 115 gives 240, more than the 230 of height 100.
TEST_F(DialogMediumTest, APictureFitsBelowTheMessage)
{
    struct Place {
        float height, messageY, pictureY;
    };
    for (const Place& p : {Place{150, 205, 149}, Place{100, 230, 161}, Place{115, 240, 166}}) {
        const float top = DialogMedium::messageTop(p.height);
        EXPECT_FLOAT_EQ(top, p.messageY) << p.height;
        EXPECT_FLOAT_EQ(DialogMedium::pictureY(top), p.pictureY) << p.height;
    }
    struct Scale {
        float width, height, scale;
    };
    // A picture of 30 x 20 keeps its size, while one of 5000 x 5000 comes down to 500 x 500.
    for (const Scale& s : {Scale{600, 50, 0.5f}, Scale{30, 20, 1.0f}, Scale{5000, 5000, 0.1f}, Scale{300, 200, 0.5f}})
        EXPECT_FLOAT_EQ(DialogMedium::pictureScale(s.width, s.height), s.scale) << s.width << "x" << s.height;

    startMedium();
    Vantor::SmartPtr<DialogMedium> shown = message("Found", true);
    ASSERT_TRUE(shown);
    menu->openDialog(shown.get());
    DialogMedium::showKeepsakes(*shown, std::make_shared<Vantor::Image>(), 0);
    // Held here so that its parent can still be asked for once the second call has replaced it.
    Vantor::SmartPtr<Vantor::Sprite> first(shown->picture());
    DialogMedium::showKeepsakes(*shown, std::make_shared<Vantor::Image>(), 0);
    frame();
    ASSERT_TRUE(shown->picture());
    EXPECT_FALSE(first->parent()) << "the earlier picture is replaced";
    EXPECT_EQ(shown->picture()->parent(), shown->messageLabel()->parent());
    EXPECT_EQ(shown->picture()->nextSibling(), shown->messageLabel()) << "drawn behind the text";
    EXPECT_FLOAT_EQ(shown->picture()->x(), 314.0f);

    // A picture of 600 x 50 under a message without a font: no outline, so
    // its height 0 counts as 25.
    auto renderer = testing_support::RecordingRenderer::create();
    DialogMedium::showKeepsakes(*shown, renderer->solidImage("wide", 600, 50), 0);
    EXPECT_FLOAT_EQ(shown->messageLabel()->width(), 519.0f);
    EXPECT_FLOAT_EQ(shown->messageLabel()->y(), 330.0f);
    // The same relation as in the table above: 330 / 2 + 46 = 211.
    EXPECT_FLOAT_EQ(shown->picture()->y(), 211.0f);
    EXPECT_FLOAT_EQ(shown->picture()->scaleX(), 0.5f);
    EXPECT_FLOAT_EQ(shown->picture()->scaleY(), 0.5f);
}

} // namespace
