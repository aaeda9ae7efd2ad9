/*
 * Checks which folders the program gets from the XDG variables, using a temporary home wherever
 * the environment matters. The cases are variables that are set, one that is missing and one that
 * holds a relative path.
 */
#include "platform/system/Folders.h"
#include "testing/TempHome.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

TEST(Folders, UserFoldersFollowXdgAndArePrivate)
{
    testing_support::TempHome home;
    EXPECT_EQ(platform::userDataFolder(), home.dataHome());
    EXPECT_EQ(platform::userConfigFolder(), home.configHome());
    EXPECT_EQ(platform::runtimeFolder(), home.runtimeDir());
    struct stat info {};
    ASSERT_EQ(::stat(home.dataHome().c_str(), &info), 0);
    // The mask leaves the permission bits: 0700 gives access to the owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST(Folders, WithoutASessionRuntimeFolderTheUsersOwnCacheServes)
{
    testing_support::TempHome home;
    ::unsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(platform::runtimeFolder(), home.cacheHome() / "quillmarch-runtime");
}

TEST(Folders, RelativeXdgValuesAreIgnored)
{
    testing_support::TempHome home;
    ::setenv("XDG_DATA_HOME", "relative/data", 1);
    // A relative value falls back to the folder under the home.
    EXPECT_EQ(platform::userDataFolder(), home.root() / ".local/share");
}

TEST(Folders, ProgramFolderHoldsTheRunningProgram)
{
    fs::path folder = platform::programFolder();
    EXPECT_TRUE(fs::exists(folder / "platform_system_test"));
}
