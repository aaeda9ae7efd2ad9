/*
 * Splits a URL into parts through platform::crackUrl and joins them again through
 * platform::createUrl. URLConnection copies the URL and takes its request address from toString().
 */
#include "oldengine/net/URL.h"

#include "oldengine/net/URLConnection.h"
#include "platform/inet/Url.h"

namespace net {

URL::URL(const lang::String& text)
{
    std::optional<platform::UrlParts> parts = platform::crackUrl(text.c_str());
    if (!parts)
        return;
    m_scheme = parts->scheme.c_str();
    m_host = parts->host.c_str();
    m_port = parts->port;
    m_path = parts->path.c_str();
    m_valid = true;
}

// The Object base is built afresh, so the copy takes over only the URL's parts and validity.
URL::URL(const URL& other)
    : Object(), m_scheme(other.m_scheme), m_port(other.m_port), m_host(other.m_host), m_path(other.m_path),
      m_valid(other.m_valid)
{
}

URLConnection* URL::openConnection() const { return m_valid ? new URLConnection(*this) : nullptr; }

// The caller owns the returned string and must release it.
lang::String* URL::toString() const
{
    std::string text =
        platform::createUrl({m_scheme.c_str(), m_host.c_str(), static_cast<uint16_t>(m_port), m_path.c_str()});
    return new lang::String(text.c_str());
}

bool URL::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "URL") || Object::isInstanceOf(className);
}

} // namespace net
