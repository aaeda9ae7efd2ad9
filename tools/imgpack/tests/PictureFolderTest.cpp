/*
 * Packs small temporary folders with packFolder and checks what ends up in the pack. The first
 * test reads the pack back through both sprite::ImagePack and listPack, the second expects a name
 * clash to throw.
 */
#include "tools/imgpack/PictureFolder.h"
#include "oldengine/io/FileInputStream.h"
#include "oldengine/sprite/ImagePack.h"
#include "testing/ImageFiles.h"
#include "testing/TempHome.h"

#include <gtest/gtest.h>

#include <map>

namespace {

TEST(PictureFolder, PicturesOfTheFolderBecomeEntriesNamedAfterTheirFiles)
{
    testing_support::TempFolder folder;
    const std::string png = testing_support::makePng(2, 2, {0xFF000000u, 0xFFFFFFFFu, 0xFF000000u, 0xFFFFFFFFu});
    folder.write("in/title.png", png);
    // The bytes are no real picture and the extension is in capitals, so this entry shows that the
    // extension alone, in either case, makes a file count.
    folder.write("in/Button.GIF", "GIF89a-bytes");
    folder.write("in/notes.txt", "not a picture");
    folder.write("in/sub/deep.png", png);
    const auto pack = folder.path() / "art.bin";
    imgpack::packFolder(folder.path() / "in", pack);

    auto* stream = new io::FileInputStream(pack.string().c_str());
    std::map<std::string, std::string> read;
    sprite::ImagePack::read(*stream, [&](const std::string& name, std::vector<uint8_t>& data) {
        read[name] = std::string(data.begin(), data.end());
    });
    stream->release();
    // Comparing whole maps also proves that notes.txt and sub/deep.png left no entry.
    EXPECT_EQ(read, (std::map<std::string, std::string>{{"Button", "GIF89a-bytes"}, {"title", png}}));
    // "GIF89a-bytes" is 12 bytes long, hence "12 Button".
    EXPECT_EQ(imgpack::listPack(pack), "12 Button\n" + std::to_string(png.size()) + " title\n");
}

TEST(PictureFolder, TwoFilesOfOneNameAreRefused)
{
    testing_support::TempFolder folder;
    folder.write("in/a.png", "x");
    folder.write("in/a.gif", "y");
    EXPECT_THROW(imgpack::packFolder(folder.path() / "in", folder.path() / "a.bin"), std::runtime_error);
}

} // namespace
