#pragma once
#include <algorithm>
#include <cstdint>

namespace larder_shared {

// A shop day's clock and customer checks, counted in logic steps while the
// day runs: a clock second ends at the step that finds 25 steps counted
// (26 steps a second), and a customer check comes at the step that finds
// the arrival delay run out.
struct DayClock {
    // Seconds on a normal day's clock.
    static constexpr int32_t kDayClock = 300;
    // A blitz clock counts up from 0; it is kept as the time left of this.
    static constexpr int32_t kBlitzClock = 30000;
    // With this many seconds left the low-time picture starts to pulse, and
    // with kTicking the ticking loops.
    static constexpr int32_t kLowTime = 15;
    static constexpr int32_t kTicking = 10;

    // A day starts: its first customer check 50 steps on, its clock full
    // (a blitz clock at 0).
    void startClock(bool blitz)
    {
        frameInSecond = 0;
        nextCustomerDelay = 50;
        timeLeft = blitz ? kBlitzClock : kDayClock;
    }
    // This step brings a customer check.
    bool customerDue() { return nextCustomerDelay-- == 0; }
    // This step ends a clock second: the clock has gone down by one.
    bool secondPassed()
    {
        if (frameInSecond++ < 25)
            return false;
        --timeLeft;
        frameInSecond = 0;
        return true;
    }

    // The seconds the clock shows: those left, or on a blitz day those
    // taken; never below 0.
    int32_t shownSeconds(bool blitz) const { return std::max(blitz ? kBlitzClock - timeLeft : timeLeft, 0); }

    int32_t nextCustomerDelay = 75;
    int32_t timeLeft = 0;
    int32_t frameInSecond = 0;
};

} // namespace larder_shared
