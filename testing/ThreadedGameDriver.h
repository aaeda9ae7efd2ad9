#pragma once
// Drives a threaded canvas of the older engine the way a player would, on
// a fake clock: each logic step is one period of the clock, moved by the
// driver, which then waits until the render thread has taken the step;
// input goes in through postEvent and the driver waits until the input
// thread has handled it. Once the canvas stopped, neither waits.
#include "testing/FakeClock.h"
#include "testing/OlderGameDriver.h"

#include <atomic>
#include <cstdint>

namespace testing_support {

class ThreadedGameDriver : public OlderGameDriver {
public:
    ThreadedGameDriver(sprite::GameCanvas3* canvas, FakeClock& clock)
        : OlderGameDriver(canvas), m_clock(clock), m_posted(canvas->eventsHandled.load())
    {
    }

    void steps(int32_t count) override
    {
        for (int32_t i = 0; i < count; ++i) {
            const int32_t next = stepsTaken() + 1;
            m_clock.advance(sprite::GameCanvas3::kFrameMs);
            // A stopped canvas takes no more steps.
            pumpUntil([&] { return stepsTaken() >= next || m_canvas->stopped; });
        }
    }

    int32_t stepsTaken() { return std::atomic_ref<int32_t>(m_canvas->frameNumber).load(); }

protected:
    void posted(bool accepted) override
    {
        if (!accepted)
            return;
        ++m_posted;
        pumpUntil([&] { return m_canvas->eventsHandled.load() >= m_posted; });
    }

private:
    FakeClock& m_clock;
    uint32_t m_posted;
};

} // namespace testing_support
