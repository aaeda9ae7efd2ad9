#include "platform/system/CommitJournal.h"
#include "testing/TempHome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using platform::JournalEntry;

std::string contentOf(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

TEST(CommitJournal, ReadsOnlyEntriesThatRenameAFilesOwnTemporaryFileInItsFolder)
{
    const std::vector<JournalEntry> entries{{"players.plrs.!", "players.plrs.!.a1B2c3"},
                                            {"Ann.plr.!", "Ann.plr.!.Zz9Yy8"}};
    EXPECT_EQ(platform::parseCommitJournal(platform::formatCommitJournal(entries)), entries);

    struct Case {
        const char* name;
        const char* text;
    };
    const Case refused[] = {
        {"empty", ""},
        {"cut inside a line", "players.plrs.!\nplayers.plrs.!.a1B2"},
        {"a place without its temporary file", "players.plrs.!\n"},
        {"another file's temporary file", "players.plrs.!\nAnn.plr.!.a1B2c3\n"},
        {"the file itself", "players.plrs.!\nplayers.plrs.!\n"},
        {"a temporary name of another form", "players.plrs.!\nplayers.plrs.!.a1-2c3\n"},
        {"a place outside the folder", "../players.plrs.!\n../players.plrs.!.a1B2c3\n"},
        {"a path below the folder", "x/a\nx/a.a1B2c3\n"},
        {"the folder itself", "..\n...a1B2c3\n"},
    };
    for (const Case& c : refused)
        EXPECT_FALSE(platform::parseCommitJournal(c.text)) << c.name;
}

class CommitJournalFolder : public ::testing::Test {
protected:
    std::string pathOf(const std::string& name) const { return (folder.path() / name).string(); }
    std::unique_ptr<platform::AtomicFile> written(const std::string& name, const std::string& bytes) const
    {
        auto file = std::make_unique<platform::AtomicFile>(pathOf(name));
        EXPECT_TRUE(file->write(bytes));
        return file;
    }

    testing_support::TempFolder folder;
    platform::CommitJournal journal{pathOf("save.journal")};
};

TEST_F(CommitJournalFolder, CommitsEveryFileAndLeavesNoJournal)
{
    folder.write("list", "old list");
    folder.write("profile", "old profile");
    auto list = written("list", "new list");
    auto profile = written("profile", "new profile");
    EXPECT_TRUE(journal.commit({list.get(), profile.get()}));
    EXPECT_EQ(contentOf(folder.path() / "list"), "new list");
    EXPECT_EQ(contentOf(folder.path() / "profile"), "new profile");
    EXPECT_FALSE(fs::exists(journal.path()));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 2);
}

TEST_F(CommitJournalFolder, FinishCompletesWhatAKilledCommitLeftUndone)
{
    folder.write("list", "old list");
    folder.write("profile", "old profile");
    auto list = written("list", "new list");
    auto profile = written("profile", "new profile");
    const std::string listTemporary = fs::path(list->temporaryPath()).filename().string();
    const std::string profileTemporary = fs::path(profile->temporaryPath()).filename().string();
    // Killed after the journal and the first rename.
    folder.write("save.journal",
                 platform::formatCommitJournal({{"list", listTemporary}, {"profile", profileTemporary}}));
    ASSERT_TRUE(list->commit());
    fs::copy_file(profile->temporaryPath(), pathOf("kept"));
    profile.reset(); // a killed program removes nothing: put its file back
    fs::rename(pathOf("kept"), pathOf(profileTemporary));

    EXPECT_TRUE(journal.finish());
    EXPECT_EQ(contentOf(folder.path() / "list"), "new list");
    EXPECT_EQ(contentOf(folder.path() / "profile"), "new profile");
    EXPECT_FALSE(fs::exists(journal.path()));
    EXPECT_FALSE(fs::exists(pathOf(profileTemporary)));
    // Nothing left to do.
    EXPECT_TRUE(journal.finish());
}

TEST_F(CommitJournalFolder, AJournalThatIsNoJournalRenamesNothingAndGoes)
{
    folder.write("list", "list");
    folder.write("secret", "secret");
    folder.write("save.journal", "list\nsecret\n");
    EXPECT_TRUE(journal.finish());
    EXPECT_EQ(contentOf(folder.path() / "list"), "list");
    EXPECT_EQ(contentOf(folder.path() / "secret"), "secret");
    EXPECT_FALSE(fs::exists(journal.path()));
}

TEST_F(CommitJournalFolder, AFileNotWrittenOrElsewhereCommitsNothing)
{
    folder.write("list", "old list");
    testing_support::TempFolder elsewhere;
    auto list = written("list", "new list");
    platform::AtomicFile away((elsewhere.path() / "profile").string());
    ASSERT_TRUE(away.write("new profile"));
    platform::AtomicFile unwritten(pathOf("profile"));
    EXPECT_FALSE(journal.commit({list.get(), &away}));
    EXPECT_FALSE(journal.commit({list.get(), &unwritten}));
    EXPECT_EQ(contentOf(folder.path() / "list"), "old list");
    EXPECT_FALSE(fs::exists(journal.path()));
}

} // namespace
