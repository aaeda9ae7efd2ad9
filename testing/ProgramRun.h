#pragma once
#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

// A real program of the build, run as a player would start it, for what
// only the whole program shows: how it answers signals, how it exits. It
// inherits the test's environment (HOME, the X display).
//
// A sanitizer build's program reads the exit code's meaning from the test:
// its leak check is off (the window system's and OpenGL's libraries keep
// allocations to the end, without frames the checker could attribute).
class ProgramRun {
public:
    // settings: environment variables set for the program only.
    explicit ProgramRun(const std::string& program,
                        const std::vector<std::pair<std::string, std::string>>& settings = {});
    // Kills the program when it is still running.
    ~ProgramRun();
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    bool started() const { return m_pid > 0; }
    // Waits until the program catches the signal (has its own handler for
    // it); false when it ended or the time passed first.
    bool waitUntilCatching(int signal, std::chrono::milliseconds limit);
    void send(int signal);
    // The program's wait status once it ended; nothing when it is still
    // running after the time given.
    std::optional<int> waitForEnd(std::chrono::milliseconds limit);

private:
    pid_t m_pid = -1;
    std::optional<int> m_status;
};

} // namespace testing_support
