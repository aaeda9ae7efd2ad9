/*
 * Sends each log line to the installed sink or else to standard error, and drops trace lines when
 * there is neither sink nor debugger.
 */
#include "platform/system/DebugLog.h"

#include <atomic>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <string>

namespace platform {
namespace {
std::atomic<LogSink*> g_logSink{nullptr};
std::mutex g_writeMutex;
} // namespace

void debugLog(std::string_view line)
{
    // Held during the sink's write() too, so a sink must not call debugLog(): the mutex is not
    // recursive.
    std::lock_guard<std::mutex> hold(g_writeMutex);
    if (LogSink* sink = g_logSink.load()) {
        sink->write(line);
        return;
    }
    // Lines that already end in a newline are not doubled.
    std::fwrite(line.data(), 1, line.size(), stderr);
    if (line.empty() || line.back() != '\n')
        std::fputc('\n', stderr);
}

void traceLog(std::string_view line)
{
    if (g_logSink.load() || debuggerAttached())
        debugLog(line);
}

bool debuggerAttached()
{
    std::ifstream status("/proc/self/status");
    std::string field;
    while (status >> field) {
        if (field == "TracerPid:") {
            long tracer = 0;
            status >> tracer;
            return tracer != 0;
        }
        // Skips the rest of the line, so the next word read is a field name.
        status.ignore(4096, '\n');
    }
    return false;
}

void setLogSink(LogSink* sink) { g_logSink.store(sink); }

} // namespace platform
