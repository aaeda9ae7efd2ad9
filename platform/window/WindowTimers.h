#pragma once
#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

namespace platform {

// Repeating timers of windows, driven by whoever asks what is due (the
// event pump, with platform::nowMs()). Like the ticks of a window system a
// late timer fires once, not once for every interval missed, and the next
// interval counts from then. Safe to use from several threads.
class WindowTimers {
public:
    using Owner = const void*;
    struct Due {
        Owner owner;
        std::uint32_t id;
    };
    static constexpr std::uint32_t kMinimumIntervalMs = 10;

    // Starts (or restarts) the timer id of owner, first due interval after now.
    void set(Owner owner, std::uint32_t id, std::uint32_t intervalMs, std::uint64_t now);
    void kill(Owner owner, std::uint32_t id);
    void killAll(Owner owner);

    // The timers due at now, earliest first; each is due again an interval later.
    std::vector<Due> takeDue(std::uint64_t now);
    // When the next timer is due; nothing when there is none.
    std::optional<std::uint64_t> nextDue() const;

private:
    struct Timer {
        Owner owner;
        std::uint32_t id;
        std::uint32_t interval;
        std::uint64_t due;
    };

    mutable std::mutex m_mutex;
    std::vector<Timer> m_timers;
};

} // namespace platform
