/*
 * Cuts URL text into pieces, checks them and joins them again. splitUrl only cuts and refuses
 * nothing; crackUrl builds on it, rejects what it cannot use and returns a lower-case scheme, a
 * port and a path that starts with "/". createUrl goes the other way and is where unsafe path
 * bytes are escaped, so a path from crackUrl still holds them as written.
 */
#include "platform/inet/Url.h"

#include <algorithm>
#include <cctype>

namespace platform {
namespace {

// "%" is not listed, so an escape already in a path stays as it is: "%20" does not become "%2520".
bool isUnsafeInUrl(unsigned char c)
{
    return c <= 0x20 || c >= 0x7F || c == '"' || c == '<' || c == '>' || c == '\\' || c == '^' || c == '`' || c == '{'
        || c == '|' || c == '}';
}

// Bytes that cannot stand in a host name as written: they would end it or
// change what the request line or its headers say.
bool isUnsafeInHost(unsigned char c)
{
    return c <= 0x20 || c == 0x7F || c == '"' || c == '<' || c == '>' || c == '\\' || c == '^' || c == '`' || c == '{'
        || c == '|' || c == '}' || c == '@' || c == '[' || c == ']' || c == '%';
}

bool isSchemeName(std::string_view name)
{
    if (name.empty() || !std::isalpha(static_cast<unsigned char>(name[0])))
        return false;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.')
            return false;
    return true;
}

// The port written after a host: empty takes the scheme's default; nothing
// when it is not a number from 1 to 65535.
std::optional<uint16_t> portOf(std::string_view text, uint16_t fallback)
{
    if (text.empty())
        return fallback;
    // Five digits keep the sum at 99999 or less, so it cannot overflow. Leading zeros count:
    // "00080" gives 80, but "000080" is refused.
    if (text.size() > 5)
        return std::nullopt;
    unsigned long number = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        number = number * 10 + static_cast<unsigned long>(c - '0');
    }
    if (number == 0 || number > 65535)
        return std::nullopt;
    return static_cast<uint16_t>(number);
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
            // The high four bits come first: 0xE9 gives 14 and 9, written "%E9".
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
    // Stands for a scheme without a known port. crackUrl passes the 0 on when the text names no
    // port, and createUrl then writes none.
    return 0;
}

UrlText splitUrl(std::string_view text)
{
    UrlText cut;
    std::size_t hostStart = 0;
    if (std::size_t marker = text.find("://"); marker != std::string_view::npos) {
        hostStart = marker + 3;
        while (hostStart < text.size() && text[hostStart] == '/')
            ++hostStart;
    }
    cut.scheme = text.substr(0, hostStart);
    std::size_t slash = text.find('/', hostStart);
    if (slash == std::string_view::npos) {
        cut.authority = text.substr(hostStart);
    } else {
        cut.authority = text.substr(hostStart, slash - hostStart);
        cut.rest = text.substr(slash);
    }
    return cut;
}

std::optional<UrlParts> crackUrl(const std::string& text)
{
    UrlText cut = splitUrl(text);
    std::string_view scheme = cut.scheme.substr(0, cut.scheme.find("://"));
    if (cut.scheme.empty() || !isSchemeName(scheme))
        return std::nullopt;
    // A query or fragment may follow the host without a "/" between.
    std::string_view authority = cut.authority;
    std::string_view tail;
    if (std::size_t end = authority.find_first_of("?#"); end != std::string_view::npos) {
        tail = authority.substr(end);
        authority = authority.substr(0, end);
    }
    // Drops a user name and password. The last "@" counts, as a password may hold one itself.
    if (std::size_t at = authority.rfind('@'); at != std::string_view::npos)
        authority = authority.substr(at + 1);
    std::string_view host = authority;
    std::string_view port;
    if (!authority.empty() && authority[0] == '[') { // an IPv6 address
        std::size_t close = authority.find(']');
        if (close == std::string_view::npos)
            return std::nullopt;
        // The host keeps its brackets, so that the colons inside are not taken for a port:
        // "[::1]:8080" gives "[::1]" and "8080".
        host = authority.substr(0, close + 1);
        std::string_view after = authority.substr(close + 1);
        if (!after.empty() && after[0] != ':')
            return std::nullopt;
        port = after.empty() ? after : after.substr(1);
    } else if (std::size_t colon = authority.rfind(':'); colon != std::string_view::npos) {
        host = authority.substr(0, colon);
        port = authority.substr(colon + 1);
    }
    const bool ipv6 = !host.empty() && host[0] == '[';
    std::string_view name = ipv6 ? host.substr(1, host.size() - 2) : host;
    if (name.empty())
        return std::nullopt;
    // Only an IPv6 address holds colons; elsewhere one would read as a port.
    for (char c : name)
        if (isUnsafeInHost(static_cast<unsigned char>(c)) || (c == ':' && !ipv6))
            return std::nullopt;

    UrlParts parts;
    for (char c : scheme)
        parts.scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    parts.host = host;
    // "host:" with nothing after the colon is accepted and takes the scheme's default.
    std::optional<uint16_t> number = portOf(port, defaultPort(parts.scheme));
    if (!number)
        return std::nullopt;
    parts.port = *number;
    std::string path = std::string(tail) + std::string(cut.rest);
    // Cuts the fragment off. Without a "#", find returns the largest possible size, and min keeps
    // the path whole.
    path.resize(std::min(path.size(), path.find('#')));
    parts.path = path.empty() || path[0] != '/' ? "/" + path : path;
    return parts;
}

std::string createUrl(const UrlParts& parts)
{
    std::string url = parts.scheme + "://" + parts.host;
    // A default port is left out, so an https URL with port 443 comes back without it.
    if (parts.port != 0 && parts.port != defaultPort(parts.scheme)) {
        url += ':';
        url += std::to_string(parts.port);
    }
    return url + percentEncode(parts.path, isUnsafeInUrl);
}

// Escapes "%" too unless it is among the kept marks, so text must be encoded only once: a second
// pass turns "%20" into "%2520".
std::string percentEncodeComponent(std::string_view text, std::string_view keptMarks)
{
    return percentEncode(text, [&](unsigned char c) {
        return !std::isalnum(c) && keptMarks.find(static_cast<char>(c)) == std::string_view::npos;
    });
}

} // namespace platform
