#pragma once
#include <cstdint>

namespace lang {

// A timer that measures nothing; the base of real timers.
class TimerBase {
public:
    virtual ~TimerBase() = default;
    virtual void start() {}
    virtual void stop() {}
    // Seconds.
    virtual double getTime() { return 0.0; }
    virtual void update() {}
};

// Seconds on the process clock. update takes a reading while the timer runs
// and keeps the time since the previous one. The game canvas reads the
// fields directly.
class Timer : public TimerBase {
public:
    Timer();

    void start() override;
    void stop() override { stopped = true; }
    // The clock now; also while the timer is stopped.
    double getTime() override;
    void update() override;

    // The reading of the last start or update, in seconds.
    double currentTime = 0.0;
    // Seconds between the last two updates; never negative.
    double elapsed = 0.0;
    bool stopped = true;
    // The counter at the last start or update, in ticks of frequency a second.
    int64_t lastCounter = 0;
    int64_t frequency;
};

} // namespace lang
