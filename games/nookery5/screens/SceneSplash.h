#pragma once
#include "games/nookery_shared/SceneSplash.h"

namespace nookery5 {

// Nookery5's row of the splash rules: the loading scene exists from the
// start ("createscenes"); the splash waits for "preloading".
inline constexpr nookery_shared::SplashRules kSplashRules{false, "preloading"};

// The first screen, made by "createscenes" as "SCENE_SPLASH".
class SceneSplash : public nookery_shared::SceneSplash {
public:
    class _Factory : public Vantor::NodeFactory<SceneSplash> {};

    SceneSplash() : nookery_shared::SceneSplash(kSplashRules) {}
};

} // namespace nookery5
