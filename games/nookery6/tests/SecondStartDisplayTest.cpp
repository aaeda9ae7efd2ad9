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
    const auto running = [] {
        const auto value =
            platform::RegistryKey::open(platform::RegistryHive::CurrentUser, "Software\\Quillmarch\\Games\\Nookery6")
                .value("shutdowncorrect");
        return value && value->text == "boolean:false";
    };
    EXPECT_TRUE(testing_support::secondStartStepsAside(NOOKERY6_RUN_DIR "/nookery6", running,
                                                       {home.dataHome(), home.configHome()}));
}

} // namespace
