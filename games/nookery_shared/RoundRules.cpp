/*
 * Holds the rule rows of two games and the decisions drawn from them: which empty presses are
 * wrong, when the low-time warning starts and when wrong clicks lock. The free functions work from
 * their arguments alone, while WrongClickPenalty carries the count and the lock between calls.
 */
#include "games/nookery_shared/RoundRules.h"

namespace nookery_shared {

const RoundRules kNookery6Rounds{
    .forgetAfterMs = 2000,
    .clicksToLock = 4,
    .lockoutMs = 4000,
    .lowTimeMs = 10000,
    .muteDelayMs = 100,
    .toolBarTop = 529,
    .topBarHeight = -1,
    .bonusTopBarHeight = -1,
    .countsWhileBonusDue = false,
    .warningOutlivesPause = true,
};

// Nookery5's pause stops the warning; the clock starts it again after the
// resume when the time is still low.
const RoundRules kNookery5Rounds{
    .forgetAfterMs = 2000,
    .clicksToLock = 4,
    .lockoutMs = 4000,
    .lowTimeMs = 10000,
    .muteDelayMs = 100,
    .toolBarTop = 529,
    .topBarHeight = 30,
    .bonusTopBarHeight = 38,
    .countsWhileBonusDue = true,
    .warningOutlivesPause = false,
};

int topBarHeight(const RoundRules& rules, bool bonusMode)
{
    return bonusMode ? rules.bonusTopBarHeight : rules.topBarHeight;
}

bool isWrongEmptyClick(const RoundRules& rules, float y, bool toolBarShown, bool bonusMode)
{
    if (toolBarShown && y > static_cast<float>(rules.toolBarTop))
        return false;
    const int bar = topBarHeight(rules, bonusMode);
    // Without a top bar every press that gets here is wrong. With a bar of 30, y = 30 is spared
    // and y = 31 is wrong.
    return bar < 0 || y > static_cast<float>(bar);
}

bool startsLowTimeWarning(const RoundRules& rules, int clockMs, bool countsDown, bool warningOn)
{
    return countsDown && !warningOn && clockMs <= rules.lowTimeMs;
}

WrongClickPenalty::Outcome WrongClickPenalty::wrongClick(bool bonusDue)
{
    Outcome outcome;
    if (penaltyLock || (bonusDue && !m_rules->countsWhileBonusDue))
        return outcome;
    ++wrongClicks;
    outcome.counted = true;
    // With clicksToLock at 4, the fourth remembered click is both counted and locking; later ones
    // return an empty outcome until the lock is lifted.
    if (wrongClicks >= m_rules->clicksToLock) {
        penaltyLock = true;
        outcome.locked = true;
    }
    return outcome;
}

void WrongClickPenalty::forgetOne()
{
    if (wrongClicks > 0)
        --wrongClicks;
}

bool WrongClickPenalty::lockoutOver()
{
    // Release depends on forgetOne having run: with 4 needed to lock, 4 still remembered keeps the
    // lock and 3 lifts it.
    if (wrongClicks >= m_rules->clicksToLock)
        return false;
    penaltyLock = false;
    return true;
}

} // namespace nookery_shared
