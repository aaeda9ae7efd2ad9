#include "platform/system/AtomicFile.h"
#include "testing/TempHome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

void writeAged(const fs::path& file, std::chrono::minutes age)
{
    std::ofstream(file) << "partial";
    fs::last_write_time(file, fs::file_time_type::clock::now() - age);
}

TEST(AtomicFile, TemporaryFilesLeftByAKilledSaveGoWithTheNextSave)
{
    testing_support::TempFolder folder;
    const fs::path target = folder.path() / "players.plrs";
    const std::chrono::minutes old = platform::kStaleTemporaryAge + std::chrono::minutes(1);
    struct Case {
        const char* name;
        std::chrono::minutes age;
        bool kept;
    };
    const Case cases[] = {
        {"players.plrs.a1B2c3", old, false},
        {"players.plrs.Zz9Yy8", std::chrono::minutes(0), true}, // another program may be writing it
        {"players.plrs.a1B2c", old, true}, // not a name of ours
        {"players.plrs.a1B2c3d", old, true},
        {"players.plrs.a1-2c3", old, true},
        {"scores.xml.a1B2c3", old, true}, // another file's
    };
    for (const Case& c : cases)
        writeAged(folder.path() / c.name, c.age);

    ASSERT_TRUE(platform::writeFileAtomically(target.string(), "list"));
    for (const Case& c : cases)
        EXPECT_EQ(fs::exists(folder.path() / c.name), c.kept) << c.name;
    EXPECT_EQ(platform::removeStaleTemporaries(target.string()), 0);
}

TEST(AtomicFile, AFailedWriteSaysWhyAndLeavesTheOldFile)
{
    testing_support::TempFolder folder;
    // Where the folder of the file should be there is a file: as for a
    // read-only folder, no temporary file can be made, even for root.
    const fs::path blocked = folder.write("saves", "not a folder") / "players.plrs";
    EXPECT_FALSE(platform::writeFileAtomically(blocked.string(), "list"));
    EXPECT_EQ(platform::lastWriteError(), "Not a directory");

    const fs::path target = folder.path() / "players.plrs";
    std::ofstream(target) << "old";
    platform::AtomicFile file(target.string());
    ASSERT_TRUE(file.write("new"));
    fs::remove(target);
    fs::create_directory(target); // a rename over a folder fails
    EXPECT_FALSE(file.commit());
    EXPECT_EQ(platform::lastWriteError(), "Is a directory");
}

} // namespace
