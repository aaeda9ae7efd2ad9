#pragma once
// A game started while it already runs for the same user: the second copy
// brings the first forward and exits at once, having written nothing, so
// that the first's saves are the only ones.
#include "testing/ProgramRun.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

// Every file below the folders with its size and time of change.
inline std::map<std::string, std::string> filesBelow(const std::vector<std::filesystem::path>& folders)
{
    std::map<std::string, std::string> files;
    std::error_code error;
    for (const std::filesystem::path& folder : folders)
        for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
             !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
            if (!it->is_regular_file(error))
                continue;
            const auto changed = std::filesystem::last_write_time(it->path(), error).time_since_epoch().count();
            files[it->path().string()] = std::to_string(it->file_size(error)) + " " + std::to_string(changed);
        }
    return files;
}

// Starts the program, waits until running() says it runs, starts it again,
// and checks the second copy: ended with 0 within 20 s, nothing below the
// saved-data and settings folders changed by it. The first copy is then
// ended by SIGTERM.
inline ::testing::AssertionResult secondStartStepsAside(const std::string& program,
                                                        const std::function<bool()>& running,
                                                        const std::vector<std::filesystem::path>& saved)
{
    ProgramRun first(program);
    if (!first.started() || !first.waitUntilCatching(SIGTERM, std::chrono::seconds(60)))
        return ::testing::AssertionFailure() << "the first copy did not come up";
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!running()) {
        if (std::chrono::steady_clock::now() > end)
            return ::testing::AssertionFailure() << "the first copy was not running within 60 s";
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    const auto before = filesBelow(saved);
    ProgramRun second(program);
    const std::optional<int> status = second.waitForEnd(std::chrono::seconds(20));
    if (!status)
        return ::testing::AssertionFailure() << "the second copy still runs 20 s after its start";
    if (!WIFEXITED(*status) || WEXITSTATUS(*status) != 0)
        return ::testing::AssertionFailure() << "the second copy ended with status " << *status;
    const auto after = filesBelow(saved);
    if (after != before) {
        auto failure = ::testing::AssertionFailure() << "the second copy wrote:";
        for (const auto& [file, state] : after)
            if (!before.count(file) || before.at(file) != state)
                failure << " " << file;
        for (const auto& [file, state] : before)
            if (!after.count(file))
                failure << " -" << file;
        return failure;
    }
    first.send(SIGTERM);
    if (!first.waitForEnd(std::chrono::seconds(20)))
        return ::testing::AssertionFailure() << "the first copy did not end after the second";
    return ::testing::AssertionSuccess();
}

} // namespace testing_support
