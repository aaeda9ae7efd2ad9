// The real program, ended by the session: a log-out or shut-down sends
// SIGTERM (a terminal SIGINT), and the game must save and exit as when its
// window is closed, before the session gives up waiting for it.
#include "platform/registry/RegistryKey.h"
#include "testing/SessionEndRun.h"
#include "testing/TempHome.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <optional>
#include <string>

namespace {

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
    testing_support::SessionEndRun game(NOOKERY6_RUN_DIR "/nookery6", GetParam());
    // A running game is not known to have ended well.
    ASSERT_TRUE(game.comesUp([] { return shutdownCorrect() == "boolean:false"; }));

    ASSERT_TRUE(game.endsCleanly());
    // The run's end was saved: the settings say it ended well. The signal
    // may come before the start-up made the players (it stops there), so
    // the players' list is written only when there was one to write.
    EXPECT_EQ(shutdownCorrect(), "boolean:true");
}

INSTANTIATE_TEST_SUITE_P(Nookery6, SessionEnd, ::testing::Values(SIGTERM, SIGINT),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == SIGTERM ? "Sigterm" : "Sigint";
                         });

} // namespace
