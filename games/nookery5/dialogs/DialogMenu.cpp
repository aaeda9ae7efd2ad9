/*
 * Answers the in-round menu's buttons, either by opening another dialog on the current scene or by
 * closing the menu. Help and settings go through showSceneDialog(), which reuses a dialog the
 * scene already has. The exits come from a table that pairs each button with the command its
 * confirmation box will send.
 */
#include "games/nookery5/dialogs/DialogMenu.h"

#include "engine/frame/core/Log.h"
#include "engine/frame/data/BasicProperties.h"
#include "engine/scenes/Scene.h"
#include "games/nookery5/dialogs/DialogMedium.h"
#include "games/nookery5/dialogs/PlayerDialogs.h"
#include "games/nookery5/rounds/SceneGameBase.h"
#include "games/nookery_shared/DialogSupport.h"

namespace nookery5 {

namespace {

struct Exit {
    const char* button;
    const char* command;
};

// A further exit needs only a row here: handleMessage() compares the message with the button and
// passes the command to the box's right button.
constexpr Exit kExits[] = {
    {"MENUMainMenu", "MENU_EXIT_TO_MAINMENU"},
    {"MENUBlitzMenu", "MENU_EXIT_TO_BLITZMENU"},
    {"MENUAttic", "MENU_EXIT_TO_ATTIC"},
};

} // namespace

Vantor::Dialog* showSceneDialog(const std::string& templateName)
{
    Vantor::Scene* scene = nookery_shared::currentScene();
    if (!scene)
        return nullptr;
    Vantor::SmartPtr<Vantor::Dialog> dialog(scene->getDialog(templateName));
    if (!dialog)
        dialog = scene->createDialog(templateName);
    if (!dialog) {
        Vantor::log("%s: no dialog template \"%s\"", scene->name().c_str(), templateName.c_str());
        return nullptr;
    }
    dialog->becomeChildOf(scene);
    dialog->show();
    return dialog.get();
}

void DialogMenu::onShow()
{
    DialogNookery5::onShow();
    fadeIn();
}

void DialogMenu::handleMessage(const std::string& name, Vantor::GameNode*)
{
    if (name == "MENUHowToPlay") {
        showSceneDialog("DIALOG_HELP");
    } else if (name == "MENUSettings") {
        showSceneDialog("DIALOG_SETTINGS");
    } else if (name == "MENUContinue") {
        // The callback must be set before close(): the closing fade may end at once, and a
        // callback set afterwards would miss it.
        setOnClosed(nookery_shared::currentScene(), &SceneGameBase::resumeRoundCallback);
        close();
    } else {
        // A message that matches no row does nothing.
        for (const Exit& exit : kExits)
            if (name == exit.button)
                showOnCurrentScene(DialogMedium::open("DIALOG_SMALL",
                                                      Vantor::UTF8String(Vantor::gameText("EXIT_HEADER")),
                                                      Vantor::UTF8String(Vantor::gameText("EXIT_MESSAGE")), false, "",
                                                      "", exit.command)
                                       .get());
    }
}

} // namespace nookery5
