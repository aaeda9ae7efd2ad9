/*
 * Makes the messages that the shared player list asks for, from label texts and the "DIALOG_SMALL"
 * template, and puts them on the scene that is current at that moment.
 */
#include "games/nookery5/dialogs/PlayerDialogs.h"

#include "engine/frame/data/BasicProperties.h"
#include "engine/scenes/Scene.h"
#include "games/nookery5/dialogs/DialogMedium.h"
#include "games/nookery_shared/DialogSupport.h"
#include "games/nookery_shared/iPlayerMenu.h"

namespace nookery5 {

using nookery_shared::labelText;

void showOnCurrentScene(DialogMedium* dialog)
{
    Vantor::Scene* scene = nookery_shared::currentScene();
    // A null dialog is accepted, so callers can pass on the result of open untested.
    if (!dialog || !scene)
        return;
    dialog->becomeChildOf(scene);
    dialog->show();
}

void PlayerDialogs::showNameTaken(Vantor::Scene&)
{
    // The owning pointer that open returns lives until the end of this statement, so the raw
    // pointer stays valid for the whole call.
    showOnCurrentScene(DialogMedium::open("DIALOG_SMALL", labelText("CTEXT_PLAYER_EXISTS_HEADER"),
                                          labelText("CTEXT_PLAYER_EXISTS"), true, "", "", "")
                           .get());
}

void PlayerDialogs::onPlayerMade(nookery_shared::iPlayerMenu& menu) { menu.updateWelcomeLabels(); }

void PlayerDialogs::askRemoval()
{
    showOnCurrentScene(DialogMedium::open("DIALOG_SMALL", labelText("CTEXT_REMOVE_PLAYER_HEADER"),
                                          labelText("CTEXT_REMOVE_PLAYER"), false, "", "", "REMOVE_PLAYER_YES")
                           .get());
}

} // namespace nookery5
