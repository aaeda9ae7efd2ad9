// The real program, ended by the session: a log-out or shut-down sends
// SIGTERM (a terminal SIGINT), and the game must record its clean exit and
// end as when its window is closed, before the session gives up waiting.
#include "platform/registry/RegistryKey.h"
#include "testing/SessionEndRun.h"
#include "testing/TempHome.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <optional>
#include <string>

namespace {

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
    testing_support::SessionEndRun game(LARDER2_PROGRAM, GetParam());
    // A running game is not known to end well.
    ASSERT_TRUE(game.comesUp([] { return normalExit() == "0"; }));

    ASSERT_TRUE(game.endsCleanly());
    EXPECT_EQ(normalExit(), "1");
}

INSTANTIATE_TEST_SUITE_P(Larder2, SessionEnd, ::testing::Values(SIGTERM, SIGINT),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == SIGTERM ? "Sigterm" : "Sigint";
                         });

} // namespace
