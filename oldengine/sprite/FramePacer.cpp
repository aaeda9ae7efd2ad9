/*
 * Derives each due time from the start and the number of steps done, so one late step does not
 * shift those after it.
 */
#include "oldengine/sprite/FramePacer.h"

#include "platform/system/PeriodicTimer.h"

#include <algorithm>

namespace sprite {

int32_t FramePacer::stepDone(uint32_t nowMs)
{
    ++m_steps;
    return int32_t(m_start + uint32_t(m_period * m_steps) - nowMs);
}

void FramePacer::painted(int32_t wait, uint32_t nowMs)
{
    m_drops = 0;
    if (m_rebase == Rebase::always)
        rebaseWhenLate(wait, nowMs);
}

void FramePacer::notPainted(int32_t wait, uint32_t nowMs)
{
    ++m_drops;
    rebaseWhenLate(wait, nowMs);
}

void FramePacer::rebaseWhenLate(int32_t wait, uint32_t nowMs)
{
    // With period 40, 10 steps and now 1000, the start becomes 600: the next step is due at once,
    // the one after at 1040.
    if (wait < -kLatestKept)
        m_start = nowMs - uint32_t(m_period * m_steps);
}

void waitForNextStep(platform::PeriodicTimer& timer, int32_t wait)
{
    timer.wait(uint64_t(std::max<int32_t>(wait, 0)));
}

} // namespace sprite
