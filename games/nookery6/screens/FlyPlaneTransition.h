#pragma once
#include "engine/scene/Sprite.h"
#include "engine/scenes/SceneTransition.h"

#include <array>

namespace nookery6 {

// The game's own change of screen: the scene left slides out to the right
// while the scene entered slides in from the left, a sheet of clouds sweeps
// across with them and the airplane "AIRPLANE" flies over from left to
// right. The airplane and the 13 cloud sprites come from the transition's
// template; the clouds get the images "largecloud" and "smallcloud". With
// "wait" the slide starts only once the resource loader is done. It ends
// 80 + 2700 ms after it started.
class FlyPlaneTransition : public Vantor::SceneTransition {
public:
    class _Factory : public Vantor::NodeFactory<FlyPlaneTransition> {};

    static constexpr int kCloudCount = 13;
    static constexpr int kStartDelayMs = 80;
    static constexpr int kSlideMs = 2700;
    static constexpr int kFadeStartMs = 2400;
    static constexpr float kAirplaneY = 27.0f;
    static constexpr float kAirplaneEndX = 800.0f;

    FlyPlaneTransition();
    ~FlyPlaneTransition() override;

    // Nothing is taken from a Lua description.
    void readLua(const Vantor::LuaVar&) override {}
    void onFirstShow() override;
    // Builds the whole animation once, in the first frame it may start.
    void update(int elapsedMs) override;
    // The scene left at the holder's x, the scene entered one screen width
    // to its left; the clouds and the airplane are drawn above them.
    void draw(Vantor::Graphics& graphics) override;

    // The cloud names in list order: large 1-3, small 1-4, large edge 1-3,
    // small edge 1-3.
    static const std::array<std::string, kCloudCount>& cloudNames();

    float screenWidth() const { return m_screenWidth; }
    Vantor::GameNode* holder() const { return m_holder.get(); }
    bool hasStarted() const { return m_started; }
    Vantor::Sprite* cloud(int index) const { return m_clouds[static_cast<std::size_t>(index)].get(); }
    Vantor::Sprite* airplane() const { return m_airplane.get(); }

private:
    void buildAnimation();
    static void onSlideDone(Vantor::ToStringable* target, Vantor::ToStringable* argument);

    float m_screenWidth;
    Vantor::SmartPtr<Vantor::GameNode> m_holder;
    bool m_started = false;
    std::array<Vantor::SmartPtr<Vantor::Sprite>, kCloudCount> m_clouds;
    Vantor::SmartPtr<Vantor::Sprite> m_airplane;
};

} // namespace nookery6
