/*
 * Checks that one instance for a name and folder gets the lock, and that a later one fails to and
 * leaves a request for the first to come forward. A different name has its own lock.
 */
#include "platform/system/SingleInstance.h"
#include "testing/TempHome.h"

#include <gtest/gtest.h>

TEST(SingleInstanceTest, ALaterInstanceStepsAsideAndAsksTheFirstToComeForward)
{
    testing_support::TempFolder folder;
    // Held by pointer, so that the test can end this instance while the others live.
    auto first = std::make_unique<platform::SingleInstance>("Game One", folder.path());
    ASSERT_TRUE(first->acquire());
    EXPECT_FALSE(first->takeRaiseRequest());

    platform::SingleInstance second("Game One", folder.path());
    EXPECT_FALSE(second.acquire());
    EXPECT_TRUE(first->takeRaiseRequest());
    EXPECT_FALSE(first->takeRaiseRequest()) << "one request is answered once";

    platform::SingleInstance otherGame("Game Two", folder.path());
    EXPECT_TRUE(otherGame.acquire());

    first.reset();
    platform::SingleInstance next("Game One", folder.path());
    EXPECT_TRUE(next.acquire()) << "the lock goes with the instance";
}

TEST(SingleInstanceTest, NamesFromDataStayInsideTheFolder)
{
    testing_support::TempFolder folder;
    platform::SingleInstance sneaky("../escape", folder.path());
    ASSERT_TRUE(sneaky.acquire());
    // The slash became an underscore, so the name cannot lead to the parent folder.
    EXPECT_TRUE(std::filesystem::exists(folder.path() / ".._escape.lock"));
    EXPECT_FALSE(std::filesystem::exists(folder.path().parent_path() / "escape.lock"));
}

TEST(SingleInstanceTest, AnUnusableFolderDoesNotKeepTheGameFromStarting)
{
    testing_support::TempFolder folder;
    platform::SingleInstance instance("Game One", folder.path() / "missing");
    // The folder was never created, yet acquire() still succeeds.
    EXPECT_TRUE(instance.acquire());
}
