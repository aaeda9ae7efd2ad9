// The scrapbook as a player uses it: a player with a few rounds won opens
// the book in the attic at the location won last, turns to another page by
// its tab, to the appendix with its keys and a collectable enlarged, goes
// to the trophy room and back, and turns to a location page again.
#include "engine/gui/Label.h"
#include "engine/scenes/SceneManager.h"
#include "games/nookery5/app/Nookery5Main.h"
#include "games/nookery5/app/Nookery5Player.h"
#include "games/nookery5/attic/SceneAttic.h"
#include "games/nookery5/rounds/SceneGameBase.h"
#include "games/nookery5/scrapbook/DialogScrapbook.h"
#include "games/nookery5/tests/PlayWalkSupport.h"
#include "testing/TempHome.h"

using namespace nookery5;
using namespace nookery5_walk;

namespace {

// The book opened as the attic's scrapbook button opens it.
void openBook()
{
    SceneAttic* attic = SceneAttic::current();
    ASSERT_NE(attic, nullptr);
    attic->openScrapbook();
    ASSERT_NE(book(), nullptr);
}

// Ann's progress: three rounds of the lemonade stand and one of the bike
// shed won, the bike shed last; the first bonus game and the record's
// collectable done.
void giveProgress()
{
    std::shared_ptr<Nookery5Player> ann = currentPlayer();
    ASSERT_TRUE(ann);
    ann->roundScores[0] = {12, 15, 10, 0, 0};
    ann->roundScores[1] = {13, 0, 0, 0, 0};
    ann->setBonusRoundCompleted(1, true);
    ann->collectablesFound[3] = true;
    ann->hintsFound[1] = {true, true, false, false};
    scrapbookPreviousPage = 1;
    scrapbookPage = 2;
}

TEST(ScrapbookPlayDisplayTest, APlayerTurnsTheBookAndVisitsTheTrophyRoomAndBack)
{
    testing_support::TempHome home;
    PlayDriver driver{NOOKERY5_RUN_DIR};
    std::vector<WalkStep> steps = newPlayer("Ann");
    for (WalkStep& step : toTheAttic())
        steps.push_back(step);
    const std::vector<WalkStep> walkOn = {
        {"the book opened on Ann's progress", after(20),
         [](PlayDriver&) {
             giveProgress();
             openBook();
         }},
        {"the bike shed's page, won last", pageShown(2, "2_LOCATION_NAME"),
         [](PlayDriver& play) {
             EXPECT_TRUE(book()->keepsake(1)->isVisible());
             EXPECT_EQ(book()->completionStar(1)->currentFrame(), 1);
             for (int k = 2; k <= 5; ++k)
                 EXPECT_TRUE(book()->silhouette(k)->isVisible()) << k;
             EXPECT_EQ(book()->counterCount(1)->text().str(), "2");
             clickNode(play, book()->leftTab(1));
         }},
        {"the lemonade stand's page by its tab", pageShown(1, "1_LOCATION_NAME"),
         [](PlayDriver& play) {
             const int frames[] = {0, 2, 0};
             for (int k = 1; k <= 3; ++k) {
                 EXPECT_TRUE(book()->keepsake(k)->isVisible()) << k;
                 EXPECT_EQ(book()->completionStar(k)->currentFrame(), frames[k - 1]) << k;
             }
             clickNode(play, book()->rightTab(13));
         }},
        {"the appendix", pageShown(13, "APPENDIX"),
         [](PlayDriver& play) {
             for (int key = 1; key <= 16; ++key)
                 EXPECT_FLOAT_EQ(book()->bonusKey(key)->color().alpha(), key == 1 ? 1.0f : 0.4f) << key;
             EXPECT_TRUE(book()->collectableButton(4)->isEnabled());
             EXPECT_FALSE(book()->collectableButton(5)->isEnabled());
             clickNode(play, book()->collectableButton(4));
         }},
        {"the record enlarged", settled([] { return book() && book()->zoomedCollectable()->isVisible(); }, 10),
         [](PlayDriver& play) { play.clickAt(200.0f, 300.0f); }},
        {"the enlargement gone", settled([] { return book() && !book()->zoomedCollectable()->isVisible(); }, 10),
         [](PlayDriver& play) { clickNode(play, book()->trophyRoomButton()); }},
        {"the trophy room", [](PlayDriver& play) { return sceneReady(play, "SCENE_TROPHY"); },
         [](PlayDriver& play) { EXPECT_TRUE(play.click("BUTTON_ATTIC")); }},
        {"back in the attic", settled([] { return SceneAttic::current() != nullptr; }),
         [](PlayDriver&) { openBook(); }},
        {"the book at the appendix, shown last", pageShown(13, "APPENDIX"),
         [](PlayDriver& play) { clickNode(play, book()->leftTab(1)); }},
        {"the lemonade stand again", pageShown(1, "1_LOCATION_NAME"), [](PlayDriver& play) { play.closeWindow(); }},
    };
    steps.insert(steps.end(), walkOn.begin(), walkOn.end());
    Walk walk(steps);
    driver.setFrameLimit(20000);
    driver.onFrame([&](PlayDriver& play, int frame) { walk.onFrame(play, frame); });
    driver.run<Nookery5Main>();
    EXPECT_EQ(walk.stuck, "");
    EXPECT_TRUE(walk.done());
}

} // namespace
