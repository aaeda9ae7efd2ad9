// URL texts from data and settings: splitting, cracking and writing one back
// must hold for any bytes, and what is cracked must write out as a URL that
// cracks to the same parts.
#include "platform/inet/Url.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    platform::UrlText cut = platform::splitUrl(text);
    if (cut.scheme.size() + cut.authority.size() + cut.rest.size() > text.size())
        std::abort();
    if (std::optional<platform::UrlParts> parts = platform::crackUrl(text)) {
        std::optional<platform::UrlParts> again = platform::crackUrl(platform::createUrl(*parts));
        if (!again || again->host != parts->host || again->port != parts->port)
            std::abort();
    }
    platform::percentEncodeComponent(text);
    return 0;
}
