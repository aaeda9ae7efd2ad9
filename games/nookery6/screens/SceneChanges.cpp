/*
 * Carries out changes of screen: start loading the target's resources, set the transition, request
 * the scene. Plain screens use the goto and travel map functions, which do nothing without an
 * application. Rounds go through createRoundScene(), which accepts only a SceneGameBase, and then
 * enterRound(). The two start functions return false before they change the player's data, so a
 * caller can stay on its screen, and they save the players once the round has been requested.
 */
#include "games/nookery6/screens/SceneChanges.h"

#include "engine/frame/ApplicationCore.h"
#include "engine/frame/core/Log.h"
#include "engine/frame/players/PlayerManager.h"
#include "engine/frame/resources/ResourceManager.h"
#include "engine/scenes/SceneManager.h"
#include "games/nookery6/app/Nookery6Player.h"
#include "games/nookery6/rounds/SceneGameBase.h"
#include "games/nookery6/screens/LocationNames.h"
#include "games/nookery6/screens/ScreenServices.h"

namespace nookery6 {

void gotoSceneWithDefaultTransition(const std::string& section, const std::string& sceneTemplate)
{
    if (!Vantor::gApplication)
        return;
    if (const auto& resources = Vantor::gApplication->resourceManager())
        resources->startLoading(section);
    const std::shared_ptr<Vantor::SceneManager>& scenes = Vantor::gApplication->sceneManager();
    if (!scenes)
        return;
    scenes->setTransition("TRANSITION_DEFAULT");
    scenes->createScene(sceneTemplate, "");
    // The lookup goes by name, so it needs the scene created just above; the overload taking a
    // Scene does without it.
    scenes->setNextScene(scenes->getScene(sceneTemplate));
}

void gotoSceneWithDefaultTransition(const std::string& section, Vantor::Scene& scene)
{
    if (!Vantor::gApplication)
        return;
    if (const auto& resources = Vantor::gApplication->resourceManager())
        resources->startLoading(section);
    if (const std::shared_ptr<Vantor::SceneManager>& scenes = Vantor::gApplication->sceneManager()) {
        scenes->setTransition("TRANSITION_DEFAULT");
        scenes->setNextScene(&scene);
    }
}

void enterTravelMap()
{
    if (!Vantor::gApplication)
        return;
    if (const auto& resources = Vantor::gApplication->resourceManager()) {
        // Cleared before the new section starts, so that earlier loading does not count towards
        // the map's progress.
        resources->clearLoadProgress();
        resources->startLoading("scenemap");
    }
    if (const std::shared_ptr<Vantor::SceneManager>& scenes = Vantor::gApplication->sceneManager()) {
        scenes->setTransition("TRANSITION_DEFAULT");
        scenes->createScene("SCENE_MAP", "");
        scenes->gotoScene("SCENE_MAP");
    }
}

void goToTravelMap()
{
    enterTravelMap();
    // Made after the map has been requested, and not itself requested as the next scene.
    if (std::shared_ptr<Vantor::SceneManager> scenes = Vantor::applicationSceneManager())
        scenes->createScene("SCENE_GAME", "");
}

// A scene of the wrong type already belongs to the manager when the cast fails, so it is removed
// again; otherwise it would stay there unused. Without a scene manager the result is null and
// nothing is logged.
Vantor::SmartPtr<SceneGameBase> createRoundScene(const std::string& sceneTemplate)
{
    std::shared_ptr<Vantor::SceneManager> scenes = Vantor::applicationSceneManager();
    if (!scenes)
        return nullptr;
    Vantor::SmartPtr<Vantor::Scene> scene = scenes->createScene(sceneTemplate, "");
    Vantor::SmartPtr<SceneGameBase> round = scene.cast<SceneGameBase>();
    if (!round) {
        Vantor::log("createRoundScene: the template \"%s\" gives %s; no round started", sceneTemplate.c_str(),
                    scene ? "no round" : "no scene");
        if (scene)
            scenes->removeScene(scene.get());
    }
    return round;
}

namespace {

// Where a round leaves for: its scene next, through that transition.
void enterRound(SceneGameBase& round, const std::string& section, const char* transition)
{
    // Both callers have tested the scene manager beforehand, so it is used here without a check; a
    // new caller must do the same.
    if (const auto& resources = Vantor::gApplication->resourceManager())
        resources->startLoading(section);
    const std::shared_ptr<Vantor::SceneManager>& scenes = Vantor::gApplication->sceneManager();
    scenes->setTransition(transition);
    scenes->setNextScene(&round);
}

} // namespace

bool startBonusRound()
{
    std::shared_ptr<Nookery6Player> player = currentNookery6Player();
    if (!player || !Vantor::gApplication->sceneManager())
        return false;
    const int trip = player->currentTrip;
    // Each step makes sure it has a table before it reads a field, so a missing "containerToUse"
    // or trip entry ends in an empty value.
    Vantor::LuaVar table = luaGlobal("containerToUse").get();
    Vantor::LuaVar entry = table.isTable() ? table.getField(trip).get() : Vantor::LuaVar();
    Vantor::LuaVar use = entry.isTable() ? entry.getField("useContainer").get() : Vantor::LuaVar();
    int container = 1;
    if (use.isNil()) {
        Vantor::log("startBonusRound: containerToUse has no useContainer for trip %d; container 1 is used", trip);
    } else {
        // Kept inside int's range; a number no template has gives no scene.
        const double value = use.toNumber();
        // A value of 2.7 gives container 2, while 1000, -1000 and NaN fail the comparison and give
        // 0. The test has to precede the cast, because converting a double outside int's range is
        // undefined.
        container = value > -1000.0 && value < 1000.0 ? static_cast<int>(value) : 0;
    }
    Vantor::SmartPtr<SceneGameBase> round = createRoundScene("SCENE_BONUS_" + std::to_string(container));
    if (!round)
        return false;
    enterRound(*round, "section_bonus", "TRANSITION_DEFAULT");
    round->setMode(2, trip);
    savePlayers();
    return true;
}

bool startBlitzRound(int location)
{
    std::shared_ptr<Nookery6Player> player = currentNookery6Player();
    if (!player || !Vantor::gApplication->sceneManager())
        return false;
    if (location < 1 || location > Nookery6Player::kLocations) {
        Vantor::log("startBlitzRound: no location %d; no round started", location);
        return false;
    }
    const LocationNames names = makeLocationNames(location);
    Vantor::SmartPtr<SceneGameBase> round = createRoundScene(names.sceneTemplate);
    if (!round)
        return false;
    round->setMode(SceneGameBase::kBlitzMode, 1);
    enterRound(*round, names.section, "TRANSITION_DEFAULT");
    // Set only once the round exists, so a failed start leaves the player's container as it was;
    // saving afterwards includes the new value.
    player->currentContainer = location;
    savePlayers();
    return true;
}

} // namespace nookery6
