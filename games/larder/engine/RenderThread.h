#pragma once
#include "oldengine/lang/Thread.h"

#include <atomic>
#include <mutex>
#include <thread>

namespace platform {
class PeriodicTimer;
}

namespace larder {

class GameCanvas;

// The canvas's render thread: one logic step per period under the canvas
// monitor, then a present unless the schedule is 40 ms or more behind (at
// most two presents dropped in a row); the schedule starts again whenever
// a step ends more than 200 ms late. It waits for a periodic timer in
// between, and starts on construction; the canvas owns it and stops it.
class RenderThread : public lang::Thread {
public:
    explicit RenderThread(GameCanvas* canvas);
    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "RenderThread"; }

    void run() override;
    // The loop ends within a period; the waiting timer wakes at once.
    bool isCurrentThread() const { return m_id.load() == std::this_thread::get_id(); }
    void requestStop();

private:
    GameCanvas* m_canvas;
    std::atomic<bool> m_stop{false};
    std::atomic<std::thread::id> m_id{};
    std::mutex m_timerLock;
    platform::PeriodicTimer* m_timer = nullptr;
};

} // namespace larder
