/*
 * Puts an OK-only notice about a failed save or damaged data over the current scene. Both entry
 * points go through show, each with its own dialog name and header. False means that the moment
 * was unsuitable and nothing was shown; true means that the message is dealt with, even if no
 * dialog could be made.
 */
#include "games/nookery_shared/SaveFailureDialog.h"

#include "engine/frame/data/BasicProperties.h"
#include "engine/gui/Dialog.h"
#include "engine/scenes/Scene.h"
#include "engine/scenes/SceneManager.h"
#include "games/nookery_shared/YesNoQuestion.h"

namespace nookery_shared {

bool SaveFailureDialog::showSaveFailure(const std::string& message)
{
    return show(kName, "CTEXT_SAVE_FAILED_HEADER", message);
}

bool SaveFailureDialog::showDamagedData(const std::string& message)
{
    return show(kDamagedName, "CTEXT_DATA_DAMAGED_HEADER", message);
}

bool SaveFailureDialog::show(const char* name, const char* headerKey, const std::string& message)
{
    const std::shared_ptr<Vantor::SceneManager> scenes = Vantor::applicationSceneManager();
    Vantor::Scene* scene = scenes ? scenes->currentScene() : nullptr;
    // A null scene manager leaves scene null as well, so the first test also guards the uses of
    // scenes after it.
    if (!scene || scenes->requestedScene() || scenes->isTransitionRunning()
        || scene->name() == "SCENE_SPLASH" || scene->name() == "SCENE_LOAD")
        return false;
    // One notice at a time: the next waits until the player closed the last.
    if (scene->getDialog(kName) || scene->getDialog(kDamagedName))
        return false;
    Vantor::SmartPtr<Vantor::Dialog> dialog = openYesNoDialogWithTexts(
        *scene, name, Vantor::UTF8String(message), Vantor::UTF8String(Vantor::gameText(headerKey)), nullptr);
    // Without the dialog's template the failure stays in the log alone.
    if (!dialog)
        return true;
    // A dialog of another type makes the cast null and is shown with its buttons unchanged.
    if (auto* question = dynamic_cast<YesNoQuestion*>(dialog.get()))
        question->makeOkOnly(m_okImage);
    dialog->becomeChildOf(scene);
    dialog->show();
    return true;
}

} // namespace nookery_shared
