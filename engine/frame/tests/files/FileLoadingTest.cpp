/*
 * Loads files by name from a temporary data folder, either loose or out of a zip archive, and
 * checks the bytes and the failures. A test writes "data.dat", installs it as the application's
 * archive and then calls loadFile, whose mode picks loose files, the archive or the held archive's
 * own mode. That archive is shared by the whole program, so the fixture lets go of it after each
 * test. The second fixture damages a valid archive before installing it.
 */
#include "engine/frame/files/FileLoading.h"
#include "engine/frame/files/FileArchive.h"
#include "engine/frame/files/Scramble.h"

#include "engine/frame/files/ArchiveWriter.h"
#include "testing/DataFolder.h"
#include "testing/LogCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>

namespace {

using Vantor::MemoryBuffer_t;

std::string text(const MemoryBuffer_t& buffer) { return std::string(buffer.data.begin(), buffer.data.end()); }

// A data folder whose "data.dat" the application holds while the test runs.
class FileLoading : public ::testing::Test {
protected:
    // The held archive outlives a test unless it is cleared, and would then set the default mode
    // for the next one.
    ~FileLoading() override { Vantor::setApplicationArchive(nullptr); }

    // Writes one short entry of 10 bytes and one of 5000, in this order. The damage tests count on
    // the short one being first. It returns void because ASSERT_TRUE cannot be used in a function
    // that returns a value.
    void writeArchive(bool scrambled = false)
    {
        Vantor::ArchiveWriter writer((data.path() / "data.dat").string());
        ASSERT_TRUE(writer.addEntry("Sprites/Logo.png", "logo bytes", scrambled));
        ASSERT_TRUE(writer.addEntry("a/b.xml", std::string(5000, 'b'), scrambled));
        ASSERT_TRUE(writer.close());
    }

    void install(int mode) { Vantor::setApplicationArchive(std::make_shared<Vantor::FileArchive>("data.dat", mode)); }

    testing_support::DataFolder data;
    testing_support::LogCapture log;
    MemoryBuffer_t buffer;
};

TEST_F(FileLoading, ZipEntryIsFoundWhateverItsLetterCase)
{
    writeArchive();
    install(Vantor::ModeZip);
    ASSERT_TRUE(Vantor::loadFile("sprites/logo.PNG", buffer, Vantor::ModeDefault));
    EXPECT_EQ(text(buffer), "logo bytes");
    // The leading ".\" and the doubled backslash are reduced first, so this asks for "a/b.xml".
    ASSERT_TRUE(Vantor::loadFile(".\\a\\\\b.xml", buffer, Vantor::ModeZip));
    EXPECT_EQ(buffer.size(), 5000u);
}

TEST_F(FileLoading, ScrambledZipEntryIsStoredUnderItsNamePlusMarkAndDescrambled)
{
    writeArchive(true);
    install(Vantor::ModeZip | Vantor::ModeScrambled);
    ASSERT_TRUE(Vantor::loadFile("a/b.xml", buffer, Vantor::ModeDefault));
    EXPECT_EQ(text(buffer), std::string(5000, 'b'));
    auto archive = Vantor::applicationArchive();
    // The archive holds the entry under the marked name alone, so loadFile has to add ".!" itself
    // when the mode includes ModeScrambled.
    EXPECT_TRUE(archive->locateEntry("a/b.xml.!"));
    EXPECT_FALSE(archive->locateEntry("a/b.xml"));
}

TEST_F(FileLoading, ScrambledLooseFile)
{
    std::string bytes = "hidden text";
    // The bytes are scrambled in place and stored under the marked name, while the load asks for
    // the plain one.
    Vantor::scrambleBytes(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size());
    data.write("x.txt.!", bytes);
    ASSERT_TRUE(Vantor::loadFile("x.txt", buffer, Vantor::ModeScrambled));
    EXPECT_EQ(text(buffer), "hidden text");
    EXPECT_EQ(Vantor::getStoredFileName("x.txt", Vantor::ModeScrambled), "x.txt.!");
}

TEST_F(FileLoading, MissingFilesFail)
{
    writeArchive();
    data.write("loose.txt", "only loose");
    data.write("empty.txt", "");
    // This has to come before install: ModeZip without a held archive must fail even though a
    // loose file of that name exists.
    EXPECT_FALSE(Vantor::loadFile("loose.txt", buffer, Vantor::ModeZip)) << "no archive held";
    install(Vantor::ModeZip);
    // ModeDefault takes the mode of the held archive, here ModeZip, so the loose file is not
    // looked at.
    EXPECT_FALSE(Vantor::loadFile("loose.txt", buffer, Vantor::ModeDefault)) << "no fall-back to loose files";
    // Mode 0 reads loose files even while an archive is held.
    EXPECT_FALSE(Vantor::loadFile("empty.txt", buffer, 0)) << "an empty file counts as missing";
    EXPECT_FALSE(Vantor::loadFile("nothing.txt", buffer, 0));
    EXPECT_TRUE(buffer.data.empty());
}

TEST_F(FileLoading, FolderLoadsLikeAMissingFile)
{
    // A folder opens for reading here and reports an enormous length.
    std::filesystem::create_directories(data.path() / "art");
    // With ModeScrambled the name looked for is "art.!", so a folder of that name is needed to
    // reach the same case.
    std::filesystem::create_directories(data.path() / "art.!");
    EXPECT_FALSE(Vantor::loadFile("art", buffer, 0));
    EXPECT_FALSE(Vantor::loadFile("art", buffer, Vantor::ModeScrambled));
    EXPECT_TRUE(buffer.data.empty());
}

TEST_F(FileLoading, PathsLeavingTheDataFolderAreRefused)
{
    data.write("inside.txt", "x");
    EXPECT_FALSE(Vantor::loadFile("../inside.txt", buffer, 0));
    // An absolute path is refused even when it names an existing file inside the data folder.
    EXPECT_FALSE(Vantor::loadFile((data.path() / "inside.txt").string(), buffer, 0));
    EXPECT_TRUE(log.contains("Refused the path '../inside.txt'"));
}

TEST_F(FileLoading, ArchiveNamedDataDatIsPickedUpWithoutAFileName)
{
    writeArchive();
    // Neither a name nor a mode is given. The archive finds "data.dat" and changes its mode from 0
    // to ModeZip.
    Vantor::FileArchive archive("", 0);
    EXPECT_EQ(archive.getFileName(), "data.dat");
    EXPECT_EQ(archive.mode(), Vantor::ModeZip);
}

TEST_F(FileLoading, HeldArchiveSetsTheDefaultMode)
{
    // No "data.dat" is written here, as the mode is kept whether or not the archive can be read.
    // ModeZip with ModeScrambled gives 6. ModeScrambled asked for by itself stays 4, so a held
    // archive does not add to an explicit mode.
    install(Vantor::ModeZip | Vantor::ModeScrambled);
    EXPECT_EQ(Vantor::defaultArchiveMode(), 6);
    EXPECT_EQ(Vantor::effectiveArchiveMode(Vantor::ModeDefault), 6);
    EXPECT_EQ(Vantor::effectiveArchiveMode(Vantor::ModeScrambled), 4);
    Vantor::setApplicationArchive(nullptr);
    EXPECT_EQ(Vantor::defaultArchiveMode(), 0);
}

TEST_F(FileLoading, EntryNamesTooLongToHoldAreListedCut)
{
    std::string longName(300, 'n');
    {
        Vantor::ArchiveWriter writer((data.path() / "data.dat").string());
        ASSERT_TRUE(writer.addEntry(longName, "x", false));
        ASSERT_TRUE(writer.close());
    }
    Vantor::FileArchive archive("data.dat", Vantor::ModeZip);
    ASSERT_TRUE(archive.firstEntry());
    // The listing keeps the first 256 of the 300 characters. Looking up the full name then fails,
    // since the entry cannot be matched by a cut name.
    EXPECT_EQ(archive.entryInfo().name, longName.substr(0, 256));
    EXPECT_FALSE(archive.locateEntry(longName));
}

// Damaged archives: each must fail the load with a clear result, never crash
// and never hand over part of a file.
class DamagedArchive : public FileLoading {
protected:
    std::string archiveBytes()
    {
        writeArchive();
        return data.read("data.dat");
    }
    // The damaged bytes must be on disk before the archive is installed, so that it is these bytes
    // that get opened.
    void rewrite(const std::string& bytes)
    {
        data.write("data.dat", bytes);
        install(Vantor::ModeZip);
    }
};

TEST_F(DamagedArchive, TruncatedArchive)
{
    std::string bytes = archiveBytes();
    // A zip file keeps its central directory at the end, so cutting off the second half loses the
    // list of entries.
    rewrite(bytes.substr(0, bytes.size() / 2));
    EXPECT_FALSE(Vantor::loadFile("a/b.xml", buffer, Vantor::ModeDefault));
    EXPECT_TRUE(buffer.data.empty());
    EXPECT_TRUE(log.contains("The data archive 'data.dat' is missing or damaged."));
}

TEST_F(DamagedArchive, NotAnArchiveAtAll)
{
    rewrite("this is no zip file, just text that is long enough to look like one");
    EXPECT_FALSE(Vantor::loadFile("a/b.xml", buffer, Vantor::ModeDefault));
}

TEST_F(DamagedArchive, CorruptEntryData)
{
    std::string bytes = archiveBytes();
    // The second entry's compressed data follows its local header and name.
    std::size_t entry = bytes.find("a/b.xml") + std::strlen("a/b.xml");
    // The name is first found in the local header, because the central directory comes after the
    // entries. Flipping bits in six bytes changes the data but moves nothing, so the directory
    // still leads to both entries.
    for (std::size_t i = entry + 2; i < entry + 8; ++i)
        bytes[i] = static_cast<char>(bytes[i] ^ 0x5A);
    rewrite(bytes);
    EXPECT_FALSE(Vantor::loadFile("a/b.xml", buffer, Vantor::ModeDefault));
    EXPECT_TRUE(buffer.data.empty());
    // The archive recovers for the undamaged entry.
    EXPECT_TRUE(Vantor::loadFile("Sprites/Logo.png", buffer, Vantor::ModeDefault));
}

TEST_F(DamagedArchive, EntryShorterThanItsDirectoryRecordSays)
{
    std::string bytes = archiveBytes();
    // The first entry's uncompressed size, in its local header (offset 22)
    // and its central directory record (offset 24), is raised by one, so
    // one byte never arrives.
    std::size_t local = bytes.find("PK\x03\x04");
    // The first central record belongs to the first entry, so both changes hit "Sprites/Logo.png".
    std::size_t central = bytes.find("PK\x01\x02");
    ASSERT_NE(central, std::string::npos);
    // Sizes are stored lowest byte first, so raising this byte turns 10 into 11 without a carry.
    // Both records are changed alike so that they still agree with each other.
    bytes[local + 22] = static_cast<char>(bytes[local + 22] + 1);
    bytes[central + 24] = static_cast<char>(bytes[central + 24] + 1);
    rewrite(bytes);
    EXPECT_FALSE(Vantor::loadFile("Sprites/Logo.png", buffer, Vantor::ModeDefault));
    EXPECT_TRUE(buffer.data.empty());
    EXPECT_TRUE(log.contains("ended after 10 of its 11 bytes"));
}

} // namespace
