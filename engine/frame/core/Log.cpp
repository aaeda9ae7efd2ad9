/*
 * Formats a message on the stack, or joins context and message in a string, and hands the result
 * to the platform's debug output.
 */
#include "engine/frame/core/Log.h"

#include "platform/system/DebugLog.h"

#include <cstdarg>
#include <cstdio>

namespace Vantor {

void log(const char* format, ...)
{
    char buffer[kLogLimit];
    va_list args;
    va_start(args, format);
    int written = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (written < 0)
        return;
    // vsnprintf returns the untruncated length: a 2000-byte message reports 2000, but the buffer
    // holds 1023 bytes and the terminator.
    std::size_t length =
        static_cast<std::size_t>(written) < sizeof buffer ? static_cast<std::size_t>(written) : sizeof buffer - 1;
    platform::debugLog(std::string_view(buffer, length));
}

void logWithContext(const std::string& context, const std::string& message)
{
    if (context.empty())
        platform::debugLog(message);
    else
        platform::debugLog(context + "\n\t" + message);
}

} // namespace Vantor
