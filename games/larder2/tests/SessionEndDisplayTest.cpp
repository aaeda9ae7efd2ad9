// The real program, ended by the session: a log-out or shut-down sends
// SIGTERM (a terminal SIGINT), and the game must record its clean exit and
// end as when its window is closed, before the session gives up waiting.
#include "platform/registry/RegistryKey.h"
#include "testing/ProgramRun.h"
#include "testing/TempHome.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <thread>

namespace {

using namespace std::chrono_literals;

std::string normalExit()
{
    const platform::RegistryKey key =
        platform::RegistryKey::open(platform::RegistryHive::CurrentUser, "Software\\Quillmarch\\Larder2");
    const std::optional<platform::RegistryValue> value = key.value("NORMALEXIT");
    return value ? std::to_string(value->number) : "(none)";
}

class SessionEnd : public ::testing::TestWithParam<int> {};

TEST_P(SessionEnd, RecordsACleanExitAndEndsAsWhenTheWindowCloses)
{
    testing_support::TempHome home;
    testing_support::ProgramRun game(LARDER2_PROGRAM);
    ASSERT_TRUE(game.started());
    // Up: its window system catches the signal, and it has loaded a while.
    ASSERT_TRUE(game.waitUntilCatching(GetParam(), 60s));
    std::this_thread::sleep_for(2s);
    // A running game is not known to end well.
    EXPECT_EQ(normalExit(), "0");

    const auto sent = std::chrono::steady_clock::now();
    game.send(GetParam());
    const std::optional<int> status = game.waitForEnd(10s);
    ASSERT_TRUE(status) << "still running 10 s after the signal";
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - sent);
    RecordProperty("exit_ms", static_cast<int>(took.count()));
    ASSERT_TRUE(WIFEXITED(*status)) << "ended by signal " << WTERMSIG(*status);
    EXPECT_EQ(WEXITSTATUS(*status), 0);
    EXPECT_EQ(normalExit(), "1");
}

INSTANTIATE_TEST_SUITE_P(Larder2, SessionEnd, ::testing::Values(SIGTERM, SIGINT),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == SIGTERM ? "Sigterm" : "Sigint";
                         });

} // namespace
