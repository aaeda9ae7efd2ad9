#pragma once
#include "platform/system/DebugLog.h"

#include <mutex>
#include <string>
#include <vector>

namespace testing_support {

// Collects the debugger-output lines written while it lives.
class LogCapture final : public platform::LogSink {
public:
    LogCapture();
    ~LogCapture() override;

    void write(std::string_view line) override;
    std::vector<std::string> lines() const;
    // True when some line contains the text.
    bool contains(std::string_view text) const;

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

} // namespace testing_support
