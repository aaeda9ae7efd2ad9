#pragma once
#include "engine/frame/ApplicationCore.h"
#include "engine/frame/core/Log.h"
#include "engine/frame/data/ObjectFactory.h"
#include "engine/frame/data/PropertyNode.h"
#include "engine/frame/data/PropertyValue.h"
#include "engine/frame/players/PlayerManager.h"
#include "engine/gui/Button.h"
#include "engine/gui/Label.h"
#include "engine/gui/Switch.h"
#include "engine/scenes/Scene.h"
#include "games/nookery_shared/DialogSupport.h"
#include "games/nookery_shared/PlayerName.h"
#include "games/nookery_shared/iPlayerMenu.h"

#include <algorithm>
#include <array>
#include <string>

namespace nookery_shared {

// Opens the name dialog ("DIALOG_NEWPLAYER") on the current scene, in front.
void openNameInput();
// Renews the main menu's greeting, when the current scene is the main menu.
void updateWelcome();

// The list of players: up to five name switches (made from the template's
// "namebutton", each moved down by its "spacing", with a "namelabel"
// inside). Clicking a name makes that player current; an empty slot, or
// "BUTTON_ADD", asks for a new name; "BUTTON_REMOVE" asks before removing
// the selected player; "BUTTON_OK" closes the list.
//
// Game is the game's row (see PlayerDialogs.h of each game): its dialog
// base, how a dialog closes and how the removal question is asked.
template <class Game>
class DialogPlayerSelect : public Game::Dialog {
    using Base = typename Game::Dialog;

public:
    class _Factory : public Vantor::NodeFactory<DialogPlayerSelect> {};

    static constexpr int kSlots = 5;
    // No slot selected yet.
    static constexpr int kUnselected = -100;

    void readProperties(const Vantor::PropertyNode* node) override
    {
        Base::readProperties(node);
        const Vantor::PropertyNodePtr buttonNode = node ? node->getNode("namebutton") : nullptr;
        const Vantor::PropertyNodePtr labelNode = node ? node->getNode("namelabel") : nullptr;
        const std::shared_ptr<Vantor::ObjectFactory> factory =
            Vantor::gApplication ? Vantor::gApplication->objectFactory() : nullptr;
        this->createBackground();
        if (!buttonNode || !labelNode || !factory) {
            Vantor::log("%s: the template lacks \"namebutton\" or \"namelabel\"; no names listed",
                        this->name().c_str());
        } else {
            const float spacing = Vantor::propertyToFloat(buttonNode->getPropertyPtr("spacing"));
            for (std::size_t i = 0; i < m_nameButtons.size(); ++i) {
                Vantor::SmartPtr<Vantor::Switch> button = factory->create<Vantor::Switch>(buttonNode);
                Vantor::SmartPtr<Vantor::Label> label = factory->create<Vantor::Label>(labelNode);
                if (!button || !label) {
                    Vantor::log("%s: \"namebutton\" makes no switch or \"namelabel\" no label", this->name().c_str());
                    break;
                }
                this->addComponent(button, true);
                button->setY(button->y() + static_cast<float>(i) * spacing);
                button->callback = &DialogPlayerSelect::nameButtonClicked;
                label->becomeChildOf(button.get());
                label->setObsolete(false);
                m_nameButtons[i] = button;
                m_nameLabels[i] = label;
            }
        }
        m_addButton = templateChildAs<Vantor::Button>(*this, "BUTTON_ADD");
        m_removeButton = templateChildAs<Vantor::Button>(*this, "BUTTON_REMOVE");
        this->setChildCallback("BUTTON_ADD", &memberCallback<DialogPlayerSelect, &DialogPlayerSelect::onAdd>);
        this->setChildCallback("BUTTON_REMOVE", &memberCallback<DialogPlayerSelect, &DialogPlayerSelect::onRemove>);
        if (templateChild(*this, "BUTTON_OK"))
            this->setChildCallback("BUTTON_OK", &memberCallback<DialogPlayerSelect, &DialogPlayerSelect::onOk>);
        refresh();
    }
    // The base's show, then the fade in.
    void onShow() override
    {
        Base::onShow();
        this->fadeIn();
    }
    // "REMOVE_PLAYER_YES" (passed on by the main menu from the removal
    // question) removes the selected player; the current one then becomes
    // the next in the list, or the one before the last.
    void handleMessage(const std::string& command, Vantor::GameNode*) override
    {
        if (command == "REMOVE_PLAYER_YES")
            removeSelectedPlayer();
    }

    // The names and checks from the player list, the add and remove buttons
    // enabled as the count allows.
    void refresh()
    {
        for (const auto& button : m_nameButtons)
            if (button)
                button->setChecked(false);
        const Vantor::PlayerManager* players = playerManager();
        const int count = playerCount();
        m_selectedIndex = count == 0 ? -1 : kUnselected;
        for (int i = 0; i < kSlots; ++i) {
            Vantor::Label* label = nameLabel(i);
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
    void onNameButton(Vantor::Switch* clicked)
    {
        Vantor::SmartPtr<DialogPlayerSelect> hold(this);
        const int count = playerCount();
        for (int i = 0; i < kSlots; ++i) {
            Vantor::Switch* button = nameButton(i);
            if (!button)
                continue;
            if (button != clicked) {
                button->setChecked(false);
            } else if (i < count) {
                m_selectedIndex = i;
                Vantor::PlayerManager* players = playerManager();
                players->selectPlayer(players->players()[static_cast<std::size_t>(i)]->name());
                button->setChecked(true);
            } else {
                onAdd();
                button->setChecked(false);
            }
        }
    }
    void onAdd()
    {
        refresh();
        if (playerCount() < kSlots)
            openNameInput();
    }
    void onRemove() { Game::askRemoval(); }
    void onOk()
    {
        updateWelcome();
        Game::close(*this);
    }

    int selectedIndex() const { return m_selectedIndex; }
    Vantor::Switch* nameButton(int slot) const
    {
        return slot >= 0 && slot < kSlots ? m_nameButtons[static_cast<std::size_t>(slot)].get() : nullptr;
    }
    Vantor::Label* nameLabel(int slot) const
    {
        return slot >= 0 && slot < kSlots ? m_nameLabels[static_cast<std::size_t>(slot)].get() : nullptr;
    }
    Vantor::Button* addButton() const { return m_addButton.get(); }
    Vantor::Button* removeButton() const { return m_removeButton.get(); }

private:
    static int playerCount()
    {
        const Vantor::PlayerManager* players = playerManager();
        return players ? static_cast<int>(players->players().size()) : 0;
    }
    static void nameButtonClicked(Vantor::ToStringable* dialog, Vantor::ToStringable* sender)
    {
        if (auto* self = dynamic_cast<DialogPlayerSelect*>(dialog))
            self->onNameButton(dynamic_cast<Vantor::Switch*>(sender));
    }
    void removeSelectedPlayer()
    {
        Vantor::SmartPtr<DialogPlayerSelect> hold(this);
        Vantor::PlayerManager* players = playerManager();
        const int count = playerCount();
        if (!players || m_selectedIndex < 0 || m_selectedIndex >= std::min(count, kSlots)) {
            // Nothing is selected (no player, or none of those listed is current).
            Vantor::log("DialogPlayerSelect: no selected player to remove (slot %d of %d)", m_selectedIndex, count);
            refresh();
            return;
        }
        // The list, not the label, names the player: a label may show the
        // name escaped.
        const Vantor::UTF8String name = players->players()[static_cast<std::size_t>(m_selectedIndex)]->name();
        if (players->currentPlayer() && players->currentPlayer()->name() == name) {
            int next = m_selectedIndex + 1;
            if (next >= count)
                next = count - 2;
            if (next >= 0)
                players->selectPlayer(players->players()[static_cast<std::size_t>(next)]->name());
            m_selectedIndex = next;
        }
        players->deletePlayer(name);
        refresh();
        if (playerCount() == 0)
            openNameInput();
    }

    std::array<Vantor::SmartPtr<Vantor::Switch>, kSlots> m_nameButtons;
    std::array<Vantor::SmartPtr<Vantor::Label>, kSlots> m_nameLabels;
    int m_selectedIndex = kUnselected;
    Vantor::SmartPtr<Vantor::Button> m_addButton;
    Vantor::SmartPtr<Vantor::Button> m_removeButton;
};

} // namespace nookery_shared
