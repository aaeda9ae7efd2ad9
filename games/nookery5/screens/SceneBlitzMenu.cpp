#include "games/nookery5/screens/SceneBlitzMenu.h"

#include "engine/scenes/SceneManager.h"
#include "games/nookery5/screens/ScreenServices.h"

namespace nookery5 {

void SceneBlitzMenu::handleMessage(const std::string& command, Vantor::GameNode* sender)
{
    if (command == "BlitzMainMenu")
        changeScene({"SCENE_SELECTION", "sceneselection", false, true});
    else
        SceneNookery5::handleMessage(command, sender);
}

void SceneBlitzMenu::onHide()
{
    Vantor::SmartPtr<SceneBlitzMenu> hold(this);
    SceneNookery5::onHide();
    if (std::shared_ptr<Vantor::SceneManager> scenes = sceneManager())
        scenes->removeScene(this);
}

} // namespace nookery5
