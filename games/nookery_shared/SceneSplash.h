#pragma once
#include "engine/scene/Sprite.h"
#include "engine/scenes/Scene.h"

#include <string>

namespace nookery_shared {

// What differs between the games that open with this splash. Each game
// keeps one row (see games/<game>/screens/SceneSplash.h).
struct SplashRules {
    // The splash creates the loading scene from its template once the
    // pictures are done; false when the game made it at start-up.
    bool createsLoadScene;
    // The resource section the splash queues and waits for before it
    // leaves.
    const char* waitsForSection;
};

// The first screen: the publisher's animation (the scene data's own
// children, seen through a transparent cover), then the pictures
// "splash/splash1", "splash/splash2" ... (".jpg" before ".png") one after
// another, each fading in, staying and fading out over a black cover. Once
// the sequence is over and the rules' section has loaded, it installs
// "TRANSITION_SPLASH" and goes to "SCENE_LOAD". A window close request
// during the splash is not intercepted: the window just closes.
class SceneSplash : public Vantor::Scene {
public:
    static constexpr int kScreenWidth = 800;
    static constexpr int kScreenHeight = 600;

    explicit SceneSplash(const SplashRules& rules);
    ~SceneSplash() override;

    // A game scene takes nothing from a Lua description.
    void readLua(const Vantor::LuaVar&) override {}
    void update(int elapsedMs) override;
    void onFirstShow() override;

    // Queues the animation of the next step: the publisher's animation or
    // the next picture; the step's end calls this again until no picture
    // follows.
    void showNextPicture();

    // Where a picture of that size lies on the 800 x 600 screen.
    static Vantor::Point_t<float> picturePosition(int width, int height);

    bool showPublisherAnimation() const { return m_showPublisherAnimation; }
    bool sequenceFinished() const { return m_sequenceFinished; }
    bool transitionStarted() const { return m_transitionStarted; }
    int displayTime() const { return m_displayTime; }
    int fadeTime() const { return m_fadeTime; }
    int pictureCount() const { return m_pictureCount; }
    Vantor::Sprite* cover() const { return m_cover.get(); }

private:
    void readBranding();
    static void onStepDone(Vantor::ToStringable* target, Vantor::ToStringable* argument);

    SplashRules m_rules;
    bool m_showPublisherAnimation = true;
    bool m_sequenceFinished = false;
    bool m_transitionStarted = false;
    int m_displayTime = 1700;
    int m_fadeTime = 500;
    int m_pictureCount = 0;
    Vantor::SmartPtr<Vantor::Sprite> m_cover;
};

} // namespace nookery_shared
