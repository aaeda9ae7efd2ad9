/*
 * Checks that a player's profile keeps its content when written to property nodes and read again,
 * and what reading makes of missing, short, overlong or odd entries. The helpers written and
 * readBack stay in memory, while saveToFile and parse take the profile through a real file. The
 * tests of odd input start from the node of a fresh player, change it, and read it into a player
 * whose fields then tell whether a value was taken, clamped or left alone.
 */
#include "games/nookery6/app/Nookery6Player.h"
#include "engine/frame/data/PropertyStore.h"
#include "engine/frame/data/PropertyValue.h"
#include "engine/frame/data/PropertyVector.h"
#include "engine/frame/files/FilePaths.h"
#include "testing/LogCapture.h"
#include "testing/TempHome.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

using namespace nookery6;
using Vantor::PropertyNode;
using Vantor::PropertyStore;
using Vantor::PropertyValue;
using Vantor::UTF8String;

namespace {

// The profile as the player manager keeps it: one node in a property file.
std::string saveToFile(const Nookery6Player& player, const std::filesystem::path& path)
{
    PropertyStore store(path.string());
    player.writeProperties(*store.addNode("player", ""));
    EXPECT_TRUE(store.save());
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::shared_ptr<PropertyNode> parse(const std::string& bytes)
{
    auto store = std::make_shared<PropertyStore>();
    EXPECT_TRUE(store->parseBuffer(bytes));
    return store->getNode("player");
}

std::shared_ptr<PropertyNode> written(const Nookery6Player& player)
{
    auto node = std::make_shared<PropertyNode>("player", "");
    player.writeProperties(*node);
    return node;
}

Nookery6Player readBack(const PropertyNode& node)
{
    Nookery6Player player;
    player.readProperties(&node);
    return player;
}

// The old vector goes first, so that the key is there once. Elements are labelled "int" whatever
// the list holds: the tests pass flags and item names this way too, and reading goes by the text.
void replaceVector(PropertyNode& node, const std::string& key, const std::vector<std::string>& texts)
{
    node.remove(key);
    auto vector = node.addVector(key);
    for (const std::string& text : texts)
        vector->add(std::make_shared<PropertyValue>("int", text));
}

void setText(PropertyNode& node, const std::string& key, const std::string& text)
{
    node.addValue(std::make_unique<PropertyValue>(key, text, true));
}

class Nookery6PlayerTest : public ::testing::Test {
protected:
    testing_support::TempFolder folder;
};

TEST_F(Nookery6PlayerTest, NewProfileMatchesTheGoldenFile)
{
    Nookery6Player player("Ada");
    std::string bytes = saveToFile(player, folder.path() / "new.plr");
    std::string goldenPath = std::string(QM_GOLDEN_DIR) + "/NewProfile.xml";
    // With QM_UPDATE_GOLDEN set, the file is rewritten from the present output, so the comparison
    // below passes by itself. The unnamed stream closes at the end of its statement, before the
    // file is read back.
    if (std::getenv("QM_UPDATE_GOLDEN"))
        std::ofstream(goldenPath, std::ios::binary) << bytes;
    std::ifstream golden(goldenPath, std::ios::binary);
    ASSERT_TRUE(golden) << "cannot read " << goldenPath << " (QM_UPDATE_GOLDEN=1 writes it)";
    std::stringstream expected;
    expected << golden.rdbuf();
    EXPECT_EQ(bytes, expected.str());
}

TEST_F(Nookery6PlayerTest, RoundTripKeepsExtremeValuesAndNames)
{
    // The name mixes non-ASCII letters with characters that have a meaning in XML, so it comes
    // back whole only if writing and reading agree on how to escape them.
    Nookery6Player player(UTF8String("Zoë & <Bob> \"x\""));
    // Trip 16 and round 5 are the top of their ranges and must pass the clamping on read
    // unchanged. The two hint counts have no such limit and take the ends of int.
    player.currentTrip = 16;
    player.numberHints = 2147483647;
    player.numHintsLeftToFind = -2147483648;
    player.timePlayed = -1;
    player.currentRound = 5;
    player.playedFirstBlitz = player.seenOpeningVignette = player.seenEndgameVignette = true;
    player.completedEntireGame = true;
    player.blitzBestTime.fill(-2147483648);
    player.bonusRoundCompleted.fill(true);
    player.blitzLocationCompleted.fill(2147483647);
    player.gotTrophy.fill(true);
    player.gotTrophyWhere.fill(16);
    player.seenTrophy.fill(true);
    player.seenTutorial.fill(true);
    player.setRoundGroupItem(16, 5, 15, "cup & <saucer>");
    player.setRoundScore(16, 5, 2147483647);
    for (int i = 0; i < 50; ++i)
        player.addSpecialItemFound(1, "hint_" + std::to_string(i));
    player.setUniqueItemFound(16, "ünïque", true);

    // The node from parse is a temporary that lives until the end of this statement, which is
    // enough because readBack returns a player by value.
    Nookery6Player back = readBack(*parse(saveToFile(player, folder.path() / "p.plr")));
    EXPECT_EQ(back.name(), player.name());
    EXPECT_EQ(back.currentTrip, 16);
    EXPECT_EQ(back.numberHints, 2147483647);
    EXPECT_EQ(back.numHintsLeftToFind, -2147483648);
    EXPECT_EQ(back.timePlayed, -1);
    EXPECT_EQ(back.currentRound, 5);
    EXPECT_TRUE(back.playedFirstBlitz && back.seenOpeningVignette && back.seenEndgameVignette);
    EXPECT_TRUE(back.completedEntireGame);
    EXPECT_EQ(back.blitzBestTime, player.blitzBestTime);
    EXPECT_EQ(back.bonusRoundCompleted, player.bonusRoundCompleted);
    EXPECT_EQ(back.blitzLocationCompleted, player.blitzLocationCompleted);
    EXPECT_EQ(back.gotTrophy, player.gotTrophy);
    EXPECT_EQ(back.gotTrophyWhere, player.gotTrophyWhere);
    EXPECT_EQ(back.seenTrophy, player.seenTrophy);
    EXPECT_EQ(back.seenTutorial, player.seenTutorial);
    EXPECT_EQ(back.roundGroupItems, player.roundGroupItems);
    EXPECT_EQ(back.roundScore, player.roundScore);
    EXPECT_EQ(back.specialItemsFound, player.specialItemsFound);
    EXPECT_EQ(back.uniqueItemsFound, player.uniqueItemsFound);
}

TEST_F(Nookery6PlayerTest, FoundItemsTravelInNumberedVectorsBehindTheMarker)
{
    Nookery6Player player;
    player.addSpecialItemFound(2, "hint_a");
    player.addSpecialItemFound(3, "camera_b");
    auto node = written(player);
    // The suffix is the index from 0, not the location number: the items of location 3 are in
    // SpecialItemsFound_2, those of location 2 in SpecialItemsFound_1.
    ASSERT_TRUE(node->getVector("SpecialItemsFound_2"));
    EXPECT_EQ(node->getVector("SpecialItemsFound_2")->size(), 1u);

    auto withoutThird = written(player);
    withoutThird->remove("SpecialItemsFound_2");
    Nookery6Player back = readBack(*withoutThird);
    EXPECT_TRUE(back.specialItemsFound[2].empty());
    EXPECT_EQ(back.specialItemsFound[1], std::vector<UTF8String>{"hint_a"});

    // The entry without a number is the marker. When it is missing, the numbered vectors are not
    // read, though they are still in the node.
    auto withoutMarker = written(player);
    withoutMarker->remove("SpecialItemsFound");
    EXPECT_TRUE(readBack(*withoutMarker).specialItemsFound[1].empty());
}

TEST_F(Nookery6PlayerTest, GridsTakeWhatIsThereAndIgnoreTheRest)
{
    auto node = written(Nookery6Player());
    replaceVector(*node, "RoundScore", {"1", "2", "3", "4", "5"});
    Nookery6Player player;
    // The 7s mark what reading leaves alone. Five texts fill rounds 1 to 5 of location 1; location
    // 2 starts at the sixth cell and keeps its 7.
    player.roundScore.fill(7);
    player.readProperties(node.get());
    EXPECT_EQ(player.getRoundScore(1, 5), 5);
    EXPECT_EQ(player.getRoundScore(2, 1), 7);

    node->remove("RoundScore");
    node->remove("RoundGroupItems");
    player.setRoundGroupItem(3, 2, 1, "vase");
    player.readProperties(node.get());
    EXPECT_EQ(player.getRoundScore(1, 5), 5) << "a missing grid keeps what it held";
    EXPECT_EQ(player.getRoundScore(2, 1), 7);
    EXPECT_EQ(player.getRoundGroupItem(3, 2, 1), "vase");

    // The grid has 16 * 5 * 15 = 1200 cells, so 100 texts are surplus and dropped, and the last
    // cell still gets its text.
    std::vector<std::string> many(1300, "cup");
    replaceVector(*node, "RoundGroupItems", many);
    player.readProperties(node.get());
    EXPECT_EQ(player.roundGroupItems.size(), 1200u);
    EXPECT_EQ(player.getRoundGroupItem(16, 5, 15), "cup");
}

TEST_F(Nookery6PlayerTest, ListsArePaddedAndCutToTheirLength)
{
    auto node = written(Nookery6Player());
    replaceVector(*node, "BlitzBestTime", {"1", "2", "3"});
    replaceVector(*node, "GotTrophyWhere", std::vector<std::string>(40, "5"));
    replaceVector(*node, "BlitzLocationCompleted", std::vector<std::string>(17, "1"));
    Nookery6Player player = readBack(*node);
    EXPECT_EQ(player.blitzBestTime[2], 3);
    EXPECT_EQ(player.blitzBestTime[3], Nookery6Player::kNoTime);
    EXPECT_EQ(player.blitzBestTime[15], Nookery6Player::kNoTime);
    EXPECT_EQ(player.gotTrophyWhere[17], 5);
    EXPECT_EQ(player.blitzLocationCompleted[15], 1);
}

TEST_F(Nookery6PlayerTest, IndexNumbersAreClampedAndMissingOnesKept)
{
    struct Case {
        const char* key;
        const char* text;
        int Nookery6Player::*field;
        int expected;
    };
    // Trips are held to 1 to 16 and rounds to at most 5, so 17 becomes 16 and 6 becomes 5. Text
    // that is no number ends as trip 1, a 0x prefix is read as hexadecimal, and NumberHints is not
    // clamped.
    const Case cases[] = {
        {"CurrentTrip", "0", &Nookery6Player::currentTrip, 1},
        {"CurrentTrip", "17", &Nookery6Player::currentTrip, 16},
        {"CurrentTrip", "abc", &Nookery6Player::currentTrip, 1},
        {"HighestTrip", "-5", &Nookery6Player::highestTrip, 1},
        {"CurrentContainer", "99", &Nookery6Player::currentContainer, 16},
        {"CurrentRound", "6", &Nookery6Player::currentRound, 5},
        {"PreviousRound", "0x3", &Nookery6Player::previousRound, 3},
        {"NumberHints", "-7", &Nookery6Player::numberHints, -7},
    };
    for (const Case& c : cases) {
        auto node = written(Nookery6Player());
        node->remove(c.key);
        setText(*node, c.key, c.text);
        EXPECT_EQ(readBack(*node).*c.field, c.expected) << c.key << " " << c.text;
    }

    auto node = written(Nookery6Player());
    node->remove("NumberHints");
    // A missing key leaves the field alone. The player is prepared by hand with 9 because readBack
    // would start from a fresh one.
    Nookery6Player player;
    player.numberHints = 9;
    player.readProperties(node.get());
    EXPECT_EQ(player.numberHints, 9);

    // Trophy places are not clamped: 0, 17 and -3 become -1, where a trip number of 17 would
    // become 16.
    replaceVector(*node, "GotTrophyWhere", {"0", "17", "16", "-3", "x"});
    EXPECT_EQ(readBack(*node).gotTrophyWhere[0], -1);
    EXPECT_EQ(readBack(*node).gotTrophyWhere[1], -1);
    EXPECT_EQ(readBack(*node).gotTrophyWhere[2], 16);
    EXPECT_EQ(readBack(*node).gotTrophyWhere[3], -1);
}

TEST_F(Nookery6PlayerTest, FlagTextsTopLevelAndInVectors)
{
    struct Case {
        const char* text;
        bool expected;
    };
    // The empty text and the exact lower-case "false" are false; "False" and "0" are true. The
    // rule is the same for a single value and for an element of a vector.
    const Case cases[] = {{"", false}, {"false", false}, {"False", true}, {"0", true}, {"x", true}, {"true", true}};
    for (const Case& c : cases) {
        auto node = written(Nookery6Player());
        node->remove("CompletedEntireGame");
        setText(*node, "CompletedEntireGame", c.text);
        replaceVector(*node, "GotTrophy", {c.text});
        Nookery6Player player = readBack(*node);
        EXPECT_EQ(player.completedEntireGame, c.expected) << '"' << c.text << '"';
        EXPECT_EQ(player.gotTrophy[0], c.expected) << '"' << c.text << '"';
    }
    auto node = written(Nookery6Player());
    node->remove("CompletedEntireGame");
    EXPECT_FALSE(readBack(*node).completedEntireGame);
}

TEST_F(Nookery6PlayerTest, ASecondReadDuplicatesNothing)
{
    Nookery6Player player;
    player.addSpecialItemFound(1, "hint");
    player.setUniqueItemFound(1, "vase", true);
    auto node = written(player);
    Nookery6Player back;
    // Reading replaces the lists of found items and does not add to them, so a second read still
    // leaves one entry. A null node changes nothing.
    back.readProperties(node.get());
    back.readProperties(node.get());
    EXPECT_EQ(back.specialItemsFound[0].size(), 1u);
    EXPECT_EQ(back.uniqueItemsFound[0].size(), 1u);
    back.readProperties(nullptr);
    EXPECT_EQ(back.specialItemsFound[0].size(), 1u);
}

TEST_F(Nookery6PlayerTest, NamesBecomeSafeFileNames)
{
    // The literal is split because \x takes in all hex digits that follow: "\x01c" would be a
    // single escape. The tab, 0x01 and 0x7f are dropped, as is U+0085 in the next check, while
    // letters beyond ASCII stay.
    EXPECT_EQ(Nookery6Player("a\tb\x01"
                             "c\x7f")
                  .name(),
              "abc");
    EXPECT_EQ(Nookery6Player(UTF8String("x\xc2\x85y")).name(), "xy");
    EXPECT_EQ(Nookery6Player(UTF8String("Zoë")).name(), "Zoë");

    std::string longName;
    for (int i = 0; i < 300; ++i)
        longName += "é/";
    UTF8String cut = Nookery6Player(longName).name();
    // The stored file adds ".plr", ".!" and a temporary ".XXXXXX" while written.
    std::string fileName = Vantor::makeFileNameSafe(cut.str()) + ".plr.!.XXXXXX";
    // The added ending takes 13 bytes, which leaves 242 of the 255 for the name in its file form.
    // The lower bound keeps the cut from being much shorter than needed.
    EXPECT_LE(fileName.size(), 255u);
    EXPECT_GT(fileName.size(), 245u);
    // The last byte is a slash or the second byte of é, so no character was cut in half.
    EXPECT_TRUE(cut.str().back() == '/' || cut.str().back() == '\xa9');

    auto node = written(Nookery6Player());
    node->remove("name");
    // A name read from a profile passes the same filter: the line break goes, the dots and the
    // slash stay.
    setText(*node, "name", "evil\n../name");
    EXPECT_EQ(readBack(*node).name(), "evil../name");
}

} // namespace
