/*
 * Lists the players in a fixed number of slots, each a switch with a label, and lets the user
 * select, add or remove one. The player manager owns the real list; refresh rebuilds the texts,
 * the checks, m_selectedIndex and the button states from it. Slot i stands for player i, so a slot
 * at or past the player count is empty, and a click on it means adding. Removal is asked first,
 * and handleMessage acts on the command that confirms it.
 */
#include "games/nookery6/dialogs/DialogPlayerSelect.h"

#include "engine/frame/ApplicationCore.h"
#include "engine/frame/core/Log.h"
#include "engine/frame/data/BasicProperties.h"
#include "engine/frame/data/ObjectFactory.h"
#include "engine/frame/data/PropertyNode.h"
#include "engine/frame/data/PropertyValue.h"
#include "engine/frame/players/PlayerManager.h"
#include "engine/gui/Button.h"
#include "engine/gui/Label.h"
#include "engine/gui/Switch.h"
#include "engine/scenes/Scene.h"
#include "games/nookery6/dialogs/DialogMedium.h"
#include "games/nookery6/dialogs/PlayerNameText.h"
#include "games/nookery6/dialogs/iPlayerMenu.h"

#include <algorithm>

namespace nookery6 {

namespace {

constexpr float kRemoveHeaderScale = 0.85f;
constexpr float kRemoveHeaderDrop = 4.0f;

Vantor::PlayerManager* playerManager()
{
    return Vantor::gApplication ? Vantor::gApplication->playerManager().get() : nullptr;
}

// A missing manager counts as no players. A count above zero therefore proves that the manager
// exists, and refresh and onNameButton rely on this when they use it without a check.
int playerCount()
{
    const Vantor::PlayerManager* players = playerManager();
    return players ? static_cast<int>(players->players().size()) : 0;
}

Vantor::Scene* currentScene()
{
    const std::shared_ptr<Vantor::SceneManager> scenes = Vantor::applicationSceneManager();
    return scenes ? scenes->currentScene() : nullptr;
}

// Does nothing when the current scene is no player menu.
void updateWelcome()
{
    if (auto* menu = dynamic_cast<iPlayerMenu*>(currentScene()))
        menu->updateWelcomeLabels();
}

} // namespace

void openNameInput()
{
    Vantor::Scene* scene = currentScene();
    if (!scene) {
        Vantor::log("DialogPlayerSelect: no current scene for the name dialog");
        return;
    }
    Vantor::SmartPtr<Vantor::Dialog> dialog = scene->createDialog("DIALOG_NEWPLAYER");
    if (!dialog) {
        Vantor::log("DialogPlayerSelect: no template \"DIALOG_NEWPLAYER\"");
        return;
    }
    dialog->becomeChildOf(scene);
    dialog->show();
}

// Null for a slot out of range and also for one that readProperties could not fill, so callers
// check the result in both cases.
Vantor::Switch* DialogPlayerSelect::nameButton(int slot) const
{
    return slot >= 0 && slot < kSlots ? m_nameButtons[static_cast<std::size_t>(slot)].get() : nullptr;
}

Vantor::Label* DialogPlayerSelect::nameLabel(int slot) const
{
    return slot >= 0 && slot < kSlots ? m_nameLabels[static_cast<std::size_t>(slot)].get() : nullptr;
}

void DialogPlayerSelect::readProperties(const Vantor::PropertyNode* node)
{
    DialogNookery6::readProperties(node);
    const Vantor::PropertyNodePtr buttonNode = node ? node->getNode("namebutton") : nullptr;
    const Vantor::PropertyNodePtr labelNode = node ? node->getNode("namelabel") : nullptr;
    const std::shared_ptr<Vantor::ObjectFactory> factory =
        Vantor::gApplication ? Vantor::gApplication->objectFactory() : nullptr;
    createBackground();
    if (!buttonNode || !labelNode || !factory) {
        Vantor::log("%s: the template lacks \"namebutton\" or \"namelabel\"; no names listed", name().c_str());
    } else {
        const float spacing = Vantor::propertyToFloat(buttonNode->getPropertyPtr("spacing"));
        for (std::size_t i = 0; i < m_nameButtons.size(); ++i) {
            Vantor::SmartPtr<Vantor::Switch> button = factory->create<Vantor::Switch>(buttonNode);
            Vantor::SmartPtr<Vantor::Label> label = factory->create<Vantor::Label>(labelNode);
            if (!button || !label) {
                Vantor::log("%s: \"namebutton\" makes no switch or \"namelabel\" no label", name().c_str());
                // This slot and the later ones stay null; the slots already made go on working.
                break;
            }
            addComponent(button, true);
            // Slots are stacked from the template's own y: with y 50 and spacing 30 they stand at
            // 50, 80, 110 and so on. The label becomes a child of its switch and needs no offset
            // of its own.
            button->setY(button->y() + static_cast<float>(i) * spacing);
            button->callback = &DialogPlayerSelect::nameButtonClicked;
            label->becomeChildOf(button.get());
            label->setObsolete(false);
            m_nameButtons[i] = button;
            m_nameLabels[i] = label;
        }
    }
    m_addButton = requiredChildAs<Vantor::Button>("BUTTON_ADD");
    m_removeButton = requiredChildAs<Vantor::Button>("BUTTON_REMOVE");
    setChildCallback("BUTTON_ADD", &memberCallback<DialogPlayerSelect, &DialogPlayerSelect::onAdd>);
    setChildCallback("BUTTON_REMOVE", &memberCallback<DialogPlayerSelect, &DialogPlayerSelect::onRemove>);
    if (requiredChild("BUTTON_OK"))
        setChildCallback("BUTTON_OK", &memberCallback<DialogPlayerSelect, &DialogPlayerSelect::onOk>);
    // Comes last, because it fills the slots and sets the add and remove buttons fetched above.
    refresh();
}

void DialogPlayerSelect::onShow()
{
    DialogNookery6::onShow();
    fadeIn();
}

void DialogPlayerSelect::refresh()
{
    for (const auto& button : m_nameButtons)
        if (button)
            button->setChecked(false);
    const Vantor::PlayerManager* players = playerManager();
    const int count = playerCount();
    // -1 stands for an empty list, kUnselected for players of whom none is selected. The loop
    // replaces it when it meets the current player; one beyond the last slot is not met, and the
    // selection then stays kUnselected.
    m_selectedIndex = count == 0 ? -1 : kUnselected;
    for (int i = 0; i < kSlots; ++i) {
        Vantor::Label* label = nameLabel(i);
        // Slots past the end are cleared, since a removal shortens the list: going from three
        // players to two would otherwise leave the old name in slot 2.
        if (i >= count) {
            if (label)
                label->setText(Vantor::UTF8String());
            continue;
        }
        const Vantor::PlayerManager::PlayerPtr& player = players->players()[static_cast<std::size_t>(i)];
        setPlayerNameText(label, player->name());
        if (player == players->currentPlayer()) {
            if (Vantor::Switch* button = nameButton(i))
                button->setChecked(true);
            m_selectedIndex = i;
            updateWelcome();
        }
    }
    if (m_addButton)
        m_addButton->setEnabled(count < kSlots);
    if (m_removeButton)
        m_removeButton->setEnabled(count > 0);
}

void DialogPlayerSelect::nameButtonClicked(Vantor::ToStringable* dialog, Vantor::ToStringable* sender)
{
    if (auto* self = dynamic_cast<DialogPlayerSelect*>(dialog))
        self->onNameButton(dynamic_cast<Vantor::Switch*>(sender));
}

void DialogPlayerSelect::onNameButton(Vantor::Switch* clicked)
{
    // onAdd opens another dialog in the middle of the loop, and the loop goes on using this
    // dialog's slots afterwards.
    Vantor::SmartPtr<DialogPlayerSelect> hold(this);
    const int count = playerCount();
    for (int i = 0; i < kSlots; ++i) {
        Vantor::Switch* button = nameButton(i);
        if (!button)
            continue;
        // The switches behave as a group: the others are unchecked, and the clicked one is set
        // explicitly, whatever state the click left it in.
        if (button != clicked) {
            button->setChecked(false);
        } else if (i < count) {
            m_selectedIndex = i;
            Vantor::PlayerManager* players = playerManager();
            players->selectPlayer(players->players()[static_cast<std::size_t>(i)]->name());
            button->setChecked(true);
        } else {
            // onAdd's refresh checks the current player's switch again. That check survives the
            // rest of the loop, because the player's slot lies below this empty one and has
            // already been passed. With two players and a click on slot 3, only slot 3 and those
            // after it are still to be unchecked.
            onAdd();
            button->setChecked(false);
        }
    }
}

void DialogPlayerSelect::onAdd()
{
    // Brings back the current player's check before the name dialog opens; with all slots taken,
    // this is all that happens.
    refresh();
    if (playerCount() < kSlots)
        openNameInput();
}

void DialogPlayerSelect::onRemove()
{
    // False asks for two buttons, of which only the right one carries a command that handleMessage
    // knows.
    Vantor::SmartPtr<DialogMedium> question =
        DialogMedium::open(Vantor::UTF8String(Vantor::gameText("CTEXT_REMOVE_PLAYER_HEADER")),
                           Vantor::UTF8String(Vantor::gameText("CTEXT_REMOVE_PLAYER")), false, "", "",
                           "REMOVE_PLAYER_YES", "DIALOG_SMALL");
    Vantor::Scene* scene = currentScene();
    if (!question || !scene)
        return;
    if (Vantor::Label* header = question->header()) {
        header->setScale(kRemoveHeaderScale);
        // The drop is relative to the y that the layout gave the header, so it has to follow open:
        // a y of 20 becomes 24.
        header->setY(header->y() + kRemoveHeaderDrop);
    }
    question->becomeChildOf(scene);
    question->show();
    question->fadeIn();
}

void DialogPlayerSelect::handleMessage(const std::string& command, Vantor::GameNode*)
{
    if (command == "REMOVE_PLAYER_YES")
        removeSelectedPlayer();
}

void DialogPlayerSelect::removeSelectedPlayer()
{
    Vantor::SmartPtr<DialogPlayerSelect> hold(this);
    Vantor::PlayerManager* players = playerManager();
    const int count = playerCount();
    // The index must lie below both the player count and the slot count: with two players, index 2
    // is refused.
    if (!players || m_selectedIndex < 0 || m_selectedIndex >= std::min(count, kSlots)) {
        // Nothing is selected (no player, or none of those listed is current).
        Vantor::log("DialogPlayerSelect: no selected player to remove (slot %d of %d)", m_selectedIndex, count);
        refresh();
        return;
    }
    // The list, not the label, names the player: a label may show the name
    // escaped.
    const Vantor::UTF8String name = players->players()[static_cast<std::size_t>(m_selectedIndex)]->name();
    // If the player to be deleted is the current one, another is selected first, so that the
    // current player is not the one being deleted.
    if (players->currentPlayer() && players->currentPlayer()->name() == name) {
        // The following player takes over, or the one before when the last is removed. With three
        // players, removing index 1 selects 2, and removing index 2 gives 3, which is too high, so
        // 3 - 2 = 1. With a single player the result is -1 and nobody is selected.
        int next = m_selectedIndex + 1;
        if (next >= count)
            next = count - 2;
        if (next >= 0)
            players->selectPlayer(players->players()[static_cast<std::size_t>(next)]->name());
        m_selectedIndex = next;
    }
    players->deletePlayer(name);
    // The index set above counts in the list before the deletion, so it has to be worked out anew:
    // the player at 2 now stands at 1.
    refresh();
    // With the last player gone a new one must be made; the name dialog finds the list empty and
    // drops its cancel button.
    if (playerCount() == 0)
        openNameInput();
}

void DialogPlayerSelect::onOk()
{
    updateWelcome();
    // Makes the dialog itself the target of its close action, as onCloseButton does, before the
    // fade reads it.
    setTarget(this);
    fadeOutAndClose();
}

} // namespace nookery6
