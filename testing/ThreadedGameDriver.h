#pragma once
// Drives a threaded canvas the way a player would, on a fake clock: each
// logic step is one period of the clock, moved by the driver, which then
// waits until the render thread has taken the step; input goes in through
// the canvas's queue and the driver waits until the input thread has
// handled it. Once the canvas stopped, neither waits. It serves the older
// engine's canvas and, through DrivenCanvas, canvases of other sprite layers.
#include "testing/CanvasDriver.h"
#include "testing/FakeClock.h"
#include "testing/ShownFrames.h"

#include <cstdint>
#include <memory>

namespace testing_support {

class ThreadedGameDriver : public CanvasDriver {
public:
    ThreadedGameDriver(std::unique_ptr<DrivenCanvas> canvas, FakeClock& clock)
        : CanvasDriver(std::move(canvas)), m_clock(clock), m_posted(m_canvas.eventsHandled())
    {
    }
    ThreadedGameDriver(DrivenCanvas& canvas, FakeClock& clock)
        : CanvasDriver(canvas), m_clock(clock), m_posted(m_canvas.eventsHandled())
    {
    }

    void steps(int32_t count) override
    {
        for (int32_t i = 0; i < count; ++i) {
            const int32_t next = stepsTaken() + 1;
            m_canvas.setFramesUnseen(next % m_shownEvery != 0);
            m_clock.advance(m_canvas.periodMs());
            // A stopped canvas takes no more steps.
            pumpUntil([&] { return stepsTaken() >= next || m_canvas.isStopped(); });
        }
    }

protected:
    void posted(bool accepted) override
    {
        if (!accepted)
            return;
        ++m_posted;
        pumpUntil([&] { return m_canvas.eventsHandled() >= m_posted; });
    }

private:
    FakeClock& m_clock;
    uint32_t m_posted;
    int m_shownEvery = shownEvery();
};

} // namespace testing_support
