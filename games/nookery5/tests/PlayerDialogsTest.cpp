/*
 * Enters names into the new-player dialog of a started test app and checks what becomes of them: a
 * fresh name makes a player, a taken one brings up a notice and leaves the dialog open. The dialog
 * templates and texts are built as strings and passed to start(), after which open() makes a
 * dialog and enter() fills and confirms it. The second half of the test needs the first, because
 * the player made there owns the name that is then refused.
 */
#include "engine/frame/players/PlayerManager.h"
#include "engine/gui/LabelInput.h"
#include "games/nookery5/app/Nookery5Player.h"
#include "games/nookery5/dialogs/DialogMedium.h"
#include "games/nookery5/dialogs/DialogNameInput.h"
#include "games/nookery5/dialogs/DialogPlayerSelect.h"
#include "games/nookery5/tests/DialogTestSupport.h"

using namespace nookery5_test;
using namespace nookery5;

namespace {

std::string playerTemplates()
{
    return dialog("DialogNameInput", "DIALOG_NEWPLAYER",
                  widget("LabelInput", "INPUT_NAME", 20, 20) + button("BUTTON_OK", 20, 100)
                      + button("BUTTON_CANCEL", 200, 100))
        + mediumTemplate("DIALOG_SMALL");
}

const char* const kTexts = "<String id='CTEXT_PLAYER_EXISTS_HEADER'>Name taken</String>"
                           "<String id='CTEXT_PLAYER_EXISTS'>Try another.</String>";

struct PlayerDialogsTest : DialogTest {
    Vantor::PlayerManager& players() const { return *app->playerManager(); }
    static void enter(DialogNameInput& dialog, const std::string& text)
    {
        dialog.nameInput()->setText(Vantor::UTF8String(text));
        dialog.onOk();
    }
};

// Nookery5's row of the shared dialogs: its own player class, its message
// dialog for a taken name, and its close.
TEST_F(PlayerDialogsTest, ANewNameMakesANookery5PlayerATakenOneAsksAgain)
{
    start(playerTemplates(), kTexts);
    Vantor::SmartPtr<DialogNameInput> first = open<DialogNameInput>("DIALOG_NEWPLAYER");
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->child("BUTTON_CANCEL", true)) << "no player yet";
    // The outer spaces must be trimmed: "  Ann  " is kept as "Ann", and the second dialog collides
    // with exactly that.
    enter(*first, "  Ann  ");
    ASSERT_EQ(players().players().size(), 1u);
    EXPECT_TRUE(std::dynamic_pointer_cast<Nookery5Player>(players().currentPlayer()));
    EXPECT_EQ(players().currentPlayer()->name().str(), "Ann");
    EXPECT_EQ(menu->welcomes, 1);
    EXPECT_TRUE(first->isClosing());
    frames(16, 3);

    Vantor::SmartPtr<DialogNameInput> second = open<DialogNameInput>("DIALOG_NEWPLAYER");
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->child("BUTTON_CANCEL", true));
    enter(*second, "Ann");
    // The notice is found under its translated header text, not under the name of its template.
    auto* notice = dynamic_cast<DialogMedium*>(menu->getDialog("Name taken"));
    ASSERT_TRUE(notice);
    EXPECT_TRUE(notice->centerOnly());
    EXPECT_EQ(notice->messageLabel()->text().str(), "Try another.");
    EXPECT_FALSE(second->isClosing()) << "the name dialog stays for another try";
    EXPECT_EQ(players().players().size(), 1u);
}

} // namespace
