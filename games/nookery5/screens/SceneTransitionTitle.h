#pragma once
#include "engine/scenes/SceneTransitionFadeBlack.h"

namespace nookery5 {

// The round's title card between the attic and a round. Until it is built it behaves as the engine's fade.
class SceneTransitionTitle : public Vantor::SceneTransitionFadeBlack {
public:
    class _Factory : public Vantor::NodeFactory<SceneTransitionTitle> {};
};

} // namespace nookery5
