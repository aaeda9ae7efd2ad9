#pragma once
#include "games/nookery5/screens/SceneNookery5.h"

namespace nookery5 {

// The loading screen between the splash and the main menu. For now it only
// waits: once the queued resource sections are loaded (or nothing loads)
// it goes to "SCENE_SELECTION" through "TRANSITION_DEFAULT".
class SceneLoad : public SceneNookery5 {
public:
    class _Factory : public Vantor::NodeFactory<SceneLoad> {};

    void update(int elapsedMs) override;

    bool isFinished() const { return m_finished; }

private:
    bool m_finished = false;
};

} // namespace nookery5
