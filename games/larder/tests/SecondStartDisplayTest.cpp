// One copy of the game per user: a second start brings the first window
// forward and exits without writing, so that quitting both loses nothing.
#include "platform/registry/RegistryKey.h"
#include "testing/SecondStart.h"
#include "testing/TempHome.h"

#include <gtest/gtest.h>

namespace {

TEST(SecondStart, StepsAsideForTheRunningGame)
{
    testing_support::TempHome home;
    // A running game is not known to end well.
    const auto running = [] {
        const auto value =
            platform::RegistryKey::open(platform::RegistryHive::CurrentUser, "Software\\Quillmarch\\Larder")
                .value("NORMALEXIT");
        return value && value->number == 0;
    };
    EXPECT_TRUE(testing_support::secondStartStepsAside(LARDER_PROGRAM, running, {home.dataHome(), home.configHome()}));
}

} // namespace
