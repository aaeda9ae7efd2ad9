#pragma once
#include "engine/frame/players/URL.h"

#include <cstddef>
#include <functional>

namespace Vantor {

class iDataWriter;

// One HTTP GET through the platform's HTTP client, used once. Only http and
// https are fetched, no redirect is followed, the transfer is bounded by a
// connect and a total time-out and the body by a size cap, and only a 2xx
// reply counts as done. An abort check, asked while the transfer runs,
// cancels it from outside.
class URLConnection {
public:
    enum State : int { NotStarted = 0, SetUp = 1, Done = 2, Failed = 3 };

    static constexpr long kDefaultConnectTimeoutMs = 5000;
    static constexpr long kDefaultTotalTimeoutMs = 10000;
    // No reply the engine expects comes near this; anything larger is not
    // the score server talking.
    static constexpr std::size_t kMaxReplyBytes = 1024 * 1024;

    explicit URLConnection(const URL& url);
    virtual ~URLConnection();
    URLConnection(const URLConnection&) = delete;
    URLConnection& operator=(const URLConnection&) = delete;

    // Not owned; none by default.
    void setDataWriter(iDataWriter* writer) { m_dataWriter = writer; }
    void setHeaderWriter(iDataWriter* writer) { m_headerWriter = writer; }
    // Milliseconds; the total one bounds the whole transfer. Zero or less
    // takes the platform's bounded default.
    void setTimeouts(long connectMs, long totalMs);
    // Asked from the transferring thread; true cancels the transfer.
    void setAbortCheck(std::function<bool()> check) { m_abortCheck = std::move(check); }

    // Runs the whole transfer; true when it ended in Done.
    bool perform();
    int state() const { return m_state; }
    // The HTTP status of the reply; 0 when none arrived.
    long responseCode() const { return m_responseCode; }
    const URL& url() const { return m_url; }

private:
    bool isFetchableScheme() const;
    // Sends the request and passes the reply on; true for a whole 2xx reply.
    bool transfer();

    int m_state = NotStarted;
    URL m_url;
    iDataWriter* m_dataWriter = nullptr;
    iDataWriter* m_headerWriter = nullptr;
    std::function<bool()> m_abortCheck;
    long m_connectTimeoutMs = kDefaultConnectTimeoutMs;
    long m_totalTimeoutMs = kDefaultTotalTimeoutMs;
    long m_responseCode = 0;
};

} // namespace Vantor
