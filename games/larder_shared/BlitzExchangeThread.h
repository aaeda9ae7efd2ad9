#pragma once
#include "oldengine/lang/Thread.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace net {
class URLConnection;
}

namespace larder_shared {

// Runs the best-times exchange's requests on a thread of their own, one job
// at a time, so that no frame of the game waits on the network. The canvas
// thread starts a job, looks in its steps whether it is done and then takes
// it back with finish(); from start to finish whatever the job touches
// belongs to this thread. cancel() ends the request in progress at once and
// makes the job's later ones fail, so a cancelled job ends quickly.
class BlitzExchangeThread : public lang::Thread {
public:
    using Job = std::function<void()>;

    // False, and nothing started, while an earlier job is not taken back.
    bool startJob(Job job);
    // The job has ended; finish() then returns at once.
    bool isDone() const { return !m_started || !isRunning(); }
    // Waits for the job's end and takes it back: what it wrote is the
    // caller's from here on.
    void finish();
    // From any thread.
    void cancel();
    // cancel(), then finish(): what the screen or the game does as it closes.
    void stop();

    // Inside a job: one GET of the URL through the engine's URL fetcher,
    // within the time-out. The body, or nothing when the request failed, was
    // cancelled, or brought more than maxBytes.
    std::optional<std::string> fetch(const std::string& url, uint32_t timeoutMs, std::size_t maxBytes);

    void run() override;

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "BlitzExchangeThread"; }

private:
    Job m_job;
    // Written by the canvas thread only, while no job runs.
    bool m_started = false;
    // Under the monitor: cancel() against the request that starts or ends.
    bool m_cancelled = false;
    net::URLConnection* m_connection = nullptr;
};

} // namespace larder_shared
