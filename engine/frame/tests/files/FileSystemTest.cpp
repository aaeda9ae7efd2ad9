/*
 * Creates, finds and deletes real folders below a temporary home, so the user's own saved data is
 * not touched. The folder getters create what they name, and tests build further levels on top of
 * them with createDirectories. Most care goes into deleteFolder, which must stay inside the
 * saved-data root and must not pass through links. The last tests cover the program's own path and
 * opening files by mode text.
 */
#include "engine/frame/files/FileSystem.h"

#include "testing/LogCapture.h"
#include "testing/TempHome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// The stream is a temporary, so the file is written and closed by the end of the statement.
void touch(const fs::path& file) { std::ofstream(file) << "x"; }

// The home is replaced for as long as the fixture lives, so saved-data paths must be asked for
// inside the tests.
class SavedData : public ::testing::Test {
protected:
    testing_support::TempHome home;
    testing_support::LogCapture log;
};

TEST_F(SavedData, FolderIsPrivateToTheUserAndNamedSafely)
{
    std::string folder = Vantor::getSavedDataDir("My:Game?");
    // The title becomes a single folder name: ':' turns into "#3A" and '?' into "#3F".
    EXPECT_EQ(folder, (home.dataHome() / "Quillmarch/Games/My#3AGame#3F").string());
    EXPECT_TRUE(fs::is_directory(folder));
    struct stat info {};
    ASSERT_EQ(::stat(folder.c_str(), &info), 0);
    // The mask leaves the permission bits and drops the file type. 0700 gives the owner full
    // access and other users none.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST_F(SavedData, TempDirIsCreatedWithItsParents)
{
    std::string temp = Vantor::getTempDir("game");
    EXPECT_EQ(temp, Vantor::getSavedDataDir("game") + "/_temp");
    EXPECT_TRUE(fs::is_directory(temp));
}

TEST_F(SavedData, CreateDirectoriesMakesEveryLevelOnce)
{
    std::string base = Vantor::getCommonDataDir();
    Vantor::createDirectories(base + "/a/b/c");
    EXPECT_TRUE(fs::is_directory(base + "/a/b/c"));
    // The second call finds every level in place and must leave them as they are.
    Vantor::createDirectories(base + "/a/b/c");
    EXPECT_FALSE(Vantor::fileExists(base + "/a/b/c")) << "a folder is no file";
}

TEST_F(SavedData, DeleteFolderRemovesEverythingInside)
{
    std::string folder = Vantor::getSavedDataDir("game") + "/savegames/Ann";
    Vantor::createDirectories(folder + "/sub");
    touch(folder + "/one.sav");
    touch(folder + "/sub/two.sav");
    EXPECT_TRUE(Vantor::deleteFolder(folder));
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_FALSE(Vantor::deleteFolder(folder)) << "a missing folder";
}

TEST_F(SavedData, DeleteFolderNeverFollowsLinksOrLeavesTheSavedDataRoot)
{
    // This folder lies in the temporary home but outside the saved-data root, so no deletion below
    // may reach it.
    fs::path outside = home.root() / "precious";
    fs::create_directories(outside);
    touch(outside / "keep.txt");

    std::string folder = Vantor::getSavedDataDir("game") + "/savegames/Bob";
    Vantor::createDirectories(folder);
    // The link sits inside the folder being deleted. It has to be removed as an entry, because
    // descending into it would delete "keep.txt".
    fs::create_directory_symlink(outside, folder + "/link");
    EXPECT_TRUE(Vantor::deleteFolder(folder));
    EXPECT_TRUE(fs::exists(outside / "keep.txt")) << "the link went, not what it points to";

    fs::create_directory_symlink(outside, Vantor::getSavedDataDir("game") + "/linked");
    // Here the folder to delete is itself a link, and it is refused.
    EXPECT_FALSE(Vantor::deleteFolder(Vantor::getSavedDataDir("game") + "/linked"));
    fs::create_directories(outside / "Ann");
    // As text this path lies inside the root, but its "linked" step leads outside. Comparing the
    // start of the path is therefore not enough.
    EXPECT_FALSE(Vantor::deleteFolder(Vantor::getSavedDataDir("game") + "/linked/Ann")) << "a link on the way";
    EXPECT_TRUE(fs::exists(outside / "Ann"));
    EXPECT_FALSE(Vantor::deleteFolder(outside.string()));
    // Three parent steps climb above the saved-data root, though the text begins with it.
    EXPECT_FALSE(Vantor::deleteFolder(Vantor::getSavedDataDir("game") + "/../../.."));
    EXPECT_FALSE(Vantor::deleteFolder("x"));
    EXPECT_TRUE(fs::exists(outside / "keep.txt"));
    EXPECT_TRUE(log.contains("not inside the saved-data folder"));
}

TEST(FileSystem, ProgramDirHoldsTheRunningProgram)
{
    std::string module = Vantor::getModulePath();
    EXPECT_EQ(Vantor::getProgramDir(), fs::path(module).parent_path().string());
    EXPECT_TRUE(Vantor::fileExists(module));
}

} // namespace

TEST(OpenFile, OpensWithTheModeTextAndAnswersNoneForWhatIsMissing)
{
    testing_support::TempFolder folder;
    const std::string path = folder.write("note.txt", "abc").string();
    {
        // The inner block closes the file, which writes out the buffered "def" before the file is
        // opened again. "r+b" keeps the old content, and the seek makes the new text follow it.
        Vantor::FilePtr file = Vantor::openFile("r+b", path);
        ASSERT_TRUE(file);
        ASSERT_EQ(std::fseek(file.get(), 0, SEEK_END), 0);
        ASSERT_GE(std::fputs("def", file.get()), 0);
    }
    Vantor::FilePtr file = Vantor::openFile("rb", path);
    ASSERT_TRUE(file);
    // Filled with zeros and larger than the six bytes read, so the text is ended for the string
    // comparison.
    char text[8] = {};
    EXPECT_EQ(std::fread(text, 1, sizeof text, file.get()), 6u);
    EXPECT_STREQ(text, "abcdef");
    EXPECT_FALSE(Vantor::openFile("rb", (folder.path() / "missing.txt").string()));
    // "r+b" opens existing files and does not create one.
    EXPECT_FALSE(Vantor::openFile("r+b", folder.path().string() + "/no/such/folder/file"));
}
