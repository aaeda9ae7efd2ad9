/*
 * Puts a yes/no dialog on the scene the player is in or about to enter, at most one per scene. The
 * dialog's name is what finds an open one again, and it also serves as the text key of the
 * message. The resources are loaded before the dialog is created, and the buttons are connected
 * before it opens.
 */
#include "games/nookery5/app/QuitQuestion.h"

#include "engine/frame/data/BasicProperties.h"
#include "engine/frame/resources/ResourceManager.h"
#include "engine/gui/Label.h"
#include "engine/scenes/SceneManager.h"
#include "engine/scenes/SceneTransition.h"
#include "games/nookery5/app/Nookery5Main.h"
#include "games/nookery5/engine/ObjectRecords.h"
#include "platform/system/Clock.h"

namespace nookery5 {
namespace {

constexpr const char* kDialogName = "CTEXT_QUESTION_QUIT";

void setLabelText(Vantor::Dialog& dialog, const char* child, const char* textKey)
{
    if (auto* label = dynamic_cast<Vantor::Label*>(dialog.child(child, true)))
        label->setText(Vantor::gameText(textKey));
}

// The application is looked up at the click, so the answer does nothing when there is none by
// then.
void quitConfirmed(Vantor::ToStringable*, Vantor::ToStringable*)
{
    if (Nookery5Main* app = application())
        app->onQuitConfirmed();
}

// Waits until the loader has nothing queued; a loader that does not run
// would never get there, so then there is nothing to wait for.
void loadDefaultSection()
{
    // The local shared pointer keeps the manager alive through the whole wait.
    const std::shared_ptr<Vantor::ResourceManager> resources =
        Vantor::gApplication ? Vantor::gApplication->resourceManager() : nullptr;
    if (!resources)
        return;
    resources->startLoading("default");
    while (resources->isRunning() && !resources->isLoadingDone())
        platform::sleepMs(1);
}

} // namespace

// The result is a bare pointer that owns nothing; it is null without a manager or a current scene,
// so callers must test it.
Vantor::Scene* quitQuestionTarget()
{
    const std::shared_ptr<Vantor::SceneManager> manager = Vantor::applicationSceneManager();
    Vantor::Scene* scene = manager ? manager->currentScene() : nullptr;
    if (scene && Vantor::isKindOf(*scene, "SceneTransition"))
        return static_cast<Vantor::SceneTransition*>(scene)->sceneEntered().get();
    return scene;
}

void askQuitQuestion()
{
    Vantor::Scene* target = quitQuestionTarget();
    // Tested before the load, so a repeated request costs no waiting.
    if (!target || target->getDialog(kDialogName))
        return;
    loadDefaultSection();
    Vantor::SmartPtr<Vantor::Dialog> dialog = target->createDialog("DIALOG_YESNO");
    if (!dialog)
        return;
    // Without this name the check above would not find the open dialog, and a second request would
    // stack another one.
    dialog->setName(kDialogName);
    setLabelText(*dialog, "HEADER", "QUIT_HEADER");
    setLabelText(*dialog, "MESSAGE", kDialogName);
    dialog->connect("BUTTON_YES", dialog.get(), &quitConfirmed);
    dialog->connect("BUTTON_NO", dialog.get(), &Vantor::Dialog::closeCommand);
    target->openDialog(dialog.get());
}

} // namespace nookery5
