// The shop level on a small fixture scene, without a window: arrivals,
// requests, clicks and the lockout, the clock, the stars, the end of the
// level and its result, and the checks on record tables and texts.
#include "games/larder4/Customer.h"
#include "games/larder4/Fireflies.h"
#include "games/larder4/Larder4Canvas.h"
#include "games/larder4/Larder4Shop.h"
#include "games/larder4/ProgressRecord.h"
#include "games/larder4/RoadMap.h"
#include "games/larder4/ShopItemSprite.h"
#include "games/larder_shared/RainSprite.h"
#include "games/larder_shared/SparkleSprite.h"
#include "oldengine/sprite/AnimateSprite.h"
#include "oldengine/sprite/ButtonMixin.h"
#include "oldengine/sprite/NewFontSprite.h"
#include "oldengine/sprite/NumberSprite.h"
#include "oldengine/sprite/User.h"
#include "oldengine/window/Event.h"
#include "oldengine/window/ImageWin32.h"
#include "testing/ArchiveFixture.h"
#include "testing/ImageFiles.h"
#include "testing/MessageBoxRecorder.h"
#include "testing/TempHome.h"

#include "games/larder_shared/tests/ShopSceneFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

using larder4::Customer;
using larder4::Larder4Canvas;
using larder4::Larder4Shop;
using larder4::ProgressRecord;

namespace {

// A canvas that notes the sounds it is asked to play.
class SoundCanvas : public Larder4Canvas {
public:
    // Records the index and plays nothing: the base class is not called. The order is kept, so a
    // test can compare the whole sequence, as the star test does.
    void playSound(int32_t index) override { played.push_back(index); }
    std::vector<int32_t> played;
};

// The end mark is left off because load() appends it after a test's own canvas lines. Text after a
// + names the archive item with the sprite's children, so shop.txt, rc.txt and rf.txt must be in
// the archive.
const char* const kShopManifest = R"(<sprites>
  thoughtbubble AnimateSprite "bubble.png" 0 0 10 1
  binoculars AnimateSprite "bubble.png" 0 0 10 1
  itemname NewFontSprite 0 0 1
  Shop2 Larder4Shop:+shop.txt 0 0 800 600 1 0
  RoadMap RoadMap 0 0 800 600 1 0
  RoundCompleteDlg DialogSprite:+rc.txt 100 100 600 400 1 0
  RoundFailDlg DialogSprite:+rf.txt 100 100 600 400 1 0
)";

// The parts of the level the fixture scenes share.
const std::string kParts = std::string(larder_shared_test::kShopSceneParts) + "<end>";

const char* const kResult = R"(<sprites>
  Star AnimateSprite "dot.png" 270 90 3 1
  goodjobtitle Sprite "dot.png" 0 0
  perfecttitle Sprite "dot.png" 0 0
  newrecordtitle Sprite "dot.png" 0 0
  RCText NewFontSprite 300 173 1
  MMRoadmap RectButtonSprite 230 300 100 30 1
  MMRoadmapgoodjob RectButtonSprite 230 300 100 30 1
  RCSubmit RectButtonSprite 230 300 100 30 1
<end>)";

const char* const kFail = R"(<sprites>
  RFText NewFontSprite 300 150 1
<end>)";

using larder_shared_test::archiveText;
using larder_shared_test::item;

// A test first calls load(), which fills shop, then start(), and drives the level through steps(),
// press() and arrive(). Before load() shop is null. The canvas finds the shop by the name Shop2
// whatever level is played, since the level number is set on it afterwards.
class ShopTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // The member initialisers create both with new, so the fixture holds a reference to each
        // and gives it back here. The archive and the temporary folders are members and outlast
        // these calls. shop came from a lookup and is not released.
        canvas->release();
        user->release();
    }

    // Loads the canvas with the scene (item lines) and the item texts
    // ITEM_<level>_1, ITEM_<level>_2, ... in order.
    // Extra canvas lines add dialogs, each with its sub-manifest in dialogs.
    void load(const std::string& scene, const std::vector<std::string>& texts, int32_t level = 2,
              const std::string& canvasLines = "", const lang_test::ArchiveFixture::Items& dialogs = {})
    {
        user->open("Larder4");
        // Texts and pictures are found by item name, so the list must be complete before the
        // archive opens and the canvas loads. A % in a result text takes the count: "Only %
        // served." becomes "Only 9 served."
        lang_test::ArchiveFixture::Items items{
            {"datfile", kShopManifest + canvasLines + "<end>"},
            {"shop.txt", "<sprites>\n" + scene + kParts},
            {"rc.txt", kResult},
            {"rf.txt", kFail},
            {"RCText3", archiveText("Perfect! All % served.")},
            {"RCText1", archiveText("Good job! % served.")},
            {"RCText2", archiveText("Well done! % served.")},
            {"RFText", archiveText("Only % served.")},
            {"RFTextBonus", archiveText("Only % found.")},
            {"bubble.png", testing_support::makePng(1200, 100, std::vector<uint32_t>(120000, 0xFFFFFFFFu))},
            {"SUText13", archiveText("A trophy: ")},
            {"TROPHY_NAME_4", archiveText("Speedy")},
        };
        items.insert(items.end(), dialogs.begin(), dialogs.end());
        larder_shared_test::addScenePictures(items);
        // Numbers start at 1: for level 2 the first text becomes ITEM_2_1. The level passed to
        // load() has to match the number the test plays, or the level's texts stand under other
        // names.
        for (size_t k = 0; k < texts.size(); ++k)
            items.emplace_back("ITEM_" + std::to_string(level) + "_" + std::to_string(k + 1), archiveText(texts[k]));
        archive.open(items);
        canvas->setup(folder.path().string().c_str(), user, "+datfile", -1);
        ASSERT_TRUE(canvas->load());
        shop = dynamic_cast<Larder4Shop*>(canvas->sprite("Shop2"));
        ASSERT_NE(shop, nullptr);
    }

    // A reference to the live record: tests write earlier finds into it before a start and read
    // results from it after. To compare before and after, take a copy.
    ProgressRecord& record() { return Larder4Canvas::record(); }

    void start(int32_t visit)
    {
        // Plays level 2 whatever load() was given, so tests of other levels make these calls
        // themselves. Visit 0 is a blitz. The sounds are cleared last, which keeps those of the
        // start itself out of a test's list.
        shop->setLevelNumber(2);
        shop->startLevel(visit);
        shop->setVisible(true);
        canvas->played.clear();
    }

    void steps(int32_t count)
    {
        // Goes through the canvas and not the shop, so that commands waiting in canvas->scheduled
        // count down as well.
        for (int32_t i = 0; i < count; ++i)
            canvas->nextFrame();
    }

    int32_t press(int32_t x, int32_t y)
    {
        // Hands the event straight to the shop. The returned 3 does not tell a served item from a
        // wrong click: tests get it for both.
        window::Event e(shop, shop, window::Event::mousePressed);
        e.x = x;
        e.y = y;
        e.count = 1;
        return shop->mousePressed(&e);
    }

    // A customer in the first free slot with a request.
    Customer* arrive()
    {
        // Bypasses the arrival delays by asking for a customer directly. addCustomer() writes the
        // slot; if it stays negative, the failure is noted and the caller gets null.
        int32_t slot = -1;
        EXPECT_TRUE(shop->addCustomer(slot));
        EXPECT_GE(slot, 0);
        return slot >= 0 ? shop->customers[size_t(slot)] : nullptr;
    }

    int32_t scheduledCount(const char* command)
    {
        // Gives the steps left for the first scheduled command with this name, letter case
        // ignored. None is -1, because 0 could be a real count.
        for (int32_t i = 0; i < canvas->scheduled.count(); ++i) {
            auto* action = static_cast<sprite::GameCanvas3::FrameNotify*>(canvas->scheduled.get(i));
            if (action->command.equalsIgnoreCase(command))
                return action->count;
        }
        return -1;
    }

    bool showing(const char* dialog, const char* child)
    {
        auto* d = dynamic_cast<sprite::DialogSprite*>(canvas->sprite(dialog));
        sprite::SpriteBase* s = d ? d->sprite(child) : nullptr;
        return s && s->isVisible();
    }

    std::string text(const char* dialog, const char* child)
    {
        auto* d = dynamic_cast<sprite::DialogSprite*>(canvas->sprite(dialog));
        auto* s = d ? dynamic_cast<sprite::NewFontSprite*>(d->sprite(child)) : nullptr;
        return s ? s->getText().c_str() : "";
    }

    testing_support::TempHome home;
    testing_support::TempFolder folder;
    lang_test::ArchiveFixture archive;
    testing_support::MessageBoxRecorder boxes;
    sprite::User* user = new sprite::User;
    SoundCanvas* canvas = new SoundCanvas;
    Larder4Shop* shop = nullptr;
};

// Five single items of categories 1, 4, 2, 3 and 1.
const std::string kFiveItems = item(1, 1, "p0.png", 100, 100) + item(2, 2, "p1.png", 200, 100)
    + item(3, 3, "p2.png", 300, 100) + item(4, 4, "p3.png", 400, 100) + item(5, 5, "p4.png", 500, 100);
// Text n belongs to item number n. The digit after @ is the category, and the whole text, with
// that ending, is the key for itemNamed() and what Customer::getName() returns.
const std::vector<std::string> kFiveTexts{"apple!apples@1", "pear@4", "plum@2", "fig@3", "lime@1"};

TEST_F(ShopTest, CustomersArriveAfterTheirDelaysWhileFewerThanFiveStand)
{
    load(kFiveItems, kFiveTexts);
    start(1);
    std::vector<int32_t> arrivals;
    for (int32_t step = 1; step <= 200; ++step) {
        const int32_t before = shop->customersSpawned;
        steps(1);
        if (shop->customersSpawned > before)
            arrivals.push_back(step);
    }
    // The first customer comes at step 51, the next ones after 5, 6, 7 and 8 more steps. With five
    // standing, the remaining 123 steps of the 200 bring nobody.
    EXPECT_EQ(arrivals, (std::vector<int32_t>{51, 56, 62, 69, 77}));
    EXPECT_EQ(shop->countCustomers(), 5);

    // From then on a customer comes only into a free slot: at the next try
    // once one frees, and from the seventh on 30 steps apart.
    shop->releaseCustomer(shop->customers[2]);
    arrivals.clear();
    for (int32_t step = 1; step <= 100; ++step) {
        const int32_t before = shop->customersSpawned;
        steps(1);
        if (shop->customersSpawned > before) {
            arrivals.push_back(step);
            // Freeing the slot again at once keeps the limit of five from holding up the next
            // arrival, so the gaps show the delays alone.
            shop->releaseCustomer(shop->customers[2]);
        }
    }
    // arrivals[0] belongs to the sixth customer. If it comes at step 1, the others follow at 11,
    // 42 and 73, and a fifth would come at 104, past the loop; a start at step 10 still fits four,
    // the last at 82.
    ASSERT_EQ(arrivals.size(), 4u);
    EXPECT_LE(arrivals[0], 10);
    EXPECT_EQ(arrivals[1] - arrivals[0], 10);
    EXPECT_EQ(arrivals[2] - arrivals[1], 31);
    EXPECT_EQ(arrivals[3] - arrivals[2], 31);
}

TEST_F(ShopTest, RequestsFollowTheVisitsQuotasAndCopies)
{
    load(kFiveItems, kFiveTexts);
    start(1);
    // Visit 1 allows no category 4 in the first pass: four customers take
    // the other four items.
    for (int32_t i = 0; i < 4; ++i) {
        Customer* c = arrive();
        ASSERT_NE(c, nullptr);
        EXPECT_STRNE(Customer::getName(*c).c_str(), "pear@4");
    }
    // Quotas are indexed by category minus one: [3] is category 4, the pear's.
    EXPECT_EQ(shop->categoryQuota[3], 0);

    // A visit beyond the table keeps the values in place.
    start(3);
    // Taken by value, as the next start() works on the same member. Equal values after visit 7
    // mean that start left those of visit 3 alone.
    const auto third = shop->categoryQuota;
    const int32_t budget = shop->foundBudget;
    start(7);
    EXPECT_EQ(shop->categoryQuota, third);
    EXPECT_EQ(shop->foundBudget, budget);
}

TEST_F(ShopTest, SixCopiesAreAskedForTwoToFourAtOnceAndAllInABlitz)
{
    std::string scene;
    for (int32_t n = 1; n <= 6; ++n)
        scene += item(n, 1, "p0.png", 60 * n, 200);
    load(scene, {"egg@1"});
    // The number asked for can differ between starts, so one arrival proves little; twenty starts
    // try the range 2 to 4. The six sprites carry item number 1 and so form one item with six
    // copies.
    for (int32_t round = 0; round < 20; ++round) {
        start(1);
        Customer* c = arrive();
        ASSERT_NE(c, nullptr);
        EXPECT_GE(c->toFind, 2);
        EXPECT_LE(c->toFind, 4);
    }
    start(0);
    Customer* c = arrive();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->toFind, 6);
}

TEST_F(ShopTest, AClickServesTheWantedItemUnderAnUnwantedOne)
{
    // "fig" lies on top of "apple"; the only customer wants the apple.
    load(item(1, 1, "p0.png", 100, 100) + item(2, 2, "p1.png", 100, 100), {"apple@1", "fig@1"});
    start(1);
    // An item already marked as requested is passed over, which leaves the apple as the single
    // choice for the customer.
    shop->itemNamed("fig@1")->requested = true;
    Customer* c = arrive();
    ASSERT_STREQ(Customer::getName(*c).c_str(), "apple@1");
    EXPECT_EQ(press(120, 120), 3);
    EXPECT_EQ(c->toFind, 0);
    EXPECT_FALSE(shop->sprite("item_1")->isVisible());
    EXPECT_TRUE(shop->sprite("item_2")->isVisible());
    // The fig on top is neither served nor counted as a mistake, since the click finds a wanted
    // item beneath it.
    EXPECT_EQ(shop->wrongClicks, 0);
    EXPECT_EQ(record().itemTagsB[1][0], 1);
}

TEST_F(ShopTest, WrongClicksCountOnlyInThePlayArea)
{
    load(item(1, 1, "p0.png", 100, 8), {"apple@1"});
    start(1);
    Customer* c = arrive();
    // The top bar: the item there is not served and nothing counts.
    press(120, 26);
    EXPECT_EQ(c->toFind, 1);
    struct Case {
        int32_t y;
        bool wrong;
    };
    for (const Case& k : {Case{28, false}, Case{31, true}, Case{514, true}, Case{515, false}}) {
        // Reset so that a case sees its own click alone. At x 600 there is no item, so the height
        // decides: 514 is the last row that counts, 515 is outside.
        shop->wrongClicks = 0;
        press(600, k.y);
        EXPECT_EQ(shop->wrongClicks, k.wrong ? 1 : 0) << k.y;
    }
}

TEST_F(ShopTest, FourWrongClicksWithinTwoSecondsLockTheLevel)
{
    load(kFiveItems, kFiveTexts);
    start(1);
    // The clicks fall at steps 0, 10, 20 and 30, inside two seconds. The loop's last ten steps
    // already run with the level locked.
    for (int32_t i = 0; i < 4; ++i) {
        press(600, 300);
        steps(10);
    }
    EXPECT_TRUE(shop->lockedOut);
    EXPECT_EQ(shop->lockouts, 1);
    EXPECT_TRUE(shop->sprite("noGoCursor")->isVisible());
    // Clicks while locked only sound.
    press(600, 300);
    EXPECT_EQ(canvas->played.back(), 58);
    steps(100);
    EXPECT_FALSE(shop->lockedOut);
    EXPECT_FALSE(shop->sprite("noGoCursor")->isVisible());

    // Three, a pause of more than two seconds, one more: no lockout.
    start(1);
    // Three clicks are one short of a lockout. After 60 steps they have lapsed, so the next click
    // starts a new count at 1 and does not complete the four.
    for (int32_t i = 0; i < 3; ++i)
        press(600, 300);
    steps(60);
    press(600, 300);
    EXPECT_FALSE(shop->lockedOut);
    EXPECT_EQ(shop->wrongClicks, 1);
}

TEST_F(ShopTest, ThePauseKeyStopsTheClockAndTheCustomers)
{
    load(kFiveItems, kFiveTexts);
    start(1);
    steps(30);
    window::Event key(shop, shop, window::Event::keyTyped);
    key.key = 'p';
    shop->keyTyped(&key);
    const int32_t time = shop->timeLeft;
    const int32_t frame = shop->frameInSecond;
    steps(200);
    EXPECT_EQ(shop->timeLeft, time);
    EXPECT_EQ(shop->frameInSecond, frame);
    EXPECT_EQ(shop->customersSpawned, 0);
    EXPECT_TRUE(shop->sprite("pauseScreen")->isVisible());
    key.key = 'P';
    shop->keyTyped(&key);
    EXPECT_FALSE(shop->sprite("pauseScreen")->isVisible());
    // The pause freezes the first customer's delay and does not restart it: 30 steps before and 22
    // after make 52, just past the 51 that the first arrival takes.
    steps(22);
    EXPECT_EQ(shop->customersSpawned, 1);
}

TEST_F(ShopTest, TheClockEndsTheLevelAndTheServedCountRatesIt)
{
    load(kFiveItems, kFiveTexts);
    struct Case {
        int32_t served;
        bool passed;
        int32_t starFrame;
        const char* title;
    };
    // Ten served is the least that passes. Star frame 0 stands for 10 to 12, frame 1 for 13 and
    // 14, frame 2 for 15, and the perfect title needs the full 15.
    const Case cases[] = {{9, false, -1, nullptr},       {10, true, 0, "goodjobtitle"}, {12, true, 0, "goodjobtitle"},
                          {13, true, 1, "goodjobtitle"}, {14, true, 1, "goodjobtitle"}, {15, true, 2, "perfecttitle"}};
    for (const Case& k : cases) {
        start(1);
        // The cases share one canvas, so dialogs and titles shown for the case before are hidden
        // by hand.
        canvas->roundCompleteDialog->setVisible(false);
        canvas->roundFailDialog->setVisible(false);
        for (const char* title : {"goodjobtitle", "perfecttitle"})
            static_cast<sprite::DialogSprite*>(canvas->sprite("RoundCompleteDlg"))->sprite(title)->setVisible(false);
        shop->customersServed = k.served;
        // One second left, at its 25th frame: the next step runs the clock out.
        shop->timeLeft = 1;
        shop->frameInSecond = 25;
        steps(1);
        EXPECT_TRUE(shop->levelOver);
        EXPECT_EQ(scheduledCount("endLevel"), 25) << k.served;
        // Three waits follow one another: 25 steps to endLevel, 25 to the trophy check it
        // schedules, and 2 to reallyEndLevel, which brings the result.
        steps(25 + 25 + 2);
        EXPECT_EQ(canvas->roundFailDialog->isVisible(), !k.passed) << k.served;
        EXPECT_EQ(canvas->roundCompleteDialog->isVisible(), k.passed) << k.served;
        if (k.passed) {
            auto* star = dynamic_cast<sprite::AnimateSprite*>(
                static_cast<sprite::DialogSprite*>(canvas->sprite("RoundCompleteDlg"))->sprite("Star"));
            EXPECT_EQ(star->currentFrame, k.starFrame) << k.served;
            EXPECT_TRUE(showing("RoundCompleteDlg", k.title)) << k.served;
            EXPECT_EQ(record().visitPassed[1][0], 1);
        } else {
            EXPECT_EQ(text("RoundFailDlg", "RFText"), "Only 9 served.");
        }
    }
    EXPECT_EQ(record().roundScores[1][0], 15);
    EXPECT_EQ(text("RoundCompleteDlg", "RCText"), "Perfect! All 15 served.");
}

TEST_F(ShopTest, TheLastCustomerEndsTheLevelTwentyStepsLater)
{
    load(kFiveItems, kFiveTexts);
    start(1);
    Customer* c = arrive();
    shop->customersServed = 14;
    shop->customersTotal = 15;
    auto* wanted = dynamic_cast<larder4::ShopItemSprite*>(shop->itemNamed(Customer::getName(*c))->sprites[0]->sprite);
    ASSERT_NE(wanted, nullptr);
    // The test does not fix which item the customer wants, so the click is aimed by the sprite's
    // own position.
    press(wanted->left() + 20, wanted->top() + 20);
    // The customer counts as served some steps after the click. Stopping at that very step lets
    // the schedule still read the full 20; the bound of 60 ends the loop if it does not happen.
    for (int32_t step = 0; step < 60 && shop->customersServed < 15; ++step)
        steps(1);
    EXPECT_EQ(shop->customersServed, 15);
    EXPECT_TRUE(shop->levelOver);
    EXPECT_EQ(scheduledCount("endLevel"), 20);
    EXPECT_NE(std::find(canvas->played.begin(), canvas->played.end(), 14), canvas->played.end());
}

TEST_F(ShopTest, StarsTenToFifteenFlyInWithTheirSounds)
{
    load(kFiveItems, kFiveTexts);
    start(1);
    for (int32_t n = 1; n <= 15; ++n)
        shop->showStar(n);
    // Stars 1 to 9 are silent. The six sounds are 10 for stars 10 to 12, 11 for 13 and 14, and 12
    // for 15, the same groups as the frames of the result's star.
    EXPECT_EQ(canvas->played, (std::vector<int32_t>{10, 10, 10, 11, 11, 12}));
    for (int32_t n = 1; n <= 15; ++n)
        EXPECT_TRUE(shop->sprite(lang::String("star") + n)->isVisible()) << n;
}

TEST_F(ShopTest, AReplayOfLevelOneFromTheResultShowersNewConfetti)
{
    load(kFiveItems, kFiveTexts, 1);
    shop->setLevelNumber(1);
    shop->startLevel(1);
    shop->setVisible(true);
    sprite::SpriteBase* spent = shop->confetti;
    ASSERT_NE(spent, nullptr);
    // The extra reference keeps the old shower readable after the scene has let it go, and its
    // address from being reused, which would spoil the comparison of the two pointers.
    spent->addRef();
    shop->dialogAction("RCReplay");
    EXPECT_NE(shop->confetti, nullptr);
    EXPECT_NE(shop->confetti, spent);
    EXPECT_TRUE(shop->confetti->isVisible());
    EXPECT_FALSE(spent->isVisible()) << "the spent shower leaves the scene";
    spent->release();
}

TEST_F(ShopTest, TheFirstShopAtItsFirstVisitShowsTheRecordsMilesOnTheRoadMap)
{
    load(kFiveItems, kFiveTexts);
    larder4::RoadMap* map = canvas->roadMap;
    ASSERT_NE(map, nullptr);
    for (const char* counter : {"odometernumbers", "numtripcomplete"}) {
        auto* number = new sprite::NumberSprite();
        map->addNamedSprite(counter, number);
        // 900 differs from the record's 40, so a counter still at 900 after visit 2 was not
        // written. The map keeps the sprite, so the test can give up its own reference.
        number->setValue(900);
        number->release();
    }
    auto miles = [map](const char* counter) {
        return dynamic_cast<sprite::NumberSprite*>(map->sprite(counter))->getDisplayValue();
    };
    record().odometerMiles = 40;
    start(2);
    EXPECT_EQ(miles("odometernumbers"), 900) << "only the first visit";
    start(1);
    EXPECT_EQ(miles("odometernumbers"), 40);
    EXPECT_EQ(miles("numtripcomplete"), 40);
}

TEST_F(ShopTest, ABlitzTimeCountsStepsAsTwentyFifthsOfASecond)
{
    load(kFiveItems, kFiveTexts);
    start(0);
    // The 95 seconds taken give 950 tenths; the 13 of 25 steps in the running second add 5, so 955
    // is stored.
    shop->timeLeft = 30000 - 95;
    shop->frameInSecond = 13;
    // Action commands match without regard to letter case, unlike the completion texts sent to
    // receive().
    shop->handleAction(canvas, "ENDLEVEL");
    EXPECT_TRUE(shop->paused);
    EXPECT_EQ(record().blitzTimes[1][0], 955);
    EXPECT_TRUE(shop->newRecord);
    EXPECT_EQ(scheduledCount("Delay check trophies"), 25);
}

TEST_F(ShopTest, CompletionTextsMatchAsTheirRowsSay)
{
    load(kFiveItems, kFiveTexts);
    start(1);
    sprite::SpriteBase* lowTime = shop->sprite("lowtime");
    lowTime->setVisible(true);
    auto send = [&](const char* text) {
        auto* command = new lang::String(text);
        window::Event e(lowTime, 7, command);
        // The test drops its reference as soon as the event has the text; the event then has to
        // keep it alive until receive() has read it.
        command->release();
        shop->receive(&e);
    };
    send("ShowFalse");
    EXPECT_TRUE(lowTime->isVisible());
    send("showfalse");
    EXPECT_FALSE(lowTime->isVisible());
    // Slots and stars outside their ranges name nothing.
    for (const char* text : {"showchosenitem7", "itemreachedlocation-1", "shootstar16", "starreacheddest0"})
        send(text);
    EXPECT_EQ(shop->customersServed, 0);
}

TEST_F(ShopTest, TablesAreWrittenOnlyWithinTheirRanges)
{
    // Categories outside 1-4 count as 1.
    load(kFiveItems, {"apple@0", "pear@9", "plum@-2", "fig@4", "lime"});
    start(1);
    for (const char* name : {"apple@0", "pear@9", "plum@-2", "lime"})
        EXPECT_EQ(shop->itemNamed(name)->category, 1) << name;
    EXPECT_EQ(shop->itemNamed("fig@4")->category, 4);

    // Visit 6: the record keeps five visits; no score or request row moves.
    ProgressRecord before = record();
    // A shop's row holds five visits, indexes 0 to 4. Visit 6 would be index 5, which in memory is
    // the start of the next shop's row, so the whole tables are compared and not one row.
    start(6);
    arrive();
    shop->customersServed = 3;
    shop->handleAction(canvas, "endLevel");
    EXPECT_EQ(std::memcmp(before.roundScores, record().roundScores, sizeof before.roundScores), 0);
    EXPECT_EQ(std::memcmp(before.visitRequests, record().visitRequests, sizeof before.visitRequests), 0);

    // A road position beyond 16 sets no stop.
    record().position = 40;
    record().currentShop = 2;
    shop->customersServed = 12;
    before = record();
    shop->showLevelResult(false);
    EXPECT_EQ(std::memcmp(before.stopDone, record().stopDone, sizeof before.stopDone), 0);
}

TEST_F(ShopTest, StoredRequestsNamingNoItemAreDropped)
{
    load(kFiveItems, kFiveTexts);
    ProgressRecord& r = record();
    r.itemTagsA[1][0] = 1;
    int16_t* requests = r.visitRequests[1][0];
    std::fill(requests, requests + ProgressRecord::kRequests, int16_t(-1));
    requests[0] = 2;
    // Five items have the indexes 0 to 4, so 5 is one too high. 400 and -7 are dropped too, and
    // the -1 filling marks empty places.
    requests[1] = 5;
    requests[2] = 400;
    requests[3] = -7;
    start(1);
    EXPECT_TRUE(shop->replayActive);
    EXPECT_EQ(shop->replayList, (std::vector<int32_t>{2}));
}

TEST_F(ShopTest, ABlitzStopsWhenEveryNameWasAskedForAndSkipsHiddenOnes)
{
    load(kFiveItems, kFiveTexts);
    start(0);
    EXPECT_EQ(shop->customersGoal, 5);
    // Hidden after the start, when the goal already counts five names. The plum is then dropped in
    // place of being asked for, which lowers goal and total to 4.
    shop->sprite("item_3")->setVisible(false);
    std::vector<std::string> asked;
    for (int32_t i = 0; i < 5; ++i) {
        int32_t slot = -1;
        shop->customersAtOnce = 10;
        if (shop->addCustomer(slot) && slot >= 0 && shop->customers[size_t(slot)]->toFind > 0) {
            asked.push_back(Customer::getName(*shop->customers[size_t(slot)]).c_str());
            shop->releaseCustomer(shop->customers[size_t(slot)]);
        }
    }
    std::sort(asked.begin(), asked.end());
    EXPECT_EQ(asked, (std::vector<std::string>{"apple!apples@1", "fig@3", "lime@1", "pear@4"}));
    EXPECT_EQ(shop->customersGoal, 4);
    EXPECT_EQ(shop->customersTotal, 4);
    EXPECT_TRUE(shop->blitzOrder.empty());
}

TEST_F(ShopTest, ABonusLevelsItemZeroTouchesNoRecordTable)
{
    load(item(0, 1, "p0.png", 100, 100) + item(1, 2, "p1.png", 200, 100), {"cup@1", "mug@1"}, 25);
    ProgressRecord& r = record();
    r.bonusShop = 25; // collect-it
    // Level 25 uses row 24, and item 0 would give column -1. With 200 columns that is the last
    // cell of the row before, [23][199], so a stray write would show there.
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
        // Index 2 is road position 3. Both passes use the same record and canvas, so what the won
        // pass sets is cleared before the lost one.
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
            // The level's clock starts at 300 seconds and 200 are left, so 100 were used.
            EXPECT_EQ(r.levelSeconds[2], 100);
            EXPECT_EQ(canvas->screen, Larder4Canvas::roadMapScreen);
        } else {
            EXPECT_FALSE(canvas->tripFinished);
            EXPECT_EQ(text("RoundFailDlg", "RFText"), "Only 7 found.");
        }
    }
}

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

const char* const kTrophyDialog = "  ShopUnlockDlg DialogSprite:+su.txt 100 100 600 400 1 0\n";
const char* const kTrophyChildren = R"(<sprites>
  TrophyTitle Sprite "dot.png" 0 0
  newtrophys AnimateSprite "bubble.png" 0 0 16 1
  SUText NewFontSprite 0 0 1
  SUContinue RectButtonSprite 0 0 10 10 1
<end>)";

const char* const kTutorialDialogs = "  HintsDlg DialogSprite:+hints.txt 100 100 600 400 1 0\n"
                                     "  HowToPlayDlg DialogSprite:+howto.txt 100 100 600 400 1 0\n";
// One continue button serves the four tutorials: the level gives it the name of the page shown,
// and that name is what dialogAction() receives.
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

// Adds what the collectibles, tutorials, bonus levels and scenery need: pointer moves and releases
// beside press(), and lookups of dialogs, buttons and sounds.
class ShopExtrasTest : public ShopTest {
protected:
    void pointer(int32_t type, int32_t x, int32_t y)
    {
        window::Event e(shop, shop, type);
        e.x = x;
        e.y = y;
        if (type == window::Event::mouseMoved)
            shop->mouseMoved(&e);
        else
            shop->mouseReleased(&e);
    }

    sprite::DialogSprite* dialog(const char* name) { return dynamic_cast<sprite::DialogSprite*>(canvas->sprite(name)); }

    bool buttonEnabled(const char* name)
    {
        sprite::ButtonMixin* button = sprite::ButtonMixin::of(shop->sprite(name));
        return button && button->isEnabled();
    }

    bool played(int32_t sound)
    {
        return std::find(canvas->played.begin(), canvas->played.end(), sound) != canvas->played.end();
    }
};

TEST_F(ShopExtrasTest, TrophiesArePresentedOneByOneBeforeTheResult)
{
    load(kFiveItems, kFiveTexts, 2, kTrophyDialog, {{"su.txt", kTrophyChildren}});
    start(1);
    std::fill_n(record().licencePlateFound, 16, uint8_t(1));
    shop->customersServed = 15;
    shop->timeLeft = 200;
    shop->levelOver = true;
    sprite::DialogSprite* trophyDialog = canvas->shopUnlockDialog;
    ASSERT_NE(trophyDialog, nullptr);
    shop->checkTrophies();
    EXPECT_EQ(text("ShopUnlockDlg", "SUText"), "A trophy: Speedy");
    std::vector<int32_t> shown;
    // The bound of five ends the loop should the dialog stay open. NewTrophyContinue either brings
    // the next trophy into the same dialog or closes it.
    while (trophyDialog->isVisible() && shown.size() < 5) {
        EXPECT_TRUE(shop->paused);
        EXPECT_STREQ(trophyDialog->sprite("SUContinue")->name.c_str(), "NewTrophyContinue");
        // The picture's frame number is the trophy number, so the frames seen give the order of
        // award.
        shown.push_back(static_cast<sprite::AnimateSprite*>(trophyDialog->sprite("newtrophys"))->currentFrame);
        shop->dialogAction("NewTrophyContinue");
    }
    EXPECT_EQ(shown, (std::vector<int32_t>{4, 15, 6}));
    EXPECT_EQ(record().trophies[4] + record().trophies[15] + record().trophies[6], 3);
    EXPECT_STREQ(trophyDialog->sprite("SUContinue")->name.c_str(), "SUContinue");
    EXPECT_EQ(scheduledCount("reallyEndLevel"), 2);
}

TEST_F(ShopExtrasTest, TheHintButtonSpendsAHintUntilTheLastHintEnds)
{
    load(kFiveItems + kAids, kFiveTexts);
    start(1);
    record().hintsHeld = 0;
    // A change of 0 leaves the stock alone and brings the button in line with a count the test
    // wrote directly. The count is set after start(), which would raise it to at least 1.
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
    // Two conditions hold the button: a hint in stock and no customer still showing one. The found
    // hint meets the first after its flight, so the stock reads 1 while the button stays off until
    // customerHintEnded().
    EXPECT_EQ(record().hintsHeld, 1);
    EXPECT_EQ(record().hintFound[1][0], 1);
    EXPECT_FALSE(buttonEnabled("buttonhint"));
    c->hintHeld = false;
    shop->customerHintEnded();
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
    // 360 across and 400 down is some 538 pixels from the item's corner, far beyond the 250 past
    // which the reading is 0.
    pointer(window::Event::mouseMoved, wanted->x() + 360, wanted->y() + 400);
    EXPECT_EQ(waiting[0]->thoughtBubble->currentFrame, 0);
}

TEST_F(ShopExtrasTest, TheMagnetServesAWantedItemAndALevelStartEndsIt)
{
    // An item with a clear border of 8 pixels round its picture.
    std::vector<uint32_t> framed(1600, 0);
    // Rows 8 to 31 get 24 opaque pixels from column 8 on; row 8 starts at 8 * 40 + 8 = 328. The
    // rest stays 0, fully clear.
    for (int32_t y = 8; y < 32; ++y)
        std::fill_n(framed.begin() + y * 40 + 8, 24, 0xFFD03030u);
    load(item(1, 1, "framed.png", 100, 100) + kAids, {"apple@1"}, 2, "",
         {{"framed.png", testing_support::makePng(40, 40, framed)}});
    start(1);
    Customer* c = arrive();
    // Without the magnet a press on the border is a wrong click.
    EXPECT_EQ(press(103, 103), 3);
    // The point lies 3 pixels inside the item's frame but 5 short of the coloured part on both
    // axes, so a hit is judged by the pixels and not by the rectangle.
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
    // -1 means the commands are gone from the schedule. Left there, they would fire in the new
    // level and end a magnet picked up in it.
    EXPECT_EQ(scheduledCount("magnetDone"), -1);
    EXPECT_EQ(scheduledCount("magnetAlmostDone"), -1);
    EXPECT_FALSE(shop->magnetActive);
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
    // With each item marked as requested nothing is left to ask for, so the customer arrives
    // without a request.
    for (auto& entry : shop->itemTable)
        entry.second->requested = true;
    Customer* empty = arrive();
    shop->hints.giveAutoHint();
    EXPECT_FALSE(twinkle->isVisible());
    shop->releaseCustomer(empty);
    for (auto& entry : shop->itemTable)
        entry.second->requested = false;
    Customer* c = arrive();
    shop->hints.giveAutoHint();
    EXPECT_TRUE(twinkle->isVisible());
    sprite::SpriteBase* wanted = shop->itemNamed(Customer::getName(*c))->sprites[0]->sprite;
    EXPECT_EQ(static_cast<larder_shared::SparkleSprite*>(twinkle)->centreX, wanted->x());
}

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
    // The flag is set when a tutorial is really shown, so one refused because a page is open can
    // still come later.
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

// A build-it level: two outlines and their pieces.
const std::string kBuildScene = item(0, 1, "p0.png", 100, 100) + item(1, 2, "p1.png", 300, 100)
    + "  item_0_piece ShopItemSprite \"p0.png\" 500 300 128 0 0 1\n"
    + "  item_1_piece ShopItemSprite \"p1.png\" 600 300 128 0 0 2\n";

TEST_F(ShopExtrasTest, APieceDroppedOnItsOutlineIsPlacedElseItFliesHome)
{
    load(kBuildScene, {"cog@1", "wheel@1"}, 17);
    record().bonusShop = 17;
    // start() would set level 2, so the calls are made here. The record's bonusShop is set to the
    // same level before startLevel().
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
    // Point 310,110 is on the outline of item_1, the wrong one for item_0_piece. The piece shows
    // again at its old x of 500, with sound 58.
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
    // The two counters differ: customersServed has gone up for the wrong drop and the right one,
    // piecesPlaced for the right one alone.
    EXPECT_EQ(shop->piecesPlaced, 1);
    EXPECT_EQ(shop->customersServed, 2);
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
    // Being in place is judged by the position: moving the piece onto its outline is enough,
    // without a drop.
    shop->sprite("item_2_piece")->setPosition(100, 100);
    shop->hints.giveAutoHint();
    EXPECT_FALSE(twinkle->isVisible());
}

// The jar, its spotlight and the 36 fireflies of a bonus level.
std::string fireflyScene()
{
    std::string lines = "  fireflyjar AnimateSprite \"p4.png\" 700 450 1 1\n"
                        "  fireflyspotlight Sprite \"dot.png\" 0 0\n";
    // The fireflies are looked up by name and number, so the names run from 1 without a gap. At 10
    // degrees each, 36 close the circle.
    for (int32_t n = 1; n <= 36; ++n)
        lines += "  firefly" + std::to_string(n) + " Fireflies \"dot.png\" 0 0\n";
    return lines;
}

// One run of the swarm test: the level, the last firefly let out with its start delay, and whether
// the spotlight lights.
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
    // A target of an earlier opening is not kept.
    shop->collectibles.targetX = 555;
    press(710, 460);
    EXPECT_EQ(shop->jarOpened, 1);
    EXPECT_EQ(record().fireflyJarFound[k.level - 1], 1);
    EXPECT_EQ(shop->spotlightLit, k.lit);
    EXPECT_NE(shop->collectibles.targetX, 555);
    auto fly = [this](int32_t n) {
        return static_cast<larder4::Fireflies*>(shop->sprite(lang::String("firefly") + n));
    };
    // Delays fall by 2 a firefly from 70: number 18 has 70 - 17 * 2 = 36, number 35 has 2 and
    // number 36 has 0. On level 29 number 36 stays out, so 35 is the last.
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

INSTANTIATE_TEST_SUITE_P(BonusKinds, FireflySwarmTest,
                         ::testing::Values(SwarmCase{21, 36, 0, true}, SwarmCase{29, 35, 2, true},
                                           SwarmCase{25, 36, 0, false}));

TEST_F(ShopExtrasTest, SceneryCountersRunTheirSequences)
{
    load(kFiveItems + "  dinoeyes Sprite \"dot.png\" 0 0\n  marqueelights AnimateSprite \"bubble.png\" 0 40 12 1\n"
             + "  cruiseship AnimateSprite \"dot.png\" 0 0 1 1\n",
         kFiveTexts);
    start(1);
    // The dinosaur's eyes.
    shop->setLevelNumber(6);
    shop->scenery.start();
    shop->scenery.startDinoEyes();
    std::vector<int32_t> open;
    // n numbers the steps from 99 down to 0. The eyes show for 5, 10 and 20 steps: the first time
    // from the tenth step, n 90, to n 86.
    for (int32_t n = 99; n >= 0; --n) {
        shop->scenery.step();
        if (shop->sprite("dinoeyes")->isVisible())
            open.push_back(n);
    }
    std::vector<int32_t> expected;
    for (const auto& [from, to] : {std::pair{90, 86}, std::pair{70, 61}, std::pair{45, 26}})
        for (int32_t n = from; n >= to; --n)
            expected.push_back(n);
    EXPECT_EQ(open, expected);

    // A 100-pixel marquee wipes in over 25 steps and out over 25.
    canvas->currentShop = 5;
    shop->setLevelNumber(5);
    shop->scenery.event();
    int32_t in = 0, out = 0;
    while (shop->scenery.marqueeRunning && in + out < 200) {
        // A step that widens the marquee counts as in, one that does not as out. 100 pixels in 25
        // steps make 4 a step.
        const int32_t before = shop->scenery.marqueeWidth;
        shop->scenery.step();
        (shop->scenery.marqueeWidth > before ? in : out) += 1;
    }
    EXPECT_EQ(in, 25);
    EXPECT_EQ(out, 25);

    // No second ship while one shows.
    shop->setLevelNumber(3);
    shop->scenery.start();
    shop->scenery.event();
    EXPECT_EQ(scheduledCount("Hide cruise ship"), 4860);
    // A mark: a second ship would be set at its starting place again, so an x of 5 shows that the
    // event left the first one alone.
    shop->sprite("cruiseship")->setPosition(5, 5);
    shop->scenery.event();
    EXPECT_EQ(shop->sprite("cruiseship")->x(), 5);
}

} // namespace
