#pragma once
#include "oldengine/lang/Thread.h"
#include "oldengine/sprite/GameCanvas3.h"

#include <atomic>
#include <mutex>

namespace platform {
class PeriodicTimer;
}

namespace sprite {

// The threaded canvas's render thread: one logic step per 40 ms period
// under the canvas monitor, then a paint when FramePacer allows and the
// canvas is dirty, and the report's frame that waited for its time gap; it
// waits for the periodic timer in between. It starts on construction; the
// canvas owns it and stops it.
class GameCanvas3::RenderThread : public lang::Thread {
public:
    explicit RenderThread(GameCanvas3* canvas);
    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "RenderThread"; }

    void run() override;
    // The loop ends within a period; the waiting timer wakes at once.
    void requestStop();
    bool isCurrentThread() const;

private:
    GameCanvas3* m_canvas;
    std::atomic<bool> m_stop{false};
    std::atomic<std::thread::id> m_id{};
    std::mutex m_timerLock;
    platform::PeriodicTimer* m_timer = nullptr;
};

// The threaded canvas's input thread: dispatches queued input one event at
// a time and sleeps while the queue is empty (stop wakes it).
class GameCanvas3::InputThread : public lang::Thread {
public:
    explicit InputThread(GameCanvas3* canvas);
    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "InputThread"; }

    void run() override;
    void requestStop() { m_stop = true; }
    bool isCurrentThread() const { return m_id.load() == std::this_thread::get_id(); }

    // The longest sleep on an empty queue.
    static constexpr int32_t kIdleWaitMs = 3000;

private:
    GameCanvas3* m_canvas;
    std::atomic<bool> m_stop{false};
    std::atomic<std::thread::id> m_id{};
};

} // namespace sprite
