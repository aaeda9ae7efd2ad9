#pragma once
#include "games/nookery6/screens/SceneNookery6.h"
#include "games/nookery_shared/SceneLoad.h"

namespace nookery6 {

// Nookery6's row of the loading rules: at least 1000 ms, 40 ms given to the
// loader per update, the airplane "LOADING_AIRPLANE" flying along the track.
inline constexpr nookery_shared::LoadRules kLoadRules{
    1000,   40,    "MUSIC_LOAD_LOOP", nookery_shared::LoadRules::kAirplaneOnTrack, "LOADING_AIRPLANE", 177.0f,
    331.0f, 441.0f};

// The loading screen between the splash and the main menu: plays the
// loading music, lets the splash go, shows the partners' logos and moves the
// airplane along the progress track while the resource loader works, with
// the busy cursor up. Once loading is done and at least 1000 ms have passed
// it goes to "SCENE_SELECTION".
class SceneLoad : public nookery_shared::SceneLoad<SceneNookery6> {
public:
    class _Factory : public Vantor::NodeFactory<SceneLoad> {};

    SceneLoad() : nookery_shared::SceneLoad<SceneNookery6>(kLoadRules) {}

    Vantor::Sprite* airplane() const { return progress().indicator(); }
    bool isFinished() const { return progress().isFinished(); }
    bool showsBusyCursor() const { return progress().showsWaitCursor(); }
};

} // namespace nookery6
