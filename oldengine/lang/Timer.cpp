/*
 * Turns process clock readings into seconds. A new timer is stopped, so update does nothing until
 * start has set the reading to measure from.
 */
#include "oldengine/lang/Timer.h"

#include "platform/system/Clock.h"

namespace lang {
namespace {

// The counter is the process clock, in milliseconds.
constexpr int64_t kTicksPerSecond = 1000;

int64_t readCounter() { return static_cast<int64_t>(platform::nowMs()); }

} // namespace

Timer::Timer() : frequency(kTicksPerSecond) {}

void Timer::start()
{
    // A fresh reading here keeps the time spent stopped out of the next elapsed.
    lastCounter = readCounter();
    stopped = false;
    currentTime = double(lastCounter) / double(frequency);
}

double Timer::getTime() { return double(readCounter()) / double(frequency); }

void Timer::update()
{
    if (stopped)
        return;
    const int64_t counter = readCounter();
    currentTime = double(counter) / double(frequency);
    const int64_t ticks = counter - lastCounter;
    // A clock that stood still or went back counts as no time.
    elapsed = ticks > 0 ? double(ticks) / double(frequency) : 0.0;
    lastCounter = counter;
}

} // namespace lang
