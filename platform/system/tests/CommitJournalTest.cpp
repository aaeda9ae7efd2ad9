/*
 * Checks the journal that lets several files be replaced together. The first test covers the text
 * form alone, through the formatter and the parser. The others use a fixture that builds a folder
 * of old files, new temporary files and a journal, then call commit or finish and look at what is
 * on disk. The rule behind them is that list and profile end up both new or both old, and that no
 * journal stays behind.
 */
#include "platform/system/CommitJournal.h"
#include "testing/TempHome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using platform::JournalEntry;

// A file that cannot be opened reads as an empty string, so a comparison with the expected text
// fails instead of throwing.
std::string contentOf(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

TEST(CommitJournal, ReadsOnlyWholeJournalsThatRenameAFilesOwnTemporaryFileInItsFolder)
{
    // The values sit at the edges of the form: a digest with a leading zero, which must keep its
    // 16 digits, an empty file, and a digest with all bits set.
    const std::vector<JournalEntry> entries{{"players.plrs.!", "players.plrs.!.a1B2c3", 62, 0x0123456789abcdefull},
                                            {"Ann.plr.!", "Ann.plr.!.Zz9Yy8", 0, 0xffffffffffffffffull}};
    const std::string whole = platform::formatCommitJournal(entries);
    EXPECT_EQ(platform::parseCommitJournal(whole), entries);
    // Cut anywhere, it is no journal.
    for (std::size_t length = 0; length < whole.size(); ++length)
        EXPECT_FALSE(platform::parseCommitJournal(whole.substr(0, length))) << length;

    struct Case {
        const char* name;
        const char* text;
    };
    // Apart from the first, each text breaks one rule of the form: a count line, three lines for
    // each entry (place, temporary name, size with a 16-digit digest) and an end line. In the last
    // one "...a1B2c3" is the place ".." followed by a dot and six characters, so the temporary
    // name fits and the place alone is wrong.
    const Case refused[] = {
        {"lines without count or end", "players.plrs.!\nplayers.plrs.!.a1B2c3\n"},
        {"one entry of two", "journal 2\nlist\nlist.a1B2c3\n4 0000000000000001\nend\n"},
        {"no entry", "journal 0\nend\n"},
        {"no end line", "journal 1\nlist\nlist.a1B2c3\n4 0000000000000001\n"},
        {"more after the end", "journal 1\nlist\nlist.a1B2c3\n4 0000000000000001\nend\nx\n"},
        {"a count that is no number", "journal +1\nlist\nlist.a1B2c3\n4 0000000000000001\nend\n"},
        {"a short digest", "journal 1\nlist\nlist.a1B2c3\n4 1\nend\n"},
        {"a size that is no number", "journal 1\nlist\nlist.a1B2c3\n-4 0000000000000001\nend\n"},
        {"no figures", "journal 1\nlist\nlist.a1B2c3\n\nend\n"},
        {"another file's temporary file", "journal 1\nlist\nAnn.plr.!.a1B2c3\n4 0000000000000001\nend\n"},
        {"the file itself", "journal 1\nlist\nlist\n4 0000000000000001\nend\n"},
        {"a temporary name of another form", "journal 1\nlist\nlist.a1-2c3\n4 0000000000000001\nend\n"},
        {"a place outside the folder", "journal 1\n../list\n../list.a1B2c3\n4 0000000000000001\nend\n"},
        {"a path below the folder", "journal 1\nx/a\nx/a.a1B2c3\n4 0000000000000001\nend\n"},
        {"the folder itself", "journal 1\n..\n...a1B2c3\n4 0000000000000001\nend\n"},
    };
    for (const Case& c : refused)
        EXPECT_FALSE(platform::parseCommitJournal(c.text)) << c.name;
}

// Gives each test a fresh folder with a journal in it, and helpers that set up a save and check
// how it ended.
class CommitJournalFolder : public ::testing::Test {
protected:
    std::string pathOf(const std::string& name) const { return (folder.path() / name).string(); }
    // The new bytes are in the temporary file only; the caller must keep the returned object,
    // because destroying it uncommitted removes that file.
    std::unique_ptr<platform::AtomicFile> written(const std::string& name, const std::string& bytes) const
    {
        auto file = std::make_unique<platform::AtomicFile>(pathOf(name));
        EXPECT_TRUE(file->write(bytes));
        return file;
    }

    // The entry a commit of the written file records.
    static JournalEntry entryOf(const platform::AtomicFile& file, const std::string& bytes)
    {
        // Bare file names, not paths: the parser refuses a place or temporary name that leads out
        // of the folder or below it.
        return {fs::path(file.path()).filename().string(), fs::path(file.temporaryPath()).filename().string(),
                bytes.size(), platform::journalDigest(bytes)};
    }
    // What a program killed right after writing the journal leaves: both
    // new files written, neither renamed.
    void killedAfterTheJournal()
    {
        folder.write("list", "old list");
        folder.write("profile", "old profile");
        auto list = written("list", "new list");
        auto profile = written("profile", "new profile");
        // Taken while both objects live, since the temporary names come from them.
        entries = {entryOf(*list, "new list"), entryOf(*profile, "new profile")};
        // The resets below remove the temporary files, so copies under another name carry the
        // bytes past them and are then renamed back.
        for (auto* file : {list.get(), profile.get()})
            fs::copy_file(file->temporaryPath(), file->temporaryPath() + ".kept");
        list.reset(); // a killed program removes nothing: put its files back
        profile.reset();
        for (const JournalEntry& entry : entries)
            fs::rename(pathOf(entry.temporary + ".kept"), pathOf(entry.temporary));
        folder.write("save.journal", platform::formatCommitJournal(entries));
    }
    // The age is "old" or "new". One word for both files is the point: a mixed pair fails
    // whichever is passed.
    void expectPair(const std::string& age)
    {
        EXPECT_EQ(contentOf(folder.path() / "list"), age + " list");
        EXPECT_EQ(contentOf(folder.path() / "profile"), age + " profile");
        EXPECT_FALSE(fs::exists(journal.path()));
    }

    // Must stay declared before journal, whose initializer calls pathOf and so reads this member.
    testing_support::TempFolder folder;
    platform::CommitJournal journal{pathOf("save.journal")};
    std::vector<JournalEntry> entries;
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
    // Just list and profile remain, so the temporary files are gone as well as the journal.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 2);
}

TEST_F(CommitJournalFolder, FinishCompletesWhatAKilledCommitLeftUndone)
{
    // Killed after the journal, before any rename and after the first.
    for (const int renamed : {0, 1}) {
        SCOPED_TRACE(renamed);
        // Each round rebuilds the whole state, as the finish of the round before has used up the
        // temporary files and the journal.
        killedAfterTheJournal();
        // In the second round list already holds its new bytes and has no temporary file; finish
        // must count that entry as done and still rename profile.
        if (renamed)
            fs::rename(pathOf(entries[0].temporary), pathOf(entries[0].place));
        EXPECT_TRUE(journal.finish());
        expectPair("new");
        EXPECT_FALSE(fs::exists(pathOf(entries[1].temporary)));
        // Nothing left to do.
        EXPECT_TRUE(journal.finish());
    }
}

TEST_F(CommitJournalFolder, AJournalCutAnywhereKeepsTheOldPair)
{
    killedAfterTheJournal();
    const std::string whole = platform::formatCommitJournal(entries);
    // Runs from an empty journal to one that lacks just its last character. The old pair is never
    // replaced, so only the journal is written anew each time.
    for (std::size_t length = 0; length < whole.size(); ++length) {
        SCOPED_TRACE(length);
        folder.write("save.journal", whole.substr(0, length));
        EXPECT_TRUE(journal.finish());
        expectPair("old");
    }
}

TEST_F(CommitJournalFolder, AJournalNamingAFileThatIsGoneKeepsTheOldPair)
{
    // The profile's temporary file is gone and its bytes are not in place:
    // this journal is not of the last save.
    killedAfterTheJournal();
    fs::remove(pathOf(entries[1].temporary));
    // The result is true although the save is given up: going back to the old pair is a proper end
    // too.
    EXPECT_TRUE(journal.finish());
    expectPair("old");
    // The temporary file of list was intact, yet it must go unused, or list would be new beside an
    // old profile.
    EXPECT_FALSE(fs::exists(pathOf(entries[0].temporary)));

    // The same with other bytes in the temporary file.
    killedAfterTheJournal();
    // These are 13 bytes where the entry records 11 for "new profile", and the digest was taken
    // from the other text.
    folder.write(entries[1].temporary, "other profile");
    EXPECT_TRUE(journal.finish());
    expectPair("old");
}

TEST_F(CommitJournalFolder, AJournalThatIsNoJournalRenamesNothingAndGoes)
{
    folder.write("list", "list");
    folder.write("secret", "secret");
    // The size 6 is the true length of "secret", but the name is not "list." with six characters
    // after it, so the entry must not move that file over list.
    folder.write("save.journal", "journal 1\nlist\nsecret\n6 0000000000000001\nend\n");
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
    // The good file comes first in both calls: a commit that renamed as it went would already have
    // replaced list before meeting the bad one.
    EXPECT_FALSE(journal.commit({list.get(), &away}));
    EXPECT_FALSE(journal.commit({list.get(), &unwritten}));
    EXPECT_EQ(contentOf(folder.path() / "list"), "old list");
    EXPECT_FALSE(fs::exists(journal.path()));
}

} // namespace
