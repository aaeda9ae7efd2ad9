#pragma once
#include "engine/scenes/SceneTransition.h"

namespace Vantor {

// Covers the screen with black, swaps the scenes while covered and
// uncovers again. While black it waits for the resource loader (with
// "wait"); the loading label of the templates is not shown yet, as the
// engine has no label node.
class SceneTransitionFadeBlack : public SceneTransition {
public:
    class _Factory : public NodeFactory<SceneTransitionFadeBlack> {};

    enum Phase { kFadingToBlack = 0, kBlack = 1, kFadingBack = 2 };
    // The longest a frame waits for the loader while the screen is black.
    static constexpr int kLoaderWaitMs = 10;

    // A black rectangle the size of the game, transparent at first.
    SceneTransitionFadeBlack();

    void readProperties(const PropertyNode* node) override;
    void readLua(const LuaVar& table) override;
    void update(int milliseconds) override;
    void onActivated() override;

    int phase() const { return m_phase; }
    int time() const { return m_time; }

private:
    void setPhase(int phase) { m_phase = phase; }
    // True while the loader is still busy after a short bounded wait.
    bool waitForLoader();

    int m_time = 1000;
    int m_phase = kFadingToBlack;
};

} // namespace Vantor
