#pragma once
#include "engine/frame/core/TransactionVector.h"
#include "engine/frame/runtime/iTask.h"

#include <cstdint>
#include <memory>

namespace Vantor {

// Runs the tasks once per frame, in list order, with the time since the
// previous frame. Tasks added or leaving during a pass take effect when the
// pass ends. Times are on the 64-bit monotonic clock, so the frame clock
// never wraps. Main thread only.
class TaskManager {
public:
    TaskManager();
    // Every listed task is unlisted and stopped, in list order.
    virtual ~TaskManager();
    TaskManager(const TaskManager&) = delete;
    TaskManager& operator=(const TaskManager&) = delete;

    // Restarts the averaging of frame times from the current frame.
    virtual void resetClock();
    // One frame with the time from the previous frame to the current one.
    virtual void tick();

    // Listed at once; joins the list after the pass under way, if any.
    // A task already in the list is not added again.
    void addTask(const std::shared_ptr<iTask>& task);
    // One pass over the list.
    void update(int milliseconds);

    // Called by the main loop before each tick: the current frame becomes
    // the previous one and the clock is read for the new one.
    void advanceFrameClock();

    uint64_t frameCounter() const { return m_frameCounter; }
    uint64_t currentFrameTime() const { return m_currentFrameTime; }
    uint64_t previousFrameTime() const { return m_previousFrameTime; }
    int64_t shortestFrameTime() const { return m_shortestFrame; }
    int64_t longestFrameTime() const { return m_longestFrame; }
    // Milliseconds per frame over the last measurement interval; -1 before.
    float averageFrameTime() const { return m_averageFrameTime; }

    uint64_t framePeriod() const { return m_framePeriod; }
    void setFramePeriod(uint64_t milliseconds) { m_framePeriod = milliseconds; }
    // 1000 / fps milliseconds (above 1000: no limit). Rates of 0 or less
    // have no period and leave it as it is.
    void setMaxFps(int fps);

protected:
    // Current minus previous frame time; 0 if the clock was set back.
    int64_t elapsedMs() const;
    void readClock();
    void recordFrameTime(int64_t elapsed);

private:
    static constexpr int64_t kNoShortest = 2147483647;
    static constexpr int64_t kNoLongest = -1;

    TransactionVector<std::shared_ptr<iTask>> m_tasks;
    uint64_t m_frameCounter = 0;
    uint64_t m_currentFrameTime = 0;
    uint64_t m_previousFrameTime = 0;
    int64_t m_shortestFrame = kNoShortest;
    int64_t m_longestFrame = kNoLongest;
    float m_averageFrameTime = -1.0f;
    uint64_t m_measureInterval = 1000;
    uint64_t m_lastMeasureTime = 0;
    uint64_t m_lastMeasureFrame = 0;
    uint64_t m_framePeriod = 16;
};

// The engine's task manager: holds frames to the frame period by sleeping
// out the rest of it, and caps the time handed to the tasks at 100 ms so a
// stall (a modal dialog, a slow load) does not make everything jump.
class TaskManagerTimed : public TaskManager {
public:
    static constexpr int64_t kMaxElapsedMs = 100;

    void tick() override;
};

} // namespace Vantor
