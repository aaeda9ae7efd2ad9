#pragma once
#include <string_view>

namespace platform {

// The debugger output: one line per message on standard error. Tests may
// install a sink to see the lines instead.
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void write(std::string_view line) = 0;
};

void debugLog(std::string_view line);
// Installs a sink (not owned); nullptr sends lines to standard error again.
void setLogSink(LogSink* sink);

} // namespace platform
