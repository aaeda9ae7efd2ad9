#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The parts of an absolute URL, as a request needs them.
struct UrlParts {
    std::string scheme;
    std::string host;
    uint16_t port = 0; // explicit, else the scheme's default (0 when it has none)
    std::string path; // the path, followed by "?" and the query when there is one
};

// A URL text cut where a request needs it, every piece as written: the
// scheme with its "://" and any further slashes (empty when the text has no
// "://"), the authority (host and any port) up to the next "/", and the
// rest from that "/" on (path, query and fragment; empty without a "/").
struct UrlText {
    std::string_view scheme;
    std::string_view authority;
    std::string_view rest;
};

// Cuts any text, however loose; the pieces view the text.
UrlText splitUrl(std::string_view text);

// Splits an absolute URL, its scheme in lower case, without the fragment or
// any user name; nothing when the text is not one.
std::optional<UrlParts> crackUrl(const std::string& text);

// Joins the parts into a URL: the port is written only when it is not the
// scheme's default, and characters that may not stand in a URL as they are
// (controls, space, bytes above 0x7E and "\"<>\\^`{|}") are percent-encoded
// in the path.
std::string createUrl(const UrlParts& parts);

// The default port of a scheme ("http" 80, "https" 443, "ftp" 21), else 0.
uint16_t defaultPort(std::string_view scheme);

// Percent-encodes every byte but letters, digits and the marks kept (by
// default the unreserved "-._~"), so the result can stand as one query
// parameter name or value whatever it holds.
std::string percentEncodeComponent(std::string_view text, std::string_view keptMarks = "-._~");

} // namespace platform
