/*
 * Lets a name be typed and makes a player of it. readProperties wires the input's change and
 * return bindings and the two buttons; onNameChanged keeps OK enabled only while the trimmed text
 * is not empty, and onOk trims again, looks for a duplicate and adds the player. On success it
 * brings the menu scene up to date and fades the dialog out; otherwise the dialog stays open with
 * the focus put back in the name field.
 */
#include "games/nookery6/dialogs/DialogNameInput.h"

#include "engine/frame/ApplicationCore.h"
#include "engine/frame/core/Log.h"
#include "engine/frame/players/PlayerManager.h"
#include "engine/gui/Button.h"
#include "engine/gui/LabelInput.h"
#include "engine/media/AnchorPoint.h"
#include "engine/scenes/Scene.h"
#include "games/nookery6/app/Nookery6Player.h"
#include "games/nookery6/dialogs/iPlayerMenu.h"
#include "games/nookery_shared/YesNoQuestion.h"

#include <memory>

namespace nookery6 {

namespace {

Vantor::PlayerManager* playerManager()
{
    return Vantor::gApplication ? Vantor::gApplication->playerManager().get() : nullptr;
}

Vantor::Scene* currentScene()
{
    const std::shared_ptr<Vantor::SceneManager> scenes = Vantor::applicationSceneManager();
    return scenes ? scenes->currentScene() : nullptr;
}

} // namespace

// Trims a copy, so the text in the input field keeps its spaces while the user types. A text of
// spaces only counts as empty.
Vantor::UTF8String DialogNameInput::stripped(const Vantor::UTF8String& text)
{
    Vantor::UTF8String name = text;
    name.trim();
    return name;
}

void DialogNameInput::readProperties(const Vantor::PropertyNode* node)
{
    DialogNookery6::readProperties(node);
    m_nameInput = requiredChildAs<Vantor::LabelInput>("INPUT_NAME");
    if (m_nameInput) {
        setChildCallback("INPUT_NAME", &memberCallback<DialogNameInput, &DialogNameInput::onNameChanged>);
        m_nameInput->returnBinding.setTarget(this);
        m_nameInput->returnBinding.callback = &memberCallback<DialogNameInput, &DialogNameInput::onOk>;
    }
    m_ok = requiredChildAs<Vantor::Button>("BUTTON_OK");
    if (m_ok) {
        setChildCallback("BUTTON_OK", &memberCallback<DialogNameInput, &DialogNameInput::onOk>);
        // Computed here as well as in onNameChanged, because no change has been reported yet when
        // the dialog is made.
        m_ok->setEnabled(m_nameInput && !stripped(m_nameInput->text()).empty());
    }
    Vantor::GameNode* cancel = requiredChild("BUTTON_CANCEL");
    const Vantor::PlayerManager* players = playerManager();
    // A missing player manager is treated like an empty player list, so the cancel button goes
    // then too.
    if (players && !players->players().empty()) {
        setChildCallback("BUTTON_CANCEL", &DialogNookery6::onCloseButton);
        return;
    }
    // The first player must be made: no way out but OK.
    if (cancel)
        cancel->setObsolete(true);
    createBackground();
    if (m_ok) {
        // With cancel gone, OK moves to half the dialog's width: x is 200 in a dialog 400 wide.
        m_ok->setX(width() * 0.5f);
        m_ok->setAnchorPoint(Vantor::AnchorPoint::kTop);
    }
}

void DialogNameInput::focusName()
{
    if (m_nameInput)
        m_nameInput->setFocused(true);
}

void DialogNameInput::onShow()
{
    DialogNookery6::onShow();
    fadeIn();
    focusName();
}

bool DialogNameInput::onLeftDown(const Vantor::MouseMessageData& at)
{
    // A press that reaches the dialog puts the focus back in the name field, so typing can go on
    // after a click beside it.
    focusName();
    return DialogNookery6::onLeftDown(at);
}

bool DialogNameInput::onLeftUp(const Vantor::MouseMessageData& at)
{
    focusName();
    return DialogNookery6::onLeftUp(at);
}

void DialogNameInput::onNameChanged()
{
    playDefaultSound("SOUND_TICK");
    if (m_ok)
        m_ok->setEnabled(m_nameInput && !stripped(m_nameInput->text()).empty());
}

void DialogNameInput::onOk()
{
    // Keeps the dialog alive to the end of the method, since focusName still uses it after the
    // scene's dialogs have been changed and the close has begun.
    Vantor::SmartPtr<DialogNameInput> hold(this);
    const Vantor::UTF8String name = m_nameInput ? stripped(m_nameInput->text()) : Vantor::UTF8String();
    Vantor::PlayerManager* players = playerManager();
    Vantor::Scene* scene = currentScene();
    if (!name.empty() && players && scene) {
        auto player = std::make_shared<Nookery6Player>(name);
        // The check uses the name as the new player object reports it, not the typed text.
        if (players->hasPlayer(player->name())) {
            Vantor::SmartPtr<Vantor::Dialog> notice =
                nookery_shared::openYesNoDialog(*scene, "CTEXT_PLAYER_EXISTS", "CTEXT_PLAYER_EXISTS_HEADER", nullptr);
            if (auto* question = dynamic_cast<nookery_shared::YesNoQuestion*>(notice.get())) {
                question->makeOkOnly();
                notice->becomeChildOf(scene);
                notice->show();
            }
        } else if (players->addPlayer(player)) {
            // Null when the current scene is no player menu. The player has been added by then, so
            // the dialog still closes and only the menu's updates are left out.
            auto* menu = dynamic_cast<iPlayerMenu*>(scene);
            if (menu && !menu->entryChoreographyStarted())
                menu->startEntryChoreography();
            scene->removeDialog(scene->getDialog("DIALOG_PLAYERSELECT"));
            if (menu)
                menu->updateWelcomeLabels();
            else
                Vantor::log("DialogNameInput: the current scene is not the main menu; no greeting renewed");
            setTarget(this);
            fadeOutAndClose();
        } else {
            Vantor::log("DialogNameInput: the name \"%s\" cannot name a player", name.str().c_str());
        }
    }
    focusName();
}

} // namespace nookery6
