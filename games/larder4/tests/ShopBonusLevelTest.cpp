// Bonus levels: item zero and the record, the result of a won or lost bonus
// level, a build-it level's pieces and its idle twinkle, and the firefly
// jar.
#include "games/larder4/Fireflies.h"
#include "games/larder4/tests/ShopFixture.h"
#include "games/larder_shared/SparkleSprite.h"

#include <numbers>
#include <string>
#include <utility>
#include <vector>

namespace larder4_test {
namespace {

TEST_F(ShopTest, ABonusLevelsItemZeroTouchesNoRecordTable)
{
    load(item(0, 1, "p0.png", 100, 100) + item(1, 2, "p1.png", 200, 100), {"cup@1", "mug@1"}, 25);
    ProgressRecord& r = record();
    r.bonusShop = 25; // collect-it
    r.itemTagsB[23][199] = 0;
    r.itemTagsA[23][199] = 0;
    shop->setLevelNumber(25);
    shop->startLevel(1);
    shop->setVisible(true);
    EXPECT_EQ(shop->itemNames.size(), 2u);
    EXPECT_EQ(shop->customerWanting(shop->sprite("item_0")), Larder4Shop::kAnyone);
    shop->serveItem(dynamic_cast<larder4::ShopItemSprite*>(shop->sprite("item_0")));
    EXPECT_EQ(r.itemTagsB[23][199], 0);
    EXPECT_EQ(r.itemTagsA[23][199], 0);
}

TEST_F(ShopTest, ABonusLevelWonEndsTheTripStepAndOneLostOffersTheReplay)
{
    load(item(0, 1, "p0.png", 100, 100), {"cup@1"}, 25);
    ProgressRecord& r = record();
    for (const bool collected : {true, false}) {
        r.bonusShop = 25;
        r.position = 3;
        r.positionDone[2] = 0;
        canvas->tripFinished = false;
        canvas->roundFailDialog->setVisible(false);
        shop->setLevelNumber(25);
        shop->startLevel(1);
        shop->setVisible(true);
        shop->timeLeft = 200;
        shop->customersServed = collected ? 10 : 7;
        shop->customersRemaining = collected ? 0 : 3;
        shop->showLevelResult(false);
        EXPECT_EQ(r.positionDone[2], collected ? 1 : 0);
        EXPECT_EQ(canvas->roundFailDialog->isVisible(), !collected);
        // A won bonus level finishes the round; the road map then takes
        // the trip's step.
        if (collected) {
            EXPECT_TRUE(canvas->firstWin);
            EXPECT_EQ(r.levelSeconds[2], 100);
            EXPECT_EQ(canvas->screen, Larder4Canvas::roadMapScreen);
        } else {
            EXPECT_FALSE(canvas->tripFinished);
            EXPECT_EQ(text("RoundFailDlg", "RFText"), "Only 7 found.");
        }
    }
}

// A build-it level: two outlines and their pieces.
const std::string kBuildScene = item(0, 1, "p0.png", 100, 100) + item(1, 2, "p1.png", 300, 100)
    + "  item_0_piece ShopItemSprite \"p0.png\" 500 300 128 0 0 1\n"
    + "  item_1_piece ShopItemSprite \"p1.png\" 600 300 128 0 0 2\n";

// Starts a bonus level of the kind its number gives on the loaded scene.
class BonusKindTest : public ShopExtrasTest {
protected:
    void startBonus(int32_t level)
    {
        record().bonusShop = level;
        shop->setLevelNumber(level);
        shop->startLevel(1);
        shop->setVisible(true);
    }

    // Presses the item and lets its copy fly to the counter and fade.
    void collect(int32_t x, int32_t y)
    {
        press(x, y);
        steps(40);
    }
};

TEST_F(ShopExtrasTest, APieceDroppedOnItsOutlineIsPlacedElseItFliesHome)
{
    load(kBuildScene, {"cog@1", "wheel@1"}, 17);
    record().bonusShop = 17;
    shop->setLevelNumber(17);
    shop->startLevel(1);
    shop->setVisible(true);
    sprite::SpriteBase* piece = shop->sprite("item_0_piece");

    press(510, 310);
    ASSERT_NE(shop->bonus.carriedPiece, nullptr);
    EXPECT_TRUE(played(68));
    // The piece's place empties once the carried copy has left it.
    pointer(window::Event::mouseMoved, 310, 110);
    EXPECT_TRUE(piece->isVisible());
    pointer(window::Event::mouseMoved, 310, 110);
    EXPECT_FALSE(piece->isVisible());
    pointer(window::Event::mouseReleased, 310, 110);
    EXPECT_EQ(shop->bonus.carriedPiece, nullptr);
    EXPECT_TRUE(played(58));
    EXPECT_TRUE(piece->isVisible());
    EXPECT_EQ(piece->x(), 500);
    EXPECT_EQ(shop->customersServed, 1);

    press(510, 310);
    pointer(window::Event::mouseMoved, 110, 110);
    pointer(window::Event::mouseReleased, 110, 110);
    EXPECT_EQ(piece->x(), 102);
    EXPECT_FALSE(shop->sprite("item_0")->isVisible());
    EXPECT_EQ(shop->piecesPlaced, 1);
    EXPECT_EQ(shop->customersServed, 2);
}

// The in-level menu puts back only a piece that is being carried: a piece
// placed before stays on its outline, and nothing more is counted.
TEST_F(BonusKindTest, TheMenuPutsBackOnlyAPieceThatIsCarried)
{
    load(kBuildScene, {"cog@1", "wheel@1"}, 17, "  MiniMenuDlg DialogSprite:+mm.txt 100 100 600 400 1 0\n",
         {{"mm.txt",
           "<sprites>\n  MMRoadmap RectButtonSprite 0 0 10 10 1\n"
           "  MMblitzbtn RectButtonSprite 0 20 10 10 1\n<end>"}});
    startBonus(17);
    sprite::SpriteBase* piece = shop->sprite("item_0_piece");

    press(510, 310);
    pointer(window::Event::mouseMoved, 110, 110);
    pointer(window::Event::mouseMoved, 110, 110);
    pointer(window::Event::mouseReleased, 110, 110);
    ASSERT_EQ(piece->x(), 102);
    ASSERT_EQ(shop->customersServed, 1);
    canvas->played.clear();
    shop->dialogAction("buttonmenu");
    EXPECT_TRUE(shop->paused);
    EXPECT_EQ(piece->x(), 102);
    EXPECT_EQ(shop->customersServed, 1);
    EXPECT_FALSE(played(58));
    shop->dialogAction("MMContinue");

    // A piece in hand goes home when the menu opens.
    sprite::SpriteBase* wheel = shop->sprite("item_1_piece");
    press(610, 310);
    pointer(window::Event::mouseMoved, 400, 400);
    pointer(window::Event::mouseMoved, 400, 400);
    ASSERT_NE(shop->bonus.carriedPiece, nullptr);
    shop->dialogAction("buttonmenu");
    EXPECT_EQ(shop->bonus.carriedPiece, nullptr);
    EXPECT_TRUE(played(58));
    EXPECT_EQ(wheel->x(), 600);
    EXPECT_TRUE(wheel->isVisible());
    EXPECT_EQ(piece->x(), 102);
}

TEST_F(ShopExtrasTest, ABonusLevelsIdleTwinkleSlowsWithTheClock)
{
    // Item 2's piece lies away from its outline (the search meets item 2
    // wherever it starts).
    load(item(2, 1, "p0.png", 100, 100) + "  item_2_piece ShopItemSprite \"p0.png\" 500 300 128 0 0 1\n"
             + "  Twinkles SparkleSprite \"dot.png\" 0 0 1 1\n",
         {"cog@1"}, 17);
    record().bonusShop = 17;
    shop->setLevelNumber(17);
    shop->startLevel(1);
    shop->setVisible(true);
    auto* twinkle = static_cast<larder_shared::SparkleSprite*>(shop->sprite("Twinkles"));
    // The piece is pointed at; with 250 seconds left
    // the twinkle lasts 210 steps and the next hint comes after 15 idle
    // seconds.
    shop->timeLeft = 250;
    shop->hints.giveAutoHint();
    EXPECT_TRUE(twinkle->isVisible());
    EXPECT_EQ(twinkle->period, 210);
    EXPECT_EQ(twinkle->centreX, 500);
    EXPECT_EQ(shop->autoHintInterval, 15);
    EXPECT_TRUE(shop->idle.sparkleGiven());
    // Every piece in place: one round of the numbers and no twinkle.
    twinkle->setVisible(false);
    shop->sprite("item_2_piece")->setPosition(100, 100);
    shop->hints.giveAutoHint();
    EXPECT_FALSE(twinkle->isVisible());
}

// The jar, its spotlight and the 36 fireflies of a bonus level.
std::string fireflyScene()
{
    std::string lines = "  fireflyjar AnimateSprite \"p4.png\" 700 450 1 1\n"
                        "  fireflyspotlight Sprite \"dot.png\" 0 0\n";
    for (int32_t n = 1; n <= 36; ++n)
        lines += "  firefly" + std::to_string(n) + " Fireflies \"dot.png\" 0 0\n";
    return lines;
}

struct SwarmCase {
    int32_t level;
    int32_t lastReleased;
    int32_t lastDelay;
    bool lit;
};

class FireflySwarmTest : public ShopExtrasTest, public ::testing::WithParamInterface<SwarmCase> {};

TEST_P(FireflySwarmTest, TheJarsFirefliesSwarmByTheLevelsKind)
{
    const SwarmCase& k = GetParam();
    const bool pieces = k.level == 29;
    std::string scene = item(pieces ? 0 : 1, 1, "p0.png", 100, 100) + fireflyScene();
    if (pieces)
        scene += "  item_0_piece ShopItemSprite \"p0.png\" 400 300 128 0 0 1\n";
    load(scene, {"cup@1"}, k.level);
    record().bonusShop = k.level;
    shop->setLevelNumber(k.level);
    shop->startLevel(1);
    shop->setVisible(true);
    press(710, 460);
    EXPECT_EQ(shop->jarOpened, 1);
    EXPECT_EQ(record().fireflyJarFound[k.level - 1], 1);
    EXPECT_EQ(shop->spotlightLit, k.lit);
    auto fly = [this](int32_t n) {
        return static_cast<larder4::Fireflies*>(shop->sprite(lang::String("firefly") + n));
    };
    EXPECT_EQ(fly(1)->delay, 70);
    EXPECT_EQ(fly(k.lastReleased)->delay, k.lastDelay);
    // Each on its orbit angle: 10 degrees a firefly.
    EXPECT_NEAR(fly(k.lastReleased)->angle, 10.0 * k.lastReleased * std::numbers::pi / 180.0, 1e-9);
    if (pieces) {
        // The piece first, then its place.
        EXPECT_EQ(fly(18)->delay, 36);
        EXPECT_EQ(fly(19)->delay, 34);
        EXPECT_FALSE(fly(36)->isVisible());
    }
}

// A jar opened where no item is shown aims at no item: the target of an
// earlier opening is not kept, and the swarm flies to the corner.
TEST_F(ShopExtrasTest, AJarWithNothingToShowForgetsTheEarlierTarget)
{
    load(item(1, 1, "p0.png", 100, 100) + fireflyScene(), {"cup@1"}, 21);
    record().bonusShop = 21;
    shop->setLevelNumber(21);
    shop->startLevel(1);
    shop->setVisible(true);
    shop->sprite("item_1")->setVisible(false);
    shop->collectibles.targetX = 555;
    shop->collectibles.targetY = 444;
    press(710, 460);
    EXPECT_EQ(shop->jarOpened, 1);
    EXPECT_FALSE(shop->spotlightLit);
    EXPECT_EQ(shop->collectibles.targetX, 0);
    EXPECT_EQ(shop->collectibles.targetY, 0);
}

// Find-it: the list shows the level's names without their "@" and digit;
// a find crosses out the entry its label's digit names, "item_10" the
// tenth, and dims that entry's text.
TEST_F(BonusKindTest, AFoundItemCrossesOutTheEntryItsLabelNamesAndItemTenTheTenth)
{
    std::string list;
    for (int32_t d = 1; d <= 10; ++d)
        list += "  crossOut" + std::to_string(d) + " Sprite \"dot.png\" 600 " + std::to_string(20 * d) + "\n"
            + "  smalldialogitemfont" + std::to_string(d) + " NewFontSprite 650 " + std::to_string(20 * d) + " 1\n";
    load(item(3, 1, "p0.png", 100, 100) + item(10, 2, "p1.png", 300, 100) + list, {"cup@1", "mug@2"}, 21);
    startBonus(21);
    auto line = [this](int32_t d) {
        return dynamic_cast<sprite::NewFontSprite*>(shop->sprite(lang::String("smalldialogitemfont") + d));
    };
    ASSERT_NE(line(1), nullptr);
    EXPECT_STREQ(line(1)->getText().c_str(), "cup");
    EXPECT_STREQ(line(2)->getText().c_str(), "mug");
    EXPECT_TRUE(line(2)->isVisible());

    const uint32_t dimmed = window::ColorWin32(128, 121, 0, 128).argb;
    for (const auto& [x, entry] : std::vector<std::pair<int32_t, int32_t>>{{120, 3}, {320, 10}}) {
        collect(x, 120);
        EXPECT_TRUE(shop->sprite(lang::String("crossOut") + entry)->isVisible()) << entry;
        EXPECT_EQ(line(entry)->colorBalance.argb, dimmed) << entry;
    }
    EXPECT_FALSE(shop->sprite("crossOut1")->isVisible());
    EXPECT_NE(line(1)->colorBalance.argb, dimmed);
}

// Collect-it: a find flashes its item's preview, which then fades out
// slowly; the next find's preview takes the place of one still fading.
TEST_F(BonusKindTest, ACollectedItemFlashesItsPreviewAndTheNextReplacesOneStillFading)
{
    load(item(0, 1, "p0.png", 100, 100) + item(1, 2, "p1.png", 300, 100)
             + "  item_0_preview Sprite \"p0.png\" 100 300\n  item_1_preview Sprite \"p1.png\" 300 300\n",
         {"cup@1", "mug@1"}, 25);
    startBonus(25);
    sprite::SpriteBase* first = shop->sprite("item_0_preview");
    sprite::SpriteBase* second = shop->sprite("item_1_preview");
    first->setVisible(false);
    second->setVisible(false);

    collect(120, 120);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(shop->bonus.fadingPreview, first);
    EXPECT_FALSE(shop->sprite("item_0")->isVisible());

    collect(320, 120);
    EXPECT_FALSE(first->isVisible()) << "the fading preview gives way";
    EXPECT_TRUE(second->isVisible());
    EXPECT_EQ(shop->bonus.fadingPreview, second);
    EXPECT_EQ(shop->customersServed, 2);
}

// When a bonus level is complete, by its kind: build-it by the pieces
// placed, find-it and collect-it by the things left, move-it as soon as no
// outline shows whatever is left to count, and any later level at once.
TEST_F(BonusKindTest, EachKindIsCompleteByItsOwnMeasure)
{
    load(item(0, 1, "p0.png", 100, 100) + "  item_0_piece ShopItemSprite \"p0.png\" 500 300 128 0 0 1\n", {"cog@1"},
         17);
    struct Case {
        int32_t level;
        int32_t placed;
        int32_t left;
        bool outlineShown;
        bool complete;
    };
    for (const Case& c : {Case{17, 10, 5, true, true}, Case{20, 9, 0, true, false}, Case{21, 0, 0, true, true},
                          Case{28, 10, 1, true, false}, Case{29, 0, 5, false, true}, Case{32, 10, 0, true, false},
                          Case{33, 0, 5, true, true}}) {
        startBonus(c.level);
        shop->piecesPlaced = c.placed;
        shop->customersRemaining = c.left;
        shop->sprite("item_0")->setVisible(c.outlineShown);
        EXPECT_EQ(shop->bonus.complete(), c.complete) << c.level << " " << c.placed << " " << c.left;
    }
}

INSTANTIATE_TEST_SUITE_P(BonusKinds, FireflySwarmTest,
                         ::testing::Values(SwarmCase{21, 36, 0, true}, SwarmCase{29, 35, 2, true},
                                           SwarmCase{25, 36, 0, false}));

} // namespace
} // namespace larder4_test
