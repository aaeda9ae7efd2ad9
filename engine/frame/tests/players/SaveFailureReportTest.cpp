#include "engine/frame/players/SaveFailureReport.h"

#include "engine/frame/players/HighScoreManager.h"
#include "engine/frame/players/PlayerManager.h"
#include "engine/frame/tests/players/SavedDataTestSupport.h"
#include "platform/system/DamagedDataNotice.h"

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace Vantor {
namespace {

namespace fs = std::filesystem;
using saved_test::TestPlayer;

// The game's dialog: shows what it is given once it is ready to.
class RecordingDialog : public iSaveFailureListener {
public:
    bool showSaveFailure(const std::string& message) override
    {
        if (ready)
            shown.push_back(message);
        return ready;
    }
    bool showDamagedData(const std::string& message) override
    {
        if (ready)
            damaged.push_back(message);
        return ready;
    }
    std::vector<std::string> damaged;
    bool ready = false;
    std::vector<std::string> shown;
};

class SaveFailureReportTest : public saved_test::SavedDataTest {
protected:
    SaveFailureReportTest()
    {
        gApplication->saveFailures().setListener(dialog);
        players->acceptPlayerType("TestPlayer");
    }
    // Where the players' folder should be there is a file: nothing can be
    // written there, even by root.
    void blockSaves() const
    {
        fs::create_directories(savedDir);
        std::ofstream(savedDir + "/players") << "not a folder";
    }
    SaveFailureReport& report() { return gApplication->saveFailures(); }

    std::shared_ptr<RecordingDialog> dialog = std::make_shared<RecordingDialog>();
    std::shared_ptr<PlayerManager> players = std::make_shared<PlayerManager>("1.0", savedDir);
};

TEST_F(SaveFailureReportTest, TheFirstFailureWaitsForTheGamesDialogAndIsToldOnce)
{
    blockSaves();
    auto ann = std::make_shared<TestPlayer>("Ann", 1);
    ann->notes = "found the key";
    players->addPlayer(ann);
    EXPECT_FALSE(players->save());
    EXPECT_EQ(report().pending(), "Your progress could not be saved: Not a directory");
    EXPECT_TRUE(log.contains("Could not save the players: Not a directory"));

    // No screen to show it on yet: offered again in the next frame.
    report().deliver();
    EXPECT_TRUE(dialog->shown.empty());
    dialog->ready = true;
    report().deliver();
    report().deliver();
    EXPECT_EQ(dialog->shown, std::vector<std::string>{"Your progress could not be saved: Not a directory"});
    EXPECT_TRUE(report().told());

    // Later failures, of any save, are logged only.
    HighScoreManager scores("game", "1.0", savedDir);
    scores.save();
    EXPECT_FALSE(players->save());
    report().deliver();
    EXPECT_EQ(dialog->shown.size(), 1u);
    EXPECT_TRUE(log.contains("Could not save the high scores: Not a directory"));
}

TEST_F(SaveFailureReportTest, TheNextSaveTriesAgainAndKeepsWhatTheGameHolds)
{
    blockSaves();
    auto ann = std::make_shared<TestPlayer>("Ann", 4);
    ann->notes = "found the key";
    players->addPlayer(ann);
    EXPECT_FALSE(players->save());

    // The folder is back (the disk has room again): the next save writes
    // what the game held all along.
    fs::remove(savedDir + "/players");
    EXPECT_TRUE(players->save());
    auto again = std::make_shared<PlayerManager>("1.0", savedDir);
    again->acceptPlayerType("TestPlayer");
    again->load();
    ASSERT_TRUE(again->currentPlayer());
    EXPECT_EQ(static_cast<TestPlayer&>(*again->currentPlayer()).level, 4);
    EXPECT_EQ(static_cast<TestPlayer&>(*again->currentPlayer()).notes, "found the key");
}

TEST_F(SaveFailureReportTest, APlayersRecordFoundDamagedIsToldOnceWithWhereItWasKept)
{
    while (!platform::DamagedDataNotice::take().empty()) {}
    auto ann = std::make_shared<TestPlayer>("Ann", 3);
    ann->notes = "found the key";
    players->addPlayer(ann);
    ASSERT_TRUE(players->save());
    // The profile cut inside its record.
    const std::string profile = savedDir + "/players/Ann.plr.!";
    const auto size = fs::file_size(profile);
    fs::resize_file(profile, size / 2);

    auto again = std::make_shared<PlayerManager>("1.0", savedDir);
    again->acceptPlayerType("TestPlayer");
    again->load();
    EXPECT_TRUE(fs::exists(profile + ".damaged"));
    report().deliver(); // no screen yet: offered again
    EXPECT_TRUE(dialog->damaged.empty());
    dialog->ready = true;
    report().deliver();
    report().deliver();
    EXPECT_EQ(dialog->damaged, std::vector<std::string>{"Damaged saved data kept aside: Ann.plr.!.damaged"});
    EXPECT_TRUE(dialog->shown.empty());
}

TEST_F(SaveFailureReportTest, AFolderThatCannotBeMadeIsToldWithItsReason)
{
    // The saved-data folder is read-only; the players' folder inside it
    // cannot be made. Root may write anywhere, so the check runs in a child
    // process that gives root up.
    fs::create_directories(savedDir);
    for (fs::path folder = savedDir; folder != home.root().parent_path(); folder = folder.parent_path())
        fs::permissions(folder,
                        fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read
                            | fs::perms::others_exec);
    fs::permissions(savedDir, fs::perms::owner_write, fs::perm_options::remove);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (getuid() == 0 && setuid(65534) != 0)
            _exit(3);
        players->addPlayer(std::make_shared<TestPlayer>("Ann", 1));
        const bool failed = !players->save();
        _exit(failed && report().pending() == "Your progress could not be saved: Permission denied" ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    fs::permissions(savedDir, fs::perms::owner_all, fs::perm_options::add);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the save did not fail, or was told without its reason";
}

} // namespace
} // namespace Vantor
