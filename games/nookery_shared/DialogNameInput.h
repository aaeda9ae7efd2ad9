#pragma once
#include "engine/frame/core/Log.h"
#include "engine/frame/players/PlayerManager.h"
#include "engine/gui/Button.h"
#include "engine/gui/LabelInput.h"
#include "engine/media/AnchorPoint.h"
#include "engine/scenes/Scene.h"
#include "games/nookery_shared/DialogSupport.h"
#include "games/nookery_shared/iPlayerMenu.h"

#include <memory>

namespace nookery_shared {

// The name as typed, without blanks at either end.
Vantor::UTF8String strippedName(const Vantor::UTF8String& text);

// Asks a new player's name: OK (or Return) makes the profile, makes it the
// current one and closes the dialog. While no profile exists it cannot be
// cancelled: it then shows only OK, in the middle. The typing focus stays
// in the name field wherever the dialog is clicked.
//
// Game is the game's row (see PlayerDialogs.h of each game): its dialog
// base and player class, how a dialog closes, the notice that a name is
// taken and what the main menu does once a player is made.
template <class Game>
class DialogNameInput : public Game::Dialog {
    using Base = typename Game::Dialog;

public:
    class _Factory : public Vantor::NodeFactory<DialogNameInput> {};

    void readProperties(const Vantor::PropertyNode* node) override
    {
        Base::readProperties(node);
        m_nameInput = templateChildAs<Vantor::LabelInput>(*this, "INPUT_NAME");
        if (m_nameInput) {
            this->setChildCallback("INPUT_NAME", &memberCallback<DialogNameInput, &DialogNameInput::onNameChanged>);
            m_nameInput->returnBinding.setTarget(this);
            m_nameInput->returnBinding.callback = &memberCallback<DialogNameInput, &DialogNameInput::onOk>;
        }
        m_ok = templateChildAs<Vantor::Button>(*this, "BUTTON_OK");
        if (m_ok) {
            this->setChildCallback("BUTTON_OK", &memberCallback<DialogNameInput, &DialogNameInput::onOk>);
            m_ok->setEnabled(m_nameInput && !strippedName(m_nameInput->text()).empty());
        }
        Vantor::GameNode* cancel = templateChild(*this, "BUTTON_CANCEL");
        const Vantor::PlayerManager* players = playerManager();
        if (players && !players->players().empty()) {
            this->setChildCallback("BUTTON_CANCEL", &memberCallback<DialogNameInput, &DialogNameInput::onCancel>);
            return;
        }
        // The first player must be made: no way out but OK.
        if (cancel)
            cancel->setObsolete(true);
        this->createBackground();
        if (m_ok) {
            m_ok->setX(this->width() * 0.5f);
            m_ok->setAnchorPoint(Vantor::AnchorPoint::kTop);
        }
    }
    // Fades in and gives the name field the focus.
    void onShow() override
    {
        Base::onShow();
        this->fadeIn();
        focusName();
    }
    bool onLeftDown(const Vantor::MouseMessageData& at) override
    {
        focusName();
        return Base::onLeftDown(at);
    }
    bool onLeftUp(const Vantor::MouseMessageData& at) override
    {
        focusName();
        return Base::onLeftUp(at);
    }

    // Each change of the text: a tick, and OK only for a name that is not
    // blank.
    void onNameChanged()
    {
        playDefaultSound("SOUND_TICK");
        if (m_ok)
            m_ok->setEnabled(m_nameInput && !strippedName(m_nameInput->text()).empty());
    }
    // A blank name does nothing; a taken one shows a notice and leaves the
    // dialog open; a new one becomes the current player.
    void onOk()
    {
        Vantor::SmartPtr<DialogNameInput> hold(this);
        const Vantor::UTF8String name = m_nameInput ? strippedName(m_nameInput->text()) : Vantor::UTF8String();
        Vantor::PlayerManager* players = playerManager();
        Vantor::Scene* scene = currentScene();
        if (!name.empty() && players && scene) {
            auto player = std::make_shared<typename Game::Player>(name);
            if (players->hasPlayer(player->name())) {
                Game::showNameTaken(*scene);
            } else if (players->addPlayer(player)) {
                scene->removeDialog(scene->getDialog("DIALOG_PLAYERSELECT"));
                if (auto* menu = dynamic_cast<iPlayerMenu*>(scene))
                    Game::onPlayerMade(*menu);
                else
                    Vantor::log("DialogNameInput: the current scene is not the main menu; no greeting renewed");
                Game::close(*this);
            } else {
                Vantor::log("DialogNameInput: the name \"%s\" cannot name a player", name.str().c_str());
            }
        }
        focusName();
    }
    void onCancel() { Game::close(*this); }

    static Vantor::UTF8String stripped(const Vantor::UTF8String& text) { return strippedName(text); }

    Vantor::LabelInput* nameInput() const { return m_nameInput.get(); }

private:
    void focusName()
    {
        if (m_nameInput)
            m_nameInput->setFocused(true);
    }

    Vantor::SmartPtr<Vantor::LabelInput> m_nameInput;
    Vantor::SmartPtr<Vantor::Button> m_ok;
};

} // namespace nookery_shared
