#pragma once
#include "engine/frame/core/VtThread.h"
#include "engine/frame/players/URL.h"

#include <atomic>
#include <string>

namespace Vantor {

class URLConnection;

// One exchange with the score server, run on a thread of its own. The URL
// is the caller's base URL plus "game", "mode", "action" and the request's
// own parameters. A read that the caller waits for is joined with the
// request's time-out; stopping it cancels the transfer (the HTTP client asks
// for the stop request as it waits), the thread is joined and the request
// reports failed.
//
// Each concrete request must call kill() in its destructor (see VtThread).
class OnlineHighscoreTask : public VtThread {
public:
    // The time-out of the info and submit requests.
    static constexpr int kDefaultTimeoutMs = 5000;
    // Every request's time-out in the Nookery5 form.
    static constexpr int kNookery5TimeoutMs = 10000;

    OnlineHighscoreTask(const std::string& game, int32_t mode, const std::string& baseUrl, const std::string& action,
                        int32_t timeoutMs);

    // Sets failed and finished, then stops and joins the thread.
    void kill() override;
    // Sets failed and finished and asks the thread to stop, without waiting
    // for it: the caller joins it later, once it is no longer running.
    void cancel();

    const URL& url() const { return m_url; }
    const std::string& game() const { return m_game; }
    int32_t timeout() const { return m_timeout; }
    bool hasFailed() const { return m_failed.load(); }
    bool isFinished() const { return m_finished.load(); }
    // Submissions are followed by a pause in the request queue.
    virtual bool isSubmission() const { return false; }
    // Takes what the server's reply body says: 0 when it is understood,
    // -1 when not. The body is outside input. A request whose reply carries
    // nothing but its status keeps this one.
    virtual int readReply(const std::string&) { return 0; }

protected:
    // The exchange: 0 on success, -1 on failure. By default the reply is
    // fetched and read by readReply.
    virtual int request();
    int run() override;

    // GETs the URL with the request's time-out and stop check; true for a
    // 2xx reply.
    bool perform(URLConnection& connection);
    // The reply body as text, up to its first zero byte; false when the
    // transfer failed or brought no body.
    bool fetch(std::string& reply);

    URL m_url;

private:
    std::string m_game;
    int32_t m_timeout;
    std::atomic<bool> m_failed{false};
    std::atomic<bool> m_finished{false};
};

} // namespace Vantor
