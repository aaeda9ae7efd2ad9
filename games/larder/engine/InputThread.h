#pragma once
#include "oldengine/lang/Thread.h"

#include <atomic>
#include <thread>

namespace larder {

class GameCanvas;

// The canvas's input thread: dispatches queued input one event at a time
// and sleeps while the queue is empty (stop wakes it).
class InputThread : public lang::Thread {
public:
    // The longest sleep on an empty queue.
    static constexpr int32_t kIdleWaitMs = 3000;

    explicit InputThread(GameCanvas* canvas);
    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "InputThread"; }

    void run() override;
    bool isCurrentThread() const { return m_id.load() == std::this_thread::get_id(); }
    void requestStop() { m_stop = true; }

private:
    GameCanvas* m_canvas;
    std::atomic<bool> m_stop{false};
    std::atomic<std::thread::id> m_id{};
};

} // namespace larder
