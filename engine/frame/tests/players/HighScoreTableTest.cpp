/*
 * Checks high scores from single entries up to the saved file. The first tests need no disk: they
 * rank entries in a table, compare two entries and read entries from XML and Lua. The manager
 * tests then save tables to a directory and load them with a second manager, which plays the next
 * run of the game. They also cover files that are damaged, from another version or holding entry
 * types the manager was not told to accept.
 */
#include "engine/frame/players/HighScoreManager.h"
#include "engine/frame/players/PlayerManager.h"

#include "engine/frame/data/BasicProperties.h"
#include "engine/frame/data/PropertyStore.h"
#include "engine/frame/lua/LuaState.h"
#include "engine/frame/lua/LuaVar.h"
#include "engine/frame/tests/players/SavedDataTestSupport.h"

#include <filesystem>

namespace Vantor {
namespace {

namespace fs = std::filesystem;
using saved_test::TestScore;

// Every entry has the same uid and name, so only the score can decide the rank.
HighScoreEntryPtr scoreOf(int score) { return std::make_shared<HighScoreEntry>(1, "p", score); }

std::vector<int> scoresIn(const HighScoreTable& table)
{
    std::vector<int> scores;
    for (const HighScoreEntryPtr& entry : table)
        scores.push_back(entry->score());
    return scores;
}

TEST(HighScoreTable, AddEntryRanksAndLimits)
{
    // One position serves two checks: addEntry returns it and lastScore keeps it, with -1 for an
    // entry that did not get in.
    struct Case {
        const char* name;
        std::vector<int> before;
        int maxEntries;
        int added;
        int position;
        std::vector<int> after;
    };
    // A limit of 0 or -1 means none. A new entry goes before older ones with the same score: 20
    // added to 30, 20, 10 lands at 1. In a full table the last entry then drops out, so 10 added
    // to 30, 20, 10 takes position 2 and pushes out the old 10.
    const Case cases[] = {
        {"empty, no limit", {}, -1, 50, 0, {50}},
        {"empty, limit 0 means none", {30, 20}, 0, 10, 2, {30, 20, 10}},
        {"middle", {30, 20, 10}, 16, 25, 1, {30, 25, 20, 10}},
        {"equal ranks before", {30, 20, 10}, 16, 20, 1, {30, 20, 20, 10}},
        {"full, lower than all", {30, 20, 10}, 3, 5, -1, {30, 20, 10}},
        {"full, equal to the last", {30, 20, 10}, 3, 10, 2, {30, 20, 10}},
        {"full, equal to the first drops the last", {30, 20, 10}, 3, 30, 0, {30, 30, 20}},
        {"room at the end", {30, 20}, 3, 5, 2, {30, 20, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HighScoreTable table;
        table.maxEntries = c.maxEntries;
        // Filled with push_back, which does no ranking, so the scores in "before" must already run
        // from high to low.
        for (int score : c.before)
            table.push_back(scoreOf(score));
        HighScoreEntryPtr added = scoreOf(c.added);
        EXPECT_EQ(table.addEntry(added), c.position);
        EXPECT_EQ(table.lastScore, c.position);
        EXPECT_EQ(scoresIn(table), c.after);
        if (c.position >= 0) {
            // Compares pointers, because scores alone cannot tell the new entry from an equal one:
            // in "full, equal to the last" the list looks the same before and after.
            EXPECT_EQ(table[std::size_t(c.position)], added);
        }
    }
}

TEST(HighScoreEntry, OnlineEntriesRankByPlace)
{
    HighScoreEntry third(1, "a", 10);
    HighScoreEntry fifth(2, "b", 900);
    third.setPlace(3);
    fifth.setPlace(5);
    // With places set, the scores of 10 and 900 do not count: 5 - 3 gives 2, and a positive result
    // ranks the entry on the left first.
    EXPECT_EQ(third.compare(fifth), 2);
    EXPECT_EQ(fifth.compare(third), -2);
    // Extreme scores from a file still compare by sign.
    HighScoreEntry high(1, "h", 2147483647);
    // Written as a subtraction because 2147483648 does not fit an int, so the lowest value has no
    // plain int literal.
    HighScoreEntry low(1, "l", -2147483647 - 1);
    // The difference of these two scores is 4294967295, which an int cannot hold; wrapped to 32
    // bits it would be -1 and turn the order round. Only the sign is checked.
    EXPECT_GT(high.compare(low), 0);
    EXPECT_LT(low.compare(high), 0);
}

TEST(HighScoreEntry, ReadsTheLocalAndTheOnlineForm)
{
    PropertyStore store;
    store.setOtherElementsAsNodes(false);
    // The same data goes by two sets of names: uid, name and score online; playername, scorevalue
    // and isprefilledscore in the local file. One readProperties handles both.
    ASSERT_TRUE(store.parseBuffer("<root><Vector id='v'>"
                                  "<e><uid>77</uid><name>&lt;b&gt;Eve</name><score>0x10</score></e>"
                                  "<e><playername>Ann</playername><scorevalue>40</scorevalue>"
                                  "<isprefilledscore>true</isprefilledscore></e></Vector></root>"));
    HighScoreEntry online;
    online.readProperties(store.getVector("v")->getNode(0).get());
    EXPECT_EQ(online.uid(), 77);
    // Kept as plain text: whoever shows it escapes it.
    EXPECT_EQ(online.name().str(), "<b>Eve");
    // The text was "0x10", so hexadecimal scores are understood.
    EXPECT_EQ(online.score(), 16);
    HighScoreEntry local;
    local.readProperties(store.getVector("v")->getNode(1).get());
    EXPECT_EQ(local.name().str(), "Ann");
    EXPECT_EQ(local.score(), 40);
    EXPECT_TRUE(local.isPrefilled());

    auto lua = std::make_shared<LuaState>();
    HighScoreEntry fromLua;
    // Where both names are present, "name" wins over "playername", and the uid of 5.9 is cut to 5.
    fromLua.readLua(lua->runString("return {uid = 5.9, name = 'Bo', score = 12, playername = 'x'}"));
    EXPECT_EQ(fromLua.uid(), 5);
    EXPECT_EQ(fromLua.name().str(), "Bo");
    EXPECT_EQ(fromLua.score(), 12);
    HighScoreEntry localLua;
    // A uid of the wrong type does not stop the other fields from being read. The number 1 is not
    // a boolean, so the entry does not count as prefilled.
    localLua.readLua(lua->runString("return {uid = 'no', playername = 'Cy', scorevalue = 3, isprefilledscore = 1}"));
    EXPECT_EQ(localLua.name().str(), "Cy");
    EXPECT_EQ(localLua.score(), 3);
    EXPECT_FALSE(localLua.isPrefilled());
}

class HighScoreManagerTest : public saved_test::SavedDataTest {
protected:
    std::shared_ptr<HighScoreManager> makeManager(const std::string& version = "1.0")
    {
        auto manager = std::make_shared<HighScoreManager>("nook", version, savedDir);
        // Has to happen before load(): entries in the file whose type was not accepted are
        // skipped.
        manager->acceptEntryType("TestScore");
        return manager;
    }
    // A new manager on the same directory sees only what was saved, as the next run of the game
    // would.
    std::shared_ptr<HighScoreManager> reloaded(const std::string& version = "1.0")
    {
        auto manager = makeManager(version);
        manager->load();
        return manager;
    }
    std::string scoresFile() const { return savedDir + "/players/scores.xml.!"; }
};

TEST_F(HighScoreManagerTest, KeepsTablesAndUidBetweenRuns)
{
    auto manager = makeManager();
    // getTable makes an empty slot for an unknown name and returns a reference to the pointer in
    // it, so the assignment below puts the table into the manager itself.
    HighScoreTablePtr& blitz = manager->getTable("blitz");
    EXPECT_FALSE(blitz);
    blitz = std::make_shared<HighScoreTable>();
    blitz->maxEntries = 16;
    blitz->uid = manager->uid();
    blitz->addEntry(std::make_shared<TestScore>(manager->uid(), "Ann", 300));
    blitz->addEntry(std::make_shared<TestScore>(0, "Bot", 100, true));
    blitz->addEntry(std::make_shared<TestScore>(manager->uid(), "Bob", 200));
    // The entries arrive as 300, 100, 200, so the last one goes between the other two, at position
    // 1.
    EXPECT_EQ(blitz->lastScore, 1);
    manager->getTable("story"); // a slot the game never filled
    manager->save();
    // A slot without a table is not written, which is also why a single table comes back after
    // loading.
    EXPECT_EQ(readScrambled(scoresFile()).find("story"), std::string::npos);

    auto again = reloaded();
    EXPECT_EQ(again->uid(), manager->uid());
    ASSERT_EQ(again->tables().size(), 1u);
    const HighScoreTable& table = *again->tables().at("blitz");
    EXPECT_EQ(scoresIn(table), (std::vector<int>{300, 200, 100}));
    EXPECT_EQ(table.maxEntries, 16);
    EXPECT_EQ(table.uid, manager->uid());
    // "Just added" does not survive a restart.
    EXPECT_EQ(table.lastScore, -1);
    EXPECT_TRUE(table[2]->isPrefilled());
    EXPECT_EQ(table[1]->name().str(), "Bob");
    // Entries come back as the game's own type, not as plain HighScoreEntry objects.
    EXPECT_NE(std::dynamic_pointer_cast<TestScore>(table[0]), nullptr);
}

TEST_F(HighScoreManagerTest, AnotherVersionDropsTheTablesAndRewritesTheFile)
{
    auto manager = makeManager("1.0");
    manager->getTable("blitz") = std::make_shared<HighScoreTable>();
    manager->getTable("blitz")->addEntry(std::make_shared<TestScore>(1, "Ann", 300));
    manager->save();

    // No save() follows: load() itself drops the tables, takes a new uid and rewrites the file
    // when the versions differ.
    auto newer = reloaded("2.0");
    EXPECT_TRUE(newer->tables().empty());
    EXPECT_NE(newer->uid(), manager->uid());
    std::string text = readScrambled(scoresFile());
    EXPECT_NE(text.find("version=\"2.0\""), std::string::npos) << text;
    EXPECT_EQ(text.find("Ann"), std::string::npos) << text;
    // The new uid has to be in the file already, or the next run could not pick up the same one.
    EXPECT_NE(text.find("uid=\"" + std::to_string(newer->uid()) + "\""), std::string::npos) << text;
}

TEST_F(HighScoreManagerTest, ATableWithoutLimitAndForeignEntriesSkipped)
{
    fs::create_directories(savedDir + "/players");
    // Written by hand with one entry of the accepted type and two of others, one of them the plain
    // base type. The table gives no maximum, so the limit must fall back to -1.
    writeScrambled(scoresFile(),
                   "<root><HighScoreTables id=\"highscoretables\" version=\"1.0\" uid=\"42\">"
                   "<Vector id=\"scoretables\"><ScoreTable id=\"blitz\" lastscore=\"1\">"
                   "<Vector id=\"entries\"><Spy playername=\"Eve\" scorevalue=\"9\"/>"
                   "<HighScoreEntry playername=\"Mal\" scorevalue=\"8\"/>"
                   "<TestScore playername=\"Ann\" scorevalue=\"7\"/></Vector>"
                   "</ScoreTable></Vector></HighScoreTables></root>");
    auto manager = reloaded();
    EXPECT_EQ(manager->uid(), 42);
    const HighScoreTable& table = *manager->tables().at("blitz");
    EXPECT_EQ(table.maxEntries, -1);
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table[0]->name().str(), "Ann");
    // The type is refused by its name before its factory is asked, so no object is ever made for
    // it.
    EXPECT_EQ(spyFactory->made, 0);
    // Skipped entries are passed over without a message box for the player.
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(HighScoreManagerTest, AnUnreadableFileIsKeptAsideBeforeNewTablesAreWritten)
{
    fs::create_directories(savedDir + "/players");
    // Breaks off inside a tag, so the file cannot be parsed.
    const std::string damaged = "<root><HighScoreTables id=\"highscoretables\" version=\"1.0\"><Vector";
    writeScrambled(scoresFile(), damaged);
    // Takes the first backup name, so the manager has to find another one instead of overwriting
    // the older copy.
    writeScrambled(scoresFile() + ".damaged", "an older damaged copy");

    auto manager = reloaded();
    EXPECT_TRUE(manager->tables().empty());
    manager->save();
    EXPECT_EQ(readScrambled(scoresFile() + ".damaged"), "an older damaged copy");
    EXPECT_EQ(readScrambled(scoresFile() + ".damaged2"), damaged);
    // The new tables go to the usual file once the damaged text has been put aside as ".damaged2".
    EXPECT_NE(readScrambled(scoresFile()).find("scoretables"), std::string::npos);
}

TEST_F(HighScoreManagerTest, ManifestCommandTakesItsValuesOrTheTexts)
{
    BasicProperties texts;
    texts.createFromProperty(std::make_shared<PropertyValue>("GAME_HIGHSCORE_NAME", "nookery"));
    texts.createFromProperty(std::make_shared<PropertyValue>("HIGHSCORES_VERSION", "4"));
    PropertyNode command("highscoremanager", "Node");
    command.addValue(std::make_unique<PropertyValue>("online_name", "n6", true));
    // A value in the command wins over the texts: online_name gives "n6", not "nookery". The
    // command has no version, so "4" comes from HIGHSCORES_VERSION.
    auto fromCommand = HighScoreManager::fromCommand(command, &texts, savedDir);
    EXPECT_EQ(fromCommand->onlineName(), "n6");
    EXPECT_EQ(fromCommand->version(), "4");
}

TEST_F(HighScoreManagerTest, RecognisesTheCurrentPlayersEntries)
{
    auto manager = makeManager();
    PlayerManager players("1", savedDir);
    HighScoreEntry mine(manager->uid(), "Ann", 10);
    // Without a current player no entry can match, even one with the right uid.
    EXPECT_FALSE(manager->isCurrentPlayers(mine, &players));
    players.addPlayer(std::make_shared<saved_test::TestPlayer>("Ann"));
    EXPECT_TRUE(manager->isCurrentPlayers(mine, &players));
    // Flipping the lowest bit gives a uid that is sure to differ, whatever the manager's own is.
    // Uid and name must both match, and the name is compared with regard to case.
    EXPECT_FALSE(manager->isCurrentPlayers(HighScoreEntry(manager->uid() ^ 1, "Ann", 10), &players));
    EXPECT_FALSE(manager->isCurrentPlayers(HighScoreEntry(manager->uid(), "ann", 10), &players));
    // A null player manager is allowed and means that no entry matches.
    EXPECT_FALSE(manager->isCurrentPlayers(mine, nullptr));
}

} // namespace
} // namespace Vantor
