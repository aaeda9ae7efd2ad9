// A shop level's aids: the hint button, a thermometer, the magnet, the idle
// twinkle, and the tutorial pages that introduce them.
#include "games/larder4/tests/ShopFixture.h"
#include "games/larder_shared/SparkleSprite.h"

#include <algorithm>
#include <vector>

namespace larder4_test {
namespace {

// The aids of a shop scene: the hint counter and button, a hint, a
// thermometer, the magnet and the twinkle.
const std::string kAids = R"(
  numhints NumberSprite 10 4
  buttonhint RectButtonSprite 700 0 20 20 1
  hint_1 ShopItemSprite "dot.png" 600 300 128 0 0 0
  therm_1 ShopItemSprite "dot.png" 650 300 128 0 0 0
  magnet Sprite "dot.png" 700 400
  magnetPickUp AnimateSprite "dot.png" 0 0 1 1
  Twinkles SparkleSprite "dot.png" 0 0 1 1
)";

TEST_F(ShopExtrasTest, TheHintButtonSpendsAHintUntilTheLastHintEnds)
{
    load(kFiveItems + kAids, kFiveTexts);
    start(1);
    record().hintsHeld = 0;
    shop->changeHints(0);
    EXPECT_FALSE(buttonEnabled("buttonhint"));
    record().hintsHeld = 1;
    shop->changeHints(0);
    EXPECT_TRUE(buttonEnabled("buttonhint"));

    Customer* c = arrive();
    shop->dialogAction("buttonhint");
    EXPECT_EQ(record().hintsHeld, 0);
    EXPECT_TRUE(c->hintHeld);
    EXPECT_EQ(c->thoughtBubble->currentFrame, Customer::kHintFrame);
    EXPECT_FALSE(buttonEnabled("buttonhint"));
    EXPECT_TRUE(played(55));

    // A hint found while the customer still shows its hint waits for it.
    press(610, 310);
    EXPECT_FALSE(shop->sprite("hint_1")->isVisible());
    steps(30);
    EXPECT_EQ(record().hintsHeld, 1);
    EXPECT_EQ(record().hintFound[1][0], 1);
    EXPECT_FALSE(buttonEnabled("buttonhint"));
    c->hintHeld = false;
    shop->customerHintEnded();
    EXPECT_TRUE(buttonEnabled("buttonhint"));
}

// The tip that asks for the hint in the scene holds the level until that
// hint is picked up; meanwhile the hint button is off, as in any pause, so
// it spends nothing. The hint's arrival turns it on again.
TEST_F(ShopExtrasTest, TheHintTipTurnsTheHintButtonOffUntilItsHintArrives)
{
    load(kFiveItems + kAids + "  hint_popup_bubble Sprite \"dot.png\" 0 0\n", kFiveTexts);
    start(1);
    record().hintsHeld = 2;
    shop->changeHints(0);
    arrive();
    ASSERT_TRUE(buttonEnabled("buttonhint"));
    shop->intro.showHintTutorial();
    ASSERT_TRUE(shop->hintTutorialActive);
    EXPECT_FALSE(buttonEnabled("buttonhint"));
    press(705, 5);
    EXPECT_EQ(record().hintsHeld, 2) << "the hint button spends nothing";
    press(610, 310);
    steps(30);
    EXPECT_FALSE(shop->hintTutorialActive);
    EXPECT_EQ(record().hintsHeld, 3);
    EXPECT_TRUE(buttonEnabled("buttonhint"));
}

TEST_F(ShopExtrasTest, AThermometerReachesTheCustomersWaitingThen)
{
    load(kFiveItems + kAids, kFiveTexts);
    start(1);
    std::vector<Customer*> waiting{arrive(), arrive(), arrive()};
    // Not before the first five customers have come.
    EXPECT_EQ(press(655, 305), 3);
    EXPECT_TRUE(shop->sprite("therm_1")->isVisible());
    shop->customersSpawned = 5;
    press(655, 305);
    EXPECT_FALSE(shop->sprite("therm_1")->isVisible());
    EXPECT_EQ(record().thermometerFound[1][0], 1);
    steps(13);
    for (Customer* c : waiting)
        EXPECT_TRUE(c->thermometerOn);
    Customer* late = arrive();
    EXPECT_FALSE(late->thermometerOn);

    sprite::SpriteBase* wanted = shop->itemNamed(Customer::getName(*waiting[0]))->sprites[0]->sprite;
    pointer(window::Event::mouseMoved, wanted->x() + 5, wanted->y() + 5);
    EXPECT_EQ(waiting[0]->thoughtBubble->currentFrame, 8);
    pointer(window::Event::mouseMoved, wanted->x() + 360, wanted->y() + 400);
    EXPECT_EQ(waiting[0]->thoughtBubble->currentFrame, 0);
}

TEST_F(ShopExtrasTest, TheMagnetServesAWantedItemAndALevelStartEndsIt)
{
    // An item with a clear border of 8 pixels round its picture.
    std::vector<uint32_t> framed(1600, 0);
    for (int32_t y = 8; y < 32; ++y)
        std::fill_n(framed.begin() + y * 40 + 8, 24, 0xFFD03030u);
    load(item(1, 1, "framed.png", 100, 100) + kAids, {"apple@1"}, 2, "",
         {{"framed.png", testing_support::makePng(40, 40, framed)}});
    start(1);
    Customer* c = arrive();
    // Without the magnet a press on the border is a wrong click.
    EXPECT_EQ(press(103, 103), 3);
    EXPECT_EQ(shop->wrongClicks, 1);
    press(705, 405);
    EXPECT_TRUE(shop->magnetActive);
    EXPECT_FALSE(shop->sprite("magnet")->isVisible());
    EXPECT_EQ(record().magnetFound[1], 1);
    EXPECT_NE(scheduledCount("magnetDone"), -1);

    sprite::SpriteBase* wanted = shop->sprite("item_1");
    pointer(window::Event::mouseMoved, 120, 160);
    EXPECT_EQ(shop->magnet.target(), wanted);
    // With it the border is near enough: within 6 pixels of the picture.
    EXPECT_EQ(press(103, 103), 3);
    EXPECT_EQ(c->toFind, 0);
    EXPECT_EQ(shop->magnetUses, 1);

    // The steps of this pickup end no magnet of a later level.
    start(1);
    EXPECT_EQ(scheduledCount("magnetDone"), -1);
    EXPECT_EQ(scheduledCount("magnetAlmostDone"), -1);
    EXPECT_FALSE(shop->magnetActive);
}

// A served item's copy flies off on top of the scene with the item's
// picture while its customer still wants another copy. The magnet takes it
// for neither a press nor a target: it is no longer part of the scene, and
// it leaves the dialog when it has landed.
TEST_F(ShopExtrasTest, TheMagnetLeavesAServedCopyInFlightAlone)
{
    load(item(1, 1, "p0.png", 100, 100) + item(2, 1, "p0.png", 400, 300) + item(3, 1, "p0.png", 250, 420) + kAids,
         {"apple!apples@1"});
    start(1);
    Customer* c = arrive();
    ASSERT_EQ(c->toFind, 2);
    press(705, 405);
    ASSERT_TRUE(shop->magnetActive);
    press(110, 110);
    ASSERT_EQ(c->toFind, 1);

    EXPECT_EQ(press(110, 110), 3);
    EXPECT_EQ(c->toFind, 1) << "one item serves once";
    pointer(window::Event::mouseMoved, 110, 110);
    EXPECT_EQ(shop->magnet.target(), shop->sprite("item_3"));
    steps(120);
    pointer(window::Event::mouseMoved, 390, 290);
    EXPECT_EQ(shop->magnet.target(), shop->sprite("item_2"));
}

TEST_F(ShopExtrasTest, TheIdleTwinkleNeedsACustomerWithARequest)
{
    load(kFiveItems + kAids, kFiveTexts);
    start(1);
    for (const char* hidden : {"hint_1", "therm_1"})
        shop->sprite(hidden)->setVisible(false);
    sprite::SpriteBase* twinkle = shop->sprite("Twinkles");
    // No customer, then one without a request: one round of the slots and
    // no twinkle.
    shop->hints.giveAutoHint();
    EXPECT_FALSE(twinkle->isVisible());
    for (larder_shared::ShopItem* item : shop->items())
        item->requested = true;
    Customer* empty = arrive();
    shop->hints.giveAutoHint();
    EXPECT_FALSE(twinkle->isVisible());
    shop->releaseCustomer(empty);
    for (larder_shared::ShopItem* item : shop->items())
        item->requested = false;
    Customer* c = arrive();
    shop->hints.giveAutoHint();
    EXPECT_TRUE(twinkle->isVisible());
    sprite::SpriteBase* wanted = shop->itemNamed(Customer::getName(*c))->sprites[0]->sprite;
    EXPECT_EQ(static_cast<larder_shared::SparkleSprite*>(twinkle)->centreX, wanted->x());
}

const char* const kTutorialDialogs = "  HintsDlg DialogSprite:+hints.txt 100 100 600 400 1 0\n"
                                     "  HowToPlayDlg DialogSprite:+howto.txt 100 100 600 400 1 0\n";
const char* const kTutorialPage = R"(<sprites>
  HContinue RectButtonSprite 0 0 10 10 1
  gamehintstitle Sprite "dot.png" 0 0
  thermometertitle Sprite "dot.png" 0 0
  magnetstitle Sprite "dot.png" 0 0
  squirrelsandlicencestitle Sprite "dot.png" 0 0
<end>)";
const char* const kHowToPlayPage = R"(<sprites>
  GSHTPText NewFontSprite 0 0 1
  blitzmodetitle Sprite "dot.png" 0 0
<end>)";

TEST_F(ShopExtrasTest, TutorialsShowOnceAndShareTheOpenPage)
{
    load(kFiveItems, kFiveTexts, 2, kTutorialDialogs, {{"hints.txt", kTutorialPage}, {"howto.txt", kHowToPlayPage}});
    sprite::DialogSprite* page = canvas->hintsDialog;
    sprite::SpriteBase* button = page->sprite("HContinue");
    // Road position 2 on a first visit: the thermometer's.
    record().position = 2;
    start(1);
    EXPECT_TRUE(page->isVisible());
    EXPECT_TRUE(shop->paused);
    EXPECT_STREQ(button->name.c_str(), "ThermometerTutorialContinue");
    EXPECT_TRUE(page->sprite("thermometertitle")->isVisible());
    // Asked while the page is open: the magnet's flag and title, no second
    // pause; the squirrel's stays due.
    shop->paused = false;
    shop->intro.offerMagnetTutorial();
    EXPECT_EQ(record().magnetTutorialShown, 1);
    EXPECT_TRUE(page->sprite("magnetstitle")->isVisible());
    EXPECT_STREQ(button->name.c_str(), "MagnetTutorialContinue");
    EXPECT_FALSE(shop->paused);
    shop->intro.offerSquirrelTutorial();
    EXPECT_EQ(record().squirrelTutorialShown, 0);

    shop->dialogAction("MagnetTutorialContinue");
    EXPECT_FALSE(page->isVisible());
    EXPECT_STREQ(button->name.c_str(), "HContinue");
    start(1);
    EXPECT_FALSE(page->isVisible());

    // The how-to-play page: shop 2 at road position 1, once.
    record().position = 1;
    start(1);
    EXPECT_TRUE(canvas->howToPlayDialog->isVisible());
    EXPECT_EQ(record().howToPlayShown, 1);
    shop->dialogAction("GSHTPPlay");
    EXPECT_FALSE(shop->paused);
    canvas->howToPlayDialog->setVisible(false);
    start(1);
    EXPECT_FALSE(canvas->howToPlayDialog->isVisible());
}

// The in-level menu pauses a running level only; its Continue resumes it,
// and the failed page's replay starts the level again at the same visit
// with what the record has found.
TEST_F(ShopExtrasTest, TheMenuPausesOnlyARunningLevelAndAReplayKeepsTheVisitAndTheFinds)
{
    load(kFiveItems + kAids, kFiveTexts, 2, "  MiniMenuDlg DialogSprite:+mm.txt 100 100 600 400 1 0\n",
         {{"mm.txt",
           "<sprites>\n  MMRoadmap RectButtonSprite 0 0 10 10 1\n"
           "  MMblitzbtn RectButtonSprite 0 20 10 10 1\n<end>"}});
    record().howToPlayShown = 1;
    start(3);
    sprite::DialogSprite* menu = canvas->miniMenu;
    ASSERT_NE(menu, nullptr);
    shop->levelOver = true;
    shop->dialogAction("buttonmenu");
    EXPECT_FALSE(menu->isVisible()) << "the level is over";
    EXPECT_FALSE(shop->paused);

    shop->levelOver = false;
    shop->dialogAction("BUTTONMENU");
    EXPECT_TRUE(menu->isVisible());
    EXPECT_TRUE(shop->paused);
    EXPECT_TRUE(menu->sprite("MMRoadmap")->isVisible());
    EXPECT_FALSE(menu->sprite("MMblitzbtn")->isVisible());
    EXPECT_EQ(canvas->played, std::vector<int32_t>{55});
    shop->dialogAction("MMContinue");
    EXPECT_FALSE(menu->isVisible());
    EXPECT_FALSE(shop->paused);

    ASSERT_TRUE(shop->sprite("hint_1")->isVisible());
    record().hintFound[1][0] = 1;
    shop->levelOver = true;
    shop->paused = true;
    shop->dialogAction("RFReplayShop");
    EXPECT_FALSE(shop->levelOver);
    EXPECT_FALSE(shop->paused);
    EXPECT_EQ(shop->visit(), 3);
    EXPECT_EQ(record().hintFound[1][0], 1);
    EXPECT_FALSE(shop->sprite("hint_1")->isVisible()) << "a find stays found";
}

// A squirrel found just before the last customer is served: its tutorial,
// 25 steps later, comes after the level has ended. Offering it then would
// take the result page away (the tutorial clears the canvas's pages) and
// leave a finished level with no way on; it stays due instead.
TEST_F(ShopExtrasTest, ASquirrelsTutorialDueAfterTheLevelEndsLeavesTheResultAlone)
{
    load(kFiveItems, kFiveTexts, 2, kTutorialDialogs, {{"hints.txt", kTutorialPage}, {"howto.txt", kHowToPlayPage}});
    record().howToPlayShown = 1;
    record().position = 5;
    start(1);
    ASSERT_FALSE(canvas->hintsDialog->isVisible());
    shop->schedule(25, "doSquirrelLicenseHint");
    shop->levelOver = true;
    canvas->roundCompleteDialog->setVisible(true);
    steps(30);
    EXPECT_TRUE(canvas->roundCompleteDialog->isVisible());
    EXPECT_FALSE(canvas->hintsDialog->isVisible());
    EXPECT_EQ(record().squirrelTutorialShown, 0) << "still due";

    // In a level still running it comes as before.
    start(1);
    shop->schedule(25, "doSquirrelLicenseHint");
    steps(30);
    EXPECT_TRUE(canvas->hintsDialog->isVisible());
    EXPECT_EQ(record().squirrelTutorialShown, 1);
}

} // namespace
} // namespace larder4_test
