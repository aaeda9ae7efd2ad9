/*
 * Turns the menu's button commands into actions on the current scene: two open another dialog over
 * the menu, one calls a Lua global and fades the menu out, and three ask a question first. A
 * command that matches none of them is ignored. No exit happens here: the question only carries
 * the exit command, in its right button.
 */
#include "games/nookery6/dialogs/DialogMenu.h"

#include "engine/frame/core/Log.h"
#include "engine/frame/data/BasicProperties.h"
#include "engine/frame/lua/LuaGlobalCall.h"
#include "engine/scenes/Scene.h"
#include "games/nookery6/dialogs/DialogMedium.h"
#include "games/nookery6/screens/ScreenServices.h"

namespace nookery6 {

void DialogMenu::onShow()
{
    DialogNookery6::onShow();
    fadeIn();
}

void DialogMenu::openOnCurrentScene(const std::string& templateName)
{
    Vantor::Scene* scene = nookery_shared::currentScene();
    // Without a current scene the null goes the same way as a template that makes no dialog: it is
    // logged and nothing opens.
    Vantor::SmartPtr<Vantor::Dialog> dialog = scene ? scene->createDialog(templateName) : nullptr;
    if (!dialog) {
        Vantor::log("DialogMenu: no dialog \"%s\" on the current scene", templateName.c_str());
        return;
    }
    dialog->becomeChildOf(scene);
    dialog->show();
}

void DialogMenu::askExit(const char* messageKey, const char* command)
{
    Vantor::SmartPtr<DialogMedium> question =
        DialogMedium::open(Vantor::UTF8String(Vantor::gameText("EXIT_HEADER")),
                           Vantor::UTF8String(Vantor::gameText(messageKey)), false, "", "", command, "DIALOG_SMALL");
    // The scene is fetched again, and the question is opened only when both it and a scene exist.
    if (Vantor::Scene* scene = nookery_shared::currentScene(); question && scene)
        scene->openDialog(question.get());
}

void DialogMenu::handleMessage(const std::string& command, Vantor::GameNode*)
{
    if (command == "MENUHowToPlay") {
        openOnCurrentScene("DIALOG_HELP");
    } else if (command == "MENUSettings") {
        openOnCurrentScene("DIALOG_SETTINGS");
    } else if (command == "MENUContinue") {
        Vantor::callLuaGlobal(luaGlobal("closeAndUnpauseGame"), nookery_shared::currentScene());
        fadeOutAndClose();
    } else if (command == "MENUMainMenu") {
        askExit("EXIT_MESSAGE", "MENU_EXIT_TO_MAINMENU");
    } else if (command == "MENUBlitzMenu") {
        askExit("EXIT_MESSAGE_BLITZ", "MENU_EXIT_TO_BLITZMENU");
    } else if (command == "MENUMap") {
        askExit("EXIT_MESSAGE_MAP", "MENU_EXIT_TO_MAP");
    }
}

} // namespace nookery6
