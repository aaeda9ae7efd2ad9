#pragma once
#include "engine/scenes/Scene.h"

namespace nookery5 {

// The first screen. Until the shared splash screen is built it shows its
// children for "time" ms (3000) and then asks the scripts to move on: the
// Lua function "onSplashDone" requests "SCENE_LOAD" through
// "TRANSITION_SPLASH".
class SceneSplash : public Vantor::Scene {
public:
    class _Factory : public Vantor::NodeFactory<SceneSplash> {};

    static constexpr int kDefaultTime = 3000;

    void readProperties(const Vantor::PropertyNode* node) override;
    void onActivated() override;

    int time() const { return m_time; }

private:
    void splashDone();

    int m_time = kDefaultTime;
    bool m_started = false;
};

} // namespace nookery5
