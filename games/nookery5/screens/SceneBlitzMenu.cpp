#include "games/nookery5/screens/SceneBlitzMenu.h"

#include "engine/scenes/SceneManager.h"
#include "games/nookery5/attic/SceneAttic.h"
#include "games/nookery5/screens/ScreenServices.h"

namespace nookery5 {

void SceneBlitzMenu::handleMessage(const std::string& command, Vantor::GameNode* sender)
{
    if (command == "BlitzMainMenu")
        changeScene({"SCENE_SELECTION", "sceneselection", false, true});
    else if (command.starts_with("BlitzPlay_"))
        SceneAttic::startRound(command.substr(10), 0, 0);
    else
        SceneNookery5::handleMessage(command, sender);
}

void SceneBlitzMenu::onHide()
{
    SceneNookery5::onHide();
    leaveSceneManager();
}

} // namespace nookery5
