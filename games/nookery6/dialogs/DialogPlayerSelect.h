#pragma once
#include "engine/gui/Button.h"
#include "engine/gui/Label.h"
#include "engine/gui/Switch.h"
#include "games/nookery6/dialogs/DialogNookery6.h"

#include <array>

namespace nookery6 {

// The list of players: up to five name switches (made from the template's
// "namebutton", each moved down by its "spacing", with a "namelabel"
// inside). Clicking a name makes that player current; an empty slot, or
// "BUTTON_ADD", asks for a new name; "BUTTON_REMOVE" asks before removing
// the selected player; "BUTTON_OK" closes the list.
class DialogPlayerSelect : public DialogNookery6 {
public:
    class _Factory : public Vantor::NodeFactory<DialogPlayerSelect> {};

    static constexpr int kSlots = 5;
    // No slot selected yet.
    static constexpr int kUnselected = -100;

    void readProperties(const Vantor::PropertyNode* node) override;
    // The base's show, then the fade in.
    void onShow() override;
    // "REMOVE_PLAYER_YES" (passed on by the main menu from the removal
    // question) removes the selected player; the current one then becomes
    // the next in the list, or the one before the last.
    void handleMessage(const std::string& command, Vantor::GameNode* sender) override;

    // The names and checks from the player list, the add and remove buttons
    // enabled as the count allows.
    void refresh();
    void onNameButton(Vantor::Switch* clicked);
    void onAdd();
    void onRemove();
    void onOk();

    int selectedIndex() const { return m_selectedIndex; }
    Vantor::Switch* nameButton(int slot) const;
    Vantor::Label* nameLabel(int slot) const;
    Vantor::Button* addButton() const { return m_addButton.get(); }
    Vantor::Button* removeButton() const { return m_removeButton.get(); }

private:
    static void nameButtonClicked(Vantor::ToStringable* dialog, Vantor::ToStringable* sender);
    void removeSelectedPlayer();

    std::array<Vantor::SmartPtr<Vantor::Switch>, kSlots> m_nameButtons;
    std::array<Vantor::SmartPtr<Vantor::Label>, kSlots> m_nameLabels;
    int m_selectedIndex = kUnselected;
    Vantor::SmartPtr<Vantor::Button> m_addButton;
    Vantor::SmartPtr<Vantor::Button> m_removeButton;
};

// Opens the name dialog ("DIALOG_NEWPLAYER") on the current scene, in front.
void openNameInput();

} // namespace nookery6
