#include "platform/inet/Url.h"

#include <curl/curl.h>

#include <cctype>
#include <memory>

namespace platform {
namespace {

struct UrlHandleFree {
    void operator()(CURLU* handle) const { curl_url_cleanup(handle); }
};

// One part of a parsed URL, or nothing when the URL has no such part.
std::optional<std::string> part(CURLU* handle, CURLUPart which)
{
    char* text = nullptr;
    if (curl_url_get(handle, which, &text, 0) != CURLUE_OK || !text)
        return std::nullopt;
    std::string value(text);
    curl_free(text);
    return value;
}

bool isUnreserved(unsigned char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' || c == '.'
        || c == '_' || c == '~';
}

bool isUnsafeInUrl(unsigned char c)
{
    return c <= 0x20 || c >= 0x7F || c == '"' || c == '<' || c == '>' || c == '\\' || c == '^' || c == '`' || c == '{'
        || c == '|' || c == '}';
}

template <typename NeedsEscape>
std::string percentEncode(std::string_view text, NeedsEscape needsEscape)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        auto c = static_cast<unsigned char>(ch);
        if (needsEscape(c)) {
            out += '%';
            out += digits[c >> 4];
            out += digits[c & 15];
        } else {
            out += ch;
        }
    }
    return out;
}

} // namespace

uint16_t defaultPort(std::string_view scheme)
{
    auto is = [&](std::string_view name) {
        if (scheme.size() != name.size())
            return false;
        for (std::size_t i = 0; i < name.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(scheme[i])) != name[i])
                return false;
        return true;
    };
    if (is("http"))
        return 80;
    if (is("https"))
        return 443;
    if (is("ftp"))
        return 21;
    return 0;
}

std::optional<UrlParts> crackUrl(const std::string& text)
{
    std::unique_ptr<CURLU, UrlHandleFree> handle(curl_url());
    if (!handle || curl_url_set(handle.get(), CURLUPART_URL, text.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK)
        return std::nullopt;
    UrlParts parts;
    std::optional<std::string> scheme = part(handle.get(), CURLUPART_SCHEME);
    std::optional<std::string> host = part(handle.get(), CURLUPART_HOST);
    if (!scheme || !host)
        return std::nullopt;
    parts.scheme = *scheme;
    parts.host = *host;
    if (std::optional<std::string> port = part(handle.get(), CURLUPART_PORT)) {
        unsigned long number = std::stoul(*port);
        if (number > 65535)
            return std::nullopt;
        parts.port = static_cast<uint16_t>(number);
    } else {
        parts.port = defaultPort(parts.scheme);
    }
    parts.path = part(handle.get(), CURLUPART_PATH).value_or("/");
    if (std::optional<std::string> query = part(handle.get(), CURLUPART_QUERY))
        parts.path += "?" + *query;
    return parts;
}

std::string createUrl(const UrlParts& parts)
{
    std::string url = parts.scheme + "://" + parts.host;
    if (parts.port != 0 && parts.port != defaultPort(parts.scheme))
        url += ":" + std::to_string(parts.port);
    return url + percentEncode(parts.path, isUnsafeInUrl);
}

std::string percentEncodeComponent(std::string_view text)
{
    return percentEncode(text, [](unsigned char c) { return !isUnreserved(c); });
}

} // namespace platform
