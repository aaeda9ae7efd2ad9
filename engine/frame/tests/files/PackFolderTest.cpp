/*
 * Packs a small folder into "data.dat" and reads it back, both as a list of stored names and
 * through loadFile. The fixture prepares the source folder, a test calls packFolder, and the
 * archive is then installed with the mode that matches how it was packed. The remaining tests
 * check that bad entry names and a missing folder are reported as failures.
 */
#include "engine/frame/files/ArchiveWriter.h"

#include "engine/frame/files/FileArchive.h"
#include "engine/frame/files/FileLoading.h"

#include "testing/DataFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>

namespace fs = std::filesystem;

namespace {

class PackFolder : public ::testing::Test {
protected:
    PackFolder()
    {
        data.write("src/properties/app.xml", "<root/>");
        data.write("src/sprites/Logo.png", "png bytes");
        data.write("outside.txt", "not to be packed");
        // The link lies inside "src" but points to a file outside it, so packing it would bring in
        // content from elsewhere.
        fs::create_symlink(data.path() / "outside.txt", data.path() / "src/link.txt");
    }
    ~PackFolder() override { Vantor::setApplicationArchive(nullptr); }

    // Gives the names as stored, including the ".!" mark, since the archive is opened without
    // ModeScrambled. A set is used because the order of packing does not matter.
    std::set<std::string> entries()
    {
        Vantor::FileArchive archive("data.dat", Vantor::ModeZip);
        std::set<std::string> names;
        for (bool more = archive.firstEntry(); more; more = archive.nextEntry())
            names.insert(archive.entryInfo().name);
        return names;
    }

    testing_support::DataFolder data;
};

TEST_F(PackFolder, EveryFileGoesInUnderItsRelativePathAndLinksStayOut)
{
    ASSERT_TRUE(Vantor::packFolder("src", "data.dat", false));
    // Names start below the packed folder, so "src" is not part of them, and "link.txt" is missing
    // from the set.
    EXPECT_EQ(entries(), (std::set<std::string>{"properties/app.xml", "sprites/Logo.png"}));
    Vantor::setApplicationArchive(std::make_shared<Vantor::FileArchive>("data.dat", Vantor::ModeZip));
    Vantor::MemoryBuffer_t buffer;
    ASSERT_TRUE(Vantor::loadFile("sprites/logo.png", buffer, Vantor::ModeDefault));
    EXPECT_EQ(std::string(buffer.data.begin(), buffer.data.end()), "png bytes");
}

TEST_F(PackFolder, ScrambledEntriesReadBackThroughTheScrambledArchiveMode)
{
    ASSERT_TRUE(Vantor::packFolder("src", "data.dat", true));
    EXPECT_EQ(entries(), (std::set<std::string>{"properties/app.xml.!", "sprites/Logo.png.!"}));
    // Both modes are needed: ModeZip to look in the archive, and ModeScrambled to add the mark to
    // the name and descramble the bytes.
    Vantor::setApplicationArchive(
        std::make_shared<Vantor::FileArchive>("data.dat", Vantor::ModeZip | Vantor::ModeScrambled));
    Vantor::MemoryBuffer_t buffer;
    ASSERT_TRUE(Vantor::loadFile("properties/app.xml", buffer, Vantor::ModeDefault));
    EXPECT_EQ(std::string(buffer.data.begin(), buffer.data.end()), "<root/>");
}

TEST(ArchiveWriter, RefusesEntryNamesThatLeaveTheArchive)
{
    testing_support::DataFolder data;
    Vantor::ArchiveWriter writer("data.dat");
    EXPECT_FALSE(writer.addEntry("../evil.xml", "x", false));
    EXPECT_FALSE(writer.addEntry("/abs.xml", "x", false));
    // The refused entries are remembered, so close() fails too and a caller that checks just this
    // result still learns of them.
    EXPECT_FALSE(writer.close()) << "an archive missing entries is reported";
}

TEST(PackFolderErrors, MissingFolderFails)
{
    testing_support::DataFolder data;
    EXPECT_FALSE(Vantor::packFolder("no-such-folder", "data.dat", false));
}

} // namespace
