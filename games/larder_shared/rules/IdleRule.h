#pragma once
#include <cstdint>
#include <functional>

namespace util {
class Random;
}

namespace larder_shared {

// When an idle player gets a sparkle on a wanted item: after 43 clock
// seconds without a find, then every 17 while none follows. A served item
// or a collected hint starts the count again.
class IdleRule {
public:
    static constexpr int32_t kFirst = 43;
    static constexpr int32_t kAgain = 17;

    // A clock second passed; true when the sparkle (or what stands in for
    // it) is due, and the count starts again.
    bool second();
    // The player found something.
    void found();
    // The sparkle was given: the shorter wait applies until the next find.
    void sparkled() { m_sparkled = true; }

    int32_t idleSeconds() const { return m_idle; }
    bool sparkleGiven() const { return m_sparkled; }

private:
    int32_t m_idle = 0;
    bool m_sparkled = false;
};

// Where the idle sparkle goes: one time in five on a scene hint (hint:
// false when none shows), then, where the game has thermometers (null
// otherwise), one time in five on one; otherwise on the wanted copies of
// the first customer from a random one of the five slots on (customerAt:
// false for an empty slot). One round of the slots: with none there,
// nothing sparkles.
void chooseIdleSparkle(util::Random& random, const std::function<bool()>& hint,
                       const std::function<bool()>& thermometer, const std::function<bool(int32_t slot)>& customerAt);

} // namespace larder_shared
