/*
 * Runs one GET over curl's multi interface, on the thread that calls it. The constructor prepares
 * the handles, send() starts the transfer, and read() and seek() carry it on; all three go through
 * pump(), which steps curl until a given condition holds. During those steps curl calls back into
 * onHeader and onBody, which fill the members the conditions look at, and onProgress, which can
 * stop it. The members have no lock: cancel() alone is meant for other threads, through an atomic
 * flag and a wake-up.
 */
#include "platform/inet/HttpGet.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <strings.h>

namespace platform {
namespace {

// Network time-outs run on real time: the peer is real, and a test's fake
// clock must not stretch or freeze them.
uint64_t realMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void initialiseOnce()
{
    // A static local is initialised once even when several threads arrive together, and later
    // calls cost nothing.
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)initialised;
}

// An abortCheck that turns true wakes nobody, so this bounds how long a waiting pump() sleeps
// before asking it again.
constexpr int kPollStepMs = 50;
constexpr long kMaxRedirects = 10;

template <typename T>
T orDefault(T value, T fallback)
{
    return value != 0 ? value : fallback;
}

} // namespace

struct HttpGet::Callbacks {
    static std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* self);
    static std::size_t onBody(char* data, std::size_t size, std::size_t count, void* self);
    static int onProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t);
};

HttpGet::HttpGet(const std::string& url, const HttpOptions& options) : m_options(options)
{
    initialiseOnce();
    m_options.connectTimeoutMs = orDefault(m_options.connectTimeoutMs, kDefaultConnectTimeoutMs);
    m_options.idleTimeoutMs = orDefault(m_options.idleTimeoutMs, kDefaultIdleTimeoutMs);
    m_options.totalTimeoutMs = orDefault(m_options.totalTimeoutMs, kDefaultTotalTimeoutMs);
    m_options.maxBodyBytes = orDefault(m_options.maxBodyBytes, kDefaultMaxBodyBytes);

    m_multi = curl_multi_init();
    m_easy = curl_easy_init();
    if (!m_multi || !m_easy) {
        // Sets m_failed, which makes send() return before it touches a null handle.
        fail("cannot create a transfer");
        return;
    }
    CURL* easy = m_easy;
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, m_options.followRedirects ? 1L : 0L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // Keeps curl from using signals for its time-outs, which would not suit a program with several
    // threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(m_options.connectTimeoutMs));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(m_options.totalTimeoutMs));
    // Lets curl refuse a reply by its announced length; onBody counts the bytes that really
    // arrive.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(m_options.maxBodyBytes));
    if (!m_options.userAgent.empty())
        curl_easy_setopt(easy, CURLOPT_USERAGENT, m_options.userAgent.c_str());
    if (!m_options.referrer.empty())
        curl_easy_setopt(easy, CURLOPT_REFERER, m_options.referrer.c_str());
    // Always the server's current answer: no cache on the way may serve it.
    // An empty "Accept:" drops the header, as the request names no types.
    for (const char* line : {"Cache-Control: no-cache", "Pragma: no-cache", "Accept:"})
        m_requestHeaders = curl_slist_append(m_requestHeaders, line);
    // Curl keeps the pointer and does not copy the list, so the list must live until the easy
    // handle is cleaned up.
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, m_requestHeaders);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Callbacks::onHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Callbacks::onBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    // Progress reports are off by default, and onProgress would never be called without this.
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &Callbacks::onProgress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, this);
}

HttpGet::~HttpGet()
{
    // The easy handle must leave the multi handle before either is freed.
    if (m_multi && m_easy && m_sent)
        curl_multi_remove_handle(m_multi, m_easy);
    if (m_easy)
        curl_easy_cleanup(m_easy);
    if (m_multi)
        curl_multi_cleanup(m_multi);
    curl_slist_free_all(m_requestHeaders);
}

bool HttpGet::send()
{
    if (m_sent || m_failed)
        return false;
    // Set before the start is tried, so a start that fails cannot be repeated either.
    m_sent = true;
    if (curl_multi_add_handle(m_multi, m_easy) != CURLM_OK) {
        fail("cannot start the transfer");
        return false;
    }
    // Body bytes that arrive in the same step as the headers are already in m_body when this
    // returns.
    pump([this] { return m_replyComplete; });
    return m_replyComplete;
}

long long HttpGet::read(void* buffer, std::size_t length)
{
    if (!m_sent || !m_replyComplete)
        return -1;
    if (length == 0)
        return 0;
    pump([this] { return m_readPosition < m_body.size(); });
    // Bytes received before a failure are handed out first; only when none are left does the
    // failure show as -1.
    if (m_readPosition >= m_body.size())
        return m_failed ? -1 : 0;
    // May be fewer than asked: with 10 bytes held, the position at 6 and length 8, it copies 4 and
    // does not wait for more.
    std::size_t count = std::min<std::size_t>(length, m_body.size() - m_readPosition);
    std::memcpy(buffer, m_body.data() + m_readPosition, count);
    m_readPosition += count;
    return static_cast<long long>(count);
}

bool HttpGet::seek(uint64_t position)
{
    if (!m_sent || !m_replyComplete)
        return false;
    // Moving back, or to exactly the end of what is held, meets the condition at once and leaves
    // the network alone.
    pump([&] { return position <= m_body.size(); });
    if (position > m_body.size())
        return false;
    m_readPosition = position;
    return true;
}

void HttpGet::cancel()
{
    m_cancelled = true;
    // One of the few curl calls allowed from another thread; it ends a curl_multi_poll in
    // progress.
    if (m_multi)
        curl_multi_wakeup(m_multi);
}

template <typename Ready>
void HttpGet::pump(Ready ready)
{
    m_lastActivityMs = realMs(); // silence counts from when someone waits
    while (!ready() && !m_finished) {
        int running = 0;
        curl_multi_perform(m_multi, &running);
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(m_multi, &queued)) {
            if (message->msg != CURLMSG_DONE)
                continue;
            m_finished = true;
            // When onBody has already called fail(), its reason is more exact than curl's and is
            // kept.
            if (message->data.result == CURLE_ABORTED_BY_CALLBACK && !m_failed)
                fail(abortReason());
            else if (message->data.result != CURLE_OK && !m_failed)
                fail(curl_easy_strerror(message->data.result));
        }
        // Looks again before sleeping, so that what this step delivered is returned without a
        // wait.
        if (ready() || m_finished)
            break;
        // The progress callback stops curl when it next runs; this ends the
        // wait at once even where curl does not call it.
        if (abortWanted()) {
            fail(abortReason());
            m_finished = true;
            break;
        }
        curl_multi_poll(m_multi, nullptr, 0, kPollStepMs, nullptr);
    }
}

bool HttpGet::abortWanted() const
{
    return m_cancelled || (m_options.abortCheck && m_options.abortCheck())
        || realMs() - m_lastActivityMs > m_options.idleTimeoutMs;
}

const char* HttpGet::abortReason() const
{
    return m_cancelled || (m_options.abortCheck && m_options.abortCheck()) ? "cancelled"
                                                                           : "the server stopped answering";
}

void HttpGet::fail(const std::string& why)
{
    m_failed = true;
    m_error = why;
}

// Curl passes one header line per call. A status line begins a new block and empties m_headers, so
// after a followed 302 and then a 200 only the lines of the 200 remain.
std::size_t HttpGet::Callbacks::onHeader(char* data, std::size_t size, std::size_t count, void* self)
{
    auto* request = static_cast<HttpGet*>(self);
    std::size_t length = size * count;
    request->m_lastActivityMs = realMs();
    if (request->m_replyComplete)
        return length; // trailers after the final reply's body
    if (length >= 5 && std::strncmp(data, "HTTP/", 5) == 0) {
        request->m_blockHasLocation = false;
        request->m_headers.clear();
    } else if (length >= 9 && strncasecmp(data, "location:", 9) == 0) {
        request->m_blockHasLocation = true;
    } else if ((length == 2 && data[0] == '\r') || (length == 1 && data[0] == '\n')) {
        // The end of one reply's headers: an interim reply or a redirect that
        // curl follows is not the answer.
        long code = 0;
        curl_easy_getinfo(request->m_easy, CURLINFO_RESPONSE_CODE, &code);
        bool followed = request->m_options.followRedirects && code >= 300 && code < 400 && request->m_blockHasLocation;
        // A 100 is passed over, and so is a 302 with a Location while redirects are followed. A
        // 302 without one, or with following off, is final.
        if (code >= 200 && !followed) {
            request->m_status = static_cast<int>(code);
            request->m_replyComplete = true;
        }
    }
    request->m_headers.append(data, length);
    return length;
}

std::size_t HttpGet::Callbacks::onBody(char* data, std::size_t size, std::size_t count, void* self)
{
    auto* request = static_cast<HttpGet*>(self);
    std::size_t length = size * count;
    request->m_lastActivityMs = realMs();
    // A body of exactly maxBodyBytes still passes; the first byte beyond it fails the request, and
    // that chunk is not stored.
    if (request->m_body.size() + length > request->m_options.maxBodyBytes) {
        request->fail("the reply is larger than allowed");
        return 0; // stops the transfer
    }
    request->m_body.append(data, length);
    return length;
}

// A non-zero result makes curl end with CURLE_ABORTED_BY_CALLBACK, which pump() turns into the
// text of abortReason().
int HttpGet::Callbacks::onProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<HttpGet*>(self)->abortWanted() ? 1 : 0;
}

} // namespace platform
