#pragma once
#include "games/nookery5/screens/SceneNookery5.h"

namespace nookery5 {

// The loading screen between the splash and the main menu. For now it only
// waits: once the queued resource sections are loaded (or nothing loads)
// and it has been shown for at least 3000 ms, it goes to "SCENE_SELECTION"
// through "TRANSITION_DEFAULT".
class SceneLoad : public SceneNookery5 {
public:
    class _Factory : public Vantor::NodeFactory<SceneLoad> {};

    void update(int elapsedMs) override;

    static constexpr int kMinimumStayMs = 3000;

    bool isFinished() const { return m_finished; }

private:
    int m_elapsedMs = 0;
    bool m_finished = false;
};

} // namespace nookery5
