// The real program, ended by the session: a log-out or shut-down sends
// SIGTERM (a terminal SIGINT), and the game must save and exit as when its
// window is closed, before the session gives up waiting for it.
#include "engine/frame/files/FileSystem.h"
#include "platform/registry/RegistryKey.h"
#include "testing/ProgramRun.h"
#include "testing/TempHome.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace {

using namespace std::chrono_literals;

class SessionEnd : public ::testing::TestWithParam<int> {};

std::string shutdownCorrect()
{
    const platform::RegistryKey settings =
        platform::RegistryKey::open(platform::RegistryHive::CurrentUser, "Software\\Quillmarch\\Games\\Nookery6");
    const std::optional<platform::RegistryValue> value = settings.value("shutdowncorrect");
    return value ? value->text : "(none)";
}

TEST_P(SessionEnd, SavesAndExitsAsWhenTheWindowCloses)
{
    testing_support::TempHome home;
    testing_support::ProgramRun game(NOOKERY6_RUN_DIR "/nookery6");
    ASSERT_TRUE(game.started());
    // Up: its window system catches the signal, and it has run a while.
    ASSERT_TRUE(game.waitUntilCatching(GetParam(), 60s));
    std::this_thread::sleep_for(2s);
    // A running game is not known to have ended well.
    EXPECT_EQ(shutdownCorrect(), "boolean:false");

    const auto sent = std::chrono::steady_clock::now();
    game.send(GetParam());
    const std::optional<int> status = game.waitForEnd(10s);
    ASSERT_TRUE(status) << "still running 10 s after the signal";
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - sent);
    RecordProperty("exit_ms", static_cast<int>(took.count()));
    ASSERT_TRUE(WIFEXITED(*status)) << "ended by signal " << WTERMSIG(*status);
    EXPECT_EQ(WEXITSTATUS(*status), 0);
    // The run's end was saved: the settings say it ended well, and the
    // players were written.
    EXPECT_EQ(shutdownCorrect(), "boolean:true");
    EXPECT_TRUE(std::filesystem::exists(Vantor::getSavedDataDir("Nookery6") + "/players/players.plrs.!"));
}

INSTANTIATE_TEST_SUITE_P(Nookery6, SessionEnd, ::testing::Values(SIGTERM, SIGINT),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == SIGTERM ? "Sigterm" : "Sigint";
                         });

} // namespace
