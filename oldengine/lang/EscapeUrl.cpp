/*
 * Passes the text's bytes, counted by its length, to the platform's percent-encoder and wraps the
 * result.
 */
#include "oldengine/lang/EscapeUrl.h"

#include "platform/inet/Url.h"

namespace lang {

String escapeUrl(const String& text)
{
    std::string escaped =
        platform::percentEncodeComponent(std::string_view(text.c_str(), static_cast<std::size_t>(text.length())));
    return String(escaped.c_str());
}

} // namespace lang
