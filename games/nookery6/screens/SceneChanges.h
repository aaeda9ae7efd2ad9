#pragma once
#include "engine/frame/core/RefCountable.h"

#include <string>

namespace Vantor {
class Scene;
}

namespace nookery6 {

// The usual change of screen: starts loading the section, installs
// "TRANSITION_DEFAULT", creates the scene from its template (named after
// it) and requests the first scene of that name as the next one.
void gotoSceneWithDefaultTransition(const std::string& section, const std::string& sceneTemplate);

// The same change to a scene already made (and held by the scene
// manager): that scene is the next one, whatever else bears its name.
void gotoSceneWithDefaultTransition(const std::string& section, Vantor::Scene& scene);

// To the travel map: loading progress cleared, "scenemap" loading, the map
// entered through "TRANSITION_DEFAULT".
void enterTravelMap();

// The main menu's way to the travel map: enterTravelMap, with the round
// scene "SCENE_GAME" made in advance.
void goToTravelMap();

class SceneGameBase;

// A round scene from its template, named after it. Null, logged, when the
// template gives no scene or one that is no round (that one is not kept).
Vantor::SmartPtr<SceneGameBase> createRoundScene(const std::string& sceneTemplate);

// Makes the bonus round of the current trip the next scene ("SCENE_BONUS_"
// + the trip's "useContainer" of the Lua table "containerToUse", container
// 1 when the trip has none), entered through "TRANSITION_DEFAULT" in mode 2
// for the trip. False, logged, when that template gives no round.
bool startBonusRound();

// Makes the blitz round of location n (1-16) the next scene, in mode 0 and
// round 1; the location becomes the player's current one. False, logged,
// for a location outside 1-16 or a template that gives no round.
bool startBlitzRound(int location);

} // namespace nookery6
