/*
 * Drives the dialogs for entering, choosing and removing players on a running menu scene and
 * checks the result in the player manager. The fixture starts the application with small XML
 * templates and texts; open makes a dialog from its template, and the tests then click its buttons
 * or call its handlers. Closing takes time, so frames have to run before a closed dialog is
 * expected to be gone. The removal answer reaches the list by way of the menu, which is why that
 * test brings its own menu scene.
 */
#include "engine/frame/players/PlayerManager.h"
#include "engine/frame/runtime/Message.h"
#include "engine/gui/LabelInput.h"
#include "engine/gui/LabelStyle.h"
#include "engine/gui/Switch.h"
#include "games/nookery6/app/Nookery6Player.h"
#include "games/nookery6/dialogs/DialogMedium.h"
#include "games/nookery6/dialogs/DialogNameInput.h"
#include "games/nookery6/dialogs/DialogPlayerSelect.h"
#include "games/nookery6/dialogs/DialogYesNo.h"
#include "games/nookery6/tests/GameDialogTestSupport.h"
#include "games/nookery_shared/PlayerName.h"
#include "testing/LogCapture.h"

using namespace nookery6_test;
using nookery6::DialogNameInput;
using nookery6::DialogPlayerSelect;

namespace {

std::string playerTemplates()
{
    const std::string input = "<LabelInput><String id='name'>INPUT_NAME</String><Float id='x'>20</Float>"
                              "<Float id='y'>100</Float><Float id='width'>300</Float><Float id='height'>30</Float>"
                              "<Integer id='maxlength'>20</Integer></LabelInput>";
    // One switch and one label serve as the pattern for all five rows of the list. The spacing of
    // 50 is what the list test relies on when it expects rows 0 and 2 to be 100 apart.
    const std::string nameSwitch = "<Switch id='namebutton'><Float id='x'>50</Float><Float id='y'>40</Float>"
                                   "<Float id='width'>300</Float><Float id='height'>40</Float>"
                                   "<Float id='spacing'>50</Float></Switch>"
                                   "<Label id='namelabel'><Float id='x'>10</Float><Float id='y'>5</Float>"
                                   "<Float id='width'>280</Float><Float id='height'>30</Float></Label>";
    return yesNoTemplate()
        + dialog("DialogNameInput", "DIALOG_NEWPLAYER",
                 input + button("Button", "BUTTON_OK", 20, 300) + button("Button", "BUTTON_CANCEL", 300, 300))
        + dialog("DialogPlayerSelect", "DIALOG_PLAYERSELECT",
                 button("Button", "BUTTON_ADD", 20, 340) + button("Button", "BUTTON_REMOVE", 200, 340)
                     + button("Button", "BUTTON_OK", 400, 340),
                 nameSwitch)
        + dialog("DialogMedium", "DIALOG_SMALL",
                 label("HEADER", 20, 20) + label("MESSAGE", 20, 80) + button("Button", "BUTTON_LEFT", 20, 300)
                     + button("Button", "BUTTON_RIGHT", 300, 300) + button("Button", "BUTTON_CENTER", 160, 300));
}

// The text "Remove player" is also the name by which the removal test finds the question, so the
// two have to change together.
const char* const kPlayerTexts = "<String id='CTEXT_PLAYER_EXISTS'>That name is taken.</String>"
                                 "<String id='CTEXT_PLAYER_EXISTS_HEADER'>Name taken</String>"
                                 "<String id='CTEXT_REMOVE_PLAYER_HEADER'>Remove player</String>"
                                 "<String id='CTEXT_REMOVE_PLAYER'>Remove this player?</String>";

// The main menu passes the removal answer on to the player list.
class PlayerMenu : public MenuScene {
public:
    // Relays just the one command, after the base class has handled it. The list is looked up at
    // that moment, and with no list open nothing is passed on.
    void handleMessage(const std::string& command, Vantor::GameNode* sender) override
    {
        MenuScene::handleMessage(command, sender);
        if (command == "REMOVE_PLAYER_YES")
            if (Vantor::Dialog* list = getDialog("DIALOG_PLAYERSELECT"))
                list->handleMessage(command, sender);
    }
};

struct PlayerDialogsTest : GameDialogTest {
    void SetUp() override { start(playerTemplates(), kPlayerTexts); }

    Vantor::PlayerManager& players() { return *app->playerManager(); }
    void addPlayers(std::initializer_list<const char*> names, const char* current)
    {
        for (const char* name : names)
            players().addPlayer(std::make_shared<nookery6::Nookery6Player>(Vantor::UTF8String(name)));
        players().selectPlayer(Vantor::UTF8String(current));
    }
    std::string currentName() { return players().currentPlayer() ? players().currentPlayer()->name().str() : "(none)"; }
    // D appears only in the return type, so callers must name it. A dialog of the wrong type is
    // recorded as a failure and gives a null pointer; ASSERT_TRUE cannot be used here, since it
    // needs a function that returns void.
    template <class D>
    Vantor::SmartPtr<D> open(const std::string& templateName)
    {
        Vantor::SmartPtr<Vantor::Dialog> made = menu->createDialog(templateName);
        Vantor::SmartPtr<D> dialog(dynamic_cast<D*>(made.get()));
        EXPECT_TRUE(dialog) << templateName;
        if (dialog)
            menu->openDialog(dialog.get());
        return dialog;
    }
    DialogNameInput* nameDialog() const { return dynamic_cast<DialogNameInput*>(menu->getDialog("DIALOG_NEWPLAYER")); }
    static void type(DialogNameInput& dialog, const std::string& text)
    {
        dialog.nameInput()->setText(Vantor::UTF8String(text));
    }
    // Calls the input's own binding and so gets past a disabled OK button. That lets the blank
    // names show that Return refuses them too.
    static void pressReturn(DialogNameInput& dialog) { dialog.nameInput()->returnBinding.call(dialog.nameInput()); }
};

TEST_F(PlayerDialogsTest, TheFirstPlayerIsMadeByNameWithoutAWayOut)
{
    Vantor::SmartPtr<DialogNameInput> dialog = open<DialogNameInput>("DIALOG_NEWPLAYER");
    // Without a player there is nothing to go back to, so the cancel button is absent and OK takes
    // the middle of the dialog.
    EXPECT_EQ(childOf(dialog.get(), "BUTTON_CANCEL"), nullptr);
    auto* ok = childOf(dialog.get(), "BUTTON_OK");
    EXPECT_FLOAT_EQ(ok->x(), dialog->width() / 2);
    EXPECT_EQ(ok->anchorPoint().kind, Vantor::AnchorPoint::kTop);
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_TRUE(dialog->nameInput()->isFocused());

    // Blank covers more than ASCII: the last two are the no-break space U+00A0 and the en space
    // U+2002 followed by a plain space.
    for (const char* blank : {"  ", "\t", "\xC2\xA0", "\xE2\x80\x82 "}) {
        type(*dialog, blank);
        EXPECT_FALSE(ok->isEnabled()) << "blank name";
        pressReturn(*dialog);
        EXPECT_EQ(players().players().size(), 0u);
    }
    type(*dialog, "  Ann  ");
    EXPECT_TRUE(ok->isEnabled());
    pressReturn(*dialog);
    EXPECT_EQ(currentName(), "Ann");
    EXPECT_EQ(menu->started, 1) << "the menu's entry begins with the first player";
    EXPECT_GE(menu->welcomes, 1);
    frames(50, 2);
    EXPECT_EQ(nameDialog(), nullptr);

    // Saved: a new player manager reads Ann back.
    auto reread = Vantor::PlayerManager::fromCommand(Vantor::PropertyNode("", "Command"), app->basicProperties().get(),
                                                     app->savedDataDir());
    // A second manager on the same folder shows that the player was written to disk and not just
    // kept in memory. The profile type is announced before load, which meets a profile of that
    // type.
    reread->acceptPlayerType(nookery6::Nookery6Player::kTypeName);
    reread->load();
    ASSERT_TRUE(reread->currentPlayer());
    EXPECT_EQ(reread->currentPlayer()->name().str(), "Ann");
}

TEST_F(PlayerDialogsTest, ATakenNameShowsAnOkOnlyNoticeAndTheDialogStays)
{
    addPlayers({"Ann"}, "Ann");
    Vantor::SmartPtr<DialogNameInput> dialog = open<DialogNameInput>("DIALOG_NEWPLAYER");
    EXPECT_NE(childOf(dialog.get(), "BUTTON_CANCEL"), nullptr) << "with a player, the dialog can be cancelled";
    // The trailing space is cut off before the names are compared, so this counts as the taken
    // name.
    type(*dialog, "Ann ");
    click(childOf(dialog.get(), "BUTTON_OK"));
    auto* notice = dynamic_cast<nookery6::DialogYesNo*>(menu->getDialog("CTEXT_PLAYER_EXISTS"));
    ASSERT_NE(notice, nullptr);
    // The notice is the yes/no dialog with its no button hidden, as there is nothing to choose.
    EXPECT_FALSE(notice->noButton()->isVisible());
    EXPECT_EQ(players().players().size(), 1u);
    EXPECT_EQ(nameDialog(), dialog.get());
    EXPECT_TRUE(dialog->selfInputActive || dialog->color().alpha() < 1.0f) << "not closing";
    EXPECT_TRUE(dialog->nameInput()->isFocused());
}

TEST_F(PlayerDialogsTest, TheListShowsUpToFivePlayersAndAnEmptySlotAsksForAName)
{
    addPlayers({"Ann", "[b]Bob", "Cy"}, "[b]Bob");
    Vantor::SmartPtr<DialogPlayerSelect> list = open<DialogPlayerSelect>("DIALOG_PLAYERSELECT");
    EXPECT_EQ(list->nameLabel(1)->text().str(), "[b]Bob") << "a plain label shows the name as typed";
    EXPECT_EQ(list->nameLabel(3)->text().str(), "");
    EXPECT_TRUE(list->nameButton(1)->isChecked());
    EXPECT_EQ(list->selectedIndex(), 1);
    EXPECT_FLOAT_EQ(list->nameButton(2)->y() - list->nameButton(0)->y(), 100.0f);
    EXPECT_TRUE(list->addButton()->isEnabled());

    // The handler is called with the switch already checked. Choosing row 2 makes Cy current, and
    // the list itself clears Bob's switch so that two rows do not stay checked.
    list->nameButton(2)->setChecked(true);
    list->onNameButton(list->nameButton(2));
    EXPECT_EQ(currentName(), "Cy");
    EXPECT_FALSE(list->nameButton(1)->isChecked());

    // Row 4 has no player, so its check is taken back and the name dialog opens, as a child of the
    // menu and not of the list.
    list->nameButton(4)->setChecked(true);
    list->onNameButton(list->nameButton(4));
    EXPECT_FALSE(list->nameButton(4)->isChecked());
    ASSERT_NE(nameDialog(), nullptr);
    EXPECT_EQ(nameDialog()->parent(), menu.get());

    // Two more players fill the five rows, which disables adding. The manager is changed directly
    // here, so the list is refreshed by hand.
    addPlayers({"Dee", "Eve"}, "Eve");
    list->refresh();
    EXPECT_FALSE(list->addButton()->isEnabled());
    EXPECT_TRUE(list->removeButton()->isEnabled());
}

// A press or release anywhere on the name dialog leaves the typing focus in
// the name field; the list's OK renews the greeting and closes the list.
TEST_F(PlayerDialogsTest, TheNameKeepsTheFocusAndTheListsOkGreetsAndCloses)
{
    addPlayers({"Ann"}, "Ann");
    Vantor::SmartPtr<DialogNameInput> dialog = open<DialogNameInput>("DIALOG_NEWPLAYER");
    const Vantor::MouseMessageData away(dialog->x() + 5.0f, dialog->y() + 5.0f, Vantor::MouseMessageData::kLeft);
    for (const bool press : {true, false}) {
        SCOPED_TRACE(press ? "press" : "release");
        // Focus is taken away first; otherwise the check could pass without the handler doing
        // anything.
        dialog->nameInput()->setFocused(false);
        if (press)
            dialog->onLeftDown(away);
        else
            dialog->onLeftUp(away);
        EXPECT_TRUE(dialog->nameInput()->isFocused());
    }
    click(childOf(dialog.get(), "BUTTON_CANCEL"));
    frames(50, 2);
    EXPECT_EQ(nameDialog(), nullptr) << "cancelled";

    Vantor::SmartPtr<DialogPlayerSelect> list = open<DialogPlayerSelect>("DIALOG_PLAYERSELECT");
    // Earlier steps may have greeted already, so the test looks for a rise and not for a fixed
    // count.
    const int welcomes = menu->welcomes;
    click(childOf(list.get(), "BUTTON_OK"));
    EXPECT_GT(menu->welcomes, welcomes);
    frames(50, 2);
    EXPECT_EQ(menu->getDialog("DIALOG_PLAYERSELECT"), nullptr);
}

TEST_F(PlayerDialogsTest, RemovingTheCurrentPlayerSelectsANeighbour)
{
    // Removal selects the next player, so B gives way to C. The last in the list has no next one
    // and gives way to the one before, C to B. Removing the sole player leaves none.
    const struct {
        std::initializer_list<const char*> names;
        const char* removed;
        const char* after;
    } rows[] = {{{"A", "B", "C"}, "B", "C"}, {{"A", "B", "C"}, "C", "B"}, {{"A"}, "A", "(none)"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.removed);
        // SetUp has already started an application, so each row ends the running one and starts
        // another. The last one is left to the fixture's own TearDown.
        TearDown();
        start(playerTemplates(), kPlayerTexts);
        // PlayerMenu takes the place of the fixture's menu because it relays the answer to the
        // list. The menu pointer has to follow, since open and nameDialog work on whatever it
        // points to.
        Vantor::SmartPtr<PlayerMenu> playerMenu(new PlayerMenu());
        scenes->addScene(playerMenu, "PLAYER_MENU");
        scenes->gotoScene("PLAYER_MENU");
        frame();
        menu = playerMenu;
        // Each row starts from no player (the home is the test's).
        while (!players().players().empty())
            players().deletePlayer(players().players()[0]->name());
        addPlayers(row.names, row.removed);
        Vantor::SmartPtr<DialogPlayerSelect> list = open<DialogPlayerSelect>("DIALOG_PLAYERSELECT");

        click(childOf(list.get(), "BUTTON_REMOVE"));
        Vantor::Dialog* question = menu->getDialog("Remove player");
        ASSERT_NE(question, nullptr);
        // The right button means yes. Its command goes to the menu and from there to the list,
        // which removes the selected player.
        click(childOf(question, "BUTTON_RIGHT"));
        EXPECT_EQ(currentName(), row.after);
        EXPECT_FALSE(players().hasPlayer(Vantor::UTF8String(row.removed)));
        const bool none = players().players().empty();
        EXPECT_EQ(nameDialog() != nullptr, none) << "with no player left the name dialog opens";
        if (none) {
            EXPECT_EQ(childOf(nameDialog(), "BUTTON_CANCEL"), nullptr);
        }
    }
}

TEST_F(PlayerDialogsTest, ARemovalWithNothingSelectedRemovesNothing)
{
    Vantor::SmartPtr<DialogPlayerSelect> list = open<DialogPlayerSelect>("DIALOG_PLAYERSELECT");
    EXPECT_EQ(list->selectedIndex(), -1);
    EXPECT_FALSE(list->removeButton()->isEnabled());
    addPlayers({"Ann"}, "Ann");
    players().selectPlayer(Vantor::UTF8String("nobody"));
    list->refresh();
    testing_support::LogCapture log;
    // The command goes straight to the list without the button, so it is the list's own check for
    // a selected player that keeps Ann.
    list->handleMessage("REMOVE_PLAYER_YES", nullptr);
    EXPECT_TRUE(log.contains("no selected player"));
    EXPECT_EQ(players().players().size(), 1u);
}

TEST_F(PlayerDialogsTest, ANameInAStyledLabelOpensNoTag)
{
    Vantor::SmartPtr<Vantor::LabelStyle> styled(new Vantor::LabelStyle());
    Vantor::SmartPtr<Vantor::Label> plain(new Vantor::Label());
    Vantor::SmartPtr<Vantor::Sprite> picture(new Vantor::Sprite());
    const Vantor::UTF8String name("[color=#ff0000]Bob");
    EXPECT_TRUE(nookery_shared::setPlayerNameText(styled.get(), name));
    // LabelStyle reads square brackets as tags, so the opening one gets a backslash, written as
    // two in the literal. The plain label takes the name as it is, and a Sprite is refused with
    // false.
    EXPECT_EQ(styled->text().str(), "\\[color=#ff0000]Bob");
    EXPECT_TRUE(nookery_shared::setPlayerNameText(plain.get(), name));
    EXPECT_EQ(plain->text().str(), name.str());
    EXPECT_FALSE(nookery_shared::setPlayerNameText(picture.get(), name));
}

} // namespace
