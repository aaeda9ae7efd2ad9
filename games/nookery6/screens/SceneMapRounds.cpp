// Starting rounds from the map, and the way back to the main menu.
#include "engine/frame/ApplicationCore.h"
#include "engine/frame/core/Log.h"
#include "engine/frame/lua/LuaGlobalCall.h"
#include "engine/frame/resources/ResourceManager.h"
#include "engine/scene/ModifierDelay.h"
#include "engine/scene/ModifierGroup.h"
#include "engine/scene/ModifierMethod.h"
#include "engine/scenes/SceneManager.h"
#include "engine/sound/SoundManager.h"
#include "games/nookery6/app/Nookery6Player.h"
#include "games/nookery6/rounds/SceneGameBase.h"
#include "games/nookery6/screens/LocationNames.h"
#include "games/nookery6/screens/SceneChanges.h"
#include "games/nookery6/screens/SceneMap.h"
#include "games/nookery6/screens/ScreenServices.h"
#include "games/nookery6/screens/TripScript.h"

namespace nookery6 {

// A location takes two steps: the first command selects its brochure and the same command again
// starts the round. "start_standard_round" does both at once for the player's current location.
void SceneMap::chooseLocation(const std::string& message)
{
    std::shared_ptr<Nookery6Player> current = player();
    // Once a start is under way further choices are dropped, so a quick extra click cannot start a
    // second round.
    if (m_startingRound || !current)
        return;
    std::string command = message;
    if (command == "start_standard_round") {
        command = numbered(kGoLevel, current->currentContainer);
        // Stored before the comparison below, which then finds no difference and goes straight on
        // to the start.
        m_selectedCommand = command;
        loadCurrentLocationSection();
    } else if (commandNumber(message, "location", numberIn(message, {kGoLevel})) == 0) {
        return;
    }
    // With "GoLevel_5" selected, "GoLevel_3" only moves the selection; sent once more, it starts
    // location 3.
    if (m_selectedCommand != command) {
        // Set first, because selectBrochure reads the location's number from it.
        m_selectedCommand = command;
        selectBrochure();
        playSound("scenemap", "SFX_CLICK_NEW_BROCHURE");
        loadCurrentLocationSection();
        return;
    }
    // Has to be set before the arrow and name calls below: with the flag up they stop their
    // animations, without it they would start new ones.
    m_startingRound = true;
    if (std::shared_ptr<Vantor::SoundManager> sounds = gameSoundManager())
        sounds->pauseMusic(750);
    startArrowScrolling();
    updateScrollingName();
    killBrochureStars();
    startExitChoreography();
    Vantor::callLuaGlobal(luaGlobal("startRound"), this, 1);
    // True when exactly one more brochure is enabled than stars are counted: 4 enabled and 3 stars
    // give true, 4 and 2 give false.
    current->lastRoundOfTrip = countEnabledBrochures() - m_brochureStarsShown == 1;
}

void SceneMap::selectBrochure()
{
    // The number was checked to be 1-16 in chooseLocation before the command was stored, so it is
    // used here as it is.
    if (std::shared_ptr<Nookery6Player> current = player())
        current->currentContainer = numberIn(m_selectedCommand, {kGoLevel});
    Vantor::callLuaGlobal(luaGlobal("startSequence_ChangeSelectedLocationBrochure"), this, 100);
}

int SceneMap::countEnabledBrochures() const
{
    int count = 0;
    // Each test adds 0 or 1, and a missing brochure adds 0.
    for (const Vantor::SmartPtr<Vantor::Switch>& brochure : m_brochures)
        count += brochure && brochure->isEnabled();
    return count;
}

void SceneMap::launchSelectedRound()
{
    // Only the start that chooseLocation began is carried out.
    if (!m_startingRound)
        return;
    startArrowScrolling();
    updateScrollingName();
    const int location = numberIn(m_selectedCommand, {kGoLevel});
    // No caller is passed, because the map takes itself out of the scene manager when it is
    // hidden.
    if (!startLocationRound(location, nullptr, false))
        remakeMap();
    // Takes down the cursor raised by startExitChoreography, whether the round started or the map
    // is being remade.
    popWaitCursor();
}

void SceneMap::remakeMap()
{
    std::shared_ptr<Vantor::SceneManager> scenes = sceneManager();
    if (!scenes)
        return;
    scenes->setTransition("TRANSITION_DEFAULT");
    // A new map is made because this one still has m_startingRound set and would ignore further
    // choices.
    Vantor::SmartPtr<Vantor::Scene> map = scenes->createScene("SCENE_MAP", "");
    if (map)
        scenes->setNextScene(map.get());
}

bool SceneMap::startLocationRound(int location, SceneNookery6* caller, bool replay)
{
    std::shared_ptr<Nookery6Player> current = currentNookery6Player();
    std::shared_ptr<Vantor::SceneManager> scenes = Vantor::applicationSceneManager();
    if (!current || !scenes)
        return false;
    if (location < 1 || location > Nookery6Player::kLocations) {
        Vantor::log("SceneMap::startLocationRound: no location %d; no round started", location);
        return false;
    }
    const LocationNames names = makeLocationNames(location);
    const int trip = current->currentTrip;
    int mode = current->roundMode;
    int round = current->currentRound;
    // A replay keeps the player's mode and round and does not ask the script, so the round check
    // applies only to a normal start.
    if (!replay) {
        mode = rulesForCode(locationCode(trip, names.key)).roundMode;
        round = roundOfLocationInTrip(trip, names.key);
        if (round < 1 || round > Nookery6Player::kRounds) {
            Vantor::log("SceneMap::startLocationRound: trip %d plays no round 1-5 at \"%s\"; no round started", trip,
                        names.key.c_str());
            return false;
        }
    }
    // The player is changed only after the scene exists, so a failed start leaves mode, location
    // and round as they were.
    Vantor::SmartPtr<SceneGameBase> scene = createRoundScene(names.sceneTemplate);
    if (!scene)
        return false;
    if (!replay)
        current->roundMode = mode;
    scene->setMode(mode, round);
    std::shared_ptr<Vantor::ResourceManager> loader = Vantor::applicationResourceManager();
    if (loader)
        loader->startLoading(names.section);
    scenes->setTransition(replay ? "TRANSITION_DEFAULT" : "TRANSITION_SLIDE");
    scenes->setNextScene(scene.get());
    current->currentContainer = location;
    current->currentRound = round;
    // The extra section is optional and is asked for only when the loader knows it.
    if (loader && loader->hasSection(names.section + "_ani"))
        loader->startLoading(names.section + "_ani");
    // Follows the changes to location and round, so the save holds the round being started.
    savePlayers();
    if (std::shared_ptr<Vantor::ModifierGroup> group =
            caller ? Vantor::Scene::addCurrentSceneGroup("get rid of previous copy of scene") : nullptr) {
        // The caller is held weakly: one that has gone by then is skipped.
        auto delay = Vantor::ModifierDelay::create(750);
        delay->addChild(Vantor::createMethodModifier(caller, &SceneNookery6::leaveSceneManager));
        group->addChild(delay);
    }
    return true;
}

void SceneMap::backToMainMenu()
{
    // Input goes off first, so that no click can choose a location while the map is being left.
    setInputActive(false);
    Vantor::callLuaGlobal(luaGlobal("killAllAnimations"), this);
    if (std::shared_ptr<Vantor::ResourceManager> loader = Vantor::applicationResourceManager())
        loader->clearLoadProgress();
    gotoSceneWithDefaultTransition("sceneselection", "SCENE_SELECTION");
}

} // namespace nookery6
