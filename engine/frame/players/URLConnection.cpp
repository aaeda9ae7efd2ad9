#include "engine/frame/players/URLConnection.h"

#include "engine/frame/core/Log.h"
#include "engine/frame/players/iDataWriter.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <mutex>

namespace Vantor {
namespace {

// curl's global set-up is not safe to race from two request threads, so it
// is done once, before the first handle.
void initialiseCurl()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string lowerCase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

} // namespace

URLConnection::URLConnection(const URL& url) : m_url(url) {}

URLConnection::~URLConnection()
{
    if (m_transfer)
        curl_easy_cleanup(static_cast<CURL*>(m_transfer));
}

void URLConnection::setTimeouts(long connectMs, long totalMs)
{
    m_connectTimeoutMs = connectMs;
    m_totalTimeoutMs = totalMs;
}

bool URLConnection::isFetchableScheme() const
{
    std::string scheme = lowerCase(m_url.scheme());
    return scheme == "http://" || scheme == "https://";
}

bool URLConnection::perform()
{
    if (m_state != NotStarted) {
        m_state = Failed;
        return false;
    }
    if (!isFetchableScheme()) {
        log("URLConnection: only http and https are fetched, not '%s'\n", m_url.scheme().c_str());
        m_state = Failed;
        return false;
    }
    initialiseCurl();
    CURL* transfer = curl_easy_init();
    m_transfer = transfer;
    m_state = transfer && setUp(transfer) ? SetUp : Failed;
    if (m_state == SetUp) {
        CURLcode result = curl_easy_perform(transfer);
        curl_easy_getinfo(transfer, CURLINFO_RESPONSE_CODE, &m_responseCode);
        m_state = result == CURLE_OK && m_responseCode >= 200 && m_responseCode <= 299 ? Done : Failed;
    }
    if (transfer)
        curl_easy_cleanup(transfer);
    m_transfer = nullptr;
    return m_state == Done;
}

bool URLConnection::setUp(void* handle)
{
    CURL* transfer = static_cast<CURL*>(handle);
    curl_xferinfo_callback progress = [](void* connection, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
        return static_cast<URLConnection*>(connection)->abortRequested() ? 1 : 0;
    };
    std::string text = m_url.toString();
    bool ok = curl_easy_setopt(transfer, CURLOPT_URL, text.c_str()) == CURLE_OK
        && curl_easy_setopt(transfer, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK
        // Time-outs must not use signals: requests run on worker threads.
        && curl_easy_setopt(transfer, CURLOPT_NOSIGNAL, 1L) == CURLE_OK
        && curl_easy_setopt(transfer, CURLOPT_CONNECTTIMEOUT_MS, m_connectTimeoutMs) == CURLE_OK
        && curl_easy_setopt(transfer, CURLOPT_TIMEOUT_MS, m_totalTimeoutMs) == CURLE_OK
        && curl_easy_setopt(transfer, CURLOPT_NOPROGRESS, 0L) == CURLE_OK
        && curl_easy_setopt(transfer, CURLOPT_XFERINFOFUNCTION, progress) == CURLE_OK
        && curl_easy_setopt(transfer, CURLOPT_XFERINFODATA, this) == CURLE_OK
        // The body always passes through onData, which holds the size cap,
        // even when nobody wants it (curl would print it otherwise).
        && curl_easy_setopt(transfer, CURLOPT_WRITEFUNCTION, &URLConnection::onData) == CURLE_OK
        && curl_easy_setopt(transfer, CURLOPT_WRITEDATA, this) == CURLE_OK;
    if (ok && m_headerWriter)
        ok = curl_easy_setopt(transfer, CURLOPT_HEADERFUNCTION, &URLConnection::onHeader) == CURLE_OK
            && curl_easy_setopt(transfer, CURLOPT_HEADERDATA, this) == CURLE_OK;
    return ok;
}

std::size_t URLConnection::onData(char* block, std::size_t size, std::size_t count, void* connection)
{
    auto* self = static_cast<URLConnection*>(connection);
    std::size_t length = size * count;
    self->m_bodyBytes += length;
    if (self->m_bodyBytes > kMaxReplyBytes) {
        log("URLConnection: the reply from '%s' exceeds %zu bytes\n", self->m_url.host().c_str(), kMaxReplyBytes);
        return 0;
    }
    if (self->m_dataWriter && length > 0)
        return self->m_dataWriter->write(block, length);
    return length;
}

std::size_t URLConnection::onHeader(char* block, std::size_t size, std::size_t count, void* connection)
{
    auto* self = static_cast<URLConnection*>(connection);
    return self->m_headerWriter ? self->m_headerWriter->write(block, size * count) : 0;
}

} // namespace Vantor
