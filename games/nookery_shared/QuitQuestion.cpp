/*
 * Asks the player on the current scene whether to leave, and ends the game on Yes. A direct
 * request and a window's close request both look up the running game's row in one table;
 * askQuitQuestion then loads that row's section, builds the yes/no dialog and passes
 * onQuitConfirmed as its callback. The callback looks the row up again, so nothing is stored here
 * between question and answer.
 */
#include "games/nookery_shared/QuitQuestion.h"

#include "engine/frame/core/Log.h"
#include "engine/frame/resources/ResourceManager.h"
#include "engine/gui/Dialog.h"
#include "engine/scenes/Scene.h"
#include "engine/scenes/SceneManager.h"
#include "games/nookery_shared/YesNoQuestion.h"

namespace nookery_shared {

namespace {

constexpr const char* kQuestionKey = "CTEXT_QUESTION_QUIT";

// One row per game.
constexpr QuitRules kRules[] = {
    {Vantor::EngineVariant::Nookery6, "CTEXT_QUIT_HEADER", QuitEnding::StopRunning, true, "default"},
};

// Loads the section and waits for the loader. Without a loader thread
// nothing would ever finish the queue, so the question goes on without it.
void loadAndWait(const char* section)
{
    const std::shared_ptr<Vantor::ResourceManager> resources =
        Vantor::gApplication ? Vantor::gApplication->resourceManager() : nullptr;
    if (!resources || !resources->startLoading(section))
        return;
    if (!resources->isRunning()) {
        Vantor::log("Quit question: no resource loader running; section \"%s\" not waited for", section);
        return;
    }
    resources->waitForLoading(1);
}

} // namespace

const QuitRules* quitRules()
{
    const Vantor::EngineVariant game = Vantor::engineVariant();
    for (const QuitRules& rules : kRules)
        if (rules.game == game)
            return &rules;
    Vantor::log("Quit question: this game has no quit rules");
    return nullptr;
}

bool askQuitQuestion()
{
    const QuitRules* rules = quitRules();
    const std::shared_ptr<Vantor::SceneManager> scenes = Vantor::applicationSceneManager();
    Vantor::Scene* scene = scenes ? scenes->currentScene() : nullptr;
    if (!rules || !scene)
        return false;
    // The message key doubles as the dialog's name, so a second request finds the open question
    // and succeeds without stacking another.
    if (scene->getDialog(kQuestionKey))
        return true;
    // Holds a reference to the scene through the wait and the dialog's creation, as currentScene
    // gave only a raw pointer.
    Vantor::SmartPtr<Vantor::Scene> holdScene(scene);
    loadAndWait(rules->waitSection);
    Vantor::SmartPtr<Vantor::Dialog> dialog = openYesNoDialog(*scene, kQuestionKey, rules->headerKey, &onQuitConfirmed);
    if (!dialog)
        return false;
    dialog->becomeChildOf(scene);
    dialog->show();
    return true;
}

bool askQuitQuestionOnWindowClose()
{
    const QuitRules* rules = quitRules();
    // The order matters: a missing row or a false windowCloseAsks gives false before any dialog is
    // opened.
    return rules && rules->windowCloseAsks && askQuitQuestion();
}

void onQuitConfirmed(Vantor::ToStringable*, Vantor::ToStringable*)
{
    const QuitRules* rules = quitRules();
    if (!rules || !Vantor::gApplication)
        return;
    switch (rules->ending) {
    case QuitEnding::StopRunning: Vantor::gApplication->setRunning(false); break;
    }
}

} // namespace nookery_shared
