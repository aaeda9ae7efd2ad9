#pragma once
#include "games/nookery5/screens/SceneNookery5.h"
#include "games/nookery_shared/SceneLoad.h"

namespace nookery5 {

// Nookery5's row of the loading rules: at least 3000 ms, 100 ms given to
// the loader per update, the bar "PROGRESS_BAR" uncovered from its left.
inline constexpr nookery_shared::LoadRules kLoadRules{3000, 100, "Music_Menu_Loop",
                                                      nookery_shared::LoadRules::kBarUncovered, "PROGRESS_BAR"};

// The loading screen between the splash and the main menu: the menu music
// at once, the splash let go, the partners' logos, the bar uncovered as the
// queued sections load, the wait cursor; the main menu once loading is done
// and 3000 ms have passed.
class SceneLoad : public nookery_shared::SceneLoad<SceneNookery5> {
public:
    class _Factory : public Vantor::NodeFactory<SceneLoad> {};

    SceneLoad() : nookery_shared::SceneLoad<SceneNookery5>(kLoadRules) {}
};

} // namespace nookery5
