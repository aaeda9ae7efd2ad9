#include "engine/frame/files/FilePaths.h"
#include "engine/frame/players/HighScoreManager.h"
#include "engine/frame/players/HighScoreTable.h"
#include "engine/frame/players/PlayerManager.h"
#include "games/nookery6/app/Nookery6App.h"
#include "games/nookery6/app/Nookery6GameSettings.h"
#include "games/nookery6/app/Nookery6Player.h"
#include "games/nookery6/app/Nookery6ScoreEntry.h"
#include "testing/PlayDriver.h"
#include "testing/TempHome.h"

#include <gtest/gtest.h>

using namespace nookery6;
using testing_support::PlayDriver;

namespace {

constexpr int kSettleFrames = 30;

std::shared_ptr<Nookery6Player> currentPlayer()
{
    return std::dynamic_pointer_cast<Nookery6Player>(Vantor::gApplication->playerManager()->currentPlayer());
}

std::shared_ptr<Nookery6GameSettings> settings()
{
    return std::dynamic_pointer_cast<Nookery6GameSettings>(Vantor::gApplication->gameSettings());
}

class Nookery6PlayDisplayTest : public ::testing::Test {
protected:
    testing_support::TempHome home;
    PlayDriver driver{NOOKERY6_RUN_DIR};
};

} // namespace

TEST_F(Nookery6PlayDisplayTest, StartsOnTheSplashAndClosesCleanly)
{
    bool clicked = false;
    driver.onFrame([&](PlayDriver& play, int frame) {
        if (frame == kSettleFrames) {
            clicked = play.click("PUBLISHER_NAME");
            play.pressKey(0x20);
        }
        if (frame == kSettleFrames + 5)
            play.closeWindow();
    });
    driver.run<Nookery6App>();
    ASSERT_FALSE(driver.scenesShown().empty());
    EXPECT_EQ(driver.scenesShown().back(), "SCENE_SPLASH");
    EXPECT_TRUE(clicked);
    EXPECT_LT(driver.frames(), kSettleFrames + 100);
}

TEST_F(Nookery6PlayDisplayTest, ProfileScoreAndSettingSurviveARestart)
{
    const std::string name = "a/b\\..\x01" + std::string(300, 'x');
    driver.onFrame([&](PlayDriver& play, int frame) {
        if (frame != kSettleFrames)
            return;
        auto player = std::make_shared<Nookery6Player>(name);
        player->currentTrip = 4;
        player->setRoundScore(3, 2, 12);
        player->addSpecialItemFound(5, "hint_lamp");
        ASSERT_TRUE(Vantor::gApplication->playerManager()->addPlayer(player));
        auto& table = Vantor::gApplication->highScoreManager()->getTable("blitz_3");
        if (!table)
            table = std::make_shared<Vantor::HighScoreTable>();
        table->addEntry(std::make_shared<Nookery6ScoreEntry>(0, player->name(), 2147483647 - 83000, false));
        settings()->setShareOnline(true);
        play.closeWindow();
    });
    driver.run<Nookery6App>();

    std::shared_ptr<Nookery6Player> player;
    Vantor::HighScoreEntryPtr best;
    bool shareOnline = false;
    driver.onFrame([&](PlayDriver& play, int frame) {
        if (frame != kSettleFrames)
            return;
        player = currentPlayer();
        if (!player) {
            play.closeWindow();
            return;
        }
        auto& table = Vantor::gApplication->highScoreManager()->getTable("blitz_3");
        if (table && !table->empty())
            best = (*table)[0];
        shareOnline = settings()->isShareOnline();
        play.closeWindow();
    });
    driver.run<Nookery6App>();

    ASSERT_TRUE(player);
    EXPECT_EQ(player->currentTrip, 4);
    EXPECT_EQ(player->getRoundScore(3, 2), 12);
    EXPECT_EQ(player->specialItemsFound[4], std::vector<Vantor::UTF8String>{"hint_lamp"});
    ASSERT_TRUE(best);
    EXPECT_TRUE(std::dynamic_pointer_cast<Nookery6ScoreEntry>(best));
    EXPECT_EQ(best->name(), player->name());
    EXPECT_TRUE(shareOnline);

    // The profile's file lies in the players' folder, whatever the name held.
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(home.root())) {
        // Stored scrambled, under the name with ".!".
        if (!entry.path().filename().string().ends_with(".plr.!"))
            continue;
        ++files;
        EXPECT_EQ(entry.path().parent_path().filename(), "players") << entry.path();
        EXPECT_LE(entry.path().filename().string().size(), 255u);
    }
    EXPECT_EQ(files, 1);
}
