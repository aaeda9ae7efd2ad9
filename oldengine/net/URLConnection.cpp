#include "oldengine/net/URLConnection.h"

#include "oldengine/lang/ObjectLock.h"
#include "platform/inet/HttpGet.h"
#include "platform/system/DebugLog.h"

#include <string>

namespace net {
namespace {

constexpr const char* kUserAgent = "QUILLMARCH.NET.URL";
constexpr const char* kReferrer = "QM";
constexpr int kOk = 200;

} // namespace

URLConnection::URLInputStream::URLInputStream() = default;

URLConnection::URLInputStream::~URLInputStream() { close(); }

bool URLConnection::URLInputStream::open(const URL& url, int32_t timeoutMs)
{
    platform::HttpOptions options;
    options.userAgent = kUserAgent;
    options.referrer = kReferrer;
    // A caller's time-out bounds the whole request, so a server that sends
    // a byte now and then cannot hold the game; without one the bounded
    // defaults apply.
    if (timeoutMs > 0) {
        options.connectTimeoutMs = static_cast<uint32_t>(timeoutMs);
        options.idleTimeoutMs = static_cast<uint32_t>(timeoutMs);
        options.totalTimeoutMs = static_cast<uint32_t>(timeoutMs);
    }
    // A redirect could lead the request to any other host and port; it
    // counts as the reply it is, which is no 200.
    options.followRedirects = false;
    // The request goes by the URL's own scheme, so https is sent over TLS.
    lang::String* address = url.toString();
    auto request = std::make_unique<platform::HttpGet>(address->c_str(), options);
    address->release();
    {
        lang::ObjectLock hold(this, true);
        if (m_cancelled)
            return false;
        m_request = std::move(request);
    }
    if (!m_request->send()) {
        platform::debugLog("URL request failed: " + m_request->error());
        close();
        return false;
    }
    if (m_request->status() != kOk) {
        platform::debugLog("URL request answered " + std::to_string(m_request->status()));
        close();
        return false;
    }
    return true;
}

int32_t URLConnection::URLInputStream::read(char* buffer, int32_t offset, int32_t length)
{
    if (!m_request)
        return -1;
    if (length <= 0)
        return 0;
    return static_cast<int32_t>(m_request->read(buffer + offset, static_cast<std::size_t>(length)));
}

int32_t URLConnection::URLInputStream::read()
{
    unsigned char byte = 0;
    if (read(reinterpret_cast<char*>(&byte), 0, 1) != 1)
        return -1;
    return byte;
}

void URLConnection::URLInputStream::close()
{
    // The request is taken out under the monitor and ends outside it, so a
    // cancel never waits for the transfer's clean-up.
    std::unique_ptr<platform::HttpGet> ended;
    {
        lang::ObjectLock hold(this, true);
        ended = std::move(m_request);
    }
}

void URLConnection::URLInputStream::cancel()
{
    lang::ObjectLock hold(this, true);
    m_cancelled = true;
    if (m_request)
        m_request->cancel();
}

void URLConnection::URLInputStream::reset()
{
    if (m_request)
        m_request->seek(0);
}

int32_t URLConnection::URLInputStream::skip(int32_t n)
{
    if (!m_request)
        return -1;
    int64_t target = static_cast<int64_t>(m_request->position()) + n;
    if (target < 0 || !m_request->seek(static_cast<uint64_t>(target)))
        return -1;
    return n;
}

int32_t URLConnection::URLInputStream::seek(int32_t position)
{
    reset();
    return skip(position);
}

URLConnection::URLConnection(const URL& url) : m_url(url) {}

URLConnection::~URLConnection() { lang::release(m_stream); }

bool URLConnection::connect()
{
    if (m_stream)
        return true;
    auto* stream = new URLInputStream();
    {
        lang::ObjectLock hold(this, true);
        if (m_cancelled) {
            stream->release();
            return false;
        }
        m_stream = stream;
    }
    if (stream->open(m_url, timeout))
        return true;
    {
        lang::ObjectLock hold(this, true);
        m_stream = nullptr;
    }
    stream->release();
    return false;
}

void URLConnection::cancel()
{
    lang::ObjectLock hold(this, true);
    m_cancelled = true;
    if (m_stream)
        m_stream->cancel();
}

io::InputStream* URLConnection::getInputStream()
{
    if (!connect())
        return nullptr;
    m_stream->addRef();
    return m_stream;
}

bool URLConnection::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "URLConnection") || Object::isInstanceOf(className);
}

} // namespace net
