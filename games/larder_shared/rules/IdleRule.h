#pragma once
#include <cstdint>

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

} // namespace larder_shared
