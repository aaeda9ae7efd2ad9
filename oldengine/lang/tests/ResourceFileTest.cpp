#include "oldengine/lang/ResourceFile.h"

#include "platform/system/Folders.h"
#include "testing/ArchiveFixture.h"
#include "testing/ThrownMessage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <unistd.h>

namespace {

using lang::ResourceFile;
using lang::ResourceItem;
using lang_test::ArchiveFixture;
using lang_test::thrownMessage;

std::string bytesOf(ResourceItem* item)
{
    return std::string(item->getData(), static_cast<std::size_t>(item->getSize()));
}

// The item's bytes through the chain head, or "<none>".
std::string lookUp(const char* name, bool cache = false)
{
    ResourceItem* item = ResourceFile::getGlobal()->getItem(lang::String(name), cache);
    if (!item)
        return "<none>";
    std::string bytes = bytesOf(item);
    item->release();
    return bytes;
}

void setNumber(std::string& bytes, std::size_t offset, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<char>(value >> (8 * i));
}

TEST(ResourceFile, FindsItemsOfPlainAndPackedArchives)
{
    const std::string longName(255, 'n');
    for (const char* fileName : {"Game.bin", "Game.zin"}) {
        SCOPED_TRACE(fileName);
        ArchiveFixture archive;
        archive.open({{"datfile", "<images>\n<end>\n"}, {longName, "long"}, {"empty", ""}, {"img/logo.png", "PNG"}},
                     fileName);
        EXPECT_EQ(lookUp("datfile"), "<images>\n<end>\n");
        EXPECT_EQ(lookUp(longName.c_str()), "long");
        EXPECT_EQ(lookUp("empty"), "");
        EXPECT_EQ(lookUp("img/logo.png", true), "PNG");
        EXPECT_EQ(lookUp("missing"), "<none>");
        EXPECT_EQ(lookUp("DATFILE"), "<none>");
    }
}

TEST(ResourceFile, AnEmptyArchiveOpensAndHoldsNothing)
{
    ArchiveFixture archive;
    archive.open({});
    ASSERT_NE(ResourceFile::getGlobal(), nullptr);
    EXPECT_EQ(lookUp("datfile"), "<none>");
}

TEST(ResourceFile, TheFirstValueAndTheBlockMayHoldAnything)
{
    // One item "a" holding "xyz"; its offset (at 14) counts from the start
    // of the archive, so it moves with the block put in front of the count.
    const std::string block = "block bytes, never read";
    std::string bytes = lang::buildResourceArchive({{"a", "xyz"}});
    bytes.insert(8, block);
    setNumber(bytes, 0, 0xDEADBEEF);
    setNumber(bytes, 4, static_cast<uint32_t>(block.size()));
    setNumber(bytes, 14 + block.size(), static_cast<uint32_t>(22 + block.size()));
    ArchiveFixture archive;
    ResourceFile::open(archive.write("Block.bin", bytes).c_str());
    EXPECT_EQ(lookUp("a"), "xyz");
}

TEST(ResourceFile, TheLaterOfTwoEntriesWithOneNameWins)
{
    ArchiveFixture archive;
    archive.open({{"logo", "first"}, {"other", "x"}, {"logo", "second"}});
    EXPECT_EQ(lookUp("logo"), "second");
}

TEST(ResourceFile, ACachedItemIsSharedAndUncachedOnesAreCopies)
{
    ArchiveFixture archive;
    archive.open({{"text", "abc"}, {"picture", "xyz"}});
    ResourceFile* chain = ResourceFile::getGlobal();

    ResourceItem* first = chain->getItem("picture", false);
    ResourceItem* second = chain->getItem("picture", false);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_NE(first->getData(), second->getData());
    first->release();
    second->release();

    ResourceItem* cached = chain->getItem("text", true);
    ResourceItem* again = chain->getItem("text", false);
    EXPECT_EQ(cached, again);
    EXPECT_EQ(bytesOf(again), "abc");
    cached->release();
    again->release();
}

TEST(ResourceFile, DamagedArchivesFailToOpen)
{
    // One item "a" holding "xyz": the index ends at 22, the file at 25.
    const std::string good = lang::buildResourceArchive({{"a", "xyz"}});
    const std::string packed = lang::packResourceArchive(good);
    auto changed = [](std::string bytes, std::size_t offset, uint32_t value) {
        setNumber(bytes, offset, value);
        return bytes;
    };
    struct Case {
        const char* what;
        const char* fileName;
        std::string bytes;
    };
    const Case cases[] = {
        {"empty file", "a.bin", ""},
        {"index cut short", "a.bin", good.substr(0, 16)},
        {"item past the end", "a.bin", changed(good, 18, 1000)},
        {"offset past the end", "a.bin", changed(good, 14, 0xFFFFFFF0)},
        {"count past the end", "a.bin", changed(good, 8, 0xFFFFFFFF)},
        {"block past the end", "a.bin", changed(good, 4, 0x7FFFFFFF)},
        {"packed header cut short", "a.zin", packed.substr(0, 10)},
        {"packed size past the end", "a.zin", changed(packed, 8, 0xFFFFFF)},
        {"unpacked size beyond any inflation", "a.zin", changed(packed, 4, 0xFFFFFFFF)},
        {"unpacked size too small", "a.zin", changed(packed, 4, 3)},
        {"stream that does not inflate", "a.zin", packed.substr(0, 12) + std::string(packed.size() - 12, 'z')},
        {"inflates to a damaged index", "a.zin", lang::packResourceArchive(good.substr(0, 16))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ArchiveFixture archive;
        std::string path = archive.write(c.fileName, c.bytes);
        EXPECT_EQ(thrownMessage([&] { ResourceFile::open(path.c_str()); }), "Error Opening " + path);
        EXPECT_EQ(ResourceFile::getGlobal(), nullptr);
    }
}

// An archive past 2 GiB may index an item whose size an int32 cannot carry:
// handed out, it would read as negative, and readers take the size for a
// length to walk. Just under that, an item read as a text would not fit a
// string's buffer.
TEST(ResourceFile, AnItemTooLargeForItsSizeIsRefused)
{
    // One item "a" at 22; only the index is held, the rest of the archive
    // is there by its size alone.
    class LargeArchive final : public lang::ResourceArchiveSource {
    public:
        explicit LargeArchive(uint32_t itemSize) : m_index(lang::buildResourceArchive({{"a", ""}}))
        {
            setNumber(m_index, 18, itemSize);
        }
        uint64_t size() const override { return 22 + uint64_t(0xFFFFFFFFu); }
        bool readAt(uint64_t offset, void* destination, std::size_t count) override
        {
            if (offset > m_index.size() || count > m_index.size() - offset)
                return false;
            std::memcpy(destination, m_index.data() + offset, count);
            return true;
        }

    private:
        std::string m_index;
    };
    const struct {
        uint32_t size;
        bool opens;
    } cases[] = {{uint32_t(lang::String::kMaxLength), true},
        {uint32_t(lang::String::kMaxLength) + 1, false},
        {0x7FFFFFFFu, false},
        {0x80000000u, false},
        {0xFFFFFFFFu, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        LargeArchive archive(c.size);
        EXPECT_EQ(lang::readResourceArchiveIndex(archive).has_value(), c.opens);
    }
}

TEST(ResourceFile, LooksOnlyBesideTheProgram)
{
    ArchiveFixture archive;
    std::string elsewhere = archive.writeArchive("Beside.bin", {{"a", "x"}});
    // Found neither in the current folder nor anywhere else but the
    // program's folder; a name that is not found leaves the path empty.
    char* before = ::getcwd(nullptr, 0);
    ASSERT_EQ(::chdir(std::filesystem::path(elsewhere).parent_path().c_str()), 0);
    auto message = thrownMessage([] { ResourceFile::open("Beside.bin"); });
    ASSERT_EQ(::chdir(before), 0);
    std::free(before);
    EXPECT_EQ(message, "Error Opening ");

    std::filesystem::path beside = platform::programFolder() / "ResourceFileTest-beside.bin";
    std::filesystem::copy_file(elsewhere, beside, std::filesystem::copy_options::overwrite_existing);
    EXPECT_EQ(thrownMessage([] { ResourceFile::open("ResourceFileTest-beside.bin"); }), std::nullopt);
    std::filesystem::remove(beside);
    EXPECT_EQ(lookUp("a"), "x");
}

TEST(ResourceFile, TheFirstArchiveOpenedStaysTheChainHead)
{
    ArchiveFixture archive;
    archive.open({{"a", "first"}}, "One.bin");
    ResourceFile* head = ResourceFile::getGlobal();
    archive.open({{"a", "second"}, {"b", "only in the second"}}, "Two.bin");
    EXPECT_EQ(ResourceFile::getGlobal(), head);
    EXPECT_EQ(lookUp("a"), "first");
    // A miss in the head, an archive, ends the lookup: the second is not asked.
    EXPECT_EQ(lookUp("b"), "<none>");
}

} // namespace
