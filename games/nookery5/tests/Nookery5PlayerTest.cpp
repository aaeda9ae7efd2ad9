/*
 * Checks that a player's progress survives being written to a property tree and read back, and
 * that lookups on it answer correctly. Data takes one of two paths: through a saved list file and
 * its bytes, or straight through an in-memory node that a test can damage before reading. Both
 * read into a newly built player, so whatever the reader leaves untouched shows the constructor's
 * default. Keys numbered by location, round, container or trophy count from 1 while the tables
 * count from 0, so Locale_2:Round_3 is requestGroups[1][2].
 */
#include "games/nookery5/app/Nookery5Player.h"
#include "engine/frame/data/PropertyStore.h"
#include "engine/frame/data/PropertyValue.h"
#include "engine/frame/data/PropertyVector.h"
#include "testing/TempHome.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>

using namespace nookery5;
using Vantor::PropertyNode;
using Vantor::PropertyStore;
using Vantor::PropertyValue;
using Vantor::UTF8String;

namespace {

// The player as the player manager keeps it: one node of its list file.
std::string saveToFile(const Nookery5Player& player, const std::filesystem::path& path)
{
    PropertyStore store(path.string());
    player.writeProperties(*store.addNode("player", ""));
    EXPECT_TRUE(store.save());
    // The save must come before this stream opens the path. Binary mode returns the bytes as they
    // lie on disk, without line-ending conversion, so they can be compared with the golden file.
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Takes the text through the parser, so the escaping and encoding of names are part of what a
// round trip through here covers.
Nookery5Player loadFromBytes(const std::string& bytes)
{
    PropertyStore store;
    EXPECT_TRUE(store.parseBuffer(bytes));
    Nookery5Player player;
    player.readProperties(store.getNode("player").get());
    return player;
}

// Gives the same entries as saveToFile but without file or parser, so a test can remove or replace
// single entries before handing the node to readBack.
std::shared_ptr<PropertyNode> written(const Nookery5Player& player)
{
    auto node = std::make_shared<PropertyNode>("player", "");
    player.writeProperties(*node);
    return node;
}

Nookery5Player readBack(const PropertyNode& node)
{
    Nookery5Player player;
    player.readProperties(&node);
    return player;
}

// Replaces a value instead of adding a second one under the same key. The value is given as text,
// which lets a test store things a written player would not hold, such as a round of 99.
void setValue(PropertyNode& node, const std::string& key, const std::string& text)
{
    node.remove(key);
    node.add(std::make_shared<PropertyValue>(key, text, true));
}

// Swaps the whole vector for one of exactly these elements. It may be shorter or longer than the
// table it is read into, which is how the tests reach the missing and the surplus elements.
void replaceVector(PropertyNode& node, const std::string& key, const std::vector<int>& values)
{
    node.remove(key);
    auto vector = node.addVector(key);
    for (int value : values)
        vector->add(std::make_shared<PropertyValue>("int", value));
}

class Nookery5PlayerTest : public ::testing::Test {
protected:
    // Test files go in here. GoogleTest builds a new fixture for each test, so each one has its
    // own folder object.
    testing_support::TempFolder folder;
};

TEST_F(Nookery5PlayerTest, ANewPlayerMatchesTheGoldenFileAndReadsBackAsNew)
{
    Nookery5Player player("Ada");
    const std::string bytes = saveToFile(player, folder.path() / "new.plrs");
    const std::string goldenPath = std::string(QM_GOLDEN_DIR) + "/NewPlayer.xml";
    // With the variable set, the golden file is overwritten first and then compared with what was
    // just written, so such a run updates the file rather than testing the format. The temporary
    // stream closes at the end of the statement, so the bytes are on disk before the file is
    // opened again below.
    if (std::getenv("QM_UPDATE_GOLDEN"))
        std::ofstream(goldenPath, std::ios::binary) << bytes;
    std::ifstream golden(goldenPath, std::ios::binary);
    ASSERT_TRUE(golden) << "cannot read " << goldenPath << " (QM_UPDATE_GOLDEN=1 writes it)";
    std::stringstream expected;
    expected << golden.rdbuf();
    EXPECT_EQ(bytes, expected.str());

    const Nookery5Player loaded = loadFromBytes(bytes);
    EXPECT_EQ(loaded.name().str(), "Ada");
    EXPECT_EQ(loaded.numHints, 3);
    EXPECT_EQ(loaded.currentContainer, 1);
    EXPECT_EQ(loaded.currentRound, 1);
    // Unset entries must come back as unset: an unplayed blitz slot stays kNoTime and an empty
    // request slot stays -1, not 0.
    EXPECT_EQ(loaded.blitzTimes, Nookery5Player().blitzTimes);
    EXPECT_EQ(loaded.blitzTimes[11], Nookery5Player::kNoTime);
    EXPECT_EQ(loaded.requestGroups[11][4][14], -1);
    EXPECT_EQ(loaded.countMarks12x4() + loaded.countMarks12x3() + loaded.countMarks2x6(), 0);
}

TEST_F(Nookery5PlayerTest, ARoundTripKeepsExtremesEveryFlagAndMarkUpInNames)
{
    // The name mixes a multi-byte letter with characters that have a meaning in XML, so it comes
    // back equal only if writing and parsing agree on encoding and escaping.
    Nookery5Player player(UTF8String("Zoë & <Bob> \"x\""));
    player.numHints = INT_MAX;
    player.currentContainer = 16;
    player.currentRound = 5;
    player.previousRound = 4;
    player.blitzOnline = true;
    player.blitzTimes.fill(INT_MIN);
    // One slot differs from its neighbours, so a read that shifts the elements would show in the
    // comparison.
    player.blitzTimes[0] = 0;
    for (auto& location : player.requestGroups)
        for (auto& round : location)
            round.fill(INT_MAX);
    for (auto& location : player.roundScores)
        location.fill(INT_MIN);
    // A generic lambda, because the tables it fills have rows of different lengths.
    auto setAll = [](auto& table) {
        for (auto& row : table)
            row.fill(true);
    };
    setAll(player.starShown);
    setAll(player.thermometersFound);
    setAll(player.explodablesFound);
    setAll(player.hintsFound);
    setAll(player.camerasFound);
    player.seenTutorial.fill(true);
    player.openedContainer.fill(true);
    player.bonusRoundCompleted.fill(true);
    player.collectablesFound.fill(true);
    player.trophiesFound.fill(true);
    player.seenTrophy.fill(true);
    // Lists of varying length: an empty one, fifty equal values that must not be merged as
    // duplicates, and the two int extremes. The locations not named here keep their default lists.
    player.uniqueFound[0] = {};
    player.uniqueFound[2] = std::vector<int>(50, 7);
    player.uniqueFound[11] = {INT_MIN, INT_MAX};

    const Nookery5Player loaded = loadFromBytes(saveToFile(player, folder.path() / "full.plrs"));
    EXPECT_EQ(loaded.name(), player.name());
    EXPECT_EQ(loaded.numHints, INT_MAX);
    EXPECT_EQ(loaded.currentContainer, 16);
    EXPECT_EQ(loaded.currentRound, 5);
    EXPECT_EQ(loaded.previousRound, 4);
    EXPECT_TRUE(loaded.blitzOnline);
    EXPECT_EQ(loaded.blitzTimes, player.blitzTimes);
    EXPECT_EQ(loaded.requestGroups, player.requestGroups);
    EXPECT_EQ(loaded.roundScores, player.roundScores);
    EXPECT_EQ(loaded.starShown, player.starShown);
    EXPECT_EQ(loaded.thermometersFound, player.thermometersFound);
    EXPECT_EQ(loaded.explodablesFound, player.explodablesFound);
    EXPECT_EQ(loaded.hintsFound, player.hintsFound);
    EXPECT_EQ(loaded.camerasFound, player.camerasFound);
    EXPECT_EQ(loaded.seenTutorial, player.seenTutorial);
    EXPECT_EQ(loaded.openedContainer, player.openedContainer);
    EXPECT_EQ(loaded.bonusRoundCompleted, player.bonusRoundCompleted);
    EXPECT_EQ(loaded.collectablesFound, player.collectablesFound);
    EXPECT_EQ(loaded.trophiesFound, player.trophiesFound);
    EXPECT_EQ(loaded.seenTrophy, player.seenTrophy);
    EXPECT_EQ(loaded.uniqueFound, player.uniqueFound);
    // With every mark set the counters must reach the full table sizes: 12 * 4 = 48, 12 * 3 = 36
    // and 2 * 6 = 12.
    EXPECT_EQ(loaded.countMarks12x4(), 48);
    EXPECT_EQ(loaded.countMarks12x3(), 36);
    EXPECT_EQ(loaded.countMarks2x6(), 12);
}

// Missing and damaged entries: scalars read 0 unless they index a table
// (then clamped), vectors keep their defaults where elements are missing.
TEST_F(Nookery5PlayerTest, MissingOrDamagedEntriesReadAsTheRulesSay)
{
    // Starts from a complete node and takes entries away, so each expectation below comes from one
    // known gap. A missing NumHints reads 0, not the 3 a new player has, and a missing round's
    // groups read 0 while the untouched round beside it keeps -1.
    auto node = written(Nookery5Player("Ada"));
    for (const char* key : {"CURRENT_CONTAINER", "CURRENT_ROUND", "BlitzTimes", "NumHints", "Locale_2:Round_3"})
        node->remove(key);
    // Past the last round, so it is clamped to 5.
    setValue(*node, "PREVIOUS_ROUND", "99");
    replaceVector(*node, "OpenedContainer", {1, 2, 0, -1});
    // The marks lie in one flat vector, two to a location: 1 and 2 fill [0][0] and [0][1], 0 and
    // -1 fill [1][0] and [1][1]. The same four numbers in OpenedContainer set only the first flag,
    // since there nothing but 1 counts.
    replaceVector(*node, "CamerasFound", {1, 2, 0, -1});
    replaceVector(*node, "TrophiesFound", {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
    Nookery5Player loaded = readBack(*node);
    EXPECT_EQ(loaded.currentContainer, 1) << "a missing container reads 0, clamped to 1";
    EXPECT_EQ(loaded.currentRound, 1);
    EXPECT_EQ(loaded.previousRound, 5);
    EXPECT_EQ(loaded.numHints, 0);
    EXPECT_EQ(loaded.blitzTimes, Nookery5Player().blitzTimes);
    EXPECT_EQ(loaded.requestGroups[1][2][0], 0) << "a missing round's groups read 0";
    EXPECT_EQ(loaded.requestGroups[1][1][0], -1);
    // Flags: "1" only, or anything not 0 for cameras; short vectors keep the rest.
    EXPECT_EQ((std::vector<bool>{loaded.openedContainer[0], loaded.openedContainer[1], loaded.openedContainer[2],
                                 loaded.openedContainer[3], loaded.openedContainer[4]}),
              (std::vector<bool>{true, false, false, false, false}));
    EXPECT_EQ((std::vector<bool>{loaded.camerasFound[0][0], loaded.camerasFound[0][1], loaded.camerasFound[1][0],
                                 loaded.camerasFound[1][1], loaded.camerasFound[2][0]}),
              (std::vector<bool>{true, true, false, true, false}));
    EXPECT_EQ(loaded.countMarks12x3(), 0);
    EXPECT_TRUE(loaded.trophiesFound[11]) << "extras are ignored";

    struct Blitz {
        std::vector<int> values;
        int first, last;
    };
    // An empty vector leaves all slots at their default. Five values fill slots 0 to 4, so slot 11
    // still reads kNoTime.
    for (const Blitz& row : {Blitz{{}, Nookery5Player::kNoTime, Nookery5Player::kNoTime},
                             Blitz{{1, 2, 3, 4, 5}, 1, Nookery5Player::kNoTime}}) {
        replaceVector(*node, "BlitzTimes", row.values);
        loaded = readBack(*node);
        EXPECT_EQ(loaded.blitzTimes[0], row.first);
        EXPECT_EQ(loaded.blitzTimes[11], row.last);
    }

    struct Flag {
        const char* text;
        bool online, tutorial, trophy;
    };
    // The three flags follow two rules. The online and trophy flags are set by 1 alone, the
    // tutorial flag by any number other than 0, so "2" and "-1" set only the tutorial.
    for (const Flag& row : {Flag{"1", true, true, true}, Flag{"2", false, true, false}, Flag{"0", false, false, false},
                            Flag{"-1", false, true, false}, Flag{"", false, false, false}}) {
        SCOPED_TRACE(row.text);
        setValue(*node, "BLITZ_ONLINE", row.text);
        // The section node is changed in place inside the player's node, which is reused for each
        // row; setValue drops the previous row's text first.
        setValue(*node->getNode("seentutorial"), "seentutorial_3", row.text);
        setValue(*node->getNode("seentrophy"), "seentrophy_12", row.text);
        loaded = readBack(*node);
        EXPECT_EQ(loaded.blitzOnline, row.online);
        EXPECT_EQ(loaded.seenTutorial[2], row.tutorial);
        EXPECT_EQ(loaded.seenTrophy[11], row.trophy);
    }
}

TEST_F(Nookery5PlayerTest, UniqueItemCountsAreTakenAsStoredButCapped)
{
    struct Case {
        const char* size;
        std::size_t expected;
    };
    // The stored size decides the length, not the number of elements present: -5 gives an empty
    // list although two elements exist, and 2147483647 is cut to 256 so that a damaged count
    // cannot demand a huge list.
    for (const Case& c : {Case{"2", 2}, Case{"2147483647", 256}, Case{"-5", 0}, Case{"", 0}}) {
        SCOPED_TRACE(c.size);
        auto node = written(Nookery5Player("Ada"));
        auto unique = node->getNode("LocationUniqueFound_3");
        ASSERT_TRUE(unique);
        setValue(*unique, "VectorSize_3", c.size);
        setValue(*unique, "VElement_0", "40");
        setValue(*unique, "VElement_1", "7");
        const Nookery5Player loaded = readBack(*node);
        // Must stop the test on a wrong size, because the lines below index the first two
        // elements.
        ASSERT_EQ(loaded.uniqueFound[2].size(), c.expected);
        if (c.expected >= 2) {
            EXPECT_EQ((std::vector<int>{loaded.uniqueFound[2][0], loaded.uniqueFound[2][1]}),
                      (std::vector<int>{40, 7}));
        }
    }
}

TEST_F(Nookery5PlayerTest, BonusFlagsBelongToContainersOneToSixteen)
{
    Nookery5Player player("Ada");
    // None of these names a container with a bonus game, so the setter has to ignore them.
    for (int container : {0, 17, -1})
        player.setBonusRoundCompleted(container, true);
    player.setBonusRoundCompleted(16, true);
    player.setContainerOpened(0, true);
    player.setContainerOpened(3, true);
    auto node = written(player);
    auto bonus = node->getNode("bonusroundcompleted");
    ASSERT_TRUE(bonus);
    EXPECT_EQ(bonus->getText("brc_16"), "1");
    EXPECT_EQ(bonus->getText("brc_1"), "0");
    EXPECT_EQ(bonus->getText("brc_17"), "0") << "kept, never set by play";
    const Nookery5Player loaded = readBack(*node);
    EXPECT_TRUE(loaded.isBonusRoundCompleted(16));
    // Exactly one flag in the whole table shows that the ignored calls did not land in some other
    // slot, which checking container 16 alone would miss.
    EXPECT_EQ(std::count(loaded.bonusRoundCompleted.begin(), loaded.bonusRoundCompleted.end(), true), 1);
    EXPECT_FALSE(loaded.isBonusRoundCompleted(17));
    EXPECT_TRUE(loaded.isContainerOpened(3));
    EXPECT_FALSE(loaded.isContainerOpened(0));
    EXPECT_EQ(std::count(loaded.openedContainer.begin(), loaded.openedContainer.end(), true), 1);
}

TEST_F(Nookery5PlayerTest, RoundOfGroupSearchesDownFromTheHighestScoredRound)
{
    Nookery5Player player("Ada");
    // Group 9 is placed in rounds 1, 2 and 4, of which only 1 to 3 get scores further down. The
    // search starts at round 3, finds nothing there and stops at round 2, so it returns neither
    // the unscored 4 nor the lower 1.
    player.requestGroups[3][3][0] = 9; // round 4 of location 4, not scored
    player.requestGroups[3][0][14] = 9;
    player.requestGroups[3][1][5] = 9;
    player.requestGroups[5][0][0] = 8;
    EXPECT_EQ(player.roundOfGroup(6, 8), -1) << "no scored round";
    for (int round : {0, 1, 2})
        player.roundScores[3][static_cast<std::size_t>(round)] = 12;
    struct Case {
        int location, group, round;
    };
    // Group 1 was never requested at location 4; locations 0 and 13 lie outside the table. All of
    // these give -1.
    for (const Case& c : {Case{4, 9, 2}, Case{4, 1, -1}, Case{0, 9, -1}, Case{13, 9, -1}}) {
        EXPECT_EQ(player.roundOfGroup(c.location, c.group), c.round) << c.location << " " << c.group;
    }
}

TEST_F(Nookery5PlayerTest, WasFoundAnswersPerKindAndFalseOutOfRange)
{
    // Each table gets its mark in a different column where it has columns, so a kind that looked
    // in the wrong table would give a wrong answer.
    Nookery5Player player("Ada");
    player.hintsFound[1][3] = true;
    player.thermometersFound[1][1] = true;
    player.camerasFound[1][0] = true;
    player.explodablesFound[1][2] = true;
    player.collectablesFound[1] = true;
    struct Case {
        int kind, location, index;
        bool found;
    };
    // Locations and indexes count from 1, so {0, 2, 4} asks for hintsFound[1][3]. Kind 5 has one
    // mark per location and ignores the index, hence 99 is still found; its location is checked
    // all the same, so 13 is not.
    for (const Case& c : {Case{0, 2, 4, true}, Case{0, 2, 5, false}, Case{1, 2, 2, true}, Case{2, 2, 1, false},
                          Case{3, 2, 1, true}, Case{4, 2, 3, true}, Case{4, 2, 0, false}, Case{5, 2, 99, true},
                          Case{5, 13, 1, false}, Case{6, 2, 1, false}, Case{0, 0, 4, false}})
        EXPECT_EQ(player.wasFound(c.kind, c.location, c.index), c.found)
            << c.kind << " " << c.location << " " << c.index;
}

} // namespace
