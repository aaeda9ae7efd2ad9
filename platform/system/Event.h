#pragma once
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace platform {

// A signal one thread raises and others wait for. A manual-reset event stays
// set until reset; an auto-reset event releases one waiter and clears itself.
class Event {
public:
    enum class Reset { Manual, Auto };
    static constexpr uint64_t kInfinite = ~uint64_t{0};

    explicit Event(Reset reset = Reset::Auto, bool initiallySet = false)
        : m_manual(reset == Reset::Manual), m_set(initiallySet)
    {
    }

    void set();
    void reset();
    // True when the event was set within the time-out (real time: waiting on
    // another thread cannot be driven by a fake clock).
    bool wait(uint64_t timeoutMs = kInfinite);

private:
    std::mutex m_mutex;
    std::condition_variable m_cond;
    bool m_manual;
    bool m_set;
};

} // namespace platform
