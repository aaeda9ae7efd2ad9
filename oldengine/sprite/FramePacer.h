#pragma once
#include <cstdint>

namespace platform {
class PeriodicTimer;
}

namespace sprite {

// The schedule of a render thread that runs one logic step per period and
// paints after it when it can: a step is due every period from the start;
// a step a whole period or more late skips its paint, but never more than
// two paints in a row; a skipped or refused paint more than 200 ms late
// drops the backlog (the schedule starts again from the current step);
// with Rebase::always a paint that late drops it too. Every step runs, so
// a slow machine slows the game down.
//
// Times are milliseconds of a 32-bit tick count; differences wrap safely.
class FramePacer {
public:
    static constexpr int32_t kLatestKept = 200;
    static constexpr int32_t kMostSkipsInARow = 2;

    enum class Rebase { afterSkip, always };

    FramePacer(uint32_t startMs, int32_t periodMs, Rebase rebase = Rebase::afterSkip)
        : m_start(startMs), m_period(periodMs), m_rebase(rebase)
    {
    }

    // After a step, at now: milliseconds until the next step is due
    // (negative when late). Then paint, unless shouldPaint says no.
    int32_t stepDone(uint32_t nowMs);
    bool shouldPaint(int32_t wait) const { return !(wait <= -m_period && m_drops < kMostSkipsInARow); }
    // What became of the paint: painted, or skipped / refused at now.
    void painted(int32_t wait, uint32_t nowMs);
    void notPainted(int32_t wait, uint32_t nowMs);

    int32_t steps() const { return m_steps; }
    uint32_t start() const { return m_start; }

private:
    void rebaseWhenLate(int32_t wait, uint32_t nowMs);

    uint32_t m_start;
    int32_t m_period;
    Rebase m_rebase;
    int32_t m_steps = 0;
    int32_t m_drops = 0;
};

// Waits for the next step on the render thread's periodic timer, wait being
// what stepDone said. A late step runs at once, but takes the timer's signal
// that fell due meanwhile: left set, it would end the next wait at once and
// start a step ahead of the schedule.
void waitForNextStep(platform::PeriodicTimer& timer, int32_t wait);

} // namespace sprite
