#include "platform/system/DebugLog.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace platform {
namespace {
std::atomic<LogSink*> g_logSink{nullptr};
std::mutex g_writeMutex;
} // namespace

void debugLog(std::string_view line)
{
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

void setLogSink(LogSink* sink) { g_logSink.store(sink); }

} // namespace platform
