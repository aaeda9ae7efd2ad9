#include "games/nookery5/screens/SceneSelection.h"

#include "engine/app/Application.h"
#include "engine/frame/data/BasicProperties.h"
#include "engine/frame/players/PlayerManager.h"
#include "engine/frame/resources/ResourceManager.h"
#include "engine/scenes/SceneManager.h"
#include "engine/sound/SoundManager.h"
#include "games/nookery5/app/QuitQuestion.h"
#include "games/nookery_shared/DialogSupport.h"
#include "games/nookery_shared/PlayerName.h"

namespace nookery5 {

namespace {

using nookery_shared::memberCallback;

constexpr int kStreamLoop = 306;

struct Row {
    const char* button;
    Vantor::iGuiMethod::Callback callback;
};

} // namespace

void SceneSelection::onFirstShow()
{
    SceneNookery5::onFirstShow();
    const Row rows[] = {
        {"BUTTON_CHANGENAME", &memberCallback<SceneSelection, &SceneSelection::onChangeName>},
        {"BUTTON_HOWTOPLAY", &memberCallback<SceneSelection, &SceneSelection::onHowToPlay>},
        {"BUTTON_SETTINGS", &memberCallback<SceneSelection, &SceneSelection::onSettings>},
        {"BUTTON_QUIT", &memberCallback<SceneSelection, &SceneSelection::onQuit>},
        {"BUTTON_ATTIC", &memberCallback<SceneSelection, &SceneSelection::onAttic>},
    };
    for (const Row& row : rows)
        connect(row.button, this, row.callback);
}

void SceneSelection::onShow()
{
    SceneNookery5::onShow();
    auto* application = dynamic_cast<Vantor::Application*>(Vantor::gApplication.get());
    const std::shared_ptr<Vantor::ResourceManager> resources = application ? application->resourceManager() : nullptr;
    if (application && application->soundManager() && resources)
        application->soundManager()->crossfadeTo(resources->getSoundStream("default", "MUSIC_MENU_LOOP"), 1000, 1.0f,
                                                 100, 600, kStreamLoop);
    const Vantor::PlayerManager* players = nookery_shared::playerManager();
    if (players && players->players().empty())
        showDialog("DIALOG_NEWPLAYER");
    updateWelcome();
}

void SceneSelection::onHide()
{
    SceneNookery5::onHide();
    if (std::shared_ptr<Vantor::SceneManager> scenes = sceneManager())
        scenes->removeScene(this);
}

void SceneSelection::showDialog(const std::string& templateName)
{
    Vantor::SmartPtr<Vantor::Dialog> dialog(getDialog(templateName));
    if (!dialog)
        dialog = createDialog(templateName);
    if (!dialog)
        return;
    dialog->becomeChildOf(this);
    dialog->show();
}

void SceneSelection::handleMessage(const std::string& command, Vantor::GameNode* sender)
{
    if (command != "REMOVE_PLAYER_YES")
        return;
    if (Vantor::Dialog* list = getDialog("DIALOG_PLAYERSELECT"))
        list->handleMessage(command, sender);
}

void SceneSelection::updateWelcome()
{
    const Vantor::PlayerManager* players = nookery_shared::playerManager();
    const Vantor::UTF8String name =
        players && players->currentPlayer() ? players->currentPlayer()->name() : Vantor::UTF8String();
    nookery_shared::setPlayerNameText(child("LABEL_WELCOME", true),
                                      Vantor::UTF8String(Vantor::gameText("CTEXT_WELCOME") + " " + name.str()));
}

void SceneSelection::onChangeName() { showDialog("DIALOG_PLAYERSELECT"); }

void SceneSelection::onHowToPlay() { showDialog("DIALOG_HELP"); }

void SceneSelection::onSettings() { showDialog("DIALOG_SETTINGS"); }

void SceneSelection::onQuit() { askQuitQuestion(); }

void SceneSelection::onAttic()
{
    std::shared_ptr<Vantor::SceneManager> scenes = sceneManager();
    if (!scenes)
        return;
    Vantor::SmartPtr<Vantor::Scene> round = scenes->createScene("LEM", "LEM");
    scenes->setTransition("TRANSITION_DEFAULT");
    scenes->setNextScene(round.get());
}

} // namespace nookery5
