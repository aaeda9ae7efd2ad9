// Profiles in the settings store: the record's value in nine parts, the
// empty-name guard, unreadable records kept aside, names kept inside their
// key, and the "LASTPROFILE" re-rooting.
#include "games/larder_shared/rules/ProfileStore.h"
#include "games/larder4/ProgressRecord.h"
#include "oldengine/sprite/User.h"
#include "platform/registry/RegistryKey.h"
#include "testing/TempHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using larder4::ProgressRecord;
using larder_shared::ProfileStore;
using platform::RegistryHive;
using platform::RegistryKey;

namespace {

// Each test gets its own user opened at "Larder4", and reads the registry directly where the
// stored layout matters, so a fault shared by the store's save and load cannot hide.
class ProfileStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        user = new sprite::User;
        user->open("Larder4");
    }
    void TearDown() override { user->release(); }

    static RegistryKey key(const std::string& path)
    {
        return RegistryKey::open(RegistryHive::CurrentUser, "Software\\Quillmarch\\" + path);
    }

    // As a member it is built before SetUp opens the user and destroyed only after TearDown has
    // released it.
    testing_support::TempHome home;
    sprite::User* user = nullptr;
};

TEST_F(ProfileStoreTest, ARecordIsStoredInNinePartsAndReadBack)
{
    ProfileStore store(user);
    store.add("Ann");
    store.setMostRecentName("Ann");
    ProgressRecord r;
    r.odometerMiles = 77;
    ASSERT_TRUE(store.save("Ann", r));

    RegistryKey parts = key("Larder4\\Ann\\userdata");
    ASSERT_TRUE(parts);
    // Parts 0 to 8 must exist and 9 must not, which pins the count at exactly nine.
    for (int part = 0; part <= 8; ++part)
        EXPECT_TRUE(parts.value(std::to_string(part))) << part;
    EXPECT_FALSE(parts.value("9"));
    ProgressRecord back;
    ASSERT_TRUE(store.load("Ann", back));
    EXPECT_EQ(back.odometerMiles, 77);
}

// A record stored as one plain binary value, not in parts, is read too.
TEST_F(ProfileStoreTest, ARecordStoredAsOnePlainValueIsReadWhenNoPartsAreThere)
{
    ProgressRecord r;
    r.odometerMiles = 55;
    const std::vector<uint8_t> bytes = r.encode();
    auto* plain = new lang::ByteArray(int32_t(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), plain->data());
    // setBinary writes a single value where setLargeBinary would write parts, so load has to fall
    // back to it. No name was added or made most recent: load works without either, unlike save.
    ASSERT_TRUE(user->setBinary(ProfileStore::recordName("Ann"), *plain));
    plain->release();
    ProgressRecord back;
    ASSERT_TRUE(ProfileStore(user).load("Ann", back));
    EXPECT_EQ(back.odometerMiles, 55);
}

// The two refusals are separate: first the profile name is given but no most recent name is set,
// then the reverse. The final load shows that the first refused save left no record behind.
TEST_F(ProfileStoreTest, NothingIsSavedWhileEitherNameIsEmpty)
{
    ProfileStore store(user);
    ProgressRecord r;
    EXPECT_FALSE(store.save("Ann", r)); // no "MRUHSNAME"
    store.setMostRecentName("Ann");
    EXPECT_FALSE(store.save("", r));
    ProgressRecord back;
    EXPECT_FALSE(store.load("Ann", back));
}

TEST_F(ProfileStoreTest, AnUnreadableRecordIsKeptAsideBeforeItIsReplaced)
{
    ProfileStore store(user);
    store.setMostRecentName("Bo");
    auto* foreign = new lang::ByteArray(8);
    foreign->data()[0] = 63;
    user->setLargeBinary(ProfileStore::recordName("Bo"), *foreign);
    foreign->release();

    ProgressRecord r;
    ASSERT_FALSE(store.load("Bo", r));
    // This has to come before the save, which writes to the same record name and would replace the
    // eight foreign bytes. They survive under the name with ".bad" added.
    store.keepUnreadable("Bo");
    ASSERT_TRUE(store.save("Bo", r));

    auto* kept = new lang::ByteArray;
    ASSERT_TRUE(user->getLargeBinary(ProfileStore::recordName("Bo") + ".bad", *kept));
    EXPECT_EQ(kept->length(), 8);
    EXPECT_EQ(kept->data()[0], 63);
    kept->release();
    EXPECT_TRUE(store.load("Bo", r));
}

// Removing Ann leaves Bo as the most recent name; only removing Bo clears it. The last save is
// then refused although "Bo" itself is not empty.
TEST_F(ProfileStoreTest, DeletingTheMostRecentProfileEmptiesMruhsname)
{
    ProfileStore store(user);
    store.add("Ann");
    store.add("Bo");
    store.setMostRecentName("Bo");
    ASSERT_TRUE(store.save("Bo", ProgressRecord()));
    store.remove("Ann");
    EXPECT_STREQ(store.mostRecentName().c_str(), "Bo");
    store.remove("Bo");
    EXPECT_TRUE(store.mostRecentName().isEmpty());
    EXPECT_TRUE(store.names().empty());
    ProgressRecord r;
    EXPECT_FALSE(store.save("Bo", r));
}

TEST_F(ProfileStoreTest, NamesStayInsideTheGamesKey)
{
    ProfileStore store(user);
    for (const char* name : {"..", "a/b", "x\\y", "%"})
        store.add(name);
    std::vector<lang::String> names = store.names();
    std::vector<std::string> listed;
    for (const lang::String& n : names)
        listed.push_back(n.c_str());
    // The one with a backslash cannot stand for a profile and is not listed.
    EXPECT_EQ(listed.size(), 3u);
    EXPECT_EQ(std::count(listed.begin(), listed.end(), ".."), 1);
    EXPECT_EQ(std::count(listed.begin(), listed.end(), "a/b"), 1);
    EXPECT_FALSE(key("Ann"));
    EXPECT_TRUE(key("Larder4"));
}

TEST_F(ProfileStoreTest, LastProfileReRootsTheStoreUnlessItIsPlayerOrHoldsABackslash)
{
    struct Case {
        const char* last;
        bool moved;
    };
    // The odd capitals in "pLaYeR" show that the reserved name is matched without regard to case.
    const Case cases[] = {{"pLaYeR", false}, {"x\\y", false}, {"Kim", true}, {"..", true}};
    for (const Case& c : cases) {
        // The previous case may have moved the user's root, so each case starts again from the
        // game's key, where LASTPROFILE is then written.
        user->open("Larder4");
        user->setString("LASTPROFILE", c.last);
        ProfileStore::followLastProfile(user);
        // Written after the move, the probe lands wherever the root now is. For "Kim" it is
        // missing from Larder4, so atGame is false and the case counts as moved; for "x\\y" it is
        // found there.
        user->setString("probe", "1");
        const bool atGame = bool(key("Larder4").value("probe"));
        EXPECT_EQ(!atGame, c.moved) << c.last;
        if (c.moved) {
            EXPECT_FALSE(key("Larder").subKeyNames().empty()) << c.last;
        }
        // A ".." taken as a path step could climb out to the publisher's key; the probe must not
        // turn up there.
        EXPECT_FALSE(RegistryKey::open(RegistryHive::CurrentUser, "Software\\Quillmarch").value("probe"));
        // Without this, the probe left by "pLaYeR" would still be in Larder4 when "Kim" is checked
        // and make it look unmoved.
        key("Larder4").deleteValue("probe");
    }
}

} // namespace
