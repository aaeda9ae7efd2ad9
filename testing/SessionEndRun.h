#pragma once
// A real program ended by the session: a log-out or shut-down sends SIGTERM
// (a terminal SIGINT), and the program must exit cleanly before the session
// gives up waiting for it. A test checks what the program keeps between
// comesUp() and endsCleanly(): what it shows while running, what it wrote
// once ended.
#include "testing/ProgramRun.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>

namespace testing_support {

class SessionEndRun {
public:
    SessionEndRun(const std::string& program, int signal) : m_program(program), m_signal(signal) {}

    // The program started, its window system catches the signal, and it has
    // written its run's state: until `ready` answers true.
    ::testing::AssertionResult comesUp(const std::function<bool()>& ready)
    {
        if (!m_program.started())
            return ::testing::AssertionFailure() << "the program did not start";
        if (!m_program.waitUntilCatching(m_signal, std::chrono::seconds(60)))
            return ::testing::AssertionFailure() << "the program never caught signal " << m_signal;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!ready()) {
            if (std::chrono::steady_clock::now() > end)
                return ::testing::AssertionFailure() << "the program was not ready within 60 s";
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return ::testing::AssertionSuccess();
    }

    // Sends the signal: the program exits with 0 within 10 s. The time it took
    // goes into the test's record as "exit_ms".
    ::testing::AssertionResult endsCleanly()
    {
        const auto sent = std::chrono::steady_clock::now();
        m_program.send(m_signal);
        const std::optional<int> status = m_program.waitForEnd(std::chrono::seconds(10));
        if (!status)
            return ::testing::AssertionFailure() << "still running 10 s after the signal";
        const auto took =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - sent);
        ::testing::Test::RecordProperty("exit_ms", static_cast<int>(took.count()));
        if (!WIFEXITED(*status))
            return ::testing::AssertionFailure() << "ended by signal " << WTERMSIG(*status);
        if (WEXITSTATUS(*status) != 0)
            return ::testing::AssertionFailure() << "exited with " << WEXITSTATUS(*status);
        return ::testing::AssertionSuccess();
    }

private:
    ProgramRun m_program;
    int m_signal;
};

} // namespace testing_support
