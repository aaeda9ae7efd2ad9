// Nookery6 started and restarted whole under the play driver: the splash
// and a clean close, a profile, a score and a setting that survive a
// restart, and saves that fail.
#include "engine/frame/files/FileSystem.h"
#include "engine/frame/players/HighScoreManager.h"
#include "engine/frame/players/HighScoreTable.h"
#include "engine/frame/players/PlayerManager.h"
#include "engine/gui/Label.h"
#include "engine/scenes/SceneManager.h"
#include "games/nookery6/app/Nookery6App.h"
#include "games/nookery6/app/Nookery6GameSettings.h"
#include "games/nookery6/app/Nookery6Player.h"
#include "games/nookery6/app/Nookery6ScoreEntry.h"
#include "games/nookery6/screens/ScreenServices.h"
#include "games/nookery6/tests/GameWalkSupport.h"
#include "games/nookery6/tests/Nookery6PlayFixture.h"
#include "games/nookery6/tests/RoundWalkSupport.h"
#include "games/nookery_shared/SaveFailureDialog.h"
#include "platform/registry/RegistryKey.h"
#include "testing/PlayDriver.h"
#include "testing/PlayWalk.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using namespace nookery6;
using namespace nookery6_test;
using testing_support::PlayDriver;
using namespace testing_support::play_walk;

namespace {

// Starts the whole app under the driver and checks what happens at its edges: a close during the
// splash, a restart with saved data, saves that cannot be written and saved files that are
// damaged. The first two tests act on single frames counted from the start, while the last two
// walk through named steps and also watch every frame for notices. Whatever spoils the saved data
// is put in place before the app runs, because the game meets it while starting. In the restart
// test the first run writes and the second only reads, and the results are compared after both
// have ended.
TEST_F(Nookery6PlayDisplayTest, StartsOnTheSplashAndClosesCleanly)
{
    bool clicked = false;
    driver.onFrame([&](PlayDriver& play, int frame) {
        // Click and key go to the splash together, five frames before the window is closed, so
        // that either has time to show an effect.
        if (frame == kSettleFrames) {
            clicked = play.click("PUBLISHER_NAME");
            play.pressKey(0x20);
        }
        if (frame == kSettleFrames + 5)
            play.closeWindow();
    });
    driver.run<Nookery6App>();
    ASSERT_FALSE(driver.scenesShown().empty());
    // The splash is still the last scene shown, so neither the click nor the key moved the game
    // on.
    EXPECT_EQ(driver.scenesShown().back(), "SCENE_SPLASH");
    EXPECT_TRUE(clicked);
    // The close is asked for 5 frames after the settle mark, which leaves fewer than 95 frames for
    // the app to end.
    EXPECT_LT(driver.frames(), kSettleFrames + 100);
}

TEST_F(Nookery6PlayDisplayTest, ProfileScoreAndSettingSurviveARestart)
{
    // Seven characters that are awkward in a file name, among them both slashes, two dots and a
    // control character, then 300 letters. The 307 together are more than the 255 allowed for the
    // file's name below.
    const std::string name = "a/b\\..\x01" + std::string(300, 'x');
    driver.onFrame([&](PlayDriver& play, int frame) {
        if (frame != kSettleFrames)
            return;
        auto player = std::make_shared<Nookery6Player>(name);
        // The values are filled in before the player is added, so they are already part of the
        // profile at that point.
        player->currentTrip = 4;
        player->setRoundScore(3, 2, 12);
        player->addSpecialItemFound(5, "hint_lamp");
        ASSERT_TRUE(Vantor::gApplication->playerManager()->addPlayer(player));
        // A reference to the manager's own pointer, so a table made here when there was none is
        // stored in the manager and not just in this callback.
        auto& table = Vantor::gApplication->highScoreManager()->getTable("blitz_3");
        if (!table)
            table = std::make_shared<Vantor::HighScoreTable>();
        table->addEntry(std::make_shared<Nookery6ScoreEntry>(0, player->name(), 2147483647 - 83000, false));
        gameSettings()->setShareOnline(true);
        play.closeWindow();
    });
    driver.run<Nookery6App>();

    std::shared_ptr<Nookery6Player> player;
    Vantor::HighScoreEntryPtr best;
    bool shareOnline = false;
    driver.onFrame([&](PlayDriver& play, int frame) {
        if (frame != kSettleFrames)
            return;
        player = currentNookery6Player();
        // With no player the run is still closed, so that the failure shows in the checks after it
        // and the app does not run on.
        if (!player) {
            play.closeWindow();
            return;
        }
        auto& table = Vantor::gApplication->highScoreManager()->getTable("blitz_3");
        // A missing or empty table leaves best null, which the assertion after the run then tells.
        if (table && !table->empty())
            best = (*table)[0];
        shareOnline = gameSettings()->isShareOnline();
        play.closeWindow();
    });
    driver.run<Nookery6App>();

    ASSERT_TRUE(player);
    EXPECT_EQ(player->currentTrip, 4);
    EXPECT_EQ(player->getRoundScore(3, 2), 12);
    // Location 5's items lie at index 4, since the list counts from 0.
    EXPECT_EQ(player->specialItemsFound[4], std::vector<Vantor::UTF8String>{"hint_lamp"});
    ASSERT_TRUE(best);
    // The entry must come back as the game's own type and not merely as the base type that the
    // table holds.
    EXPECT_TRUE(std::dynamic_pointer_cast<Nookery6ScoreEntry>(best));
    // Compared with the name the player reports, not with the raw string above.
    EXPECT_EQ(best->name(), player->name());
    EXPECT_TRUE(shareOnline);

    // The profile's file lies in the players' folder, whatever the name held.
    int files = 0;
    // Searches the whole home folder, not just the players' one, so a file led elsewhere by the
    // slashes or dots in the name is found and fails the folder check.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(home.root())) {
        // Stored scrambled, under the name with ".!".
        if (!entry.path().filename().string().ends_with(".plr.!"))
            continue;
        ++files;
        EXPECT_EQ(entry.path().parent_path().filename(), "players") << entry.path();
        EXPECT_LE(entry.path().filename().string().size(), 255u);
    }
    // Exactly one: none would mean that nothing was saved, two that the profile was written in
    // more than one place.
    EXPECT_EQ(files, 1);
}

TEST_F(Nookery6PlayDisplayTest, SavesThatFailAreToldOnceAndPlayGoesOn)
{
    // Done before the app starts, so that even the first save of the run fails.
    home.blockSaves(Vantor::getSavedDataDir("Nookery6"));

    auto notice = [] { return dialogOnScreen(nookery_shared::SaveFailureDialog::kName); };
    auto nameDialog = [] { return dialogOnScreen("DIALOG_NEWPLAYER"); };
    int shown = 0;
    bool wasShown = false;
    std::string message;
    Walk walk({
        {"the notice on the main menu", settled([&] { return sceneOnScreen("SCENE_SELECTION") && notice(); }),
         [&](PlayDriver& play) {
             auto* label = dynamic_cast<Vantor::Label*>(notice()->child("MESSAGE", true));
             ASSERT_NE(label, nullptr);
             // Copied before the click closes the dialog and the label goes with it.
             message = label->text().str();
             clickNode(play, notice()->child("BUTTON_YES", true));
         }},
        {"Ann typed", settled([&] { return !notice() && nameDialog(); }),
         [&](PlayDriver& play) { typeName(play, "Ann"); }},
        // Adding her saves, and fails again: no second notice.
        {"Ann plays on", settled([&] { return currentName() == "Ann" && !nameDialog(); }, 60),
         [&](PlayDriver& play) {
             auto* label = dynamic_cast<Vantor::Label*>(play.findNode("LABEL_PLAYERNAME"));
             ASSERT_NE(label, nullptr);
             EXPECT_EQ(label->text().str(), "Ann");
             EXPECT_FALSE(notice());
             play.closeWindow();
         }},
    });
    driver.setFrameLimit(5000);
    driver.onFrame([&](PlayDriver& play, int frame) {
        // There may be no current scene yet in the first frames, so that is tested before the
        // notice is looked up.
        const bool showing = Vantor::gApplication->sceneManager()->currentScene() && notice();
        // Counts the moments a notice appears, not the frames it stays: off, on, on, off, on would
        // give 2. This comes before the walk's turn, so a notice is counted before a step can
        // close it.
        shown += showing && !wasShown;
        wasShown = showing;
        walk.onFrame(play, frame);
    });
    driver.run<Nookery6App>();
    EXPECT_TRUE(walk.done()) << "stuck at: " << walk.stuck;
    // Covers the whole run, including the save made when Ann is added and the closing, and not
    // just the moments at which the steps look.
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(message, "Your progress could not be saved: Not a directory");
}

TEST_F(Nookery6PlayDisplayTest, DamagedSettingsAndPlayersAreToldOneAfterTheOtherAndPlayGoesOn)
{
    // The settings cut inside a key, the player list mere noise: each is
    // told in a notice of its own, the second once the first is closed.
    const std::filesystem::path registry = platform::registryFile(platform::RegistryHive::CurrentUser);
    // Writing a file does not create its folder, so both folders are made first.
    std::filesystem::create_directories(registry.parent_path());
    // The stream is a temporary that is flushed and closed at the end of the statement, so the
    // file is complete on disk before the app reads it. Its first key is whole; the second breaks
    // off in the middle.
    std::ofstream(registry) << "QMREG 2\nkey Software\\Quillmarch\\Games\\nookery6\nkey Software\\Qu";
    const std::filesystem::path players = Vantor::getSavedDataDir("Nookery6") + "/players";
    std::filesystem::create_directories(players);
    std::ofstream(players / "players.plrs.!") << "not a player list";

    auto notice = [] { return dialogOnScreen(nookery_shared::SaveFailureDialog::kDamagedName); };
    auto nameDialog = [] { return dialogOnScreen("DIALOG_NEWPLAYER"); };
    // The message of the notice on screen; "" when none is.
    auto message = [&]() -> std::string {
        auto* label = notice() ? dynamic_cast<Vantor::Label*>(notice()->child("MESSAGE", true)) : nullptr;
        return label ? label->text().str() : std::string();
    };
    // Filled by the steps as they close each notice. The second step compares against its front,
    // which is there because the first step has already run.
    std::vector<std::string> told;
    auto readAndClose = [&](PlayDriver& play) {
        // Read before the click, while the notice is still there to be read.
        told.push_back(message());
        clickNode(play, notice()->child("BUTTON_YES", true));
    };
    // Every message that came on screen, in turn.
    std::vector<std::string> shown;
    std::string last;
    Walk walk({
        {"the first notice on the main menu", settled([&] { return sceneOnScreen("SCENE_SELECTION") && notice(); }),
         readAndClose},
        {"the second notice", settled([&] { return notice() && message() != told.front(); }), readAndClose},
        {"Ann typed", settled([&] { return !notice() && nameDialog(); }),
         [&](PlayDriver& play) { typeName(play, "Ann"); }},
        {"Ann plays on", settled([&] { return currentName() == "Ann" && !nameDialog(); }, 60),
         [&](PlayDriver& play) { play.closeWindow(); }},
    });
    driver.setFrameLimit(5000);
    driver.onFrame([&](PlayDriver& play, int frame) {
        const std::string now = Vantor::gApplication->sceneManager()->currentScene() ? message() : std::string();
        // Notes a message only when it differs from the frame before. Frames showing nothing, A,
        // A, nothing, B give A and B, while A, nothing, A would give A twice, since last is
        // emptied in between.
        if (!now.empty() && now != last)
            shown.push_back(now);
        last = now;
        walk.onFrame(play, frame);
    });
    driver.run<Nookery6App>();
    EXPECT_TRUE(walk.done()) << "stuck at: " << walk.stuck;
    const std::vector<std::string> expected{"Damaged settings kept aside: registry.txt.bad",
                                            "Damaged saved data kept aside: players.plrs.!.damaged"};
    // The order counts as well: the settings are told first and the players second.
    EXPECT_EQ(told, expected);
    // The steps read only the notices they wait for, whereas this list comes from every frame, so
    // a further notice would show up here alone.
    EXPECT_EQ(shown, expected) << "each once";
    // The notice's claim is checked on disk: the damaged list must really be there under its new
    // name.
    EXPECT_TRUE(std::filesystem::exists(players / "players.plrs.!.damaged"));
}

} // namespace
