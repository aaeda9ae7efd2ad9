#include "games/nookery5/rounds/SceneGameBase.h"

#include "engine/frame/ApplicationCore.h"
#include "engine/frame/core/Log.h"
#include "engine/frame/runtime/Message.h"
#include "engine/frame/runtime/MessageSender.h"
#include "engine/gui/Dialog.h"
#include "engine/gui/Label.h"
#include "engine/scene/ModifierGroup.h"
#include "engine/scenes/SceneManager.h"
#include "games/nookery5/screens/ScreenServices.h"

namespace nookery5 {

SceneGameBase::SceneGameBase() = default;

SceneGameBase::~SceneGameBase() { listen(false); }

void SceneGameBase::listen(bool on)
{
    if (on == m_listening || !Vantor::gApplication || !Vantor::gApplication->messageSender())
        return;
    m_listening = on;
    if (on)
        Vantor::gApplication->messageSender()->addListener(static_cast<Vantor::iMessageListener*>(this));
    else
        Vantor::gApplication->messageSender()->removeListener(static_cast<Vantor::iMessageListener*>(this));
}

void SceneGameBase::show()
{
    SceneNookery5::show();
    listen(true);
}

void SceneGameBase::hide()
{
    Vantor::SmartPtr<SceneGameBase> hold(this);
    removeDialog(getDialog("CTEXT_MENU_STOP"));
    removeDialog(getDialog("DIALOG_MENU"));
    listen(false);
    SceneNookery5::hide();
    leaveSceneManager();
}

void SceneGameBase::onMessage(const Vantor::Message& message)
{
    if (message.type() == Vantor::kMsgPauseKey) {
        pauseRequested = true;
    } else if (message.type() == Vantor::kMsgActivationChanged) {
        auto active = Vantor::Message::boolData(message);
        if (active && !active->value && !getDialog("DIALOG_PAUSE") && !roundPaused)
            pauseRequested = true;
    }
}

void SceneGameBase::update(int elapsedMs)
{
    SceneNookery5::update(elapsedMs);
    if (roundPaused)
        return;
    if (pauseRequested || menuRequested)
        openRequestedDialog();
    pauseRequested = false;
    menuRequested = false;
}

void SceneGameBase::openRequestedDialog()
{
    const char* name = pauseRequested ? "DIALOG_PAUSE" : "DIALOG_MENU";
    Vantor::SmartPtr<Vantor::Dialog> dialog(getDialog(name));
    if (!dialog)
        dialog = createDialog(name);
    if (!dialog) {
        Vantor::log("%s: no dialog template \"%s\"", this->name().c_str(), name);
        return;
    }
    if (!pauseRequested) {
        // The blitz menu is offered in blitz rounds, the attic in the others.
        if (Vantor::GameNode* blitz = dialog->child("BUTTON_BlitzMenu", true))
            blitz->setVisible(mode == 0);
        if (Vantor::GameNode* attic = dialog->child("BUTTON_ATTIC", true))
            attic->setVisible(mode != 0);
    }
    dialog->becomeChildOf(this);
    dialog->show();
    roundPaused = true;
    if (animationGroup())
        animationGroup()->setPaused(true);
}

void SceneGameBase::resumeRound()
{
    roundPaused = false;
    ++resumeCount;
    if (animationGroup())
        animationGroup()->setPaused(false);
}

void SceneGameBase::resumeRoundCallback(Vantor::ToStringable* scene, Vantor::ToStringable*)
{
    if (auto* round = dynamic_cast<SceneGameBase*>(scene))
        round->resumeRound();
}

void SceneGameBase::handleMessage(const std::string& command, Vantor::GameNode* sender)
{
    if (command == "MENU")
        menuRequested = true;
    else if (command == "MENU_EXIT_TO_MAINMENU")
        exitTo("SCENE_SELECTION", "sceneselection", true);
    else if (command == "MENU_EXIT_TO_ATTIC")
        exitTo("SCENE_ATTIC", "sceneattic", false);
    else if (command == "MENU_EXIT_TO_BLITZMENU")
        exitTo("SCENE_BLITZ", "blitz", false);
    else
        SceneNookery5::handleMessage(command, sender);
}

void SceneGameBase::exitTo(const char* sceneTemplate, const char* section, bool firstFound)
{
    changeScene({sceneTemplate, section, false, firstFound});
}

void SceneGameBase::setMode(int newMode, int newRound)
{
    mode = newMode;
    round = newRound;
}

void SceneGameBase::onShow()
{
    SceneNookery5::onShow();
    if (auto* info = dynamic_cast<Vantor::Label*>(child("LABEL_ROUND_INFO", true)))
        info->setText(
            Vantor::UTF8String(name() + "  round " + std::to_string(round) + "  mode " + std::to_string(mode)));
}

} // namespace nookery5
