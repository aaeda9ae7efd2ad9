#include "engine/frame/players/PlayerManager.h"

#include "engine/frame/data/BasicProperties.h"
#include "engine/frame/data/PropertyStore.h"
#include "engine/frame/tests/players/SavedDataTestSupport.h"

#include "engine/frame/players/SavedDataFile.h"
#include "platform/system/CommitJournal.h"

#include <linux/capability.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace Vantor {
namespace {

namespace fs = std::filesystem;
using saved_test::TestPlayer;

class PlayerManagerTest : public saved_test::SavedDataTest {
protected:
    std::shared_ptr<PlayerManager> makeManager(const std::string& version = "1.0")
    {
        auto manager = std::make_shared<PlayerManager>(version, savedDir);
        manager->acceptPlayerType("TestPlayer");
        return manager;
    }
    std::shared_ptr<PlayerManager> reloaded(const std::string& version = "1.0")
    {
        auto manager = makeManager(version);
        manager->load();
        return manager;
    }
    static TestPlayer& as(const PlayerManager::PlayerPtr& player) { return static_cast<TestPlayer&>(*player); }
    std::string listFile() const { return savedDir + "/players/players.plrs.!"; }
};

TEST_F(PlayerManagerTest, KeepsPlayersAndTheCurrentOneBetweenRuns)
{
    auto manager = makeManager();
    EXPECT_TRUE(manager->addPlayer(std::make_shared<TestPlayer>("Ann", 3)));
    EXPECT_TRUE(manager->addPlayer(std::make_shared<TestPlayer>("ann", 5)));
    EXPECT_FALSE(manager->addPlayer(std::make_shared<TestPlayer>("Ann", 9)));
    manager->selectPlayer("Ann");
    manager->save();

    // Stored scrambled only, under the name with ".!".
    EXPECT_FALSE(fs::exists(savedDir + "/players/players.plrs"));
    EXPECT_NE(readScrambled(listFile()).find("currentplayer=\"Ann\""), std::string::npos);

    auto again = reloaded();
    ASSERT_EQ(again->players().size(), 2u);
    EXPECT_EQ(again->players()[0]->name().str(), "Ann");
    EXPECT_EQ(as(again->players()[0]).level, 3);
    EXPECT_EQ(again->players()[1]->name().str(), "ann");
    EXPECT_EQ(as(again->players()[1]).level, 5);
    ASSERT_TRUE(again->currentPlayer());
    EXPECT_EQ(again->currentPlayer()->name().str(), "Ann");
}

TEST_F(PlayerManagerTest, AnotherVersionIgnoresTheStoredPlayers)
{
    auto manager = makeManager("1.0");
    manager->addPlayer(std::make_shared<TestPlayer>("Ann", 3));
    auto newer = reloaded("2.0");
    EXPECT_TRUE(newer->players().empty());
    EXPECT_FALSE(newer->currentPlayer());
    newer->save();
    EXPECT_TRUE(reloaded("1.0")->players().empty());
}

TEST_F(PlayerManagerTest, DeletingTheCurrentPlayerLeavesNoneCurrent)
{
    auto manager = makeManager();
    auto ann = std::make_shared<TestPlayer>("Ann");
    ann->notes = "attic open";
    manager->addPlayer(ann);
    manager->addPlayer(std::make_shared<TestPlayer>("Bob"));
    manager->selectPlayer("Ann");
    std::string games = manager->getSaveGamesFolder("Ann");
    fs::create_directories(games + "/slot1");
    std::ofstream(games + "/slot1/game.sav") << "x";
    std::string annFile = manager->getPlayerFileName("Ann") + ".!";
    ASSERT_TRUE(fs::exists(annFile));

    int before = ann->deselections;
    manager->deletePlayer("Ann");
    EXPECT_EQ(ann->deselections, before + 1);
    EXPECT_FALSE(manager->currentPlayer());
    ASSERT_EQ(manager->players().size(), 1u);
    EXPECT_EQ(manager->players()[0]->name().str(), "Bob");
    EXPECT_FALSE(fs::exists(games));
    EXPECT_FALSE(fs::exists(annFile));
    EXPECT_EQ(readScrambled(listFile()).find("currentplayer"), std::string::npos);

    auto again = reloaded();
    EXPECT_EQ(again->players().size(), 1u);
    EXPECT_FALSE(again->currentPlayer());
}

TEST_F(PlayerManagerTest, DeletingAnUnlistedNameStillRemovesItsFilesAndSaves)
{
    auto manager = makeManager();
    manager->addPlayer(std::make_shared<TestPlayer>("Bob"));
    std::string games = manager->getSaveGamesFolder("Ghost");
    fs::create_directories(games);
    std::string ghostFile = manager->getPlayerFileName("Ghost") + ".!";
    std::ofstream(ghostFile) << "x";
    fs::remove(listFile());

    manager->deletePlayer("Ghost");
    EXPECT_FALSE(fs::exists(games));
    EXPECT_FALSE(fs::exists(ghostFile));
    EXPECT_TRUE(fs::exists(listFile()));
    EXPECT_EQ(manager->players().size(), 1u);
    ASSERT_TRUE(manager->currentPlayer());

    // With no name and no current player there is nothing to delete: the
    // save-game folder of every player stays.
    fs::create_directories(manager->getSaveGamesFolder("Bob"));
    manager->deletePlayer("Bob");
    manager->deletePlayer("");
    EXPECT_TRUE(fs::exists(savedDir + "/savegames"));
}

TEST_F(PlayerManagerTest, KeepsWhatTheGameStoresInThePlayersOwnFile)
{
    auto manager = makeManager();
    auto ann = std::make_shared<TestPlayer>("Ann");
    manager->addPlayer(ann);
    // Nothing to keep there: no file.
    EXPECT_FALSE(fs::exists(manager->getPlayerFileName() + ".!"));

    ann->notes = "found the key";
    manager->addPlayer(std::make_shared<TestPlayer>("Bob"));
    EXPECT_TRUE(fs::exists(manager->getPlayerFileName("Ann") + ".!"));
    manager->selectPlayer("Ann");
    manager->save();
    EXPECT_EQ(as(reloaded()->currentPlayer()).notes, "found the key");
}

// A folder name may end in a dot: the game's id, or a step of the player's
// own home folder. The players are kept in that very folder.
TEST_F(PlayerManagerTest, APathStepEndingInADotKeepsThePlayersInTheirOwnFolder)
{
    struct Case {
        const char* dataHome;
        const char* gameId;
    };
    // Saves Ann and reads her back. One case: a failed ASSERT ends only it.
    auto keepsAnn = [](const std::string& gameId, const fs::path& players) {
        auto manager = std::make_shared<PlayerManager>("1.0", getSavedDataDir(gameId));
        manager->acceptPlayerType("TestPlayer");
        auto ann = std::make_shared<TestPlayer>("Ann", 4);
        ann->notes = "found the key";
        EXPECT_TRUE(manager->addPlayer(ann));
        EXPECT_TRUE(manager->save());
        EXPECT_TRUE(fs::exists(players / "players.plrs.!"));
        EXPECT_TRUE(fs::exists(players / "Ann.plr.!"));

        auto again = std::make_shared<PlayerManager>("1.0", getSavedDataDir(gameId));
        again->acceptPlayerType("TestPlayer");
        again->load();
        ASSERT_EQ(again->players().size(), 1u);
        EXPECT_EQ(as(again->players()[0]).level, 4);
        ASSERT_TRUE(again->currentPlayer());
        EXPECT_EQ(as(again->currentPlayer()).notes, "found the key");
    };
    const Case cases[] = {{"data", "Acme."}, {"j.r./data", "testgame"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.dataHome) + " " + c.gameId);
        const fs::path dataHome = home.root() / c.dataHome;
        ::setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
        keepsAnn(c.gameId, dataHome / "Quillmarch" / "Games" / c.gameId / "players");
    }
}

TEST_F(PlayerManagerTest, TheListAndTheProfileAreReplacedOnlyOnceBothAreWrittenAndJournalled)
{
    // Neither file is replaced until both new ones are on the disk and the
    // journal that names them is in place; the journal goes once both are.
    auto manager = makeManager();
    auto ann = std::make_shared<TestPlayer>("Ann");
    manager->addPlayer(ann);
    manager->selectPlayer("Ann");
    ann->notes = "found the key";
    const int watch = ::inotify_init1(IN_NONBLOCK);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, (savedDir + "/players").c_str(), IN_CLOSE_WRITE | IN_MOVED_TO | IN_DELETE), 0);
    EXPECT_TRUE(manager->save());
    std::vector<std::string> events;
    alignas(inotify_event) char buffer[8192];
    for (ssize_t got; (got = ::read(watch, buffer, sizeof buffer)) > 0;) {
        for (char* at = buffer; at < buffer + got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            // A temporary file stands for the file it becomes.
            std::string file = event->len ? event->name : "";
            for (const char* known : {"Ann.plr.!", "players.plrs.!", "players.journal"})
                if (platform::isTemporaryName(file, known))
                    file = known;
            if (event->mask & IN_CLOSE_WRITE)
                events.push_back("wrote " + file);
            else if (event->mask & IN_MOVED_TO)
                events.push_back("replaced " + file);
            else
                events.push_back("removed " + file);
            at += sizeof(inotify_event) + event->len;
        }
    }
    ::close(watch);
    EXPECT_EQ(events,
              (std::vector<std::string>{"wrote Ann.plr.!", "wrote players.plrs.!", "wrote players.journal",
                                        "replaced players.journal", "replaced players.plrs.!", "replaced Ann.plr.!",
                                        "removed players.journal"}));
    EXPECT_EQ(as(reloaded()->currentPlayer()).notes, "found the key");
}

TEST_F(PlayerManagerTest, ASaveKilledAfterItsJournalIsCompletedByTheNextLoad)
{
    auto manager = makeManager();
    auto ann = std::make_shared<TestPlayer>("Ann", 1);
    ann->notes = "1";
    manager->addPlayer(ann);
    // A save killed right after its journal was in place: both new files
    // are written, neither renamed yet.
    ann->level = 2;
    ann->notes = "2";
    PropertyStorePtr list = SavedDataFile(manager->getListFileName()).newStore();
    manager->writeProperties(*list->addNode("players", "Players"));
    auto profileNode = std::make_shared<PropertyNode>("player", "AbstractPlayer");
    ann->writeFileData(*profileNode);
    PropertyStorePtr profile = SavedDataFile(manager->getPlayerFileName()).newStore();
    profile->addValue(std::make_unique<PropertyValue>("version", "1.0"));
    profile->add(profileNode);
    std::unique_ptr<platform::AtomicFile> stagedList = list->stageSave();
    std::unique_ptr<platform::AtomicFile> stagedProfile = profile->stageSave();
    ASSERT_TRUE(stagedList && stagedProfile);
    // The profile was renamed, the list not: one file ahead of the other.
    auto entryOf = [](const char* place, const platform::AtomicFile& staged) {
        std::ifstream in(staged.temporaryPath(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return platform::JournalEntry{place, fs::path(staged.temporaryPath()).filename().string(), bytes.size(),
                                      platform::journalDigest(bytes)};
    };
    ASSERT_TRUE(platform::writeFileAtomically(
        manager->journalFileName(),
        platform::formatCommitJournal({entryOf("players.plrs.!", *stagedList), entryOf("Ann.plr.!", *stagedProfile)})));
    ASSERT_TRUE(stagedProfile->commit());
    const std::string leftOver = stagedList->temporaryPath();
    fs::copy_file(leftOver, leftOver + ".keep");

    // What the killed program leaves (its temporary file is not cleaned up).
    stagedList.reset();
    fs::rename(leftOver + ".keep", leftOver);
    auto again = reloaded();
    EXPECT_EQ(as(again->currentPlayer()).level, 2);
    EXPECT_EQ(as(again->currentPlayer()).notes, "2");
    EXPECT_FALSE(fs::exists(manager->journalFileName()));
    EXPECT_FALSE(fs::exists(leftOver));
}

#ifdef PLAYER_SAVE_LOOP
TEST_F(PlayerManagerTest, AProgramKilledWhileSavingLeavesTheListAndTheProfileOfOneSave)
{
    // The program saves the list and the profile over and over, each time
    // with the next number in both; it is killed at a random moment 200
    // times, and each time the next start must read one number from both.
    // The last time it is killed only once it has saved, so that a slow
    // machine, where every random moment falls before the first save, still
    // shows that it saved between the kills.
    std::mt19937 random(20260613);
    std::uniform_int_distribution<int> delayUs(0, 40000);
    constexpr int kKills = 200;
    int outOfStep = 0;
    int lastSaved = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::dup2(ready[1], STDOUT_FILENO);
            ::close(ready[0]);
            ::execl(PLAYER_SAVE_LOOP, PLAYER_SAVE_LOOP, savedDir.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(ready[1]);
        char byte = 0;
        bool started = ::read(ready[0], &byte, 1) == 1;
        if (started && kill == kKills - 1)
            started = ::read(ready[0], &byte, 1) == 1;
        if (started)
            std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        // Closed only now: the program's note of its first save must not
        // end it early.
        ::close(ready[0]);
        ASSERT_TRUE(started) << "the saving program did not start or save (status " << status << ")";

        auto manager = reloaded();
        ASSERT_TRUE(manager->currentPlayer()) << "kill " << kill;
        const TestPlayer& player = as(manager->currentPlayer());
        const std::string expected = player.level == 0 ? "" : std::to_string(player.level);
        if (player.notes != expected) {
            ++outOfStep;
            ADD_FAILURE() << "kill " << kill << ": list " << player.level << ", profile '" << player.notes << "'";
        }
        lastSaved = player.level;
    }
    EXPECT_EQ(outOfStep, 0) << "of " << kKills;
    // It saved between the kills.
    EXPECT_GT(lastSaved, 0);
}
#endif

TEST_F(PlayerManagerTest, NamesBecomeSafeFileNames)
{
    auto manager = makeManager();
    for (const char* name : {"../../evil", "a/b", "..", "con", "Zo\xC3\xAB"}) {
        SCOPED_TRACE(name);
        fs::path file = manager->getPlayerFileName(name);
        EXPECT_EQ(file.parent_path(), fs::path(savedDir + "/players"));
        EXPECT_NE(file.filename(), "..plr");
        fs::path games = manager->getSaveGamesFolder(name);
        EXPECT_EQ(games.parent_path(), fs::path(savedDir + "/savegames"));
        EXPECT_NE(games.filename(), "..");
    }
    // Names are compared in that form, so letter case still counts.
    manager->addPlayer(std::make_shared<TestPlayer>("Ann"));
    EXPECT_TRUE(manager->hasPlayer("Ann"));
    EXPECT_FALSE(manager->hasPlayer("ANN"));
    EXPECT_EQ(manager->findPlayer(""), 0u);
    EXPECT_EQ(manager->findPlayer("Bob"), manager->players().size());
}

TEST_F(PlayerManagerTest, AnUnreadableListIsKeptAsideNotOverwritten)
{
    fs::create_directories(savedDir + "/players");
    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"damaged", "<root><Players id=\"players\" version=\"1.0\"><Vector id=\"playernames\">"},
        {"no list node", "<root><Other id=\"x\"/></root>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(savedDir + "/players");
        fs::create_directories(savedDir + "/players");
        writeScrambled(listFile(), c.text);
        auto manager = reloaded();
        EXPECT_TRUE(manager->players().empty());
        EXPECT_FALSE(fs::exists(listFile()));
        EXPECT_EQ(readScrambled(listFile() + ".damaged"), c.text);
        manager->addPlayer(std::make_shared<TestPlayer>("Ann"));
        EXPECT_TRUE(fs::exists(listFile()));
        EXPECT_EQ(readScrambled(listFile() + ".damaged"), c.text);
    }
    EXPECT_TRUE(log.contains("kept as"));
}

// Runs the step in a child process that file modes bind as they bind a
// player's own account: the powers of root to read and write past them are
// dropped there (tests may run as root). True when the step answered true.
bool boundByFileModes(const std::function<bool()>& step)
{
    const pid_t child = ::fork();
    if (child == 0) {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct powers[_LINUX_CAPABILITY_U32S_3]{};
        bool dropped = ::syscall(SYS_capget, &header, powers) == 0;
        for (int power : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH}) {
            powers[CAP_TO_INDEX(power)].effective &= ~CAP_TO_MASK(power);
            powers[CAP_TO_INDEX(power)].permitted &= ~CAP_TO_MASK(power);
        }
        dropped = dropped && ::syscall(SYS_capset, &header, powers) == 0;
        ::_exit(dropped && step() ? 0 : 1);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A list the player's account may not read (left by a run under another
// account, say) is no list of nobody: it is kept aside like a damaged one,
// not replaced by the first save.
TEST_F(PlayerManagerTest, AListThePlayerMayNotReadIsKeptAsideNotTakenForNone)
{
    makeManager()->addPlayer(std::make_shared<TestPlayer>("Ann"));
    const std::string stored = readScrambled(listFile());
    ASSERT_NE(stored.find("Ann"), std::string::npos);
    ASSERT_EQ(::chmod(listFile().c_str(), 0), 0);

    EXPECT_TRUE(boundByFileModes([&] {
        if (std::ifstream(listFile()).is_open())
            return false; // the mode does not bind this process
        auto manager = reloaded();
        const bool none = manager->players().empty();
        return manager->addPlayer(std::make_shared<TestPlayer>("Bob")) && none;
    }));
    EXPECT_EQ(readScrambled(listFile() + ".damaged"), stored);
    EXPECT_NE(readScrambled(listFile()).find("Bob"), std::string::npos);
}

TEST_F(PlayerManagerTest, OnlyTheGamesPlayerTypesAreMadeFromTheList)
{
    fs::create_directories(savedDir + "/players");
    writeScrambled(listFile(),
                   "<root><Players id=\"players\" version=\"1.0\" currentplayer=\"Eve\">"
                   "<Vector id=\"playernames\">"
                   "<Spy name=\"Eve\"/><Unknown name=\"Mal\"/><TestPlayer name=\"Ann\" level=\"2\"/>"
                   "</Vector></Players></root>");
    auto manager = reloaded();
    ASSERT_EQ(manager->players().size(), 1u);
    EXPECT_EQ(manager->players()[0]->name().str(), "Ann");
    EXPECT_FALSE(manager->currentPlayer());
    EXPECT_EQ(spyFactory->made, 0);
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_TRUE(log.contains("'Spy'"));
}

// An empty name stands for the current player in every lookup: a nameless
// entry, once listed, could not be chosen, and removing it would remove the
// current player with its games.
TEST_F(PlayerManagerTest, APlayerWithoutANameIsNotTakenFromTheList)
{
    fs::create_directories(savedDir + "/players");
    writeScrambled(listFile(),
                   "<root><Players id=\"players\" version=\"1.0\" currentplayer=\"Bob\">"
                   "<Vector id=\"playernames\">"
                   "<TestPlayer name=\"\"/><TestPlayer level=\"2\"/><TestPlayer name=\"Bob\"/>"
                   "</Vector></Players></root>");
    auto manager = reloaded();
    ASSERT_EQ(manager->players().size(), 1u);
    EXPECT_EQ(manager->players()[0]->name().str(), "Bob");
    ASSERT_TRUE(manager->currentPlayer());
    EXPECT_TRUE(log.contains("without a name"));
}

TEST_F(PlayerManagerTest, ManifestCommandTakesItsVersionOrTheText)
{
    BasicProperties texts;
    texts.createFromProperty(std::make_shared<PropertyValue>("PLAYERS_VERSION", "7"));
    PropertyNode withVersion("playermanager", "Node");
    withVersion.addValue(std::make_unique<PropertyValue>("version", "3", true));
    PropertyNode without("playermanager", "Node");

    EXPECT_EQ(PlayerManager::fromCommand(withVersion, &texts, savedDir)->version(), "3");
    EXPECT_EQ(PlayerManager::fromCommand(without, &texts, savedDir)->version(), "7");
    EXPECT_EQ(PlayerManager::fromCommand(without, nullptr, savedDir)->version(), "");
}

} // namespace
} // namespace Vantor
