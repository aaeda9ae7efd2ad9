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
// A trace line: what a program notes of its own course as it goes (a
// window activated, a device made or restored, a repaint), kept for a
// debugger as the debugger output keeps it: written to standard error only
// while a debugger is attached to the process. A sink sees every one.
void traceLog(std::string_view line);
// Whether a debugger (a tracer of this process) is attached now.
bool debuggerAttached();
// Installs a sink (not owned); nullptr sends lines to standard error again.
void setLogSink(LogSink* sink);

} // namespace platform
