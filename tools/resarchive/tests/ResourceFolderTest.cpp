/*
 * Packs temporary folders and reads the archives back, both through listArchive and through the
 * engine's own ResourceFile, so the writer and the reader are held to the same format. A second
 * test feeds in bad text lines, an overlong item name and a cut archive, and expects each to be
 * refused.
 */
#include "tools/resarchive/ResourceFolder.h"

#include "oldengine/lang/ResourceFile.h"
#include "oldengine/lang/ResourceString.h"
#include "testing/TempHome.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using testing_support::TempFolder;

TEST(ResArchive, PacksAFolderTheEngineCanRead)
{
    TempFolder source;
    source.write("img/logo.png", "PNG");
    // Covers a note, a blank CRLF line, both escapes and a CRLF ending on an item line; only the
    // three KEY=VALUE lines may become items.
    source.write("texts.strings", "HELLO=Hello\nCAFE=Caf\xC3\xA9\n; a note\n\r\nMULTI=a\\nb\\\\c\r\n");
    TempFolder out;
    for (const char* name : {"Game.bin", "Game.zin"}) {
        SCOPED_TRACE(name);
        std::filesystem::path archive = out.path() / name;
        resarchive::packFolder(source.path(), archive);
        // Both forms must list alike. Text sizes count the closing 0: CAFE has five UTF-8 bytes
        // plus one, 6, and the next offset is 83 + 6 = 89.
        EXPECT_EQ(resarchive::listArchive(archive), "74\t3\timg/logo.png\n77\t6\tHELLO\n83\t6\tCAFE\n89\t6\tMULTI\n");

        lang::ResourceFile::open(archive.c_str());
        lang::ResourceItem* logo = lang::ResourceFile::getGlobal()->getItem("img/logo.png", false);
        ASSERT_NE(logo, nullptr);
        // Plain files get no closing 0, so the length is given.
        EXPECT_EQ(std::string(logo->getData(), 3), "PNG");
        logo->release();
        EXPECT_STREQ(lang::getResourceString("HELLO").c_str(), "Hello");
        // The two UTF-8 bytes C3 A9 come back from the engine as the single byte E9.
        EXPECT_STREQ(lang::getResourceString("CAFE").c_str(), "Caf\xE9");
        EXPECT_STREQ(lang::getResourceString("MULTI").c_str(), "a\nb\\c");
        lang::ResourceFile::releaseGlobal();
    }
}

TEST(ResArchive, RefusesBadInput)
{
    for (const char* strings : {"NOEQUALS\n", "=value\n", "KEY=bad\\t escape\n"}) {
        SCOPED_TRACE(strings);
        TempFolder source;
        source.write("texts.strings", std::string("OK=1\n") + strings);
        try {
            resarchive::collectItems(source.path());
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find("texts.strings:2"), std::string::npos) << error.what();
        }
    }
    TempFolder longName;
    // The name is split over a folder because many file systems limit one part to 255 bytes: 7 +
    // 249 = 256.
    longName.write("folder/" + std::string(249, 'n'), "x"); // a 256-byte item name
    TempFolder out;
    EXPECT_THROW(resarchive::packFolder(longName.path(), out.path() / "a.bin"), std::length_error);

    TempFolder damaged;
    // The length is given because the text starts with zero bytes, where a plain C string would
    // end.
    auto cut = damaged.write("cut.bin", std::string("\0\0\0\0\0\0\0\0\5\0\0\0", 12));
    EXPECT_THROW(resarchive::listArchive(cut), std::runtime_error);
}

} // namespace
