#pragma once
#include "games/nookery_shared/SceneSplash.h"

namespace nookery6 {

// Nookery6's row of the splash rules: the splash itself creates the loading
// scene, once "preloading" has loaded.
inline constexpr nookery_shared::SplashRules kSplashRules{true, "preloading"};

// The first screen, made by "createscenes" as "SCENE_SPLASH".
class SceneSplash : public nookery_shared::SceneSplash {
public:
    class _Factory : public Vantor::NodeFactory<SceneSplash> {};

    SceneSplash() : nookery_shared::SceneSplash(kSplashRules) {}
};

} // namespace nookery6
