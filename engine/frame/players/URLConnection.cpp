/*
 * Runs one blocking HTTP GET and hands the reply to the writers the caller has set. perform() lets
 * an object through once, checks the scheme and turns the outcome of transfer() into the final
 * state; transfer() sends the request, passes the headers on, judges the status and then copies
 * the body block by block. Writers, time-outs and the abort check are read during perform(), so
 * they have to be set before it.
 */
#include "engine/frame/players/URLConnection.h"

#include "engine/frame/core/Log.h"
#include "engine/frame/core/TextUtils.h"
#include "engine/frame/players/iDataWriter.h"
#include "platform/inet/HttpGet.h"

#include <algorithm>

namespace Vantor {
namespace {

// Zero and negative values become 0: a -1 cast straight to unsigned would ask for a wait of about
// 49 days.
uint32_t milliseconds(long value) { return value > 0 ? static_cast<uint32_t>(std::min<long>(value, UINT32_MAX)) : 0; }

} // namespace

URLConnection::URLConnection(const URL& url) : m_url(url) {}

URLConnection::~URLConnection() = default;

void URLConnection::setTimeouts(long connectMs, long totalMs)
{
    m_connectTimeoutMs = connectMs;
    m_totalTimeoutMs = totalMs;
}

bool URLConnection::isFetchableScheme() const
{
    // The scheme is compared together with its "://", so URL::scheme() has to deliver the
    // separator too.
    std::string scheme = lowerCaseASCII(m_url.scheme());
    return scheme == "http://" || scheme == "https://";
}

bool URLConnection::perform()
{
    // A second call sends nothing and turns even an earlier Done into Failed, so read state()
    // before calling again.
    if (m_state != NotStarted) {
        m_state = Failed;
        return false;
    }
    if (!isFetchableScheme()) {
        log("URLConnection: only http and https are fetched, not '%s'\n", m_url.scheme().c_str());
        m_state = Failed;
        return false;
    }
    m_state = SetUp;
    m_state = transfer() ? Done : Failed;
    return m_state == Done;
}

bool URLConnection::transfer()
{
    platform::HttpOptions options;
    options.connectTimeoutMs = milliseconds(m_connectTimeoutMs);
    options.totalTimeoutMs = milliseconds(m_totalTimeoutMs);
    // The total time-out bounds every silence of the server too.
    options.idleTimeoutMs = options.totalTimeoutMs;
    options.maxBodyBytes = kMaxReplyBytes;
    options.followRedirects = false;
    options.abortCheck = m_abortCheck;
    platform::HttpGet request(m_url.toString(), options);
    bool sent = request.send();
    // Taken before any check, so that responseCode() still tells a 404 from no reply after
    // perform() has answered false.
    m_responseCode = request.status();
    // The header writer also sees the headers of replies outside 2xx, because the status is judged
    // only afterwards. A short write counts as a failed send.
    if (sent && m_headerWriter)
        sent = m_headerWriter->write(request.headers().data(), request.headers().size()) == request.headers().size();
    if (!sent || m_responseCode < 200 || m_responseCode > 299) {
        if (!request.error().empty())
            log("URLConnection: the request to '%s' failed: %s\n", m_url.host().c_str(), request.error().c_str());
        return false;
    }
    char block[16 * 1024];
    for (;;) {
        // A full reply of 1 MiB takes at least 64 of these 16 KiB reads. Without a data writer the
        // body is still read to its end, so a transfer that breaks off does not pass as Done.
        long long got = request.read(block, sizeof block);
        if (got == 0)
            return true;
        if (got < 0) {
            log("URLConnection: the reply from '%s' failed: %s\n", m_url.host().c_str(), request.error().c_str());
            return false;
        }
        auto length = static_cast<std::size_t>(got);
        if (m_dataWriter && m_dataWriter->write(block, length) != length)
            return false;
    }
}

} // namespace Vantor
