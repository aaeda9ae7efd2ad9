// The registry settings store: typed values, large values in parts,
// profile keys and the score lists.
#include "oldengine/sprite/User.h"
#include "oldengine/sprite/SaveFailureListener.h"
#include "oldengine/window/WindowProcess.h"
#include "platform/registry/RegistryKey.h"
#include "platform/system/DamagedDataNotice.h"
#include "testing/LogCapture.h"
#include "testing/TempHome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using platform::RegistryHive;
using platform::RegistryKey;
using platform::RegistryValue;
using sprite::User;

namespace {

// The key open("Larder4") works under. Tests open it directly to see what was really stored, not
// just what the store answers.
const char* const kGameKey = "Software\\Quillmarch\\Larder4";

// Each test gets a fresh home and a store already opened on it, so a test can count keys and
// values without meeting another's.
class UserTest : public ::testing::Test {
protected:
    void SetUp() override { user.open("Larder4"); }

    // Opened anew at each call, so a key that an earlier step made or deleted is seen as it is
    // now.
    static RegistryKey gameKey() { return RegistryKey::open(RegistryHive::CurrentUser, kGameKey); }
    // An array whose bytes count up from fill and wrap modulo 256: with fill 3, index 252 holds
    // 255 and index 253 holds 0. The caller releases it.
    static lang::ByteArray* bytes(int32_t length, uint8_t fill)
    {
        auto* array = new lang::ByteArray(length);
        for (int32_t i = 0; i < length; ++i)
            array->data()[i] = uint8_t(fill + i);
        return array;
    }

    // Declared before the store: members are built in order and destroyed in reverse, so the
    // store's whole life falls inside that of the temporary home.
    testing_support::TempHome home;
    User user;
};

TEST_F(UserTest, IntegersReadNumbersAndTheDecimalStartOfTexts)
{
    RegistryKey key = gameKey();
    // Stored as the unsigned 4294967289, which getInt has to turn back into -7.
    key.setValue("number", RegistryValue::fromNumber(uint32_t(-7)));
    // Leading spaces are skipped and reading stops at the first character that is no digit, which
    // gives 42.
    key.setValue("text", RegistryValue::string("  42 apples"));
    // A short text without digits reads as 0. The default of 5 is for values that are missing, too
    // long or of another type.
    key.setValue("words", RegistryValue::string("none"));
    key.setValue("long", RegistryValue::string(std::string(20, '1')));
    // Four bytes that would make a number are still not read as one: the binary type alone leads
    // to the default.
    key.setValue("bytes", RegistryValue::binary({1, 0, 0, 0}));

    EXPECT_EQ(user.getInt("number", 5), -7);
    EXPECT_EQ(user.getInt("text", 5), 42);
    EXPECT_EQ(user.getInt("words", 5), 0);
    EXPECT_EQ(user.getInt("long", 5), 5); // 21 bytes with its terminator
    EXPECT_EQ(user.getInt("bytes", 5), 5);
    EXPECT_EQ(user.getInt("missing", 5), 5);
    EXPECT_TRUE(user.setInt("FULLSCREEN", 0));
    EXPECT_EQ(key.value("FULLSCREEN")->type, platform::RegistryType::Number);
}

TEST_F(UserTest, StringsUpTo1023BytesWithTheirTerminatorReadInFull)
{
    // 1022 characters and the terminator make 1023 bytes, the most that is read. One character
    // more makes 1024, and the answer is then the default, not a shortened text.
    const std::string fits(1022, 'a');
    const std::string tooLong(1023, 'b');
    ASSERT_TRUE(user.setString("fits", fits.c_str()));
    ASSERT_TRUE(user.setString("tooLong", tooLong.c_str()));
    // Binary values can be read as text too; the reader has to end the two bytes itself.
    gameKey().setValue("raw", RegistryValue::binary({'h', 'i'})); // no terminator of its own

    EXPECT_EQ(std::string(user.getString("fits", "default").c_str()), fits);
    EXPECT_STREQ(user.getString("tooLong", "default").c_str(), "default");
    EXPECT_STREQ(user.getString("raw", "default").c_str(), "hi");
    // Code-page text survives the store's UTF-8.
    ASSERT_TRUE(user.setString("accent", "Caf\xe9 \x80"));
    // In the code page 0xE9 is an accented e and 0x80 the euro sign; in UTF-8 they take two and
    // three bytes. Reading converts them back to one byte each.
    EXPECT_EQ(gameKey().value("accent")->text, "Caf\xc3\xa9 \xe2\x82\xac");
    EXPECT_STREQ(user.getString("accent", "").c_str(), "Caf\xe9 \x80");
}

TEST_F(UserTest, LargeValuesAreSplitInto4096ByteParts)
{
    // A value's length and the sizes its parts must have, in order.
    struct Case {
        int32_t length;
        std::vector<size_t> partSizes;
    };
    // The edges of the split: 4096 fills one part with no empty one after it, 4097 spills a single
    // byte, and 10000 is twice 4096 plus 1808.
    for (const Case& c : {Case{4096, {4096}}, Case{4097, {4096, 1}}, Case{10000, {4096, 4096, 1808}}}) {
        SCOPED_TRACE(c.length);
        lang::ByteArray* data = bytes(c.length, 3);
        ASSERT_TRUE(user.setLargeBinary("Anna\\userdata", *data));
        // The value's name is a sub key of its own, and the parts are the values inside it.
        RegistryKey parts = gameKey().openSubKey("Anna\\userdata");
        const auto values = parts.values();
        ASSERT_EQ(values.size(), c.partSizes.size());
        for (size_t i = 0; i < values.size(); ++i)
            EXPECT_EQ(values[i].value.bytes.size(), c.partSizes[i]);
        // Starts without content; reading has to give it the full joined length.
        lang::ByteArray back;
        ASSERT_TRUE(user.getLargeBinary("Anna\\userdata", back));
        ASSERT_EQ(back.length(), c.length);
        EXPECT_TRUE(std::equal(back.data(), back.data() + c.length, data->data()));
        data->release();
    }
}

TEST_F(UserTest, AShorterRewriteLeavesNoPartsOfTheOldValue)
{
    // 9000 bytes take three parts (4096, 4096 and 808), 100 bytes only one. Parts left over from
    // the first write could be joined to the second value, hence the check for exactly 100 bytes.
    lang::ByteArray* longer = bytes(9000, 1);
    lang::ByteArray* shorter = bytes(100, 50);
    ASSERT_TRUE(user.setLargeBinary("Anna\\userdata", *longer));
    ASSERT_TRUE(user.setLargeBinary("Anna\\userdata", *shorter));

    lang::ByteArray back;
    ASSERT_TRUE(user.getLargeBinary("Anna\\userdata", back));
    ASSERT_EQ(back.length(), 100);
    EXPECT_EQ(back.data()[0], 50);

    // An empty value leaves no parts: the value reads as missing.
    lang::ByteArray empty;
    ASSERT_TRUE(user.setLargeBinary("Anna\\userdata", empty));
    EXPECT_FALSE(user.getLargeBinary("Anna\\userdata", back));
    // The failed read leaves the array with the 100 bytes of the read before it.
    EXPECT_EQ(back.length(), 100);
    longer->release();
    shorter->release();
}

TEST_F(UserTest, AMissingLargeValueAnswersFalseAndLeavesTheArray)
{
    // A length of 3 makes it visible if a failed read resized or emptied the array.
    lang::ByteArray back(3);
    EXPECT_FALSE(user.getLargeBinary("nobody\\userdata", back));
    EXPECT_EQ(back.length(), 3);
    EXPECT_FALSE(user.getBinary("nothing", back));
}

TEST_F(UserTest, ProfilesAreSubKeysAndDeletingOneRemovesItsLargeValues)
{
    lang::ByteArray* data = bytes(5000, 0);
    // 5000 bytes make two parts in a sub key below Anna, so deleting the profile has to reach
    // further down than its own values.
    user.setLargeBinary(User::keyName("Anna") + "\\userdata", *data);
    // The part before the backslash names the sub key and the rest the value in it, so this line
    // alone creates the profile Bob.
    user.setInt(User::keyName("Bob") + "\\level", 3);
    data->release();

    lang::StringArray names;
    user.listSubKeys(names);
    // Only direct sub keys are listed: Anna and Bob, but not the userdata key below Anna.
    ASSERT_EQ(names.length(), 2);
    EXPECT_STREQ(names.get(0)->c_str(), "Anna");
    EXPECT_STREQ(names.get(1)->c_str(), "Bob");
    names.releaseElements();

    // Given the name of a sub key, deleteValue removes that key with everything below it. Bob's
    // value is read afterwards to show that the neighbour stays.
    EXPECT_TRUE(user.deleteValue("Anna"));
    EXPECT_FALSE(gameKey().openSubKey("Anna"));
    EXPECT_EQ(user.getInt("Bob\\level", 0), 3);
}

TEST_F(UserTest, PlayerNamesStayOneKeyInsideTheStore)
{
    // Names that would be misread as a path: dots as a step upwards, backslashes as nesting. The
    // percent sign is here because the escape itself uses it and must still give back the same
    // name.
    for (const char* name : {"..", "..\\..\\Other", "a\\b", "50%", "."}) {
        SCOPED_TRACE(name);
        const lang::String key = User::keyName(name);
        EXPECT_EQ(key.indexOf('\\'), -1);
        ASSERT_TRUE(user.setInt(key + "\\level", 9));
        lang::StringArray names;
        user.listSubKeys(names);
        ASSERT_EQ(names.length(), 1);
        // listSubKeys undoes the escape, so the player sees the name as typed.
        EXPECT_STREQ(names.get(0)->c_str(), name);
        names.releaseElements();
        // Removed again so that the next name is once more the only sub key, as the count of 1
        // expects.
        EXPECT_TRUE(user.deleteValue(key));
    }
    // A path built without the escape still cannot name a key of dots.
    ASSERT_TRUE(user.setInt("..\\x", 1));
    // 0x2E is the dot, so the two dots are stored as an ordinary key name inside the game's key.
    EXPECT_TRUE(gameKey().openSubKey("%2E%2E"));
    EXPECT_FALSE(RegistryKey::open(RegistryHive::CurrentUser, "Software\\Quillmarch\\x").valid());
}

TEST_F(UserTest, ScoresKeepTenPerListInDescendingOrder)
{
    // Fills the list with 100, 90 and so on down to 10. Each score is lower than those before it,
    // so addScore answers its position i.
    for (int32_t i = 0; i < 10; ++i)
        EXPECT_EQ(user.addScore("p", "blitz", 1, 100 - i * 10, 0), i);
    EXPECT_EQ(user.addScore("low", "blitz", 1, 5, 0), -1);
    EXPECT_EQ(user.addScore("tie", "blitz", 1, 10, 0), -1); // not above the last
    // 95 goes between 100 and 90, at position 1. The count stays at 10 because the list was
    // already full.
    EXPECT_EQ(user.addScore("high", "blitz", 2, 95, 7), 1);
    EXPECT_STREQ(user.getScoreName("blitz", 1).c_str(), "high");
    EXPECT_EQ(user.getScoreSetting("blitz", 1), 7);
    EXPECT_EQ(user.scoreCount, 10);

    // Without a list name the score goes to a list of its own, so 50 comes first there whatever
    // "blitz" holds.
    EXPECT_EQ(user.addScore("solo", 3, 50, 0), 0);
    EXPECT_STREQ(user.getScoreName(0).c_str(), "solo");
    EXPECT_EQ(user.getScore("none", 0), -1);
    EXPECT_EQ(user.getScore("blitz", 11), -1); // the eleventh stays in memory, unwritten
    EXPECT_STREQ(user.getScoreName("blitz", 99).c_str(), "");
    // The count spans the lists: ten in "blitz" and one in the unnamed list.
    EXPECT_EQ(user.scoreCount, 11);

    // Read back by a new store.
    User again;
    // The first store is still alive here, so the scores must have been written as they were added
    // and not when it is destroyed.
    again.open("Larder4");
    EXPECT_EQ(again.scoreCount, 11);
    EXPECT_EQ(again.getScore("blitz", 1), 95);
    EXPECT_EQ(again.getScoreLevel("blitz", 1), 2);
    EXPECT_EQ(again.getScore(0), 50);
}

TEST_F(UserTest, RemovingAListRewritesTheOthersWithoutGaps)
{
    // The prefix gets its closing backslash from setPrefix and sends the scores to a sub key.
    user.setPrefix("scores");
    EXPECT_STREQ(user.prefix.c_str(), "scores\\");
    user.addScore("a", "one", 1, 10, 0);
    user.addScore("b", "two", 1, 20, 0);
    user.addScore("c", "two", 1, 30, 0);
    // Takes two of the three scores. The one left must move to SCORE0, and the higher numbers must
    // go, or a later load could find scores of the removed list.
    user.removeScoreList("two");
    EXPECT_EQ(user.scoreCount, 1);
    RegistryKey scores = gameKey().openSubKey("scores");
    EXPECT_EQ(scores.value("SCORE0")->number, 10u);
    EXPECT_FALSE(scores.value("SCORE1"));

    // Clears the registry values as well as the list in memory; both are checked.
    user.clearScores();
    EXPECT_FALSE(scores.value("SCORE0"));
    EXPECT_EQ(user.getScore("one", 0), -1);
}

TEST_F(UserTest, CreditsStartAt500000AndAreWrittenAtTheEnd)
{
    {
        // The block ends the store's life before the registry is read below. getCreditsValue
        // answers 0 until getCredits has supplied the starting sum, so the order of these calls
        // matters.
        User fresh;
        fresh.open("Larder2");
        EXPECT_EQ(fresh.getCreditsValue(), 0);
        EXPECT_EQ(fresh.getCredits(), 500000);
        EXPECT_EQ(fresh.subtractCredits(1000), 499000);
    }
    EXPECT_EQ(RegistryKey::open(RegistryHive::CurrentUser, "Software\\Quillmarch\\Larder2").value("CREDITS")->number,
              499000u);
}

// The game's message box, recorded.
class RecordingBox : public sprite::SaveFailureListener {
public:
    // Keeps the text of each call as one entry, so tests can check both the wording and how often
    // the player was told.
    void showSaveFailure(const lang::String& message) override { shown.emplace_back(message.c_str()); }
    void showDamagedData(const lang::String& message) override { damaged.emplace_back(message.c_str()); }
    std::vector<std::string> shown;
    std::vector<std::string> damaged;
};

// Has no store as a member, because each test must prepare the folder before it opens one. The box
// belongs to the fixture and so outlives the stores that are given its address.
class UserSaveFailureTest : public ::testing::Test {
protected:
    // Where the registry's folder should be there is a file: nothing can be
    // written, even by root.
    void blockSaves() const
    {
        // Only the parent folder is made; the name below it has to stay free for the file that
        // blocks it.
        std::filesystem::create_directories(home.configHome());
        std::ofstream(home.configHome() / "quillmarch") << "not a folder";
    }
    void unblockSaves() const { std::filesystem::remove(home.configHome() / "quillmarch"); }

    testing_support::TempHome home;
    testing_support::LogCapture log;
    RecordingBox box;
};

TEST_F(UserSaveFailureTest, AFailedWriteIsToldOnceAndTheNextWriteTriesAgain)
{
    // Comes before open, so that the store cannot make its key beforehand.
    blockSaves();
    User user;
    user.setSaveFailureListener(&box);
    user.open("Larder2");
    EXPECT_FALSE(user.setInt("NORMALEXIT", 0));
    EXPECT_EQ(box.shown, std::vector<std::string>{"Your progress could not be saved: Not a directory"});
    auto* data = new lang::ByteArray(5000);
    // Later failures still answer false and are logged, but add no second message.
    EXPECT_FALSE(user.setLargeBinary("Larder\\Ann\\userdata", *data));
    EXPECT_FALSE(user.setString("LASTUSER", "Ann"));
    EXPECT_EQ(box.shown.size(), 1u);
    EXPECT_TRUE(log.contains("Could not save \"LASTUSER\""));

    // The folder back: the key is made and the value stored at the next write.
    unblockSaves();
    // The same store goes on without being opened again, so the write itself has to make the key
    // that was missing.
    EXPECT_TRUE(user.setLargeBinary("Larder\\Ann\\userdata", *data));
    EXPECT_TRUE(user.setInt("NORMALEXIT", 1));
    EXPECT_EQ(RegistryKey::open(RegistryHive::CurrentUser, "Software\\Quillmarch\\Larder2").value("NORMALEXIT")->number,
              1u);
    EXPECT_EQ(box.shown.size(), 1u);
    data->release();
}

TEST_F(UserSaveFailureTest, AFailureWhileTheGameClosesIsLoggedNotTold)
{
    blockSaves();
    User user;
    user.setSaveFailureListener(&box);
    user.open("Larder2");
    // The flag belongs to the process, not to the store. It is set back below, or later tests
    // would run as if the game were closing.
    window::process::setShuttingDown(true);
    EXPECT_FALSE(user.setInt("NORMALEXIT", 1));
    window::process::setShuttingDown(false);
    EXPECT_TRUE(box.shown.empty());
    EXPECT_TRUE(log.contains("while closing"));
    // The run goes on after all: the next failure is told.
    EXPECT_FALSE(user.setInt("NORMALEXIT", 0));
    // The failure while closing was only logged and did not use up the one message the player
    // gets.
    EXPECT_EQ(box.shown.size(), 1u);
}

// Settings found damaged when the store opens, and a record the game keeps
// aside, are told to the game's dialog, each once.
TEST_F(UserSaveFailureTest, DamagedSettingsAndRecordsAreToldWithWhereTheyWereKept)
{
    // Notices are kept for the whole process; this takes those of earlier tests so that they are
    // not counted here.
    while (!platform::DamagedDataNotice::take().empty()) {}
    const std::filesystem::path file = platform::registryFile(RegistryHive::CurrentUser);
    std::filesystem::create_directories(file.parent_path());
    // A settings file that breaks off in the middle of its second key line. The lines before it
    // are whole, so FULLSCREEN can still be read.
    std::ofstream(file) << "QMREG 2\nkey Software\\Quillmarch\\Larder\n\"FULLSCREEN\" number 1\nkey Software\\Qu";
    User user;
    user.setSaveFailureListener(&box);
    user.open("Larder");
    EXPECT_EQ(user.getInt("FULLSCREEN", 0), 1); // what was whole is kept
    EXPECT_EQ(box.damaged, std::vector<std::string>{"Damaged settings kept aside: registry.txt.bad"});
    user.reportDamaged("progress of Ann", "Ann\\userdata.bad");
    EXPECT_EQ(box.damaged.size(), 2u);
    EXPECT_EQ(box.damaged.back(), "Damaged progress of Ann kept aside: Ann\\userdata.bad");
    EXPECT_TRUE(box.shown.empty());
}

// With the settings folder read-only the game reads back what it wrote
// for the rest of the run: the profile it chose stays chosen (and is not
// asked for again), its progress stays, a removal stays removed.
TEST_F(UserSaveFailureTest, WhatCouldNotBeSavedIsReadBackForTheRun)
{
    // Stores Ann and Bob while the folder can still be written, so that there are values for later
    // changes to hide.
    User before;
    before.open("Larder");
    ASSERT_TRUE(before.setString("MRUHSNAME", "Ann"));
    ASSERT_TRUE(before.setString("Bob\\name", "Bob"));
    // Read-only from now on: where the store's lock file goes there is a
    // folder (so that this holds for root too).
    const std::filesystem::path lock = platform::registryFile(RegistryHive::CurrentUser).string() + ".lock";
    // The writes above may have left a lock file, and a folder cannot be made under a name that is
    // taken.
    std::filesystem::remove(lock);
    std::filesystem::create_directory(lock);
    User user;
    user.open("Larder");
    EXPECT_STREQ(user.getString("MRUHSNAME", "").c_str(), "Ann"); // as stored
    // Written in lower case and read in upper case: the unsaved value has to hide the stored "Ann"
    // whatever the case of its name.
    EXPECT_FALSE(user.setString("mruhsname", "Cid"));
    EXPECT_STREQ(user.getString("MRUHSNAME", "").c_str(), "Cid");
    EXPECT_FALSE(user.setInt("VOLUMEMUSIC", 40));
    // The default of 128 would show that the unsaved 40 had been lost.
    EXPECT_EQ(user.getInt("VOLUMEMUSIC", 128), 40);

    lang::ByteArray progress(5000);
    // Index 4999 lies in the second part, which begins at 4096, so this byte shows that more than
    // the first part is kept.
    progress.data()[4999] = 7;
    EXPECT_FALSE(user.setLargeBinary("Cid\\userdata", progress));
    lang::ByteArray read;
    ASSERT_TRUE(user.getLargeBinary("Cid\\userdata", read));
    ASSERT_EQ(read.length(), 5000);
    EXPECT_EQ(read.data()[4999], 7);

    // False because the removal could not be saved, yet the value is gone for this run. Cid's
    // value was only ever in memory, while Bob's below is stored and has to be hidden.
    EXPECT_FALSE(user.deleteValue("Cid\\userdata"));
    EXPECT_FALSE(user.getLargeBinary("Cid\\userdata", read));
    EXPECT_FALSE(user.deleteValue("Bob\\name"));
    EXPECT_STREQ(user.getString("Bob\\name", "none").c_str(), "none");

    // Stored again once the folder is writable: the store answers from it.
    std::filesystem::remove(lock);
    ASSERT_TRUE(user.setString("MRUHSNAME", "Dee"));
    // A new store has none of the first one's unsaved values, so "Dee" can only come from the
    // file.
    User after;
    after.open("Larder");
    EXPECT_STREQ(after.getString("MRUHSNAME", "").c_str(), "Dee");
    EXPECT_STREQ(user.getString("MRUHSNAME", "").c_str(), "Dee");
}

} // namespace
