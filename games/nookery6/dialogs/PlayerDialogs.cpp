/*
 * Supplies the shared player dialogs with the notice for a taken name, the menu's follow-up to a
 * new player and the removal question. The three share no state. Both dialogs are adjusted first,
 * and only then attached to the scene and shown, so they appear in their final form.
 */
#include "games/nookery6/dialogs/PlayerDialogs.h"

#include "engine/frame/data/BasicProperties.h"
#include "engine/gui/Label.h"
#include "engine/scenes/Scene.h"
#include "games/nookery6/dialogs/DialogMedium.h"
#include "games/nookery_shared/DialogSupport.h"
#include "games/nookery_shared/YesNoQuestion.h"
#include "games/nookery_shared/iPlayerMenu.h"

namespace nookery6 {

namespace {

constexpr float kRemoveHeaderScale = 0.85f;
constexpr float kRemoveHeaderDrop = 4.0f;

} // namespace

void PlayerDialogs::showNameTaken(Vantor::Scene& scene)
{
    Vantor::SmartPtr<Vantor::Dialog> notice =
        nookery_shared::openYesNoDialog(scene, "CTEXT_PLAYER_EXISTS", "CTEXT_PLAYER_EXISTS_HEADER", nullptr);
    // The cast gives null both for a missing dialog and for one that is no YesNoQuestion; nothing
    // is attached or shown then.
    if (auto* question = dynamic_cast<nookery_shared::YesNoQuestion*>(notice.get())) {
        question->makeOkOnly();
        notice->becomeChildOf(&scene);
        notice->show();
    }
}

void PlayerDialogs::onPlayerMade(nookery_shared::iPlayerMenu& menu)
{
    if (!menu.entryChoreographyStarted())
        menu.startEntryChoreography();
    menu.updateWelcomeLabels();
}

// Only puts the question; no player is removed here.
void PlayerDialogs::askRemoval()
{
    Vantor::SmartPtr<DialogMedium> question =
        DialogMedium::open(Vantor::UTF8String(Vantor::gameText("CTEXT_REMOVE_PLAYER_HEADER")),
                           Vantor::UTF8String(Vantor::gameText("CTEXT_REMOVE_PLAYER")), false, "", "",
                           "REMOVE_PLAYER_YES", "DIALOG_SMALL");
    Vantor::Scene* scene = nookery_shared::currentScene();
    if (!question || !scene)
        return;
    if (Vantor::Label* header = question->header()) {
        header->setScale(kRemoveHeaderScale);
        // The drop is added to the header's own position: a y of 40 becomes 44.
        header->setY(header->y() + kRemoveHeaderDrop);
    }
    question->becomeChildOf(scene);
    question->show();
    question->fadeIn();
}

} // namespace nookery6
