#pragma once
#include <string>

namespace nookery6 {

// The usual change of screen: starts loading the section, installs
// "TRANSITION_DEFAULT", creates the scene from its template (named after
// it) and requests the first scene of that name as the next one.
void gotoSceneWithDefaultTransition(const std::string& section, const std::string& sceneTemplate);

// To the travel map: loading progress cleared, "scenemap" loading, the map
// entered through "TRANSITION_DEFAULT" and the round scene "SCENE_GAME"
// made in advance.
void goToTravelMap();

// Starts the bonus round of the current trip. The bonus round is not part
// of the game yet: this logs and goes to the travel map instead.
void startBonusRound();

} // namespace nookery6
