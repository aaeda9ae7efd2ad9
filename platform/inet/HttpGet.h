#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

struct curl_slist;

namespace platform {

// Settings of one HTTP GET. A zero time-out or cap takes the default below,
// so no request can wait or grow without bound.
struct HttpOptions {
    std::string userAgent;
    std::string referrer;
    uint32_t connectTimeoutMs = 0;
    uint32_t idleTimeoutMs = 0; // longest silence of the server once connected
    uint32_t totalTimeoutMs = 0;
    uint64_t maxBodyBytes = 0;
    // Off, a redirect is the final reply like any other.
    bool followRedirects = true;
    // Asked on the transferring thread while it waits; true ends the
    // transfer as cancel() does.
    std::function<bool()> abortCheck;
};

constexpr uint32_t kDefaultConnectTimeoutMs = 30'000;
constexpr uint32_t kDefaultIdleTimeoutMs = 30'000;
constexpr uint32_t kDefaultTotalTimeoutMs = 120'000;
constexpr uint64_t kDefaultMaxBodyBytes = 8u << 20;

// One HTTP GET of an http or https URL. Nothing is cached and no cookies are
// kept; https checks the server's certificate and name; redirects, when
// followed, lead to http and https only. The body is fetched as it is read, and
// kept, so the read position can move back.
class HttpGet {
public:
    HttpGet(const std::string& url, const HttpOptions& options);
    ~HttpGet();
    HttpGet(const HttpGet&) = delete;
    HttpGet& operator=(const HttpGet&) = delete;

    // Sends the request and waits for the status and headers of the final
    // reply. False when there is none (no connection, time-out, TLS failure,
    // refused redirect, malformed reply, cancelled). Once only.
    bool send();
    // The final reply's status code, 0 before it is known.
    int status() const { return m_status; }
    // The final reply's status line and header lines as they came, each
    // with its line end.
    const std::string& headers() const { return m_headers; }
    // Copies up to length body bytes from the read position: their number,
    // 0 at the end of the body, -1 when the transfer failed before it.
    long long read(void* buffer, std::size_t length);
    // Moves the read position, fetching the body up to it when needed; false
    // when the body ends before it or the transfer fails.
    bool seek(uint64_t position);
    uint64_t position() const { return m_readPosition; }
    // Ends the transfer from any thread: the call waiting in send() or read()
    // returns with a failure soon after.
    void cancel();
    // Why the request failed, for the debug log.
    const std::string& error() const { return m_error; }

private:
    struct Callbacks; // curl's callbacks, which need the members
    friend struct Callbacks;

    bool abortWanted() const;
    const char* abortReason() const;
    void fail(const std::string& why);
    // Drives the transfer until ready() holds or the transfer ends.
    template <typename Ready>
    void pump(Ready ready);

    HttpOptions m_options;
    void* m_multi = nullptr;
    void* m_easy = nullptr;
    curl_slist* m_requestHeaders = nullptr;
    bool m_sent = false;
    bool m_finished = false;
    bool m_failed = false;
    bool m_replyComplete = false;
    bool m_blockHasLocation = false;
    int m_status = 0;
    std::string m_headers;
    std::string m_body;
    uint64_t m_readPosition = 0;
    uint64_t m_lastActivityMs = 0;
    std::string m_error;
    std::atomic<bool> m_cancelled{false};
};

} // namespace platform
