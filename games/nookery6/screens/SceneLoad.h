#pragma once
#include "engine/frame/input/MouseCursorCounter.h"
#include "engine/scene/Sprite.h"
#include "games/nookery6/screens/SceneNookery6.h"

namespace nookery6 {

// The loading screen between the splash and the main menu: plays the
// loading music, lets the splash go, shows the partners' logos and moves the
// airplane "LOADING_AIRPLANE" along the progress track while the resource
// loader works, with the busy cursor up. Once loading is done and at least
// 1000 ms have passed it goes to "SCENE_SELECTION".
class SceneLoad : public SceneNookery6 {
public:
    class _Factory : public Vantor::NodeFactory<SceneLoad> {};

    static constexpr int kMinimumStayMs = 1000;
    static constexpr float kTrackStartX = 177.0f;
    static constexpr float kTrackLength = 331.0f;
    static constexpr float kTrackY = 441.0f;
    static constexpr int kYieldMs = 40;

    SceneLoad();
    ~SceneLoad() override;

    void onFirstShow() override;
    void update(int elapsedMs) override;
    void goToMainMenu();

    // The airplane's share of the track: the progress made since the first
    // measurement, in 0..1.
    static float trackShare(float progress, float startProgress);

    int elapsedMs() const { return m_elapsedMs; }
    bool isFinished() const { return m_finished; }
    float startProgress() const { return m_startProgress; }
    Vantor::Sprite* airplane() const { return m_airplane.get(); }
    bool showsBusyCursor() const { return m_waitCursor.raised; }

private:
    void placeAirplane(float x);

    int m_elapsedMs = 0;
    bool m_finished = false;
    float m_startProgress = -1.0f;
    Vantor::SmartPtr<Vantor::Sprite> m_airplane;
    Vantor::MouseCursorCounter m_waitCursor;
};

} // namespace nookery6
