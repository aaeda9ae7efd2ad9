/*
 * Checks how a PropertyStore turns XML into a tree of nodes, values and vectors and writes it
 * back. Tests of parsing alone hand text to parseBuffer. The others save or load through loose
 * files in the fixture's data folder, which relative paths resolve against, or through an archive
 * set for the whole application. A store's switches and its archive mode are set before the parse,
 * load or save they are to affect. Failures are judged by the returned flag, by what is left in
 * the tree and by the captured log. The last test drives AtomicFile directly, without a store.
 */
#include "engine/frame/data/PropertyStore.h"
#include "engine/frame/data/PropertyValue.h"
#include "engine/frame/data/PropertyVector.h"
#include "engine/frame/files/FileArchive.h"
#include "engine/frame/files/FileLoading.h"
#include "platform/system/AtomicFile.h"

#include "engine/frame/files/ArchiveWriter.h"
#include "testing/DataFolder.h"
#include "testing/LogCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace {

using Vantor::PropertyStore;

// Shared by several tests, so a change here shifts their expected values. The key "x" of "logo" is
// given three times: 1 as an attribute, 3 as the child's value attribute and 5 as the child's
// text, and 5 must win. The top level holds four items: "logo", "count", "title" and "empty".
const char* const kSprite = R"(<?xml version="1.0"?>
<root>
  <Sprite id="logo" image="logo.png" x="1">
    <Integer id="x" value="3">5</Integer>
    <Vector id="frames"><String>a</String><Integer>2</Integer></Vector>
  </Sprite>
  <Integer id="count" value="9"/>
  <Label id="title">Hello</Label>
  <Sprite id="empty"/>
</root>)";

class PropertyFiles : public ::testing::Test {
protected:
    // The archive is set for the whole process, so one left in place would be used by the stores
    // of later tests. This body runs before the members are destroyed, so the setting is cleared
    // while the data folder still exists.
    ~PropertyFiles() override { Vantor::setApplicationArchive(nullptr); }

    testing_support::DataFolder data;
    testing_support::LogCapture log;
};

TEST_F(PropertyFiles, ElementsBecomeTypedItems)
{
    PropertyStore store;
    ASSERT_TRUE(store.parseBuffer(kSprite));

    auto sprite = store.getNode("logo");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->typeName(), "Sprite");
    EXPECT_EQ(sprite->getText("image"), "logo.png") << "attributes become children";
    // An empty type name marks a value that came from an attribute; "x" below has the type of its
    // element because the child replaced the attribute.
    EXPECT_EQ(sprite->getValue("image")->typeName(), "");
    EXPECT_EQ(sprite->getText("x"), "5") << "the child element beats the attribute, its text the value attribute";
    EXPECT_EQ(sprite->getValue("x")->typeName(), "Integer");
    auto frames = sprite->getVector("frames");
    ASSERT_TRUE(frames);
    ASSERT_EQ(frames->size(), 2u);
    EXPECT_EQ(frames->get(1)->typeName(), "Integer");

    EXPECT_EQ(store.getText("count"), "9");
    // A Label is no basic value type, so it becomes a node, and its text has to be filed under a
    // key of its own.
    EXPECT_EQ(store.getNode("title")->getText("value"), "Hello") << "text of a node becomes its value";
    EXPECT_EQ(store.getNode("empty")->order().size(), 0u);
}

TEST_F(PropertyFiles, WithoutOtherElementsAsNodesTextElementsAreUntypedValues)
{
    PropertyStore store;
    // With the switch off, only an element that has child elements becomes a node. "logo" holds an
    // Integer and a Vector and stays one; the Label and the second Sprite hold none and turn into
    // values found by element name, so the id "empty" is not used as a key.
    store.setOtherElementsAsNodes(false);
    ASSERT_TRUE(store.parseBuffer(kSprite));
    EXPECT_TRUE(store.getNode("logo")) << "an element child keeps it a node";
    auto empty = store.getValue("Sprite");
    ASSERT_TRUE(empty) << "named by its element, not its id";
    EXPECT_EQ(empty->text(), "");
    EXPECT_EQ(store.getText("Label"), "Hello");
}

TEST_F(PropertyFiles, EveryTopLevelElementIsReadAndLaterOnesReplace)
{
    PropertyStore store;
    ASSERT_TRUE(store.parseBuffer("<root><String id='a'>1</String><String id='b'>2</String></root>"
                                  "<more><String id='a'>3</String></more>"));
    EXPECT_EQ(store.getText("a"), "3");
    // A replaced key moves to the end: "a", "b", then "a" again leaves the order "b", "a".
    EXPECT_EQ(store.order().back()->name(), "a");
}

TEST_F(PropertyFiles, BlanksOfTextAreCondensedUnlessSwitchedOff)
{
    const char* text = "<root><String id='s'>  two   words &amp; &lt;tag&gt;  </String></root>";
    struct Case {
        bool condense;
        const char* expected;
    };
    // Condensing trims both ends and shrinks each inner run of blanks to one. Entities are decoded
    // either way.
    const Case cases[] = {
        {true, "two words & <tag>"},
        {false, "  two   words & <tag>  "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.condense);
        PropertyStore store;
        store.setCondenseWhiteSpace(c.condense);
        ASSERT_TRUE(store.parseBuffer(text));
        EXPECT_EQ(store.getText("s"), c.expected);
    }
}

TEST_F(PropertyFiles, CommentsAreKeptOnlyWhenAskedFor)
{
    const char* text = "<root><!-- note --><String id='a'>1</String></root>";
    PropertyStore dropped;
    ASSERT_TRUE(dropped.parseBuffer(text));
    EXPECT_EQ(dropped.order().size(), 1u);

    PropertyStore kept("kept.xml");
    // Mode 0 makes save write a readable loose file under the plain name, which the search for the
    // comment below relies on.
    kept.setArchiveMode(0);
    kept.setKeepComments(true);
    ASSERT_TRUE(kept.parseBuffer(text));
    ASSERT_EQ(kept.order().size(), 2u);
    // A kept comment takes its own place in the order, ahead of "a" as in the text.
    EXPECT_EQ(kept.order()[0]->kind(), Vantor::PropertyKind::Comment);
    ASSERT_TRUE(kept.save());
    EXPECT_NE(data.read("kept.xml").find("<!-- note -->"), std::string::npos);
}

TEST_F(PropertyFiles, WritingPutsUntypedNodeValuesInAttributes)
{
    PropertyStore store("out.xml");
    store.setArchiveMode(0);
    auto sprite = store.addNode("logo", "Sprite");
    sprite->addValue(std::make_unique<Vantor::PropertyValue>("image", "logo.png", true));
    auto list = store.addVector("list");
    // An item of a vector has no name that could serve as an attribute, so even an untyped value
    // is written as an element, with String as its tag.
    list->addValue(std::make_unique<Vantor::PropertyValue>("", "loose", true));
    ASSERT_TRUE(store.save());

    std::string written = data.read("out.xml");
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // file begins with the declaration.
    EXPECT_EQ(written.rfind("<?xml version=\"1.0\" encoding=\"utf-8\" ?>", 0), 0u) << written;
    EXPECT_NE(written.find("<Sprite id=\"logo\" image=\"logo.png\""), std::string::npos) << written;
    EXPECT_NE(written.find("<String>loose</String>"), std::string::npos) << written;
}

TEST_F(PropertyFiles, SavedTreeReadsBackTheSame)
{
    PropertyStore store("round.xml");
    store.setArchiveMode(0);
    ASSERT_TRUE(store.parseBuffer(kSprite));
    ASSERT_TRUE(store.save());

    // A second store makes sure that what is checked came from the file and not from the tree
    // parsed above.
    PropertyStore back("round.xml");
    back.setArchiveMode(0);
    ASSERT_TRUE(back.load());
    auto sprite = back.getNode("logo");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->getText("image"), "logo.png");
    EXPECT_EQ(sprite->getText("x"), "5");
    EXPECT_EQ(sprite->getVector("frames")->size(), 2u);
    EXPECT_EQ(back.getNode("title")->getText("value"), "Hello");
    EXPECT_EQ(back.order().size(), store.order().size());
}

TEST_F(PropertyFiles, ScrambledRoundTrip)
{
    for (int mode : {4, 6}) {
        SCOPED_TRACE(mode);
        PropertyStore store("players/list.plrs");
        store.setArchiveMode(mode);
        store.addValue(std::make_unique<Vantor::PropertyValue>("name", "Ann"));
        // The folder has to exist first: a save into a missing folder fails.
        std::filesystem::create_directories("players");
        ASSERT_TRUE(store.save());
        // Written loose, scrambled, under the name plus ".!", whatever the zip bit.
        std::string stored = data.read("players/list.plrs.!");
        ASSERT_FALSE(stored.empty());
        EXPECT_EQ(stored.find("Ann"), std::string::npos);

        PropertyStore back("players/list.plrs");
        back.setArchiveMode(4);
        ASSERT_TRUE(back.load());
        EXPECT_EQ(back.getText("name"), "Ann");
    }
}

TEST_F(PropertyFiles, ScrambledFileInsideTheArchive)
{
    {
        Vantor::ArchiveWriter writer("data.dat");
        ASSERT_TRUE(writer.addEntry("props/a.xml", "<root><String id='s'>in zip</String></root>", true));
        ASSERT_TRUE(writer.close());
    }
    // The store below sets no mode of its own and finds its file through this archive.
    Vantor::setApplicationArchive(std::make_shared<Vantor::FileArchive>("data.dat", 6));
    PropertyStore store("props/a.xml");
    ASSERT_TRUE(store.load());
    EXPECT_EQ(store.getText("s"), "in zip");
    EXPECT_TRUE(store.canLoad("props/a.xml"));
}

TEST_F(PropertyFiles, LoadTriesEveryFileAndFailsWhenOneIsMissingFromTheArchive)
{
    {
        Vantor::ArchiveWriter writer("data.dat");
        ASSERT_TRUE(writer.addEntry("a.xml", "<root><String id='a'>1</String></root>", false));
        ASSERT_TRUE(writer.addEntry("c.xml", "<root><String id='c'>3</String></root>", false));
        ASSERT_TRUE(writer.close());
    }
    Vantor::setApplicationArchive(std::make_shared<Vantor::FileArchive>("data.dat", 2));
    PropertyStore store;
    store.files() = {"a.xml", "b.xml", "c.xml"};
    // One missing entry makes the result false but doesn't end the loop: "c.xml" comes after the
    // missing "b.xml" and is still read. A caller that gets false may therefore hold a partly
    // filled store.
    EXPECT_FALSE(store.load());
    EXPECT_EQ(store.getText("a"), "1");
    EXPECT_EQ(store.getText("c"), "3");
    EXPECT_TRUE(log.contains("The ZIP file 'b.xml' wasn't found."));
}

TEST_F(PropertyFiles, MissingPlainFileIsLoggedAndLoadsNothing)
{
    PropertyStore store("absent.xml");
    store.setArchiveMode(0);
    // Unlike an entry missing from the archive, a missing loose file doesn't make load fail.
    // Callers that need to know whether it is there have to ask canLoad.
    EXPECT_TRUE(store.load());
    EXPECT_TRUE(store.order().empty());
    EXPECT_TRUE(log.contains("The file 'absent.xml' could not be found."));
    EXPECT_FALSE(store.canLoad("absent.xml"));
}

TEST_F(PropertyFiles, DamagedFilesFailWholeAndAreLogged)
{
    const std::string nested = std::string(5000, '<') + "a>";
    std::string deep;
    for (int i = 0; i < 2000; ++i)
        deep += "<a>";
    // Nesting deep enough to exhaust the parser's stack, behind text that a
    // count of tags could take for closing ones.
    std::string deeper;
    for (int i = 0; i < 100000; ++i)
        deeper += "<a>";
    auto repeat = [](const std::string& piece) {
        std::string text;
        for (int i = 0; i < 100000; ++i)
            text += piece;
        return text;
    };
    // Besides cut, empty and non-XML input, these cases try to mislead a depth check that counts
    // tags. In "x/>" repeated 100000 times, each piece is plain text, yet a naive count would take
    // it for a closing and cancel the 100000 real openings that follow. Others hide such marks in
    // attribute values, instructions, the declaration or stray end tags.
    const std::string cases[] = {
        "<root><String id='a'>1</String><String id='b'>2</Str",
        "<root><String id='a'>1</String></root>" + std::string(1, '\0') + "<x>",
        "not xml at all",
        "",
        nested,
        "<root>" + deep,
        "<root>" + repeat("x/>") + deeper,
        "<root><a b='" + repeat("/>") + "'>" + deeper,
        repeat("</x>") + "<root>" + deeper,
        "<root><?p <a '>" + deeper,
        // The parser takes a UTF-8 lead byte and the bytes it announces as
        // one character, end tag and quote included.
        "<root>" + repeat("<a>\xF0</a>"),
        "<root><a x='\xF0' y=\"'>" + deeper + "\"/>",
        "<?xml version='> <a \"'?><root>" + deeper + "\">",
        "<?xml foo='> <b><b>'?><root>" + deeper,
    };
    for (const std::string& bytes : cases) {
        data.write("bad.xml", bytes);
        PropertyStore store("bad.xml");
        store.setArchiveMode(0);
        EXPECT_FALSE(store.load()) << bytes.substr(0, 40);
        // The first case contains a complete "a" before the cut, and even that must not stay in
        // the store.
        EXPECT_TRUE(store.order().empty()) << "nothing of a damaged file is kept";
        // The file exists here, so canLoad answers for its content as well as its presence.
        EXPECT_FALSE(store.canLoad("bad.xml"));
    }
    EXPECT_TRUE(log.contains("'bad.xml' is damaged"));
}

TEST_F(PropertyFiles, WideFilesNestedUpToTheLimitLoad)
{
    // Self-closing elements, end tags in values and markup that is not an
    // element open no level; 250 nested nodes stay within the limit.
    std::string text = "\xEF\xBB\xBF<?xml version='1.0' encoding='utf-8'?><!DOCTYPE root><root>";
    for (int i = 0; i < 250; ++i)
        text += "<Node id='n\xC3\xAB' note='<a><b>'>Zo\xC3\xAB<!-- </Node> --><![CDATA[</Node>]]>";
    // These lie side by side in the innermost node. Counted as levels, they would add 1000 to the
    // 250 real ones.
    for (int i = 0; i < 1000; ++i)
        text += "<Integer id='i" + std::to_string(i) + "' value='1'/>";
    for (int i = 0; i < 250; ++i)
        text += "</Node>";
    text += "</root>";
    data.write("wide.xml", text);
    PropertyStore store("wide.xml");
    store.setArchiveMode(0);
    ASSERT_TRUE(store.load());
    // Each Node lies inside the one before, so the repeated id replaces nothing and the top level
    // holds just the outermost.
    ASSERT_EQ(store.order().size(), 1u);
}

TEST_F(PropertyFiles, ScrambledFileWithDamagedBytesFails)
{
    // Written under the name plus ".!", where a store in mode 4 looks for "s.xml".
    data.write("s.xml.!", "garbage that descrambles into no XML");
    PropertyStore store("s.xml");
    store.setArchiveMode(4);
    EXPECT_FALSE(store.load());
    EXPECT_TRUE(store.order().empty());
}

TEST_F(PropertyFiles, PathsLeavingTheDataFolderAreRefused)
{
    data.write("in.xml", "<root/>");
    PropertyStore store;
    store.setArchiveMode(0);
    // "sub/.." cancels out and the second ".." climbs above the data folder. The log line shows
    // that the path itself was the reason for the failure.
    EXPECT_FALSE(store.loadFile("sub/../../in.xml"));
    EXPECT_TRUE(log.contains("Refused the path"));
}

TEST_F(PropertyFiles, SaveReplacesTheFileAtomicallyAndPrivately)
{
    data.write("s.xml", "<root><String id='v'>old</String></root>");
    PropertyStore store("s.xml");
    store.setArchiveMode(0);
    // The store never loads the old file, so the save has to replace the whole content rather than
    // merge into it.
    store.addValue(std::make_unique<Vantor::PropertyValue>("v", "new"));
    ASSERT_TRUE(store.save());
    EXPECT_NE(data.read("s.xml").find("new"), std::string::npos);
    struct stat info {};
    ASSERT_EQ(::stat("s.xml", &info), 0);
    // The mask keeps the permission bits; 0600 lets the owner read and write and gives group and
    // others nothing.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    PropertyStore nowhere("missing/folder/s.xml");
    nowhere.setArchiveMode(0);
    EXPECT_FALSE(nowhere.save()) << "a file that cannot be written is reported";
}

TEST_F(PropertyFiles, WriteInterruptedBeforeTheRenameLeavesTheOldFile)
{
    data.write("p.xml", "old content");
    {
        // The inner scope ends the object's life before the checks below. Until commit, write
        // leaves "p.xml" itself untouched.
        platform::AtomicFile file("p.xml");
        ASSERT_TRUE(file.write("new content"));
        EXPECT_EQ(data.read("p.xml"), "old content");
        // Dropped here without commit, as when the process dies.
    }
    EXPECT_EQ(data.read("p.xml"), "old content");
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(data.path()))
        ++files;
    // Only "p.xml" may remain; a leftover temporary file would make the count 2.
    EXPECT_EQ(files, 1) << "no temporary file is left behind";

    // The same steps with a commit show that the dropped attempt doesn't hinder a later one.
    platform::AtomicFile file("p.xml");
    ASSERT_TRUE(file.write("new content"));
    ASSERT_TRUE(file.commit());
    EXPECT_EQ(data.read("p.xml"), "new content");
}

} // namespace
