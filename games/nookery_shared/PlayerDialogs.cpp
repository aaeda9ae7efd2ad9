/*
 * Small helpers shared by the player dialogs: trimming a typed name, opening the new-player dialog
 * over the current scene and refreshing the menu's welcome text.
 */
#include "engine/frame/core/Log.h"
#include "engine/gui/Dialog.h"
#include "engine/scenes/Scene.h"
#include "games/nookery_shared/DialogNameInput.h"
#include "games/nookery_shared/DialogPlayerSelect.h"

namespace nookery_shared {

Vantor::UTF8String strippedName(const Vantor::UTF8String& text)
{
    Vantor::UTF8String name = text;
    name.trim();
    return name;
}

void openNameInput()
{
    Vantor::Scene* scene = currentScene();
    if (!scene) {
        Vantor::log("DialogPlayerSelect: no current scene for the name dialog");
        return;
    }
    Vantor::SmartPtr<Vantor::Dialog> dialog = scene->createDialog("DIALOG_NEWPLAYER");
    if (!dialog) {
        Vantor::log("DialogPlayerSelect: no template \"DIALOG_NEWPLAYER\"");
        return;
    }
    // The dialog joins the scene's tree before it is shown.
    dialog->becomeChildOf(scene);
    dialog->show();
}

void updateWelcome()
{
    // A scene that is no player menu, or no scene at all, makes the cast null, and nothing is
    // updated.
    if (auto* menu = dynamic_cast<iPlayerMenu*>(currentScene()))
        menu->updateWelcomeLabels();
}

} // namespace nookery_shared
