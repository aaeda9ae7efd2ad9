/*
 * Checks where log lines go. The test swaps standard error for a temporary file, writes one trace
 * line and one error line, and reads the file back. It then sets a sink, writes the same two lines
 * and expects both in order.
 */
#include "platform/system/DebugLog.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// What the lines written meanwhile put on standard error.
class StandardError {
public:
    StandardError()
    {
        // Flushed before the switch, so that text buffered earlier does not land in the temporary
        // file.
        std::fflush(stderr);
        m_file = std::tmpfile();
        m_saved = dup(fileno(stderr));
        dup2(fileno(m_file), fileno(stderr));
    }
    ~StandardError()
    {
        restore();
        std::fclose(m_file);
    }
    std::string text()
    {
        // Ends the capture first, so that the last buffered text is in the file before it is read.
        restore();
        std::string out;
        std::rewind(m_file);
        for (int c; (c = std::fgetc(m_file)) != EOF;)
            out += static_cast<char>(c);
        return out;
    }

private:
    void restore()
    {
        // -1 marks the descriptor as already put back, so the destructor may call this again after
        // text().
        if (m_saved < 0)
            return;
        std::fflush(stderr);
        dup2(m_saved, fileno(stderr));
        close(m_saved);
        m_saved = -1;
    }
    std::FILE* m_file = nullptr;
    int m_saved = -1;
};

class Lines : public platform::LogSink {
public:
    void write(std::string_view line) override { lines.emplace_back(line); }
    std::vector<std::string> lines;
};

} // namespace

// A trace line reaches standard error only under a debugger, as the
// debugger output keeps it; an error line always does. A sink sees both.
TEST(DebugLog, TraceLinesWaitForADebuggerAndSinksSeeEveryLine)
{
    if (platform::debuggerAttached())
        GTEST_SKIP() << "run under a debugger: trace lines are written";
    {
        StandardError error;
        platform::traceLog("LoaderFrame2::repaint");
        platform::debugLog("resource item unreadable: x");
        EXPECT_EQ(error.text(), "resource item unreadable: x\n");
    }
    Lines sink;
    platform::setLogSink(&sink);
    platform::traceLog("LoaderFrame2::repaint");
    platform::debugLog("resource item unreadable: x");
    // The sink is a local, so it is taken out before it goes.
    platform::setLogSink(nullptr);
    EXPECT_EQ(sink.lines, (std::vector<std::string>{"LoaderFrame2::repaint", "resource item unreadable: x"}));
}
