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
// and keeps the time since the previous one.
class Timer : public TimerBase {
public:
    void start() override;
    void stop() override { m_stopped = true; }
    // The clock now; also while the timer is stopped.
    double getTime() override;
    void update() override;

    // The reading of the last start or update, in seconds.
    double getCurrentTime() const { return m_currentTime; }
    // Seconds between the last two updates; never negative.
    double getElapsed() const { return m_elapsed; }
    bool isStopped() const { return m_stopped; }

private:
    double m_currentTime = 0.0;
    double m_elapsed = 0.0;
    bool m_stopped = true;
    int64_t m_lastCounter = 0;
};

} // namespace lang
