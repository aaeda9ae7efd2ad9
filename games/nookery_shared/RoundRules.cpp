#include "games/nookery_shared/RoundRules.h"

namespace nookery_shared {

const RoundRules kNookery6Rounds{
    .forgetAfterMs = 2000,
    .clicksToLock = 4,
    .lockoutMs = 4000,
    .lowTimeMs = 10000,
    .muteDelayMs = 100,
    .toolBarTop = 529,
    .topBarBottom = -1,
    .countsWhileBonusDue = false,
    .warningOutlivesPause = true,
};

bool isWrongEmptyClick(const RoundRules& rules, float y, bool toolBarShown)
{
    if (toolBarShown && y > static_cast<float>(rules.toolBarTop))
        return false;
    return rules.topBarBottom < 0 || y >= static_cast<float>(rules.topBarBottom);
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
    if (wrongClicks >= m_rules->clicksToLock)
        return false;
    penaltyLock = false;
    return true;
}

} // namespace nookery_shared
