/*
 * Checks that only the first failure asks for the player to be told, while later ones are still
 * logged. It also checks the wording of the message.
 */
#include "platform/system/SaveFailureNotice.h"
#include "testing/LogCapture.h"

#include <gtest/gtest.h>

namespace {

TEST(SaveFailureNotice, TellsTheFirstFailureOfARunAndLogsEvery)
{
    testing_support::LogCapture log;
    platform::SaveFailureNotice notice;
    EXPECT_FALSE(notice.told());
    EXPECT_TRUE(notice.report("the players", "No space left on device"));
    EXPECT_TRUE(notice.told());
    // False although something else failed to save: the notice keeps one state for everything
    // reported to it.
    EXPECT_FALSE(notice.report("the settings", "Read-only file system"));
    EXPECT_FALSE(notice.report("the players", "No space left on device"));
    EXPECT_TRUE(log.contains("Could not save the players: No space left on device"));
    EXPECT_TRUE(log.contains("Could not save the settings: Read-only file system"));

    EXPECT_EQ(platform::SaveFailureNotice::messageFor("Permission denied"),
              "Your progress could not be saved: Permission denied");
    // An empty reason gets a general one in its place.
    EXPECT_EQ(platform::SaveFailureNotice::messageFor(""),
              "Your progress could not be saved: the file could not be written");
}

} // namespace
