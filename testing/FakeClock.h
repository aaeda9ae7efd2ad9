#pragma once
#include "platform/system/Clock.h"

#include <atomic>
#include <cstdint>
#include <thread>

namespace testing_support {

// A clock that only moves when told to: sleeping advances it at once. It
// replaces the process clock while it lives.
class FakeClock final : public platform::Clock {
public:
    explicit FakeClock(uint64_t startMs = 1'000'000);
    ~FakeClock() override;
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;

    uint64_t nowMs() override { return m_now.load(); }
    void sleepMs(uint64_t ms) override;

    void advance(uint64_t ms) { m_now += ms; }
    // From now on only the calling thread's sleeps move the clock; other
    // threads sleep in real time, as their idle pauses would in the game.
    // Without this a background thread polling in a sleep loop races the
    // clock ahead and the calling thread's frame times are at its mercy.
    void keepToThisThread() { m_owner = std::this_thread::get_id(); }
    void set(uint64_t ms) { m_now = ms; }
    // Total milliseconds slept through this clock, and how many sleeps.
    uint64_t sleptMs() const { return m_slept.load(); }
    uint64_t sleepCount() const { return m_sleeps.load(); }
    // Runs on every sleep after the clock advanced: lets a test act "during"
    // a sleep (another thread's work, a stall).
    void setOnSleep(void (*hook)(void*), void* context)
    {
        m_hook = hook;
        m_hookContext = context;
    }

private:
    std::atomic<uint64_t> m_now;
    std::atomic<uint64_t> m_slept{0};
    std::atomic<uint64_t> m_sleeps{0};
    void (*m_hook)(void*) = nullptr;
    void* m_hookContext = nullptr;
    std::atomic<std::thread::id> m_owner{};
};

} // namespace testing_support
