/*
 * Pins down the byte streams and the buffered reader: what they answer at the end of the data, how
 * far moves reach, and how buffers grow. The input streams share one convention: a single read
 * answers the byte as 0 to 255 or -1 at the end, a block read answers the count or 0, and skip and
 * seek answer the signed distance moved. Streams made with new are given back with release(),
 * while stack objects simply go out of scope.
 */
#include "oldengine/io/BufferedReader.h"
#include "oldengine/io/ByteArrayInputStream.h"
#include "oldengine/io/ByteArrayOutputStream.h"
#include "oldengine/io/FileInputStream.h"
#include "oldengine/io/InputStreamReader.h"

#include "testing/ArchiveFixture.h"
#include "testing/ThrownMessage.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

using lang_test::thrownMessage;

TEST(ByteArrayInputStream, StaysInsideItsBlock)
{
    const char bytes[] = {'a', 'b', '\xFF'};
    auto* stream = new io::ByteArrayInputStream(bytes, 3);
    // Only three bytes exist, so the skip stops at 3; the seek to 1 below then answers 1 - 3 = -2.
    EXPECT_EQ(stream->skip(5), 3);
    EXPECT_EQ(stream->read(), -1);
    EXPECT_EQ(stream->seek(1), -2);
    char buffer[8] = {};
    // The 2 is an offset into the buffer, not the stream: the two bytes left land at buffer[2] and
    // buffer[3], though eight were asked for.
    EXPECT_EQ(stream->read(buffer, 2, 8), 2);
    EXPECT_EQ(std::string(buffer + 2, 2), "b\xFF");
    EXPECT_EQ(stream->read(buffer, 0, 8), 0);
    stream->reset();
    EXPECT_EQ(stream->read(), 'a');
    // A backward move stops at the start instead of leaving the block.
    EXPECT_EQ(stream->skip(-10), -1);
    stream->seek(2);
    // The byte 0xFF must come back as 255; sign-extended it would be -1 and pass for the end.
    EXPECT_EQ(stream->read(), 0xFF);
    stream->release();
}

TEST(ByteArrayInputStream, ReadsArchiveItemsByName)
{
    {
        // With no archive open, a named item gives an empty stream rather than an error.
        auto* noArchive = new io::ByteArrayInputStream(lang::String("+datfile"));
        EXPECT_EQ(noArchive->getSize(), 0);
        noArchive->release();
    }
    lang_test::ArchiveFixture archive;
    archive.open({{"datfile", "<images>"}});
    struct Case {
        const char* name;
        int32_t size;
    };
    // One leading "+" is optional, but a second counts as part of the name, so "++datfile" finds
    // nothing. The size 8 is the length of "<images>".
    for (Case c : {Case{"+datfile", 8}, Case{"datfile", 8}, Case{"+missing", 0}, Case{"++datfile", 0}}) {
        SCOPED_TRACE(c.name);
        auto* stream = new io::ByteArrayInputStream(lang::String(c.name));
        EXPECT_EQ(stream->getSize(), c.size);
        if (c.size > 0) {
            EXPECT_EQ(stream->read(), '<');
        }
        stream->release();
    }
}

TEST(FileInputStream, JoinsFolderAndNameAndReadsBytes)
{
    testing_support::TempFolder folder;
    folder.write("data/x.txt", "hi\xF0");
    std::string root = folder.path().string();
    struct Case {
        std::string directory;
        std::string name;
    };
    // The separator is added only where it is lacking, an empty folder leaves the name as it
    // stands, and "\" works as a separator.
    const Case cases[] = {
        {root + "/data", "x.txt"}, {root + "/data/", "x.txt"}, {"", root + "/data/x.txt"}, {root, "data\\x.txt"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.directory + " | " + c.name);
        auto* stream = new io::FileInputStream(lang::String(c.directory.c_str()), lang::String(c.name.c_str()));
        EXPECT_EQ(stream->read(), 'h');
        stream->release();
    }

    auto* stream = new io::FileInputStream((root + "/data/x.txt").c_str());
    EXPECT_EQ(stream->skip(2), 2);
    EXPECT_EQ(stream->read(), 0xF0);
    EXPECT_EQ(stream->read(), -1);
    // The failed read left the position at 3, the file's length, so going to 1 answers -2 and
    // leaves two bytes for the block read.
    EXPECT_EQ(stream->seek(1), -2);
    char buffer[4];
    EXPECT_EQ(stream->read(buffer, 0, 4), 2);
    // A closed stream answers like one at its end: -1, 0 and 0.
    stream->close();
    EXPECT_EQ(stream->read(), -1);
    EXPECT_EQ(stream->read(buffer, 0, 4), 0);
    EXPECT_EQ(stream->skip(1), 0);
    stream->release();
}

TEST(FileInputStream, AMissingFileOrAFolderThrowsWithItsName)
{
    testing_support::TempFolder folder;
    std::string directory = folder.path().string();
    EXPECT_EQ(thrownMessage([&] { io::FileInputStream stream(lang::String(directory.c_str()), "none.txt"); }),
              "Error Opening " + directory + "/none.txt");
    EXPECT_EQ(thrownMessage([] { io::FileInputStream stream("/nonexistent/x"); }), "Error Opening /nonexistent/x");
    // The C library opens a folder for reading; it must not pass for an empty file.
    EXPECT_EQ(thrownMessage([&] { io::FileInputStream stream(directory.c_str()); }), "Error Opening " + directory);
}

TEST(ByteArrayOutputStream, GrowsToExactlyWhatIsWritten)
{
    io::ByteArrayOutputStream out;
    // The buffer has its full starting length before anything is written, so count, not length(),
    // tells how many bytes are valid.
    EXPECT_EQ(out.buffer.length(), 33472);
    for (int i = 0; i < 33472; ++i)
        out.write(i & 0xFF);
    EXPECT_EQ(out.buffer.length(), 33472);
    // The first byte past the starting length grows the buffer by just one, and the ten that
    // follow bring it to 33483.
    out.write('x');
    EXPECT_EQ(out.buffer.length(), 33473);
    EXPECT_EQ(out.write("0123456789", 10), 10);
    EXPECT_EQ(out.buffer.length(), 33483);
    EXPECT_EQ(out.count, 33483);
    EXPECT_EQ(out.buffer[255], 255);
    EXPECT_EQ(out.buffer[33472], 'x');
    EXPECT_EQ(out.buffer[33482], '9');
}

TEST(ByteArrayOutputStream, WritesStringsAndArrays)
{
    io::ByteArrayOutputStream out;
    EXPECT_EQ(out.write(lang::String("name")), 4);
    EXPECT_EQ(out.write(lang::String()), 0);
    lang::ByteArray array(2);
    array[0] = 7;
    array[1] = 8;
    EXPECT_EQ(out.write(array), 2);
    EXPECT_EQ(out.count, 6);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out.buffer.data()), 6), "name\x07\x08");
}

// The games read replies through a buffered reader in blocks of 1023.
TEST(BufferedReader, DeliversEveryByteAcrossChunks)
{
    std::string text;
    for (int i = 0; i < 3000; ++i)
        text += static_cast<char>('a' + i % 26);
    auto* stream = new io::ByteArrayInputStream(text.data(), static_cast<int32_t>(text.size()));
    auto* streamReader = new io::InputStreamReader(stream);
    auto* reader = new io::BufferedReader(streamReader);
    // The reader goes on being used after these releases, so each wrapper must hold its own
    // reference to what it wraps.
    streamReader->release();
    stream->release();

    std::string got;
    char block[1023];
    for (int32_t n; (n = reader->read(block, 0, sizeof block)) > 0;)
        got.append(block, static_cast<std::size_t>(n));
    EXPECT_EQ(got, text);
    EXPECT_EQ(reader->read(), -1);

    reader->reset();
    EXPECT_EQ(reader->read(), 'a');
    // The read took index 0 and this skip passes 1 and 2, so 'd' at 3 comes next. From 4, skipping
    // 1500 leads to 1504.
    EXPECT_EQ(reader->skip(2), 2); // inside the chunk
    EXPECT_EQ(reader->read(), 'd');
    EXPECT_EQ(reader->skip(1500), 1500); // past it
    EXPECT_EQ(reader->read(), text[1504]);
    lang::ByteArray array(3);
    EXPECT_EQ(reader->read(array), 3);
    EXPECT_EQ(array[0], static_cast<uint8_t>(text[1505]));
    reader->release();
}

} // namespace
