#include "oldengine/lang/Timer.h"

#include "platform/system/Clock.h"

namespace lang {
namespace {

// The clock counts milliseconds.
constexpr double kTicksPerSecond = 1000.0;

int64_t readCounter() { return static_cast<int64_t>(platform::nowMs()); }

} // namespace

void Timer::start()
{
    m_lastCounter = readCounter();
    m_stopped = false;
    m_currentTime = m_lastCounter / kTicksPerSecond;
}

double Timer::getTime() { return readCounter() / kTicksPerSecond; }

void Timer::update()
{
    if (m_stopped)
        return;
    const int64_t counter = readCounter();
    m_currentTime = counter / kTicksPerSecond;
    const int64_t ticks = counter - m_lastCounter;
    m_elapsed = ticks > 0 ? ticks / kTicksPerSecond : 0.0;
    m_lastCounter = counter;
}

} // namespace lang
