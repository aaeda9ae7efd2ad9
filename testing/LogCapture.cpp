/*
 * Keeps the log lines written to it so that a test can look at them, with one mutex guarding the
 * list between writers and readers.
 */
#include "testing/LogCapture.h"

namespace testing_support {

LogCapture::LogCapture() { platform::setLogSink(this); }

// Clears the sink instead of restoring an earlier one, so captures must not overlap.
LogCapture::~LogCapture() { platform::setLogSink(nullptr); }

void LogCapture::write(std::string_view line)
{
    std::lock_guard<std::mutex> hold(m_mutex);
    m_lines.emplace_back(line);
}

std::vector<std::string> LogCapture::lines() const
{
    std::lock_guard<std::mutex> hold(m_mutex);
    return m_lines;
}

bool LogCapture::contains(std::string_view text) const
{
    std::lock_guard<std::mutex> hold(m_mutex);
    for (const std::string& line : m_lines)
        if (line.find(text) != std::string::npos)
            return true;
    return false;
}

} // namespace testing_support
