/*
 * Drives a list of tasks once per frame and keeps the frame statistics. The main loop calls
 * advanceFrameClock, which moves the current time to the previous one, and then tick, which turns
 * the difference into milliseconds for update. The timed variant first sleeps out a short frame
 * and reads the clock again, so the next frame is measured from after the sleep.
 */
#include "engine/frame/runtime/TaskManager.h"

#include "engine/frame/core/Log.h"
#include "platform/system/Clock.h"

#include <algorithm>
#include <climits>

namespace Vantor {

TaskManager::TaskManager()
{
    readClock();
    // The first interval is measured from here, not from the clock's zero.
    resetClock();
}

TaskManager::~TaskManager()
{
    {
        // A stopping task may still add or remove tasks.
        decltype(m_tasks)::Walk walk(m_tasks);
        for (const std::shared_ptr<iTask>& task : m_tasks.items()) {
            // Cleared first, so a task that asks isListed() from its stop() already gets false.
            task->m_listed = false;
            task->stop();
        }
    }
    m_tasks.clear();
}

void TaskManager::resetClock()
{
    m_averageFrameTime = -1.0f;
    m_lastMeasureTime = m_currentFrameTime;
    m_lastMeasureFrame = m_frameCounter;
}

void TaskManager::tick() { update(static_cast<int>(std::min<int64_t>(elapsedMs(), INT_MAX))); }

void TaskManager::addTask(const std::shared_ptr<iTask>& task)
{
    if (!task)
        return;
    m_tasks.addUnique(task);
    task->m_listed = true;
}

void TaskManager::update(int milliseconds)
{
    {
        decltype(m_tasks)::Walk walk(m_tasks);
        for (std::size_t i = 0; i < m_tasks.size(); ++i) {
            // A copy of the pointer, so the task outlives its own calls whatever they do to the
            // list.
            std::shared_ptr<iTask> task = m_tasks[i];
            // Checked before isActive(), so an inactive task can leave too.
            if (task->removalRequested()) {
                m_tasks.remove(task);
                continue;
            }
            if (!task->isActive() || !task->isListed())
                continue;
            if (!task->isStarted()) {
                task->start();
                task->m_started = true;
            }
            task->update(milliseconds);
        }
    }

    // The counter goes up only after this block, so the pass under way is not counted. With 16 ms
    // frames a later interval closes after 63 frames: 1008 / 63 = 16 ms.
    const uint64_t frames = m_frameCounter - m_lastMeasureFrame;
    if (m_measureInterval > 0 && frames > 0 && m_currentFrameTime >= m_lastMeasureTime + m_measureInterval) {
        m_averageFrameTime = static_cast<float>(m_currentFrameTime - m_lastMeasureTime) / static_cast<float>(frames);
        m_lastMeasureTime = m_currentFrameTime;
        m_lastMeasureFrame = m_frameCounter;
        m_shortestFrame = kNoShortest;
        m_longestFrame = kNoLongest;
    }
    ++m_frameCounter;
}

void TaskManager::advanceFrameClock()
{
    m_previousFrameTime = m_currentFrameTime;
    readClock();
}

void TaskManager::setMaxFps(int fps)
{
    if (fps <= 0) {
        log("TaskManager: max_fps %d ignored, the frame period stays %llu ms\n", fps,
            static_cast<unsigned long long>(m_framePeriod));
        return;
    }
    m_framePeriod = static_cast<uint64_t>(1000 / fps);
}

int64_t TaskManager::elapsedMs() const
{
    if (m_currentFrameTime < m_previousFrameTime)
        return 0;
    // The test above matters because the operands are unsigned: a negative difference would wrap
    // to a huge one.
    return static_cast<int64_t>(m_currentFrameTime - m_previousFrameTime);
}

void TaskManager::readClock() { m_currentFrameTime = platform::nowMs(); }

void TaskManager::recordFrameTime(int64_t elapsed)
{
    m_longestFrame = std::max(m_longestFrame, elapsed);
    m_shortestFrame = std::min(m_shortestFrame, elapsed);
}

void TaskManagerTimed::tick()
{
    int64_t elapsed = elapsedMs();
    const auto period = static_cast<int64_t>(framePeriod());
    // With a period of 16 and 10 ms elapsed this sleeps 6 ms. A period of 0 never sleeps.
    if (elapsed < period) {
        platform::sleepMs(static_cast<uint64_t>(period - elapsed));
        readClock();
        elapsed = elapsedMs();
    }
    // The statistics get the full length, a 700 ms stall included; only the tasks see the capped
    // 100.
    recordFrameTime(elapsed);
    update(static_cast<int>(std::min(elapsed, kMaxElapsedMs)));
}

} // namespace Vantor
