/*
 * Runs a program as a child process and follows it by polling, without blocking past a caller's
 * limit except when the destructor reaps a killed child. The child's pid and its stored wait
 * status carry the state: waitForEnd reaps the child and stores the status, and the other methods
 * check that before they signal or poll.
 */
#include "testing/ProgramRun.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

namespace testing_support {
namespace {

// The signals the process catches, from its status in /proc.
bool catches(pid_t pid, int signal)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    // The value is a hexadecimal mask where signal n has bit n - 1, so SIGTERM (15) is tested by
    // shifting right by 14.
    for (std::string line; std::getline(status, line);)
        if (line.rfind("SigCgt:", 0) == 0)
            return (std::strtoull(line.c_str() + 7, nullptr, 16) >> (signal - 1)) & 1;
    return false;
}

} // namespace

ProgramRun::ProgramRun(const std::string& program, const std::vector<std::pair<std::string, std::string>>& settings)
{
    const char* sanitizer = std::getenv("ASAN_OPTIONS");
    const std::string noLeakCheck = std::string(sanitizer ? sanitizer : "") + ":detect_leaks=0";
    m_pid = ::fork();
    if (m_pid == 0) {
        ::setenv("ASAN_OPTIONS", noLeakCheck.c_str(), 1);
        // Applied last, so a setting with the same name wins over the inherited value.
        for (const auto& [name, value] : settings)
            ::setenv(name.c_str(), value.c_str(), 1);
        ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
}

ProgramRun::~ProgramRun()
{
    // A stored status means the child was already reaped and its pid may belong to another
    // process, so it must not be signalled.
    if (m_pid > 0 && !m_status) {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
    }
}

bool ProgramRun::waitUntilCatching(int signal, std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (waitForEnd(std::chrono::milliseconds(0)))
            return false;
        if (catches(m_pid, signal))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

void ProgramRun::send(int signal)
{
    if (m_pid > 0 && !m_status)
        ::kill(m_pid, signal);
}

std::optional<int> ProgramRun::waitForEnd(std::chrono::milliseconds limit)
{
    if (m_status || m_pid <= 0)
        return m_status;
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        int status = 0;
        if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_status = status;
            return m_status;
        }
        // Checked after waitpid, so a limit of zero still polls once.
        if (std::chrono::steady_clock::now() >= end)
            return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

} // namespace testing_support
