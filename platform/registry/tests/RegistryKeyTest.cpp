/*
 * Checks registry keys against real files below a temporary home. Some tests act through key
 * handles and then compare the exact text of the hive's file; others put a file in place, as
 * another process or an interrupted write would leave it, and check what the handles read and what
 * becomes of the file. Within a test the steps build on each other, because its handles share one
 * hive and one file. Each test makes its own home before it touches a key, so that the files of
 * one test do not reach the next.
 */
#include "platform/registry/RegistryKey.h"
#include "platform/registry/RegistryText.h"
#include "platform/system/DamagedDataNotice.h"
#include "testing/LogCapture.h"
#include "testing/TempHome.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace fs = std::filesystem;
using platform::RegistryHive;
using platform::RegistryKey;
using platform::RegistryStatus;
using platform::RegistryValue;

namespace {

// A file that cannot be opened reads as an empty text, so a comparison with expected contents
// fails instead of throwing. Binary mode keeps the bytes as they are on disk.
std::string readFile(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces a file the way another process would: a new file renamed into place.
void replaceFile(const fs::path& file, const std::string& text)
{
    fs::create_directories(file.parent_path());
    fs::path temp = file.string() + ".other";
    // The stream is a temporary, destroyed at the end of this statement; the text is thus flushed
    // and the file closed before the rename makes it visible.
    std::ofstream(temp, std::ios::binary) << text;
    fs::rename(temp, file);
}

// Keeps the order of the entries, so comparing the result checks the order of the values as well
// as their names.
std::vector<std::string> names(const std::vector<RegistryKey::Entry>& entries)
{
    std::vector<std::string> result;
    for (const auto& entry : entries)
        result.push_back(entry.name);
    return result;
}

} // namespace

TEST(RegistryKey, TypedValuesAreWrittenToTheUserFileInTheDocumentedForm)
{
    testing_support::TempHome home;
    RegistryKey key = RegistryKey::create(RegistryHive::CurrentUser, "Software\\Quillmarch\\Games\\nookery6");
    ASSERT_TRUE(key);
    EXPECT_EQ(key.setValue("musicvolume", RegistryValue::string("number:0.200000")), RegistryStatus::Ok);
    // Above 2147483647, the largest signed 32-bit number, so a value that passed through a signed
    // type would come out negative in the file.
    EXPECT_EQ(key.setValue("CREDITS", RegistryValue::fromNumber(4000000000u)), RegistryStatus::Ok);
    EXPECT_EQ(key.setValue("progress", RegistryValue::binary({0x00, 0xff, 0x7a})), RegistryStatus::Ok);
    EXPECT_EQ(key.setValue("empty", RegistryValue::binary({})), RegistryStatus::Ok);

    fs::path file = home.configHome() / "quillmarch" / "registry.txt";
    EXPECT_EQ(platform::registryFile(RegistryHive::CurrentUser), file);
    // One create call made four keys, and each has its own line, parents before children. The
    // empty binary value ends right after its type, with no digits.
    EXPECT_EQ(readFile(file),
              "QMREG 2\n"
              "key Software\n"
              "key Software\\Quillmarch\n"
              "key Software\\Quillmarch\\Games\n"
              "key Software\\Quillmarch\\Games\\nookery6\n"
              "\"musicvolume\" string \"number:0.200000\"\n"
              "\"CREDITS\" number 4000000000\n"
              "\"progress\" binary 00ff7a\n"
              "\"empty\" binary\n"
              "end\n");
    // Written through a temporary file that was renamed: nothing else is left behind.
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(file.parent_path()))
        files.push_back(entry.path().filename().string());
    // Directory iteration has no defined order, so the names are sorted before they are compared.
    // The lock file stays beside the hive's file after the writes.
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"registry.txt", "registry.txt.lock"}));

    // The value was set as CREDITS; this and the lookup of PROGRESS below also cover names given
    // in another case.
    auto credits = key.value("credits");
    ASSERT_TRUE(credits);
    EXPECT_EQ(credits->number, 4000000000u);
    EXPECT_EQ(credits->dataSize(), 4u);
    EXPECT_EQ(key.value("PROGRESS")->bytes, (std::vector<std::uint8_t>{0x00, 0xff, 0x7a}));
    EXPECT_FALSE(key.value("missing"));
}

TEST(RegistryKey, NamesIgnoreCaseAndKeepTheirFirstSpelling)
{
    testing_support::TempHome home;
    RegistryKey key = RegistryKey::create(RegistryHive::CurrentUser, "Software\\Quillmarch");
    key.setValue("FullScreen", RegistryValue::string("boolean:true"));
    // Differs from the name above only in case, so it replaces the data of that value: one entry
    // is left, with the first spelling and the second text.
    key.setValue("fullscreen", RegistryValue::string("boolean:false"));

    RegistryKey again = RegistryKey::open(RegistryHive::CurrentUser, "SOFTWARE\\quillmarch");
    ASSERT_TRUE(again);
    auto entries = again.values();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "FullScreen");
    EXPECT_EQ(entries[0].value.text, "boolean:false");
    // Creating a key that exists opens it with its contents. Its subkey is listed as it was first
    // spelled, although it was last opened in other case.
    EXPECT_EQ(RegistryKey::create(RegistryHive::CurrentUser, "software").subKeyNames(),
              std::vector<std::string>{"Quillmarch"});
}

TEST(RegistryKey, SubKeysAreListedByNameAndValuesInTheOrderFirstSet)
{
    testing_support::TempHome home;
    RegistryKey key = RegistryKey::create(RegistryHive::CurrentUser, "Software\\Quillmarch\\larder4");
    for (const char* name : {"zoe", "Bob", "alice", "Carl"})
        ASSERT_TRUE(key.createSubKey(name));
    for (const char* name : {"SCORE1", "SCORE0", "CREDITS"})
        key.setValue(name, RegistryValue::fromNumber(1));
    // Setting a value again under another case neither moves it nor renames it: SCORE1 stays first
    // in the list below.
    key.setValue("score1", RegistryValue::fromNumber(2));

    // Sorted without regard to case. By plain byte order Bob and Carl would come before alice,
    // since capitals have the lower codes.
    EXPECT_EQ(key.subKeyNames(), (std::vector<std::string>{"alice", "Bob", "Carl", "zoe"}));
    EXPECT_EQ(names(key.values()), (std::vector<std::string>{"SCORE1", "SCORE0", "CREDITS"}));
}

TEST(RegistryKey, ReplacingTheValuesDropsEveryValueNotNamed)
{
    testing_support::TempHome home;
    RegistryKey key = RegistryKey::create(RegistryHive::CurrentUser, "Software\\Quillmarch\\larder4\\userdata");
    ASSERT_TRUE(key.createSubKey("nested"));
    for (const char* name : {"0", "1", "2"})
        key.setValue(name, RegistryValue::binary({1, 2}));

    // The one name given is also present already: it gets the new data, while 1 and 2 go. Subkeys
    // are not values, so nested must survive the call.
    ASSERT_EQ(key.replaceValues({{"0", RegistryValue::binary({9})}}), RegistryStatus::Ok);
    EXPECT_EQ(names(key.values()), (std::vector<std::string>{"0"}));
    EXPECT_EQ(key.value("0")->bytes, (std::vector<uint8_t>{9}));
    EXPECT_EQ(key.subKeyNames(), (std::vector<std::string>{"nested"}));
}

TEST(RegistryKey, DeletingAKeyRemovesEverythingBelowIt)
{
    testing_support::TempHome home;
    RegistryKey store = RegistryKey::create(RegistryHive::CurrentUser, "Software\\Quillmarch\\larder4");
    // A relative path may name several keys; Anna is made on the way to progress.
    RegistryKey profile = store.createSubKey("Anna\\progress");
    ASSERT_TRUE(profile);
    profile.setValue("0", RegistryValue::binary({1, 2, 3}));
    // A value with the same name as the subkey. Keys and values are named apart from each other,
    // so deleting the key must leave this one alone.
    store.setValue("Anna", RegistryValue::string("kept"));

    EXPECT_EQ(store.deleteSubKey("anna"), RegistryStatus::Ok);
    EXPECT_TRUE(store.subKeyNames().empty());
    EXPECT_EQ(store.value("Anna")->text, "kept");
    EXPECT_FALSE(RegistryKey::open(RegistryHive::CurrentUser, "Software\\Quillmarch\\larder4\\Anna\\progress"));
    // A handle to a deleted key reads nothing and writes nothing.
    EXPECT_FALSE(profile.value("0"));
    // The write must not bring the deleted key back; it reports that the key is gone.
    EXPECT_EQ(profile.setValue("1", RegistryValue::fromNumber(1)), RegistryStatus::NotFound);
    EXPECT_EQ(store.deleteSubKey("Anna"), RegistryStatus::NotFound);
    EXPECT_EQ(store.deleteValue("Anna"), RegistryStatus::Ok);
    EXPECT_EQ(store.deleteValue("Anna"), RegistryStatus::NotFound);
}

TEST(RegistryKey, BadKeyNamesAreRefused)
{
    testing_support::TempHome home;
    // Three paths with an empty name in the middle, at the front and at the end, then a control
    // character, then a name of 256 characters, one more than the 255 accepted below.
    for (std::string path : {std::string("Software\\\\Quillmarch"), std::string("\\Software"),
                             std::string("Software\\"), std::string("Soft\nware"), std::string(256, 'k')}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(RegistryKey::create(RegistryHive::CurrentUser, path).status(), RegistryStatus::InvalidName);
    }
    EXPECT_TRUE(RegistryKey::create(RegistryHive::CurrentUser, std::string(255, 'k')));
}

TEST(RegistryKey, NoKeyIsMadeDeeperThanTheFileCanHold)
{
    testing_support::TempHome home;
    // Joins the given number of names with backslashes, so pathOf(3) is k\k\k. It needs a depth of
    // at least 1.
    auto pathOf = [](std::size_t depth) {
        std::string path = "k";
        for (std::size_t i = 1; i < depth; ++i)
            path += "\\k";
        return path;
    };
    const RegistryKey top = RegistryKey::create(RegistryHive::CurrentUser, "k");
    top.setValue("kept", RegistryValue::fromNumber(7));
    // Exactly at the limit, which is itself allowed. The path begins with the same k that top
    // refers to.
    EXPECT_TRUE(RegistryKey::create(RegistryHive::CurrentUser, pathOf(platform::kMaxRegistryKeyDepth)));
    // One too deep, and deep enough to exhaust the stack of a recursive walk.
    for (std::size_t depth : {platform::kMaxRegistryKeyDepth + 1, std::size_t(100000)}) {
        SCOPED_TRACE(depth);
        EXPECT_EQ(RegistryKey::create(RegistryHive::CurrentUser, pathOf(depth)).status(), RegistryStatus::InvalidName);
        // The depth counts from the top of the hive, not from the handle: top lies at depth 1, so
        // a relative path of 64 names reaches 65 and is refused like the full path above.
        EXPECT_EQ(top.createSubKey(pathOf(depth - 1)).status(), RegistryStatus::InvalidName);
    }
    // Whatever was written reads back whole at the next start.
    const platform::RegistryText read =
        platform::parseRegistryText(readFile(platform::registryFile(RegistryHive::CurrentUser)));
    // Current means that the reader met no key beyond its own depth limit. Had the hive accepted
    // one, the file would read as damaged here.
    EXPECT_EQ(read.form, platform::RegistryText::Form::Current);
    const platform::RegistryNode* kept = read.tree.find({"k"});
    ASSERT_TRUE(kept);
    EXPECT_TRUE(kept->value("kept"));
}

TEST(RegistryKey, AStringIsCutAtItsFirstZeroByteAndCountsItsTerminator)
{
    testing_support::TempHome home;
    RegistryKey key = RegistryKey::create(RegistryHive::CurrentUser, "Software");
    // The length is given because a string built from the literal alone would stop at the zero
    // byte, and nothing would be left to cut. Four letters, the zero and three letters make 8.
    key.setValue("name", RegistryValue::string(std::string("Anna\0Bob", 8)));
    EXPECT_EQ(key.value("name")->text, "Anna");
    // Four characters of text plus the terminating zero.
    EXPECT_EQ(key.value("name")->dataSize(), 5u);
}

TEST(RegistryKey, TheMachineHiveIsReadButNeverWritten)
{
    testing_support::TempHome home;
    // A file of the first form, too, is read and left as it is.
    const fs::path file = home.root() / "etc" / "quillmarch" / "registry.txt";
    const std::string text =
        "QMREG 1\nkey Software\\Quillmarch\\Games\\nookery6\n\"usehints\" string \"boolean:false\"\n";
    replaceFile(file, text);

    RegistryKey machine = RegistryKey::open(RegistryHive::LocalMachine, "Software\\Quillmarch\\Games\\nookery6");
    ASSERT_TRUE(machine);
    EXPECT_EQ(machine.value("usehints")->text, "boolean:false");
    // Opening the key succeeds although the hive is read only; the refusal comes with the write.
    EXPECT_EQ(machine.setValue("usehints", RegistryValue::string("boolean:true")), RegistryStatus::AccessDenied);
    EXPECT_EQ(RegistryKey::create(RegistryHive::LocalMachine, "Software\\Other").status(),
              RegistryStatus::AccessDenied);
    // The hives are separate: a key that exists for the machine is not found in the user's hive.
    EXPECT_EQ(RegistryKey::open(RegistryHive::CurrentUser, "Software").status(), RegistryStatus::NotFound);
    // Unlike a user file of the first form, which is saved anew when read, this one must keep
    // every byte.
    EXPECT_EQ(readFile(file), text);
}

TEST(RegistryKey, AMissingOrUnreadableMachineFileIsAnEmptyHiveLeftInPlace)
{
    testing_support::TempHome home;
    EXPECT_EQ(RegistryKey::open(RegistryHive::LocalMachine, "Software").status(), RegistryStatus::NotFound);

    testing_support::LogCapture log;
    fs::path file = home.root() / "etc" / "quillmarch" / "registry.txt";
    // The quoted name is not closed, which makes the text damaged. The key line before it does not
    // count either, as no later key line or end shows that Software is whole; so the open below
    // finds nothing.
    replaceFile(file, "QMREG 1\nkey Software\n\"broken");
    EXPECT_EQ(RegistryKey::open(RegistryHive::LocalMachine, "Software").status(), RegistryStatus::NotFound);
    EXPECT_TRUE(fs::exists(file)); // not ours to move
    EXPECT_TRUE(log.contains("cannot read"));
}

TEST(RegistryKey, AWriteKeepsWhatAnotherProcessWroteMeanwhile)
{
    testing_support::TempHome home;
    RegistryKey key = RegistryKey::create(RegistryHive::CurrentUser, "Software\\Quillmarch");
    key.setValue("a", RegistryValue::fromNumber(1));
    // Stands for a second process that added larder2 after this one last wrote. Software has no
    // line of its own here; the longer paths imply it.
    replaceFile(
        platform::registryFile(RegistryHive::CurrentUser),
        "QMREG 2\nkey Software\\Quillmarch\n\"a\" number 1\nkey Software\\Quillmarch\\larder2\n\"b\" number 2\nend\n");

    // The write has to start from the file as it is now. Writing out the tree held from before
    // would drop larder2 and its value.
    EXPECT_EQ(key.setValue("c", RegistryValue::fromNumber(3)), RegistryStatus::Ok);
    EXPECT_EQ(key.subKeyNames(), std::vector<std::string>{"larder2"});
    EXPECT_EQ(key.openSubKey("larder2").value("b")->number, 2u);
    EXPECT_EQ(names(key.values()), (std::vector<std::string>{"a", "c"}));
}

TEST(RegistryKey, ACutFileIsKeptAsideAndWhatIsWholeIsWrittenInItsPlace)
{
    testing_support::TempHome home;
    testing_support::LogCapture log;
    // Notices outlast a test within the process, so those left by earlier tests are taken first;
    // otherwise the check for a single notice below could meet an old one.
    while (!platform::DamagedDataNotice::take().empty()) {}
    fs::path file = platform::registryFile(RegistryHive::CurrentUser);
    // Cut within the last key line. That line has begun, so Anna before it counts as whole, while
    // the unfinished name Bo must not turn up as a key.
    const std::string cut = "QMREG 2\n"
                            "key Software\\Quillmarch\\larder2\n"
                            "\"FULLSCREEN\" number 1\n"
                            "key Software\\Quillmarch\\larder2\\Anna\n"
                            "\"0\" binary 0102\n"
                            "key Software\\Quillmarch\\larder2\\Bo";
    replaceFile(file, cut);

    RegistryKey game = RegistryKey::open(RegistryHive::CurrentUser, "Software\\Quillmarch\\larder2");
    ASSERT_TRUE(game);
    EXPECT_EQ(game.value("FULLSCREEN")->number, 1u);
    EXPECT_EQ(game.subKeyNames(), std::vector<std::string>{"Anna"});
    // Opening the key was enough to keep the damaged file aside; no write was needed. The copy has
    // the very bytes that were found.
    EXPECT_EQ(readFile(file.string() + ".bad"), cut);
    EXPECT_TRUE(log.contains("kept aside"));
    // The player is to be told, once.
    EXPECT_EQ(platform::DamagedDataNotice::take(), "Damaged settings kept aside: registry.txt.bad");
    EXPECT_EQ(platform::DamagedDataNotice::take(), "");
    const std::string whole = "QMREG 2\n"
                              "key Software\n"
                              "key Software\\Quillmarch\n"
                              "key Software\\Quillmarch\\larder2\n"
                              "\"FULLSCREEN\" number 1\n"
                              "key Software\\Quillmarch\\larder2\\Anna\n"
                              "\"0\" binary 0102\n"
                              "end\n";
    // The hive's file has been replaced as well, with the whole keys only, the parents on lines of
    // their own and the closing line.
    EXPECT_EQ(readFile(file), whole);

    // A later write goes on from what was read; a later damaged file does not
    // replace the one kept before.
    EXPECT_EQ(game.setValue("NORMALEXIT", RegistryValue::fromNumber(1)), RegistryStatus::Ok);
    EXPECT_EQ(game.openSubKey("Anna").value("0")->bytes, (std::vector<uint8_t>{1, 2}));
    // Takes off the last four characters, the line end with its line feed. All that remains is
    // well formed, yet the text counts as damaged.
    const std::string noEnd = readFile(file).substr(0, readFile(file).size() - 4);
    replaceFile(file, noEnd);
    // NORMALEXIT is in larder2, whose lines are followed by the key line of Anna, so it is kept.
    // Anna comes last with nothing after it and is dropped.
    EXPECT_EQ(game.value("NORMALEXIT")->number, 1u);
    EXPECT_FALSE(game.openSubKey("Anna")) << "the key the file ends in may be cut short";
    // The first copy is untouched, and the second damaged file gets the next free name.
    EXPECT_EQ(readFile(file.string() + ".bad"), cut);
    EXPECT_EQ(readFile(file.string() + ".bad2"), noEnd);

    // So is a file that nests keys beyond any game's use.
    std::string deep = "QMREG 2\nkey Software";
    for (int i = 0; i < 100000; ++i)
        deep += "\\k";
    replaceFile(file, deep + "\n");
    // The only key line is refused for its depth, so the tree is empty and the open handle no
    // longer finds its key.
    EXPECT_FALSE(game.value("FULLSCREEN"));
    EXPECT_EQ(readFile(file.string() + ".bad3"), deep + "\n");
}

TEST(RegistryKey, AFileOfTheFirstFormIsReadOnceAndSavedInTheCurrentForm)
{
    testing_support::TempHome home;
    fs::path file = platform::registryFile(RegistryHive::CurrentUser);
    // Has no closing line, which is normal for this version and must not be taken for damage.
    replaceFile(file, "QMREG 1\nkey Software\\Quillmarch\n\"a\" number 1\n");

    RegistryKey key = RegistryKey::open(RegistryHive::CurrentUser, "Software\\Quillmarch");
    ASSERT_TRUE(key);
    EXPECT_EQ(key.value("a")->number, 1u);
    // Reading alone brought the file into the current form: the version line is new, Software has
    // its own line and the text is closed.
    EXPECT_EQ(readFile(file), "QMREG 2\nkey Software\nkey Software\\Quillmarch\n\"a\" number 1\nend\n");
    EXPECT_FALSE(fs::exists(file.string() + ".bad"));
}

TEST(RegistryKey, AFileDamagedUnderAnOpenKeyIsKeptAsideByTheNextWrite)
{
    testing_support::TempHome home;
    RegistryKey key = RegistryKey::create(RegistryHive::CurrentUser, "Software\\Quillmarch");
    ASSERT_TRUE(key);
    fs::path file = platform::registryFile(RegistryHive::CurrentUser);
    replaceFile(file, "garbage");

    // The write already holds the hive's lock when it finds the damage.
    EXPECT_EQ(key.setValue("a", RegistryValue::fromNumber(1)), RegistryStatus::NotFound);
    EXPECT_EQ(readFile(file.string() + ".bad"), "garbage");
    // The hive goes on as an empty tree, and neither the key nor the refused value is in it.
    EXPECT_EQ(readFile(file), "QMREG 2\nend\n");
}

TEST(RegistryKey, ADamagedFileThatCannotBeKeptAsideIsNeverWrittenOver)
{
    testing_support::TempHome home;
    testing_support::LogCapture log;
    fs::path file = platform::registryFile(RegistryHive::CurrentUser);
    // Software is whole because another key line follows it; Quillmarch is cut within its value
    // and does not count.
    const std::string cut = "QMREG 2\nkey Software\n\"a\" number 1\nkey Software\\Quillmarch\n\"b\" number";
    replaceFile(file, cut);
    // Occupies .bad and then .bad2 to .bad999 with empty files, so that none of these names is
    // free for the copy.
    for (int n = 1; n < 1000; ++n)
        std::ofstream(file.string() + (n == 1 ? ".bad" : ".bad" + std::to_string(n)));

    RegistryKey key = RegistryKey::open(RegistryHive::CurrentUser, "Software");
    ASSERT_TRUE(key);
    // Reading still works from the whole part of the file, even though the file itself cannot be
    // moved out of the way.
    EXPECT_EQ(key.value("a")->number, 1u);
    // Writing now would destroy the only copy of the damaged text, so the write fails and the file
    // stays as it was.
    EXPECT_EQ(key.setValue("c", RegistryValue::fromNumber(3)), RegistryStatus::WriteFailed);
    EXPECT_EQ(readFile(file), cut);
    EXPECT_TRUE(log.contains("cannot be kept aside"));
}
