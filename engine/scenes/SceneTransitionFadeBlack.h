#pragma once
#include "engine/gui/Label.h"
#include "engine/scenes/SceneTransition.h"

#include <string>

namespace Vantor {

// Covers the screen with black, swaps the scenes while covered and
// uncovers again. While black it waits for the resource loader (with
// "wait"); when the wait lasts longer than "showdelay", the template's
// label "LOADING_LABEL" fades in above the black with cycling dots and
// stays at least "showtime".
class SceneTransitionFadeBlack : public SceneTransition {
public:
    class _Factory : public NodeFactory<SceneTransitionFadeBlack> {};

    enum Phase { kFadingToBlack = 0, kBlack = 1, kFadingBack = 2 };
    // The longest a frame waits for the loader while the screen is black.
    static constexpr int kLoaderWaitMs = 10;
    static constexpr int kLabelFadeMs = 300;
    // One more dot every kDotStepMs, starting over every kDotsCycleMs.
    static constexpr int kDotStepMs = 300;
    static constexpr int kDotsCycleMs = 1200;

    // A black rectangle the size of the game, transparent at first.
    SceneTransitionFadeBlack();

    void readProperties(const PropertyNode* node) override;
    void readLua(const LuaVar& table) override;
    void update(int milliseconds) override;
    void onActivated() override;

    int phase() const { return m_phase; }
    int time() const { return m_time; }
    int showDelay() const { return m_showDelay; }
    int showTime() const { return m_showTime; }
    // The loading label in use; null without one.
    Label* loadingLabel() const { return m_label.lock().get(); }

private:
    void setPhase(int phase) { m_phase = phase; }
    // True while the loader is still busy after a short bounded wait.
    bool waitForLoader();
    // Shows the loading label once its delay has run out, then cycles its dots.
    void updateLabel(Label& label, int milliseconds);

    WeakPtr<Label> m_label;
    std::string m_labelText;
    int m_showDelay = 1000;
    int m_showTime = 1500;
    int m_dotsTime = 0;
    int m_time = 1000;
    int m_phase = kFadingToBlack;
};

} // namespace Vantor
