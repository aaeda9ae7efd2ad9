#pragma once
#include "engine/frame/core/RefCountable.h"
#include "engine/frame/input/MouseCursorCounter.h"
#include "engine/scene/Sprite.h"
#include "games/nookery_shared/LoadRules.h"

namespace Vantor {
class Scene;
}

namespace nookery_shared {

// The work of a loading screen, whatever scene base the game gives it: the
// music, the splash let go, the partners' logos, the wait cursor and the
// progress shown while the resource loader works through the queued
// sections; then, once loading is done and the rules' least time has
// passed, the request for the main menu. Main thread only.
class LoadProgress {
public:
    LoadProgress(const LoadRules& rules, const void* cursorRequester);
    ~LoadProgress();
    LoadProgress(const LoadProgress&) = delete;
    LoadProgress& operator=(const LoadProgress&) = delete;

    // The first show of the scene: music, the section "splash" and the scene
    // "SCENE_SPLASH" dropped, "properties/partners.xml" added, the indicator
    // found and set to empty, the wait cursor up.
    void begin(Vantor::Scene& scene);
    // One update; true once, at the update that should request the menu.
    bool advance(int elapsedMs);
    // Gives the wait cursor back (leaving, or destruction).
    void releaseCursor();

    // Creates a fresh "SCENE_SELECTION" and requests the first scene of that
    // name through "TRANSITION_DEFAULT".
    static void goToMainMenu(Vantor::Scene& scene);

    // The share of the progress made since the first reading, in 0..1. A
    // first reading that is already complete (or an empty queue, which
    // reads as complete) leaves nothing to wait for: a whole share.
    static float share(float progress, float base);
    // Loading is done when the loader has no queued section left; without a
    // loader thread nothing can load, so it counts as done too.
    static bool loadingDone();

    int elapsedMs() const { return m_elapsedMs; }
    bool isFinished() const { return m_finished; }
    float progressBase() const { return m_progressBase; }
    Vantor::Sprite* indicator() const { return m_indicator.get(); }
    bool showsWaitCursor() const { return m_waitCursor.raised; }

private:
    // The airplane at that share of its track, or the bar uncovered to it.
    void show(float share);

    LoadRules m_rules;
    int m_elapsedMs = 0;
    bool m_finished = false;
    float m_progressBase = -1.0f;
    Vantor::SmartPtr<Vantor::Sprite> m_indicator;
    Vantor::MouseCursorCounter m_waitCursor;
};

} // namespace nookery_shared
