/*
 * Tests DialogMedium on a small template that holds the parts of all its layouts: two message
 * labels, three buttons and a sprite. Opening a dialog picks a layout and removes the buttons that
 * layout does not use, which the tests see as null pointers and missing children. The header
 * doubles as the name under which the menu finds the dialog, so opening the same header again
 * replaces the earlier one. Clicks are followed through to the messages the menu receives and to
 * the dialog's fade.
 */
#include "games/nookery6/dialogs/DialogMedium.h"
#include "games/nookery6/tests/GameDialogTestSupport.h"
#include "testing/LogCapture.h"

using namespace nookery6_test;
using nookery6::DialogMedium;

namespace {

// The second text is the header that the centring test opens its dialog with; the two must stay
// the same.
const char* const kMediumTexts =
    "<Integer id='DIALOG_FADE_TIME'>100</Integer><String id='BONUS_WIN_HEADER'>Bonus won</String>";

std::string mediumTemplate()
{
    // The three buttons stand together here on purpose, so that a missing one in a test was
    // removed by the dialog.
    return dialog("DialogMedium", "DIALOG_MEDIUM",
                  label("HEADER", 20, 20) + label("MESSAGE", 20, 80) + label("TROPHY_NAME", 20, 60)
                      + label("TROPHY_MESSAGE", 20, 120) + button("Button", "BUTTON_LEFT", 20, 300)
                      + button("Button", "BUTTON_RIGHT", 300, 300) + button("Button", "BUTTON_CENTER", 160, 300)
                      + "<Sprite><String id='name'>KEEPSAKES</String></Sprite>");
}

struct DialogMediumTest : GameDialogTest {
    void SetUp() override { start(mediumTemplate(), kMediumTexts); }

    // The order of the commands differs from DialogMedium::open, which takes the centre command
    // before left and right.
    Vantor::SmartPtr<DialogMedium> openOnMenu(const std::string& header, bool single, const std::string& left = "",
                                              const std::string& right = "", const std::string& center = "")
    {
        Vantor::SmartPtr<DialogMedium> dialog =
            DialogMedium::open(Vantor::UTF8String(header), "Some news", single, center, left, right, "DIALOG_MEDIUM");
        // ASSERT_TRUE cannot be used in a function that returns a value, so a null dialog is
        // reported here and handed back to the caller.
        EXPECT_TRUE(dialog);
        if (dialog)
            menu->openDialog(dialog.get());
        return dialog;
    }
};

TEST_F(DialogMediumTest, TheSameHeaderReplacesTheOpenDialogAtOnce)
{
    Vantor::SmartPtr<DialogMedium> first = openOnMenu("Well done", true);
    Vantor::SmartPtr<DialogMedium> other = openOnMenu("Other news", true);
    // Only the first dialog shares this header; the one opened in between must stay as it is.
    Vantor::SmartPtr<DialogMedium> second = openOnMenu("Well done", true);
    EXPECT_TRUE(first->isObsolete()) << "gone without a fade";
    EXPECT_FALSE(first->isOpen());
    EXPECT_EQ(menu->getDialog("Well done"), second.get());
    EXPECT_EQ(menu->getDialog("Other news"), other.get());
    EXPECT_EQ(second->header()->text().str(), "Well done");
    EXPECT_EQ(second->message()->text().str(), "Some news");
}

TEST_F(DialogMediumTest, AButtonSendsItsCommandToTheOpenerAndTheDialogFadesAway)
{
    struct Case {
        bool single;
        const char* button;
        const char* sent;
    };
    // Every case opens with left "", right "yes" and centre "go on". The menu's record ends each
    // message with a semicolon, so an empty command shows as ";" and no command at all would show
    // as "".
    const Case cases[] = {
        {true, "BUTTON_CENTER", "go on;"}, {false, "BUTTON_LEFT", ";"}, {false, "BUTTON_RIGHT", "yes;"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        menu->messages.clear();
        Vantor::SmartPtr<DialogMedium> dialog = openOnMenu("Question", c.single, "", "yes", "go on");
        click(childOf(dialog.get(), c.button));
        EXPECT_EQ(menu->messages, c.sent) << "an empty command is sent too";
        // Input goes off with the click itself, before a single frame of the fade has run.
        EXPECT_FALSE(dialog->selfInputActive);
        frames(50, 4);
        EXPECT_EQ(menu->getDialog("Question"), nullptr);
    }
}

TEST_F(DialogMediumTest, EachLayoutKeepsOnlyItsButtons)
{
    Vantor::SmartPtr<DialogMedium> single = openOnMenu("One", true);
    EXPECT_NE(single->centerButton(), nullptr);
    EXPECT_EQ(single->leftButton(), nullptr);
    EXPECT_EQ(childOf(single.get(), "BUTTON_RIGHT"), nullptr);
    {
        // The inner block limits the capture to this one call.
        testing_support::LogCapture log;
        single->setLeftButtonImage(nullptr);
        EXPECT_TRUE(log.contains("BUTTON_LEFT")) << "a removed button is logged and left alone";
    }
    // Hidden first, to show that setting an image, even a null one, makes the button visible
    // again.
    single->centerButton()->setVisible(false);
    single->setCenterButtonImage(nullptr);
    EXPECT_TRUE(single->centerButton()->isVisible());

    Vantor::SmartPtr<DialogMedium> two = openOnMenu("Two", false);
    EXPECT_EQ(two->centerButton(), nullptr);
    EXPECT_EQ(childOf(two.get(), "BUTTON_CENTER"), nullptr);
    EXPECT_NE(two->leftButton(), nullptr);
    EXPECT_NE(two->rightButton(), nullptr);
}

TEST_F(DialogMediumTest, TheBonusWinHeaderCentresTheMessage)
{
    Vantor::SmartPtr<DialogMedium> dialog = openOnMenu("Bonus won", true);
    // The template puts the message at 20, 80, so these numbers come from the dialog's code.
    EXPECT_FLOAT_EQ(dialog->message()->x(), 295.0f);
    EXPECT_FLOAT_EQ(dialog->message()->y(), 285.0f);
    EXPECT_EQ(dialog->message()->anchorPoint().kind, Vantor::AnchorPoint::kCenter);
}

TEST_F(DialogMediumTest, APictureGoesJustBeforeTheMessageWhichMovesDown)
{
    Vantor::SmartPtr<DialogMedium> dialog = openOnMenu("With picture", true);
    // Read before the picture is shown, because showing it moves the message.
    const float messageY = dialog->message()->y();
    dialog->showPicture(0, nullptr);
    ASSERT_NE(dialog->picture(), nullptr);
    EXPECT_EQ(dialog->picture()->nextSibling(), dialog->message());
    EXPECT_FLOAT_EQ(dialog->picture()->y(), messageY - 12.0f);
    // The message lands 3 below the picture's own y when the height is 0: from 80, the picture
    // would go to 68 and the message to 71.
    EXPECT_FLOAT_EQ(dialog->message()->y(), messageY - 9.0f) << "an empty picture has no height";
    EXPECT_EQ(dialog->child("KEEPSAKES", true), nullptr);
}

TEST_F(DialogMediumTest, TheTrophyLayoutHasOnlyTheCentreButton)
{
    Vantor::SmartPtr<DialogMedium> dialog =
        DialogMedium::openTrophy("Trophy", "Golden key", "Found every key", "close", "", "", "DIALOG_MEDIUM");
    ASSERT_TRUE(dialog);
    // In this layout message() stands for another label than MESSAGE, so code that sets the text
    // or its width reaches the trophy's own label.
    EXPECT_EQ(dialog->message()->name(), "TROPHY_MESSAGE");
    EXPECT_FLOAT_EQ(dialog->message()->maxWidth(), 460.0f);
    EXPECT_EQ(dialog->message()->text().str(), "Found every key");
    EXPECT_EQ(childOf<Vantor::Label>(dialog.get(), "TROPHY_NAME")->text().str(), "Golden key");
    EXPECT_NE(dialog->centerButton(), nullptr);
    EXPECT_EQ(dialog->leftButton(), nullptr);
}

} // namespace
