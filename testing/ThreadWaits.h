#pragma once
// Waits on other threads in real time, for tests of code that runs its own.

#include <chrono>
#include <future>
#include <thread>

namespace testing_support {

// Polls until done() holds, for at most ten seconds: false when it never did.
template <class Predicate>
bool waitUntil(Predicate done)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Called on a thread: `ended` is made ready once that thread has ended, after
// everything it ran (its thread-local objects go last). Once per thread.
inline void signalAtThreadEnd(std::promise<void>& ended)
{
    struct Signal {
        std::promise<void>* ended;
        ~Signal() { ended->set_value(); }
    };
    thread_local Signal signal{&ended};
}

} // namespace testing_support
