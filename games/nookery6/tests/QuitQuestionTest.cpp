/*
 * Checks the yes-no dialogs opened through nookery_shared against a menu scene built from a small
 * template and text table. A dialog is stored under its message key, and that name drives the
 * rest: it finds the open question, keeps a repeated request from stacking a second one, and lets
 * a new dialog replace an older one with the same key. What a click on Yes does depends on the
 * function passed when the dialog is made.
 */
#include "games/nookery_shared/QuitQuestion.h"
#include "games/nookery6/dialogs/DialogYesNo.h"
#include "games/nookery6/tests/GameDialogTestSupport.h"
#include "testing/LogCapture.h"

using namespace nookery6_test;

namespace {

// The keys double as dialog names, so the tests look dialogs up by the same strings that select
// these texts.
const char* const kQuitTexts = "<String id='CTEXT_QUESTION_QUIT'>Leave the game?</String>"
                               "<String id='CTEXT_QUIT_HEADER'>Quit</String>"
                               "<String id='CTEXT_PLAYER_EXISTS'>That name is taken.</String>"
                               "<String id='CTEXT_PLAYER_EXISTS_HEADER'>Name taken</String>";

struct QuitQuestionTest : GameDialogTest {
    int questionsOnScene() const
    {
        int count = 0;
        for (const auto& dialog : menu->dialogs())
            count += dialog->name() == "CTEXT_QUESTION_QUIT";
        return count;
    }
    // Null when no question is open, which the tests use to see that it closed.
    nookery6::DialogYesNo* question() const
    {
        return dynamic_cast<nookery6::DialogYesNo*>(menu->getDialog("CTEXT_QUESTION_QUIT"));
    }
};

// Counted at file scope because the dialog takes a plain function pointer, which cannot carry
// state. A test must set it to 0 before it clicks.
int gYesCalls = 0;
void countYes(Vantor::ToStringable*, Vantor::ToStringable*) { ++gYesCalls; }

TEST_F(QuitQuestionTest, ASecondRequestAddsNoSecondQuestion)
{
    start(yesNoTemplate(), kQuitTexts);
    EXPECT_TRUE(nookery_shared::askQuitQuestionOnWindowClose());
    frame();
    // The return value is true again although nothing new is opened: it says that a question is
    // up, so the window stays open.
    EXPECT_TRUE(nookery_shared::askQuitQuestionOnWindowClose());
    EXPECT_EQ(questionsOnScene(), 1);
    nookery6::DialogYesNo* open = question();
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->parent(), menu.get());
    EXPECT_EQ(open->header()->text().str(), "Quit");
    EXPECT_EQ(open->message()->text().str(), "Leave the game?");
}

TEST_F(QuitQuestionTest, NoClosesAtOnceAndTheNextRequestAsksAgainYesEndsTheGame)
{
    start(yesNoTemplate(), kQuitTexts);
    ASSERT_TRUE(nookery_shared::askQuitQuestion());
    // No frame is run between this click and the check, so the dialog has to leave the menu within
    // the click itself.
    click(question()->noButton());
    EXPECT_EQ(question(), nullptr) << "No closes without a fade";
    EXPECT_TRUE(app->isRunning());

    ASSERT_TRUE(nookery_shared::askQuitQuestion());
    ASSERT_NE(question(), nullptr);
    click(question()->yesButton());
    EXPECT_FALSE(app->isRunning());
}

TEST_F(QuitQuestionTest, WithoutTheYesNoTemplateTheWindowStillCloses)
{
    start("");
    testing_support::LogCapture log;
    // False lets the window close. Without that answer, a missing template would leave the player
    // with no question and no way to close the window.
    EXPECT_FALSE(nookery_shared::askQuitQuestionOnWindowClose());
    EXPECT_TRUE(log.contains("DIALOG_YESNO"));
    EXPECT_TRUE(menu->dialogs().empty());
}

TEST_F(QuitQuestionTest, TheSameMessageKeyReplacesTheOpenQuestion)
{
    start(yesNoTemplate(), kQuitTexts);
    // openYesNoDialog makes the dialog, and openDialog puts it on the menu. The smart pointer
    // keeps the first one readable after the second has taken its place.
    Vantor::SmartPtr<Vantor::Dialog> first =
        nookery_shared::openYesNoDialog(*menu, "CTEXT_PLAYER_EXISTS", "CTEXT_QUIT_HEADER", &countYes);
    menu->openDialog(first.get());
    Vantor::SmartPtr<Vantor::Dialog> second =
        nookery_shared::openYesNoDialog(*menu, "CTEXT_PLAYER_EXISTS", "CTEXT_QUIT_HEADER", &countYes);
    menu->openDialog(second.get());
    EXPECT_TRUE(first->isObsolete());
    EXPECT_EQ(menu->dialogs().size(), 1u);

    auto* yesNo = dynamic_cast<nookery6::DialogYesNo*>(second.get());
    ASSERT_NE(yesNo, nullptr);
    gYesCalls = 0;
    click(yesNo->yesButton());
    EXPECT_EQ(gYesCalls, 1);
    EXPECT_EQ(menu->getDialog("CTEXT_PLAYER_EXISTS"), second.get()) << "Yes leaves closing to its function";
}

TEST_F(QuitQuestionTest, TheTakenNameNoticeHasOneOkButton)
{
    start(yesNoTemplate(), kQuitTexts);
    // No function is passed here, so the button falls back to closing the dialog; with countYes in
    // the test above it stayed open.
    Vantor::SmartPtr<Vantor::Dialog> made =
        nookery_shared::openYesNoDialog(*menu, "CTEXT_PLAYER_EXISTS", "CTEXT_PLAYER_EXISTS_HEADER", nullptr);
    auto* notice = dynamic_cast<nookery6::DialogYesNo*>(made.get());
    ASSERT_NE(notice, nullptr);
    notice->makeOkOnly();
    // The remaining button moves to x 383, and the No button is both hidden and disabled so that
    // it cannot take input.
    EXPECT_FLOAT_EQ(notice->yesButton()->x(), 383.0f);
    EXPECT_FALSE(notice->noButton()->isVisible());
    EXPECT_FALSE(notice->noButton()->isEnabled());
    menu->openDialog(made.get());
    click(notice->yesButton());
    EXPECT_EQ(menu->getDialog("CTEXT_PLAYER_EXISTS"), nullptr) << "without a function, OK closes the notice";
}

TEST_F(QuitQuestionTest, ATemplateWithoutItsChildrenIsLoggedByName)
{
    // This template has a HEADER and nothing else. The question still opens with its header text,
    // and one log entry per absent child tells which names to add.
    start(dialog("DialogYesNo", kYesNo, label("HEADER", 0, 0)), kQuitTexts);
    testing_support::LogCapture log;
    ASSERT_TRUE(nookery_shared::askQuitQuestion());
    for (const char* name : {"MESSAGE", "BUTTON_YES", "BUTTON_NO"})
        EXPECT_TRUE(log.contains(name)) << name;
    EXPECT_EQ(question()->header()->text().str(), "Quit");
}

} // namespace
