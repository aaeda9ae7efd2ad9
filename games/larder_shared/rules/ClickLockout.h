#pragma once
#include <algorithm>
#include <cstdint>

namespace larder_shared {

// The wrong-click count of a shop day: each wrong click counts for two
// seconds (the shop schedules its expiry), four counted lock the player
// out for four seconds, and clicks counted meanwhile keep the lockout to
// the next expiry. A click while locked out is not counted.
struct ClickLockout {
    static constexpr int32_t kLockoutClicks = 4;
    enum class Click { ignored, counted, locksOut };

    Click countWrongClick()
    {
        if (lockedOut)
            return Click::ignored;
        ++wrongClicks;
        if (wrongClicks < kLockoutClicks)
            return Click::counted;
        ++lockouts;
        lockedOut = true;
        return Click::locksOut;
    }
    // A new day counts no wrong clicks and no lockouts.
    void resetClicks()
    {
        wrongClicks = 0;
        lockouts = 0;
        lockedOut = false;
    }
    // A wrong click's two seconds have passed.
    void forgetWrongClick() { wrongClicks = std::max(wrongClicks - 1, 0); }
    // The lockout's four seconds have passed: true when it ends now.
    bool endLockout()
    {
        if (wrongClicks >= kLockoutClicks)
            return false;
        lockedOut = false;
        return true;
    }

    int32_t wrongClicks = 0;
    int32_t lockouts = 0;
    bool lockedOut = false;
};

} // namespace larder_shared
