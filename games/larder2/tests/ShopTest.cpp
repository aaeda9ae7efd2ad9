// A shop day on a small scene in an archive, the canvas without its
// threads: the item table and which copies show, the customers' requests,
// arrivals, clicks and the lockout, the serving sounds, the clock, the
// result pages and blitz times.
#include "games/larder2/Larder2Shop.h"
#include "games/larder2/tests/GameFixture.h"
#include "games/larder_shared/ShopItemSprite.h"
#include "games/larder_shared/SparkleSprite.h"
#include "oldengine/sprite/AnimateSprite.h"
#include "oldengine/sprite/ButtonMixin.h"
#include "oldengine/sprite/GameCanvas3.h"
#include "oldengine/sprite/NewFontSprite.h"
#include "oldengine/sprite/RadialSpritePSX.h"
#include "oldengine/util/Random.h"
#include "oldengine/window/AudioClip.h"
#include "oldengine/window/Cursor.h"

#include "games/larder_shared/tests/ShopSceneFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

using larder2::Customer;
using larder2::Larder2Shop;
using larder2::ProgressRecord;
using larder2::ShopItem;

namespace {

// The three shop entries read the same shop.txt, so one scene serves shops 3, 11 and 12. The names
// here are a contract with the fixture: start() looks up "Shop" plus a number, and load() must put
// each picture and text file named here into the archive.
const char* const kManifest = R"(<sprites>
  thoughtbubble AnimateSprite "bubble.png" 0 0 1 1
  custfaces AnimateSprite "faces.png" 0 0 8 1
  itemname NewFontSprite 0 0 1
  Shop3 Larder2Shop:+shop.txt 0 0 800 600 1 0
  Shop11 Larder2Shop:+shop.txt 0 0 800 600 1 0
  Shop12 Larder2Shop:+shop.txt 0 0 800 600 1 0
  HintsDlg DialogSprite:+hints.txt 100 100 600 400 1 0
  RoundCompleteDlg DialogSprite:+rc.txt 100 100 600 400 1 0
  RoundFailDlg DialogSprite:+rf.txt 100 100 600 400 1 0
<end>)";

// The parts of the day the fixture scenes share.
const std::string kParts =
    std::string(larder_shared_test::kShopSceneParts) + R"(  particleStar1 AnimateSprite "dot.png" 0 0 1 1 -1
<end>)";

// Star has three frames, read by the tests as 0 for bronze, 1 for silver and 2 for gold. RCText is
// the child whose text the rating and blitz tests compare.
const char* const kResult = R"(<sprites>
  Star AnimateSprite "dot.png" 270 90 3 1
  goodjobtitle Sprite "dot.png" 0 0
  perfecttitle Sprite "dot.png" 0 0
  newrecordtitle Sprite "dot.png" 0 0
  RCText NewFontSprite 300 173 1
  RCSubmit RectButtonSprite 230 300 100 30 1
<end>)";

const char* const kFail = R"(<sprites>
  RFText NewFontSprite 300 150 1
<end>)";

using larder_shared_test::archiveText;
using larder_shared_test::item;

// Five single items of categories 1, 4, 2, 3 and 1.
const std::string kFiveItems = item(1, 1, "p0.png", 100, 100) + item(2, 2, "p1.png", 200, 100)
    + item(3, 3, "p2.png", 300, 100) + item(4, 4, "p3.png", 400, 100) + item(5, 5, "p4.png", 500, 100);
// The order matters: load() stores entry k under the name ending in k + 1, so "pear:4" becomes
// ITEM_3_2 and belongs to the second item line. The number after the colon is the category.
const std::vector<std::string> kFiveTexts{"apple*apples:1", "pear:4", "plum:2", "fig:3", "lime:1"};

// Drives a shop day by hand. load() builds an archive and a canvas, start() opens a day, and
// steps() advances frames one at a time, so the tests can state exact step counts instead of
// waiting for real time. The shop's clock takes 26 steps for one second.
class ShopTest : public ::testing::Test {
protected:
    // googletest runs this before the fixture's members are destroyed, so the canvas and the user
    // are released while the archive and the temporary folders still exist.
    void TearDown() override
    {
        canvas->release();
        user->release();
    }

    // The scene (item lines) of shops 3, 11 and 12 and the texts ITEM_3_1,
    // ITEM_3_2, ... in order (the same for shops 11 and 12).
    void load(const std::string& scene, const std::vector<std::string>& texts)
    {
        user->open("Larder2");
        user->setString("MRUHSNAME", "Ann");
        // Each pair is an archive name and its content. In the result texts, % stands for the
        // served count and ^ for the medal: "% served: ^!" becomes "10 served: bronze!". The pixel
        // counts must equal width times height, as in 150 x 60 = 9000; faces.png is 320 wide for
        // eight faces of 40.
        lang_test::ArchiveFixture::Items items{
            {"datfile", kManifest},
            {"shop.txt", "<sprites>\n" + scene + kParts},
            {"rc.txt", kResult},
            {"rf.txt", kFail},
            {"hints.txt", "<sprites>\n  HContinue RectButtonSprite 10 10 50 20 1\n<end>"},
            {"RCText3", archiveText("% served: ^!")},
            {"RCText13", archiveText("Not your best.")},
            {"RCText14", archiveText("A new best!")},
            {"RFText", archiveText("Only % served.")},
            {"IDS_BRONZE", archiveText("bronze")},
            {"IDS_SILVER", archiveText("silver")},
            {"IDS_GOLD", archiveText("gold")},
            {"bubble.png", testing_support::makePng(150, 60, std::vector<uint32_t>(9000, 0xFFFFFFFFu))},
            {"faces.png", testing_support::makePng(320, 40, std::vector<uint32_t>(12800, 0xFFC09070u))},
            {"cells.png", testing_support::makePng(40, 120, std::vector<uint32_t>(4800, 0xFF3A6EA5u))},
        };
        larder_shared_test::addScenePictures(items);
        // Each text is stored once per shop, since the three shops share a scene but look up texts
        // by their own number. The second text goes to ITEM_3_2, ITEM_11_2 and ITEM_12_2.
        for (size_t k = 0; k < texts.size(); ++k)
            for (int32_t shopNumber : {3, 11, 12})
                items.emplace_back("ITEM_" + std::to_string(shopNumber) + "_" + std::to_string(k + 1),
                                   archiveText(texts[k]));
        // The archive has to be open before setup(), which is given the name of the manifest
        // stored in it.
        archive.open(items);
        canvas->setup(folder.path().string().c_str(), user, "+datfile", -1);
        ASSERT_TRUE(canvas->load());
        shop = dynamic_cast<Larder2Shop*>(canvas->sprite("Shop3"));
        ASSERT_NE(shop, nullptr);
    }

    // Returns a reference to the canvas's own record, so a test plants earlier days by writing
    // through it before start() and reads the results from the same place. Its arrays count from
    // 0: shop 3 is index 2 and item 20 is index 19.
    ProgressRecord& record() { return canvas->record(); }

    // Opens a day without going through the screens that lead to it. Day 0 is the blitz and days 1
    // to 5 are the normal ones. It may be called repeatedly in one test: the record stays as it
    // is, so history carries over from one start to the next.
    void start(int32_t day, int32_t shopNumber = 3)
    {
        // Points the fixture at the started shop, so that press(), arrive() and the other helpers
        // act on that one from here on.
        shop = dynamic_cast<Larder2Shop*>(canvas->sprite(lang::String("Shop") + shopNumber));
        canvas->shop = shopNumber;
        canvas->day = day;
        record().blitzIntroSeen = 1;
        shop->setRecord(&record());
        shop->setShopNumber(shopNumber);
        shop->startDay(day, false);
        shop->setVisible(true);
        // Forgets the sounds of the opening, so count() covers what is heard after start(). The
        // recorded loops and stops are not cleared here; a test that needs them empty must do it
        // itself.
        canvas->sounds.clear();
    }

    void steps(int32_t count)
    {
        // One nextFrame() is one step. As 26 steps make a clock second, tests write steps(26 * n)
        // for n seconds.
        for (int32_t i = 0; i < count; ++i)
            canvas->nextFrame();
    }

    int32_t press(int32_t x, int32_t y)
    {
        // The event goes straight to the shop's handler, without the canvas's own dispatch, and
        // takes no step. Timing tests rely on that: pressing doesn't advance the clock.
        window::Event e(shop, shop, window::Event::mousePressed);
        e.x = x;
        e.y = y;
        e.count = 1;
        return shop->mousePressed(&e);
    }

    void move(int32_t x, int32_t y)
    {
        // Like press(), this takes no step, so the pointer can be moved in the middle of a timed
        // wait.
        window::Event e(shop, shop, window::Event::mouseMoved);
        e.x = x;
        e.y = y;
        shop->mouseMoved(&e);
    }

    // A customer in the first free slot with its request.
    Customer* arrive()
    {
        // The slot must be read before spawning: spawnCustomer() fills it, and a later freeSlot()
        // would name another. Calling the spawn directly skips the arrival delay. With no free
        // slot the result is null.
        const int32_t slot = shop->freeSlot();
        shop->spawnCustomer();
        return slot < 0 ? nullptr : shop->customers[size_t(slot)];
    }

    // The count of the step when it is pending, else -1.
    int32_t scheduledCount(const char* command)
    {
        // Finds the first pending action with this command, ignoring case. The count is the number
        // of steps left: after start(2) "startStinger" gives 8, and eight steps later it has run.
        // As -1 means not pending, a test can also check that something was cancelled.
        for (int32_t i = 0; i < canvas->scheduled.count(); ++i) {
            auto* action = static_cast<sprite::GameCanvas3::FrameNotify*>(canvas->scheduled.get(i));
            if (action->command.equalsIgnoreCase(command))
                return action->count;
        }
        return -1;
    }

    // The centre of a copy, in the dialog's space.
    static void centre(sprite::SpriteBase* s, int32_t& x, int32_t& y)
    {
        // The division rounds down, so for an odd size the point lies half a pixel up and left of
        // the true centre, still inside the picture.
        x = s->left() + s->width() / 2;
        y = s->top() + s->height() / 2;
    }

    // Serves the customer's first wanted copy by a press on it.
    void serve(Customer* c)
    {
        ShopItem* wanted = shop->itemNamed(Customer::getName(*c));
        ASSERT_NE(wanted, nullptr);
        // Looks for a visible copy because some may be hidden, having been sold earlier or held
        // back for the day. One press serves one copy, so a customer with toFind above 1 would
        // need further calls.
        for (larder2::SpriteRec* rec : wanted->sprites)
            if (rec->sprite->isVisible()) {
                int32_t x = 0, y = 0;
                centre(rec->sprite, x, y);
                press(x, y);
                return;
            }
        FAIL() << "no copy shows";
    }

    // The cast is unchecked, so the name must be that of a dialog in kManifest.
    sprite::DialogSprite* dialog(const char* name) { return static_cast<sprite::DialogSprite*>(canvas->sprite(name)); }

    std::string text(const char* dialogName, const char* child)
    {
        // A child that is absent or isn't a font sprite gives an empty string, so the comparison
        // in the test fails with a readable message instead of crashing.
        auto* s = dynamic_cast<sprite::NewFontSprite*>(dialog(dialogName)->sprite(child));
        return s ? s->getText().c_str() : "";
    }

    int32_t count(int32_t sound) const
    {
        // Counts from the last time the list was cleared, which is the last start() unless the
        // test cleared it since.
        return int32_t(std::count(canvas->sounds.begin(), canvas->sounds.end(), sound));
    }

    // Members are built in this order and destroyed in reverse, so the temporary home exists
    // before the user and the canvas are created and outlives the archive.
    testing_support::TempHome home;
    testing_support::TempFolder folder;
    lang_test::ArchiveFixture archive;
    testing_support::MessageBoxRecorder boxes;
    sprite::User* user = new sprite::User;
    larder2_test::RecordingCanvas* canvas = new larder2_test::RecordingCanvas;
    // Borrowed from the canvas, which is why TearDown() doesn't release it. It is null until
    // load() has found Shop3.
    Larder2Shop* shop = nullptr;
};

TEST_F(ShopTest, CopiesOfOneTextAreOneItemAndCategoriesCountOneToFour)
{
    // The first argument of item() is the copy's number and the second the number of its text.
    // Copies 4 and 9 both use text 1 and so fall together under "pear:3".
    load(item(4, 1, "p0.png", 100, 100) + item(9, 1, "p0.png", 200, 100) + item(10, 2, "p1.png", 300, 100)
             + item(11, 3, "p2.png", 400, 100),
         {"pear:3", "fig", "nut:9"});
    start(2);
    ASSERT_EQ(shop->itemNames.size(), 3u);
    ShopItem* pear = shop->itemNamed("pear:3");
    ASSERT_NE(pear, nullptr);
    ASSERT_EQ(pear->sprites.size(), 2u);
    // The index is the copy's number less one: item_4 has 3 and item_9 has 8. The same index
    // addresses the per-item arrays of the record.
    EXPECT_EQ(pear->sprites[0]->index, 3);
    EXPECT_EQ(pear->sprites[1]->index, 8);
    EXPECT_EQ(pear->category, 3);
    // A text without a category counts as 1, and so does "nut:9", whose number lies outside 1 to
    // 4.
    EXPECT_EQ(shop->itemNamed("fig")->category, 1);
    EXPECT_EQ(shop->itemNamed("nut:9")->category, 1);
    // 11 is the highest copy number in the scene, not the number of copies, which is four. Gaps in
    // the numbering are allowed.
    EXPECT_EQ(shop->itemCount, 11);
}

TEST_F(ShopTest, DayOneHoldsBackEighteenOfTheHigherCategoriesAndSoldCopiesStayAway)
{
    std::string scene;
    std::vector<std::string> texts;
    for (int32_t k = 1; k <= 19; ++k) {
        scene += item(k, k, "p0.png", 20 * k, 100);
        // Odd texts get category 3 and even ones 4, so all nineteen fall under day 1's limit.
        // Starting at 101 keeps every name the same length.
        texts.push_back("t" + std::to_string(100 + k) + ":" + (k % 2 ? "3" : "4"));
    }
    for (int32_t n = 20; n <= 22; ++n)
        scene += item(n, 20, "p1.png", 30 * n, 300);
    // This must come after the nineteen others: it is text 20, the one that copies 20 to 22 refer
    // to.
    texts.emplace_back("egg:1");
    load(scene, texts);
    // Counts the visible copies numbered from and to, both ends included. It reads the shop member
    // at each call, so it stays right after another start().
    auto shown = [this](int32_t from, int32_t to) {
        int32_t visible = 0;
        for (int32_t n = from; n <= to; ++n)
            visible += shop->sprite(lang::String("item_") + n)->isVisible() ? 1 : 0;
        return visible;
    };
    start(1);
    EXPECT_EQ(shown(1, 19), 1);
    // The table's order: the last text is the one left.
    EXPECT_TRUE(shop->sprite("item_19")->isVisible());
    start(2);
    EXPECT_EQ(shown(1, 19), 19);

    struct Case {
        int32_t sold;
        int32_t day;
        int32_t shown;
    };
    // With one of three eggs sold on day 1, day 2 shows the other two. With all three sold, none
    // is left unsold and all three show again. Day 0 ignores what was sold, so the same single
    // sale leaves three showing.
    for (const Case& k : {Case{1, 2, 2}, Case{3, 2, 3}, Case{1, 0, 3}, Case{0, 2, 3}}) {
        for (int32_t i = 0; i < 3; ++i)
            record().itemSoldDay[2][19 + i] = int16_t(i < k.sold ? 1 : 0);
        // The loop above also writes zeros for the copies not sold, which wipes the previous case
        // out of the record before the day opens.
        start(k.day);
        EXPECT_EQ(shown(20, 22), k.shown) << k.sold << " sold, day " << k.day;
    }
}

TEST_F(ShopTest, RequestsPassOverWhatYesterdayAskedAndWhatWasSold)
{
    load(item(1, 1, "p0.png", 100, 100), {"apple:1"});
    ProgressRecord& r = record();
    // Asked on day 2, now day 3: passed over, unless the replay asks it.
    r.itemPlannedDay[2][0] = 2;
    start(3);
    Customer* c = arrive();
    ASSERT_NE(c, nullptr);
    // A customer still arrives when nothing may be asked; it simply has nothing to find. That is
    // why the pointer is checked apart from toFind.
    EXPECT_EQ(c->toFind, 0);
    // The indexes are shop 3, day 3 and the place in the list, each counted from 0. The value 0 is
    // the scene's first item, the apple.
    r.plannedNames[2][2][0] = 0;
    // An entry naming no item of the scene is dropped.
    r.plannedNames[2][2][1] = 40;
    r.itemPlannedDay[2][0] = 3;
    start(3);
    EXPECT_TRUE(shop->replayActive);
    // Two entries were recorded, 0 and 40. The scene has one item, so 40 is dropped and one
    // remains.
    EXPECT_EQ(shop->replayListCount, 1);
    // Set back to yesterday after the start, so the ordinary rule would pass the apple over again.
    // That the customer below still asks for it shows the replay overrides the rule, and asking
    // stamps the item with day 3.
    r.itemPlannedDay[2][0] = 2;
    // One recorded request: the day's last customer asks it.
    shop->customersSpawned = 14;
    c = arrive();
    EXPECT_EQ(c->toFind, 1);
    EXPECT_EQ(r.itemPlannedDay[2][0], 3);

    // A single copy sold before is never asked outside a replay.
    r = ProgressRecord();
    // This writes into the canvas's own record, which the assignment above has just reset in
    // place, so nothing planned earlier is left over.
    r.itemSoldDay[2][0] = 1;
    start(4);
    // Six customers is past the point where sold copies may be asked again, so the empty request
    // comes from the item having a single copy. The budget of 2 stays untouched.
    shop->customersSpawned = 6;
    c = arrive();
    EXPECT_EQ(c->toFind, 0);
    EXPECT_EQ(shop->foundBudget, 2);

    // A stored day outside 0-5 counts as never.
    r.itemSoldDay[2][0] = 99;
    start(4);
    c = arrive();
    EXPECT_EQ(c->toFind, 1);
}

TEST_F(ShopTest, SoldCopiesWaitForTheFifthCustomerAndTheBudget)
{
    load(item(1, 1, "p0.png", 100, 100) + item(2, 1, "p0.png", 200, 100) + item(3, 1, "p0.png", 300, 100)
             + item(4, 2, "p1.png", 400, 100),
         {"egg:1", "fig:1"});
    // Copies 1 to 3, the eggs, count as sold on day 1. The fig, copy 4, stays unsold.
    for (int32_t i = 0; i < 3; ++i)
        record().itemSoldDay[2][i] = 1;
    // figTaken marks the fig as already requested, which leaves the eggs as the only choice.
    // wanted is the number of copies to find, pictures the number shown in the customer's request,
    // and budget what is left of the day's allowance for sold items.
    struct Case {
        int32_t spawned;
        bool figTaken;
        const char* asked;
        int32_t wanted;
        int32_t pictures;
        int32_t budget;
    };
    // Every egg sold: all show, as none is left unsold. Before the fifth
    // customer the eggs are passed over for the fig.
    for (const Case& k : {Case{3, false, "fig:1", 1, 1, 2}, Case{5, true, "egg:1", 2, 3, 1}}) {
        start(3);
        shop->itemNamed("fig:1")->requested = k.figTaken;
        shop->customersSpawned = k.spawned;
        Customer* c = arrive();
        ASSERT_NE(c, nullptr);
        EXPECT_STREQ(Customer::getName(*c).c_str(), k.asked) << k.spawned;
        EXPECT_EQ(c->toFind, k.wanted) << k.spawned;
        EXPECT_EQ(c->itemPictures.count(), k.pictures) << k.spawned;
        // In the first case the fig costs nothing and the budget stays 2. In the second, asking
        // for two eggs lowers it from 2 to 1: the charge is one for the request, not one for each
        // copy.
        EXPECT_EQ(shop->foundBudget, k.budget) << k.spawned;
    }
}

TEST_F(ShopTest, SixCopiesAreAskedTwoToFourAtOnceAndAllInABlitz)
{
    std::string scene;
    for (int32_t n = 1; n <= 6; ++n)
        scene += item(n, 1, "p0.png", 60 * n, 200);
    load(scene + item(7, 2, "p1.png", 500, 300), {"egg:1", "fig:4"});
    std::set<int32_t> counts;
    // The number asked is random, so thirty fresh days are opened to see each possible value. If
    // 2, 3 and 4 are equally likely, missing one in thirty tries has a chance of about 1 in
    // 64,000.
    for (int32_t round = 0; round < 30; ++round) {
        start(2);
        // With the fig marked as requested the customer must ask for the eggs, so counts isn't
        // mixed with the fig's single copy.
        shop->itemNamed("fig:4")->requested = true;
        Customer* c = arrive();
        ASSERT_NE(c, nullptr);
        counts.insert(c->toFind);
    }
    EXPECT_EQ(counts, (std::set<int32_t>{2, 3, 4}));
    start(0);
    // A blitz has one customer for each item, and this scene has two: the eggs and the fig.
    EXPECT_EQ(shop->customersTotal, 2);
    Customer* c = arrive();
    ASSERT_NE(c, nullptr);
    const int32_t first = c->toFind;
    c = arrive();
    // Which item comes first isn't fixed, so the sum is checked: 6 eggs and 1 fig make 7 in either
    // order.
    EXPECT_EQ(first + c->toFind, 7);

    // Day 1 allows no category 4 in the first pass: the fig comes only
    // once the egg is taken.
    start(1);
    EXPECT_STREQ(Customer::getName(*arrive()).c_str(), "egg:1");
}

TEST_F(ShopTest, CustomersArriveAfterTheirDelays)
{
    std::string scene;
    std::vector<std::string> texts;
    for (int32_t k = 1; k <= 20; ++k) {
        // Twenty separate single items, so the customers don't run out of things to ask for. The
        // rows alternate between y = 100 and y = 200.
        scene += item(k, k, "p0.png", 35 * k, 100 + (k % 2) * 100);
        texts.push_back("t" + std::to_string(k) + ":1");
    }
    load(scene, texts);
    for (int32_t day : {2, 0}) {
        start(day);
        std::vector<int32_t> arrivals;
        // An arrival is noticed by comparing customersSpawned before and after a single step,
        // which gives the exact step it happened on.
        for (int32_t step = 1; step <= 200; ++step) {
            const int32_t before = shop->customersSpawned;
            steps(1);
            if (shop->customersSpawned > before)
                arrivals.push_back(step);
        }
        // The gaps after the first arrival grow by one: 5, 6, 7, 8. The list ends at five although
        // 200 steps are run, because there are five places and nobody leaves.
        EXPECT_EQ(arrivals, (std::vector<int32_t>{51, 56, 62, 69, 77})) << day;
        // The customers stand at their places.
        EXPECT_EQ(shop->customers[4]->x(), 643);
        EXPECT_EQ(shop->customers[4]->y(), 510);
        std::set<int32_t> looks;
        for (Customer* c : shop->customers)
            looks.insert(c->look);
        // A set drops duplicates, so five entries mean that no two customers standing together
        // look alike.
        EXPECT_EQ(looks.size(), 5u);

        // One leaves: the checks come 10 apart while five have come, then
        // 31 (13 in blitz).
        arrivals.clear();
        // Frees the one place that newcomers can take. The loop releases each new arrival at once,
        // so a place is open at every check and the gaps show the checks' own rhythm.
        shop->releaseCustomer(shop->customers[2]);
        for (int32_t step = 1; step <= 100; ++step) {
            const int32_t before = shop->customersSpawned;
            steps(1);
            if (shop->customersSpawned > before) {
                arrivals.push_back(step);
                shop->releaseCustomer(shop->customers[2]);
            }
        }
        ASSERT_GE(arrivals.size(), 3u) << day;
        EXPECT_EQ(arrivals[1] - arrivals[0], 10) << day;
        EXPECT_EQ(arrivals[2] - arrivals[1], day == 0 ? 13 : 31) << day;
        // The count runs from start() while arrivals was cleared after the first five, so the
        // equality also shows that the opening arrivals add nothing to sound 18.
        EXPECT_EQ(count(18), int32_t(arrivals.size())) << day;
    }
}

TEST_F(ShopTest, PressesServeTheWantedItemUnderAnUnwantedOneAndCountWrongClicksInTheScene)
{
    // The fig lies on the apple; the only customer wants the apple.
    load(item(1, 1, "p0.png", 100, 100) + item(2, 2, "p1.png", 100, 100), {"apple:1", "fig:1"});
    start(2);
    shop->itemNamed("fig:1")->requested = true;
    Customer* c = arrive();
    ASSERT_STREQ(Customer::getName(*c).c_str(), "apple:1");
    // The point lies in both pictures, and the fig is on top. The press must reach through the
    // unwanted fig to the apple.
    press(120, 120);
    EXPECT_EQ(c->toFind, 0);
    EXPECT_FALSE(shop->sprite("item_1")->isVisible());
    // The burst starts at the item's place, its top-left corner.
    EXPECT_TRUE(shop->itemBurst->isVisible());
    EXPECT_EQ(shop->itemBurst->x(), 100);
    EXPECT_EQ(shop->itemBurst->y(), 100);
    EXPECT_TRUE(shop->sprite("item_2")->isVisible());
    // The record keeps the day on which the copy was sold, here 2, not just a flag. Later days
    // compare it when they choose what to show and ask.
    EXPECT_EQ(record().itemSoldDay[2][0], 2);
    EXPECT_EQ(count(21), 1);
    EXPECT_EQ(count(25), 1);

    struct Case {
        int32_t y;
        bool wrong;
    };
    // The edges of the playing area: y from 31 to 514 counts as the scene, 30 belongs to the bar
    // above and 515 to the strip below. Clearing the counter before each press keeps the cases
    // apart and away from the four clicks that cause a lockout.
    for (const Case& k : {Case{30, false}, Case{31, true}, Case{514, true}, Case{515, false}}) {
        shop->wrongClicks = 0;
        press(600, k.y);
        EXPECT_EQ(shop->wrongClicks, k.wrong ? 1 : 0) << k.y;
    }
    // The unwanted fig counts as a wrong click.
    shop->wrongClicks = 0;
    // The same point as before, but the apple is gone and no customer wants the fig, so this time
    // nothing is served.
    press(120, 120);
    EXPECT_EQ(shop->wrongClicks, 1);
}

TEST_F(ShopTest, FourWrongClicksWithinTwoSecondsLockThePlayerOutForFour)
{
    load(kFiveItems, kFiveTexts);
    struct Case {
        int32_t gap;
        bool locks;
    };
    // With a gap of 10 the fourth click comes 30 steps after the first, inside two seconds (52
    // steps). With 20 it comes after 60, when the first click no longer counts.
    for (const Case& k : {Case{10, true}, Case{20, false}}) {
        start(2);
        int32_t lockedAt = -1;
        for (int32_t i = 0; i < 4; ++i) {
            press(600, 300);
            // Notes the first click that finds the player locked out, as steps since the first
            // click. The value must be 3 * gap, since the fourth click has i = 3; -1 means no
            // lockout came.
            if (shop->lockedOut && lockedAt < 0)
                lockedAt = i * k.gap;
            steps(k.gap);
        }
        EXPECT_EQ(lockedAt, k.locks ? 3 * k.gap : -1) << k.gap;
        EXPECT_EQ(count(55), k.locks ? 1 : 0) << k.gap;
        if (!k.locks)
            continue;
        EXPECT_TRUE(shop->sprite("noGoCursor")->isVisible());
        // Presses meet the lockout without a sound or a count.
        press(600, 300);
        EXPECT_EQ(count(55), 1);
        EXPECT_EQ(shop->lockouts, 1);

        // Over the top bar the arrow; below it the no-go picture follows.
        move(400, 30);
        EXPECT_FALSE(shop->sprite("noGoCursor")->isVisible());
        // The border between 30 and 31 is the one that decides whether a press counts as wrong.
        // The picture sits 16 left of and 16 above the pointer: 400 - 16 = 384 and 31 - 16 = 15.
        move(400, 31);
        EXPECT_TRUE(shop->sprite("noGoCursor")->isVisible());
        EXPECT_EQ(shop->sprite("noGoCursor")->x(), 384);
        EXPECT_EQ(shop->sprite("noGoCursor")->y(), 15);

        // Free 100 steps after the fourth click.
        steps(100 - k.gap - 1);
        // The click loop already ran 10 steps after the fourth click, and 100 - 10 - 1 = 89 more
        // make 99. The next step is the hundredth and ends the lockout.
        EXPECT_TRUE(shop->lockedOut);
        steps(1);
        EXPECT_FALSE(shop->lockedOut);
        EXPECT_FALSE(shop->sprite("noGoCursor")->isVisible());
    }
}

TEST_F(ShopTest, TheServingSoundRisesFromTheNinthServedAndTheLastHasItsOwn)
{
    load(kFiveItems, kFiveTexts);
    struct Case {
        int32_t served;
        int32_t sound;
        int32_t comboAfter;
    };
    // served is the count before this serving, so 8 makes the customer the ninth and 14 the
    // fifteenth. A sound of -1 means that neither 21 nor 23 may be heard, as the rising sound
    // takes their place.
    for (const Case& k : {Case{8, 21, 0}, Case{9, -1, 1}, Case{13, -1, 5}, Case{14, 23, 4}}) {
        start(2);
        Customer* c = arrive();
        shop->customersServed = k.served;
        // Sets the step that the servings so far would have led to: 0 after nine served, 4 after
        // thirteen. With 14 served it is set to 4, and the last serving must leave it there.
        shop->comboStep = k.served == 14 ? 4 : k.served - 9;
        serve(c);
        if (k.sound >= 0) {
            EXPECT_EQ(count(k.sound), 1) << k.served;
        }
        // The sum rules out both sounds at once: the last customer's 23 replaces 21 instead of
        // being added to it.
        EXPECT_EQ(count(21) + count(23), k.sound >= 0 ? 1 : 0) << k.served;
        EXPECT_EQ(shop->comboStep, k.comboAfter) << k.served;
        EXPECT_EQ(count(25), 1) << k.served;
    }
}

TEST_F(ShopTest, TheClockEndsTheDayAndTheServedCountRatesIt)
{
    load(kFiveItems, kFiveTexts);
    // A whole day without a pause.
    start(2);
    shop->customersTotal = 0;
    // A day has 300 seconds of 26 steps, 7800 in all. After 7799 the last second is still running,
    // and one more step ends the day.
    steps(7799);
    EXPECT_EQ(shop->timeLeft, 1);
    steps(1);
    EXPECT_EQ(shop->timeLeft, 0);
    EXPECT_TRUE(shop->dayOver);
    EXPECT_EQ(count(54), 1);
    EXPECT_EQ(count(29), 1);
    steps(40);
    EXPECT_TRUE(canvas->roundFailDialog->isVisible());

    struct Case {
        int32_t served;
        int32_t sound;
        int32_t starFrame;
        const char* title;
        const char* text;
    };
    // The limits on both sides: 9 fails, 10 is bronze, 13 silver and 15 gold. A starFrame of -1
    // and a null title belong to the fail page, which has neither.
    const Case cases[] = {
        {9, 29, -1, nullptr, "Only 9 served."},
        {10, 27, 0, "goodjobtitle", "10 served: bronze!"},
        {13, 27, 1, "goodjobtitle", "13 served: silver!"},
        {15, 28, 2, "perfecttitle", "15 served: gold!"},
    };
    for (const Case& k : cases) {
        start(2);
        // The previous case left its page open. Without hiding both, the waiting loop below would
        // end at once and measure nothing.
        for (sprite::DialogSprite* d : {canvas->roundCompleteDialog, canvas->roundFailDialog})
            d->setVisible(false);
        for (const char* title : {"goodjobtitle", "perfecttitle"})
            dialog("RoundCompleteDlg")->sprite(title)->setVisible(false);
        shop->customersServed = k.served;
        // Together with frameInSecond at 25 this places the day on the last step of its last
        // second, so a single step runs the time out.
        shop->timeLeft = 1;
        shop->frameInSecond = 25;
        // The page comes 40 steps after the time ran out.
        steps(1);
        EXPECT_TRUE(shop->dayOver) << k.served;
        int32_t waited = 0;
        // Waits for either page, whichever comes, and gives up after 60 steps so that a missing
        // page fails the test instead of hanging it.
        while (!canvas->roundFailDialog->isVisible() && !canvas->roundCompleteDialog->isVisible() && waited < 60) {
            steps(1);
            ++waited;
        }
        EXPECT_NEAR(waited, 40, 1) << k.served;
        const bool passed = k.served >= 10;
        EXPECT_EQ(canvas->roundFailDialog->isVisible(), !passed) << k.served;
        EXPECT_EQ(canvas->roundCompleteDialog->isVisible(), passed) << k.served;
        EXPECT_EQ(count(k.sound), 1) << k.served;
        if (passed) {
            auto* star = dynamic_cast<sprite::AnimateSprite*>(dialog("RoundCompleteDlg")->sprite("Star"));
            EXPECT_EQ(star->currentFrame, k.starFrame) << k.served;
            EXPECT_TRUE(dialog("RoundCompleteDlg")->sprite(k.title)->isVisible()) << k.served;
            EXPECT_EQ(text("RoundCompleteDlg", "RCText"), k.text);
        } else {
            EXPECT_EQ(text("RoundFailDlg", "RFText"), k.text);
        }
    }
    // The best of the day stays at its highest.
    EXPECT_EQ(record().bestServed[2][1], 15);
    // Twelve is a pass but less than the 15 reached above, so ending this day must not lower the
    // stored best.
    start(2);
    shop->customersServed = 12;
    shop->endDay(false);
    EXPECT_EQ(record().bestServed[2][1], 15);
}

TEST_F(ShopTest, TheLowTimeWarningAndTheTickingFollowTheClockAndThePause)
{
    load(kFiveItems, kFiveTexts);
    start(2);
    shop->customersTotal = 0;
    // One second later the clock shows 15 and the low time picture appears. The ticking has a
    // lower limit: it is still silent at 11 and starts when 10 is reached, after 26 * 5 further
    // steps.
    shop->timeLeft = 16;
    steps(26);
    EXPECT_TRUE(shop->sprite("lowtime")->isVisible());
    steps(26 * 4);
    EXPECT_EQ(shop->timeLeft, 11);
    EXPECT_TRUE(canvas->loops.empty());
    steps(26);
    EXPECT_EQ(canvas->loops, std::vector<int32_t>{53});
    steps(26 * 2);
    EXPECT_EQ(shop->timeLeft, 8);
    shop->setPaused(true);
    EXPECT_TRUE(shop->sprite("pauseScreen")->isVisible());
    steps(100);
    EXPECT_EQ(shop->timeLeft, 8);
    // Emptied while paused, so that the 53 found after resuming must come from the resume and not
    // from the first start of the ticking.
    canvas->loops.clear();
    shop->setPaused(false);
    EXPECT_FALSE(shop->sprite("pauseScreen")->isVisible());
    EXPECT_EQ(canvas->loops, std::vector<int32_t>{53});
    EXPECT_EQ(canvas->screen, larder2::Larder2Canvas::shopDay);
}

TEST_F(ShopTest, ServedCustomersEarnStarsInPlaceThenFlyingAndTheFifteenthEndsTheDay)
{
    load(kFiveItems, kFiveTexts);
    start(2);
    struct Case {
        int32_t served;
        const char* flying;
    };
    // Servings up to the ninth light their star in place. The tenth is the first to fly a bronze
    // star, the thirteenth a silver and the fifteenth a gold one, matching the limits of the
    // result page.
    for (const Case& k :
         {Case{0, nullptr}, Case{8, nullptr}, Case{9, "bronzeStar1"}, Case{12, "silverStar1"}, Case{14, "goldStar1"}}) {
        start(2);
        Customer* c = arrive();
        shop->customersServed = k.served;
        // Set by hand so that the fifteenth serving, which the last case stages with served at 14,
        // is the day's final one.
        shop->customersTotal = 15;
        serve(c);
        // The copy shows for 12 steps and flies for 25 to the customer.
        const lang::String star = lang::String("star") + (k.served + 1);
        int32_t delivered = 0;
        // The first slot is emptied when the copy reaches the customer, so the loop measures the
        // delivery. The limit of 60 keeps it finite.
        while (shop->customers[0] && delivered < 60) {
            steps(1);
            ++delivered;
        }
        EXPECT_EQ(delivered, 12 + 25) << k.served;
        // The fifteenth ends the day with time left.
        EXPECT_EQ(scheduledCount("endLevel"), k.served == 14 ? 52 : -1) << k.served;
        EXPECT_EQ(shop->dayOver, k.served == 14) << k.served;
        if (!k.flying) {
            EXPECT_TRUE(shop->sprite(star)->isVisible()) << k.served;
            continue;
        }
        // The star on the bar stays dark while its flying double is on the way; the two swap when
        // the flight ends.
        EXPECT_FALSE(shop->sprite(star)->isVisible()) << k.served;
        EXPECT_TRUE(shop->sprite(k.flying)->isVisible()) << k.served;
        // It rises over its frames, then flies 17 steps to its place.
        steps(1 + 17 + 1);
        EXPECT_TRUE(shop->sprite(star)->isVisible()) << k.served;
        EXPECT_FALSE(shop->sprite(k.flying)->isVisible()) << k.served;
        EXPECT_EQ(count(59), 1) << k.served;
    }
}

TEST_F(ShopTest, ShopTwelvesLastDayWonGoesStraightToTheCanvas)
{
    load(kFiveItems, kFiveTexts);
    // Day 5 is the last normal day. Ten served is just enough to pass, which would open the result
    // page in another shop.
    start(5, 12);
    canvas->roundCompleteDialog->setVisible(false);
    shop->customersServed = 10;
    shop->endDay(false);
    EXPECT_FALSE(canvas->roundCompleteDialog->isVisible());
    EXPECT_EQ(canvas->day, larder2::Larder2Canvas::kGameCompleted);
}

TEST_F(ShopTest, ABlitzTimeCountsTenthsAndOnlyAFirstPlaceIsARecord)
{
    load(kFiveItems, kFiveTexts);
    struct Case {
        int32_t seconds;
        int32_t steps;
        int32_t tenths;
        bool record;
    };
    int32_t best = 100000;
    // The steps beyond the full seconds become tenths, rounded to the nearest: 12 of 26 steps are
    // 4.6 tenths, so 83 seconds give 835, and 10 steps are 3.8, so 80 seconds give 804. The second
    // case is slower than the first and must not count as a record.
    for (const Case& k : {Case{83, 12, 835, true}, Case{90, 0, 900, false}, Case{80, 10, 804, true}}) {
        start(0);
        canvas->roundCompleteDialog->setVisible(false);
        // A blitz measures the time used as the distance from 30000, so 83 seconds are set as
        // 29917.
        shop->timeLeft = 30000 - k.seconds;
        shop->frameInSecond = k.steps;
        shop->endDay(false);
        best = std::min(best, k.tenths);
        EXPECT_EQ(record().blitzTimes[2][0], best) << k.seconds;
        EXPECT_TRUE(canvas->roundCompleteDialog->isVisible());
        EXPECT_EQ(text("RoundCompleteDlg", "RCText"), k.record ? "A new best!" : "Not your best.");
        // The first case shows this title and the test doesn't hide it, so the second case also
        // proves that ending a day takes the title down again.
        EXPECT_EQ(dialog("RoundCompleteDlg")->sprite("newrecordtitle")->isVisible(), k.record);
        EXPECT_EQ(count(k.record ? 28 : 27), 1) << k.seconds;
    }
}

// The hint parts of a scene: the stock, its button, the hints page's
// button, scene hints 1-7 in a row at y = 300, the tutorial bubble and the
// twinkle.
std::string hintParts()
{
    std::string lines = "  numhints NumberSprite 100 4\n  buttonhint RectButtonSprite 140 4 30 20 1\n"
                        "  morehints RectButtonSprite 700 4 40 20 1\n  hint_popup_bubble Sprite \"dot.png\" 0 0\n"
                        "  Twinkles SparkleSprite \"dot.png\" 0 0 1 1\n";
    // Hint n stands at x = 40 + 60 * n. Tests press 10 pixels inside it, so hint 2, at 160, is
    // pressed at (170, 310).
    for (int32_t n = 1; n <= 7; ++n)
        lines += "  hint_" + std::to_string(n) + " Sprite \"dot.png\" " + std::to_string(40 + 60 * n) + " 300\n";
    return lines;
}

bool shown(Larder2Shop* shop, const std::string& name)
{
    // A sprite the scene doesn't have counts as not shown, so a test can ask about optional parts.
    sprite::SpriteBase* s = shop->sprite(name.c_str());
    return s && s->isVisible();
}

bool enabled(sprite::SpriteBase* s)
{
    // A missing sprite, or one that isn't a button, counts as not enabled.
    sprite::ButtonMixin* button = s ? sprite::ButtonMixin::of(s) : nullptr;
    return button && button->isEnabled();
}

std::set<int32_t> shownHints(Larder2Shop* shop)
{
    std::set<int32_t> hints;
    for (int32_t n = 1; n <= 7; ++n)
        if (shown(shop, "hint_" + std::to_string(n)))
            hints.insert(n);
    return hints;
}

TEST_F(ShopTest, TheHintButtonSpendsTheStockAndACollectedHintAddsToIt)
{
    load(kFiveItems + hintParts(), kFiveTexts);
    record().hintsOwned = 0;
    start(2);
    // A normal day starts with at least one hint.
    EXPECT_EQ(record().hintsOwned, 1);
    sprite::SpriteBase* button = shop->sprite("buttonhint");
    // A change of 0 leaves the stock alone but brings the button in line with it: enabled with one
    // hint, disabled once the stock is empty.
    shop->changeHints(0);
    EXPECT_TRUE(enabled(button));
    Customer* c = arrive();
    ASSERT_NE(c, nullptr);
    // Sends the button's command directly instead of pressing at its position. It needs a
    // customer, whose request gives the hint something to point at.
    shop->dialogAction("buttonhint");
    EXPECT_EQ(count(50), 1);
    EXPECT_EQ(shop->hintsUsed, 1);
    EXPECT_EQ(record().hintsOwned, 0);
    EXPECT_FALSE(enabled(button));
    shop->changeHints(0);
    EXPECT_FALSE(enabled(button));
    // Taking from an empty stock leaves it at 0, not at -1.
    shop->changeHints(-1);
    EXPECT_EQ(record().hintsOwned, 0);

    // Hint 2 shows from day 2; pressed, it flies to the stock in 25 steps.
    press(40 + 120 + 10, 310);
    EXPECT_EQ(count(56), 1);
    EXPECT_FALSE(shown(shop, "hint_2"));
    // The flight takes 25 steps, and the stock grows when the hint arrives, not when it is
    // pressed; one more step covers the arrival.
    steps(26);
    EXPECT_EQ(record().hintsOwned, 1);
    EXPECT_EQ(record().hintFound[2][1], 1);
    EXPECT_TRUE(enabled(button));
    EXPECT_EQ(shop->hintsFound, 1);
}

TEST_F(ShopTest, SceneHintsShowFromTheirDayUntilCollectedAndAlwaysInBlitz)
{
    load(kFiveItems + hintParts(), kFiveTexts);
    record().hintFound[2][2] = 1; // hint 3, collected earlier
    struct Case {
        int32_t day;
        std::set<int32_t> hints;
    };
    // Later days add hints to those of earlier ones. Hint 3 is absent on the normal days because
    // it is marked as collected, while the blitz shows it regardless. Hint 7 appears in no row: it
    // belongs to the tutorial.
    const Case cases[] = {
        {1, {1, 6}}, {2, {1, 2, 6}}, {4, {1, 2, 4, 6}}, {5, {1, 2, 4, 5, 6}}, {0, {1, 2, 3, 4, 5, 6}},
    };
    for (const Case& c : cases) {
        start(c.day);
        EXPECT_EQ(shownHints(shop), c.hints) << "day " << c.day;
        EXPECT_EQ(shop->sprite("morehints")->isVisible(), true);
    }
    // A blitz collection is not kept.
    start(0);
    // Hint 4 stands at 40 + 240 = 280. It counts for this blitz in blitzHints, while its flag in
    // the record stays 0.
    press(40 + 240 + 10, 310);
    steps(26);
    EXPECT_EQ(record().hintFound[2][3], 0);
    EXPECT_EQ(shop->blitzHints, 1);
}

TEST_F(ShopTest, AnIdlePlayerGetsASparkleAfter43SecondsThenEvery17UntilAServing)
{
    load(kFiveItems + hintParts(), kFiveTexts);
    start(2);
    // Every scene hint gone: the sparkle always finds the customer's copy.
    for (int32_t n = 1; n <= 7; ++n)
        shop->sprite(("hint_" + std::to_string(n)).c_str())->setVisible(false);
    Customer* c = arrive();
    ASSERT_NE(c, nullptr);
    // Over a million steps, far more than the test runs, so no second customer arrives to change
    // what the sparkle may point at.
    shop->nextCustomerDelay = 1 << 20;
    auto seconds = [this](int32_t n) { steps(26 * n); };
    seconds(42);
    EXPECT_EQ(shop->autoHints, 0);
    seconds(1);
    EXPECT_EQ(shop->autoHints, 1);
    EXPECT_TRUE(shop->twinkles->isVisible());
    seconds(17);
    EXPECT_EQ(shop->autoHints, 2);
    serve(c);
    EXPECT_FALSE(shop->twinkles->isVisible());
    // Twenty seconds is longer than the 17 between repeats. That no further sparkle comes shows
    // that a serving brings back the long first wait.
    seconds(20);
    EXPECT_EQ(shop->autoHints, 2);
}

TEST_F(ShopTest, TheHintTutorialHoldsTheDayUntilHintSevenArrives)
{
    load(kFiveItems + hintParts(), kFiveTexts);
    start(1, 11);
    // The opening page of shop 11's first day.
    shop->dialogAction("GSHTPPlay");
    EXPECT_EQ(shownHints(shop), (std::set<int32_t>{7}));
    // Only hint 7 is visible, yet the scene counts 2: as many as day 1 offers elsewhere, where
    // hints 1 and 6 show. Hint 7 isn't part of the count.
    EXPECT_EQ(shop->hintsInScene, 2);
    steps(26 * 43);
    ASSERT_TRUE(shop->hintTutorialActive);
    EXPECT_EQ(record().hintTutorialSeen, 1);
    EXPECT_TRUE(shown(shop, "hint_popup_bubble"));
    EXPECT_EQ(count(56), 1);

    // The clock stands; presses elsewhere do nothing.
    const int32_t time = shop->timeLeft;
    // More than two seconds' worth of steps, enough for a running clock to show a change.
    steps(60);
    EXPECT_EQ(shop->timeLeft, time);
    shop->dialogAction("buttonhint");
    EXPECT_EQ(count(50), 0);
    // A press away from hint 7 isn't even counted as wrong, so the player can't be locked out
    // during the tutorial.
    press(400, 200);
    EXPECT_EQ(shop->wrongClicks, 0);

    press(40 + 420 + 10, 310);
    EXPECT_FALSE(shown(shop, "hint_popup_bubble"));
    // Hint 7's arrival ends the tutorial, opens the hints page and pauses the day, and the
    // ordinary hints appear.
    steps(26);
    EXPECT_FALSE(shop->hintTutorialActive);
    EXPECT_TRUE(dialog("HintsDlg")->isVisible());
    EXPECT_TRUE(shown(shop, "hint_1"));
    EXPECT_TRUE(shop->paused);
    // Hint 7 keeps no flag.
    for (int32_t n = 0; n < ProgressRecord::kHints; ++n)
        EXPECT_EQ(record().hintFound[10][n], 0);

    shop->dialogAction("HContinue");
    EXPECT_FALSE(dialog("HintsDlg")->isVisible());
    EXPECT_FALSE(shop->paused);
    EXPECT_TRUE(shop->twinkles->isVisible());
    // Closing the page leads the player on by placing the sparkle on hint 1.
    EXPECT_EQ(static_cast<larder_shared::SparkleSprite*>(shop->twinkles)->centreX, shop->sprite("hint_1")->x());
    steps(26);
    // The clock goes on from where it stood. 26 steps cross exactly one second boundary wherever
    // in a second it was stopped.
    EXPECT_EQ(shop->timeLeft, time - 1);

    // Collecting hint 1 then keeps it for later days.
    press(40 + 60 + 10, 310);
    steps(26);
    EXPECT_EQ(record().hintFound[10][0], 1);
}

TEST_F(ShopTest, WithoutHintSevenTheTutorialDoesNotStart)
{
    load(kFiveItems, kFiveTexts);
    start(1, 11);
    shop->dialogAction("GSHTPPlay");
    // One second past the moment the tutorial would begin. The clock then stands at 256, below the
    // 257 checked for, so nothing held it.
    steps(26 * 44);
    EXPECT_FALSE(shop->hintTutorialActive);
    EXPECT_EQ(record().hintTutorialSeen, 0);
    EXPECT_LT(shop->timeLeft, 300 - 43);
}

TEST_F(ShopTest, TheStingerOpensTheDayAndAQuitCancelsWhatIsStillDue)
{
    load(kFiveItems, kFiveTexts);
    start(2);
    EXPECT_EQ(scheduledCount("startStinger"), 8);
    steps(8);
    // The opening stinger is numbered by shop: 33 more than the shop's number, so 36 for shop 3.
    // The shop's own loop is 5 more, so 8.
    EXPECT_EQ(count(3 + 33), 1);
    EXPECT_EQ(scheduledCount("startBackgroundMusic"), 50);
    // Thirty of the fifty steps pass, so the music is still pending when the day is quit and has
    // to be cancelled.
    steps(30);
    shop->endDay(true);
    EXPECT_EQ(scheduledCount("startBackgroundMusic"), -1);
    for (int32_t sound : {53, 3 + 33, 3 + 5, 0, 5})
        EXPECT_NE(std::find(canvas->stops.begin(), canvas->stops.end(), sound), canvas->stops.end()) << sound;
    // A step that was already on its way does nothing once the day is over.
    canvas->sounds.clear();
    // Delivers the command by hand, as a step taken off the list just before the quit would.
    shop->handleAction(nullptr, "startStinger");
    EXPECT_TRUE(canvas->sounds.empty());
    EXPECT_EQ(scheduledCount("startBackgroundMusic"), -1);
}

TEST_F(ShopTest, PausingStopsTheTickingTheShopLoopAndTheAmbientSounds)
{
    load(kFiveItems, kFiveTexts);
    start(2);
    shop->setPaused(true);
    // Sorted because the order of the stops doesn't matter here, just that each of these sounds is
    // stopped once.
    std::sort(canvas->stops.begin(), canvas->stops.end());
    EXPECT_EQ(canvas->stops, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 3 + 5, 53}));
}

TEST_F(ShopTest, AmbientSoundsComeFrom20SecondsOnEachOnceACycle)
{
    // A blitz day's clock counts up from its own start: its sounds come as
    // early as a normal day's.
    load(kFiveItems, kFiveTexts);
    for (int32_t day : {2, 0}) {
        SCOPED_TRACE(day);
        start(day);
        shop->customersTotal = 0;
        steps(26 * 19);
        // Picks the ambient sounds, 0 to 5, out of everything heard since start(), in the order
        // they came.
        auto ambient = [this] {
            std::vector<int32_t> heard;
            for (int32_t s : canvas->sounds)
                if (s >= 0 && s <= 5)
                    heard.push_back(s);
            return heard;
        };
        EXPECT_TRUE(ambient().empty());
        steps(26 * 21);
        // Forty seconds have now passed, and just one sound was heard, so the first came in the
        // last 21 seconds and the second is still to come.
        EXPECT_EQ(ambient().size(), 1u);
        // Six more gaps of at most 52 seconds complete the first cycle.
        steps(26 * 6 * 52);
        std::vector<int32_t> heard = ambient();
        ASSERT_GE(heard.size(), 6u);
        // The first six sounds are all different: none repeats until each has been heard. What
        // follows belongs to the next cycle and may repeat.
        EXPECT_EQ(std::set<int32_t>(heard.begin(), heard.begin() + 6).size(), 6u);
    }
}

// A seed whose first draw of 0..4 is 3, or one whose first is not.
uint32_t seedDrawingThree(bool three)
{
    for (uint32_t seed = 1;; ++seed) {
        // A fresh generator for each seed, so the value tested is that seed's first draw. The loop
        // has no limit and ends at the first seed that fits.
        util::Random probe;
        probe.setSeed(seed);
        if ((probe.nextInt(4) == 3) == three)
            return seed;
    }
}

TEST_F(ShopTest, AnAutomaticSparkleGoesToASceneHintOnAThreeElseToTheWantedCopy)
{
    load(kFiveItems + hintParts(), kFiveTexts);
    start(2);
    Customer* c = arrive();
    ASSERT_NE(c, nullptr);
    auto* twinkle = dynamic_cast<larder_shared::SparkleSprite*>(shop->twinkles);
    ASSERT_NE(twinkle, nullptr);
    ShopItem* wanted = shop->itemNamed(Customer::getName(*c));
    ASSERT_NE(wanted, nullptr);
    struct Case {
        bool three;
        sprite::SpriteBase* at;
        int32_t period;
    };
    // At a scene hint the sparkle runs with period 75, at a wanted copy with 36, so the period
    // tells the two apart as well as the place does.
    const Case cases[] = {{true, shop->sprite("hint_1"), 75}, {false, wanted->sprites[0]->sprite, 36}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.three ? "three" : "other");
        // Seeded right before the call: any draw in between would use up the known first value and
        // the choice would be random again.
        shop->random.setSeed(seedDrawingThree(k.three));
        shop->showAutoSparkle();
        EXPECT_TRUE(twinkle->isVisible());
        EXPECT_EQ(twinkle->period, k.period);
        EXPECT_EQ(twinkle->centreX, k.at->x());
        EXPECT_EQ(twinkle->centreY, k.at->y());
    }
}

// Stands in for a sound of the canvas's list and counts its loops.
class LoopCounter : public window::AudioClip {
public:
    // Replaces the playing, so a test can see that a sound was started without an audio device.
    void loop() override { ++loops; }
    int32_t loops = 0;
};

TEST_F(ShopTest, ANormalDaysMusicIsSixtyABlitzDaysSixtyOne)
{
    load(kFiveItems, kFiveTexts);
    // The cast is needed because the recording canvas has a list of its own, also named sounds,
    // that holds the numbers played. This reaches the base class's array of clips.
    lang::ObjectArray& clips = static_cast<sprite::GameCanvas3*>(canvas)->sounds;
    // Makes 0 to 61 valid indexes, so that the two music clips, 60 and 61, fit.
    clips.setLength(62);
    auto* normal = new LoopCounter;
    auto* blitz = new LoopCounter;
    clips[60] = normal;
    clips[61] = blitz;
    struct Case {
        int32_t day;
        int32_t normalLoops;
        int32_t blitzLoops;
    };
    // The counters run through both days: the normal music's 1 in the second case is left from the
    // first, and shows that the blitz didn't start it again.
    for (const Case& c : {Case{2, 1, 0}, Case{0, 1, 1}}) {
        start(c.day);
        // The stinger, then the music 50 steps later.
        steps(8 + 50);
        EXPECT_EQ(normal->loops, c.normalLoops) << "day " << c.day;
        EXPECT_EQ(blitz->loops, c.blitzLoops) << "day " << c.day;
        shop->endDay(true);
    }
}

TEST_F(ShopTest, SceneryAnimationsPlayAsTheirShopAsks)
{
    load(kFiveItems + R"(  ambientAnim1 AnimateSprite "dot.png" 600 400 4 1 0
  CloudFar AnimateSprite "dot.png" 0 0 4 1 0
  CloudClose AnimateSprite "dot.png" 0 0 4 1 0
)",
         kFiveTexts);
    start(2);
    auto* anim = dynamic_cast<sprite::AnimateSprite*>(shop->sprite("ambientAnim1"));
    ASSERT_NE(anim, nullptr);
    // The frames shown, step by step, until the animation stops.
    auto play = [&](int32_t shopNumber) {
        // The shop object stays that of shop 3 and just takes another number, which is enough to
        // choose that shop's scenery.
        shop->setShopNumber(shopNumber);
        anim->setFrame(0);
        canvas->sounds.clear();
        shop->playSceneryEvent();
        EXPECT_EQ(count(shopNumber + 5), 1) << shopNumber;
        std::vector<int32_t> frames;
        // The limit of 400 steps lets an animation that doesn't stop fail the check below instead
        // of hanging the test.
        for (int32_t i = 0; i < 400 && anim->isPlaying(); ++i) {
            steps(1);
            frames.push_back(anim->currentFrame);
        }
        EXPECT_FALSE(anim->isPlaying()) << shopNumber;
        return frames;
    };
    // Counts the changes from another frame to frame 0. The starting frame isn't counted: 0 1 2 3
    // 0 1 2 3 has one return.
    auto returnsToFirst = [](const std::vector<int32_t>& frames) {
        int32_t n = 0;
        for (size_t i = 1; i < frames.size(); ++i)
            n += frames[i] == 0 && frames[i - 1] != 0;
        return n;
    };

    // Shop 11: round the four frames two to four times, a frame every 2
    // steps, ending on the last.
    for (int32_t run = 0; run < 6; ++run) {
        const std::vector<int32_t> frames = play(11);
        ASSERT_FALSE(frames.empty());
        EXPECT_EQ(frames.back(), 3);
        // The first round begins without a return, hence the one added: two returns are three
        // rounds.
        const int32_t rounds = returnsToFirst(frames) + 1;
        EXPECT_GE(rounds, 2);
        EXPECT_LE(rounds, 4);
        // No two steps in a row may both change the frame, which is what holding each frame for at
        // least 2 steps means.
        for (size_t i = 2; i < frames.size(); ++i)
            EXPECT_FALSE(frames[i] != frames[i - 1] && frames[i - 1] != frames[i - 2]) << "two changes in a row";
    }
    // Shops 9 and 4: up and back down, once and eleven times.
    for (const auto& [shopNumber, bounces] : {std::pair{9, 1}, std::pair{4, 11}}) {
        const std::vector<int32_t> frames = play(shopNumber);
        // Going up to the last frame and back down ends on frame 0, so each bounce is one return.
        EXPECT_EQ(returnsToFirst(frames), bounces) << shopNumber;
        EXPECT_EQ(*std::max_element(frames.begin(), frames.end()), 3) << shopNumber;
        EXPECT_EQ(frames.back(), 0) << shopNumber;
    }

    // Shop 9's clouds drift right from the left edge, the far one half as
    // fast, its frames half as often.
    shop->setShopNumber(9);
    shop->initScenery();
    sprite::SpriteBase* far = shop->sprite("CloudFar");
    sprite::SpriteBase* close = shop->sprite("CloudClose");
    EXPECT_EQ(far->x(), -25);
    EXPECT_EQ(close->x(), -300);
    // Notes a frame when it differs from the last one noted, so the list's length is the number of
    // changes plus one.
    auto changes = [](std::vector<int32_t>& seen, sprite::SpriteBase* s) {
        const int32_t frame = static_cast<sprite::AnimateSprite*>(s)->currentFrame;
        if (seen.empty() || seen.back() != frame)
            seen.push_back(frame);
    };
    std::vector<int32_t> farFrames;
    std::vector<int32_t> closeFrames;
    for (int32_t i = 0; i < 120; ++i) {
        steps(1);
        changes(farFrames, far);
        changes(closeFrames, close);
    }
    // In 120 steps the far cloud moves 10 pixels, one every 12 steps, and the close one 20, one
    // every 6. Their frames change about every 6 and every 3 steps. The tolerance of 1 allows for
    // where in a period the counting starts.
    EXPECT_NEAR(far->x() + 25, 10, 1);
    EXPECT_NEAR(close->x() + 300, 20, 1);
    EXPECT_EQ(far->y(), -6);
    EXPECT_EQ(close->y(), 15);
    EXPECT_NEAR(int32_t(farFrames.size()), 20, 1);
    EXPECT_NEAR(int32_t(closeFrames.size()), 40, 1);
}

TEST_F(ShopTest, SceneryEventsComeEveryFewSecondsInShopsFourNineAndEleven)
{
    load(kFiveItems, kFiveTexts);
    start(2);
    struct Case {
        int32_t shopNumber;
        int32_t soonest;
        int32_t latest;
    };
    // The two numbers are seconds until the next event. Shop 3 has no scenery events, so its
    // planned time must stay at the 200 set below.
    const Case cases[] = {{4, 25, 50}, {9, 20, 40}, {11, 20, 35}, {3, 0, 0}};
    for (const Case& c : cases) {
        shop->setShopNumber(c.shopNumber);
        shop->timeLeft = 200;
        shop->nextSceneryEvent = 200;
        for (int32_t i = 0; i < 50; ++i) {
            // The clock runs down, so an event in 25 seconds is planned at 175. The time is worked
            // out anew from timeLeft at each call: if calls added up, the second could already
            // pass the upper limit.
            shop->scheduleSceneryEvent();
            EXPECT_GE(200 - shop->nextSceneryEvent, c.soonest) << c.shopNumber;
            EXPECT_LE(200 - shop->nextSceneryEvent, c.latest) << c.shopNumber;
        }
    }
}

// Shop 12's upgrade list: rows 7-11 with three options each, buttons of
// four cells, and the four pictures of every upgrade, opaque 150 x 60
// pictures.
std::string upgradeParts()
{
    std::string lines = "  topuibar Sprite \"dot.png\" 0 0\n  upgrade_interior_list Sprite \"dot.png\" 0 0\n"
                        "  txtbox2 AnimateSprite \"dot.png\" 0 0 1 1\n  nextbutton RectButtonSprite 700 550 60 30 1\n"
                        "  Twinkles SparkleSprite \"dot.png\" 0 0 1 1\n";
    for (int32_t r = 7; r <= 11; ++r) {
        lines += "  btnupgrade" + std::to_string(r) + " ButtonSprite \"cells.png\" 600 " + std::to_string(40 * r)
            + " 1 4\n";
        for (int32_t c = 1; c <= 3; ++c)
            lines += "  upgrade" + std::to_string(r) + "-" + std::to_string(c) + " ButtonSprite \"cells.png\" "
                + std::to_string(100 * c) + " 440 1 4\n";
        // Picture 0 is the state before a choice and 1 to 3 are the options, so each row has one
        // picture more than it has buttons.
        for (int32_t c = 0; c <= 3; ++c)
            lines += "  myshop_upgrade_A_" + std::to_string(r) + "_" + std::to_string(c) + " Sprite \"bubble.png\" "
                + std::to_string(100 + 30 * r) + " 200\n";
    }
    return lines;
}

int32_t state(Larder2Shop* shop, const std::string& name)
{
    // -1 stands for a sprite that is missing or isn't a button.
    sprite::SpriteBase* s = shop->sprite(name.c_str());
    sprite::ButtonMixin* button = s ? sprite::ButtonMixin::of(s) : nullptr;
    return button ? button->state : -1;
}

int32_t cell(Larder2Shop* shop, const std::string& name)
{
    auto* s = dynamic_cast<sprite::AnimateSprite*>(shop->sprite(name.c_str()));
    return s ? s->currentFrame : -1;
}

TEST_F(ShopTest, ShopTwelvesUpgradeModeOffersTheDaysRowsAndStartsTheDayWhenChosen)
{
    load(kFiveItems + upgradeParts(), kFiveTexts);
    // Index 6 is row 7 and index 7 is row 8, the choices of days 1 and 2. Day 3 therefore opens on
    // row 9, which has none yet.
    record().upgradeChoices[6] = 1;
    record().upgradeChoices[7] = 2;
    start(3, 12);
    // The second start enters upgrade mode. start() opens the day without it, but also sets the
    // canvas and the record that this call builds on.
    shop->startDay(3, true);
    EXPECT_FALSE(shown(shop, "topuibar"));
    EXPECT_TRUE(shown(shop, "upgrade_interior_list"));
    EXPECT_FALSE(shown(shop, "nextbutton"));
    EXPECT_TRUE(shown(shop, "myshop_upgrade_A_8_2"));
    EXPECT_FALSE(shown(shop, "myshop_upgrade_A_8_0"));
    using sprite::ButtonMixin;
    // Rows of earlier days can be opened again, the day's own row is pressed in, and the rows of
    // days 4 and 5 are locked.
    EXPECT_EQ(state(shop, "btnupgrade7"), ButtonMixin::up);
    EXPECT_EQ(state(shop, "btnupgrade8"), ButtonMixin::up);
    EXPECT_EQ(state(shop, "btnupgrade9"), ButtonMixin::down);
    EXPECT_EQ(state(shop, "btnupgrade10"), ButtonMixin::disabled);
    EXPECT_EQ(state(shop, "btnupgrade11"), ButtonMixin::disabled);
    // Rows show cell 0 up, 1 disabled, 3 down.
    EXPECT_EQ(cell(shop, "btnupgrade8"), 0);
    EXPECT_EQ(cell(shop, "btnupgrade9"), 3);
    EXPECT_EQ(cell(shop, "btnupgrade10"), 1);
    EXPECT_TRUE(shown(shop, "upgrade9-1"));
    EXPECT_FALSE(shown(shop, "upgrade8-1"));
    EXPECT_TRUE(shown(shop, "txtbox2"));

    // The clock waits for the choice.
    const int32_t time = shop->timeLeft;
    shop->dialogAction("upgrade9-2");
    EXPECT_EQ(record().upgradeChoices[8], 2);
    EXPECT_EQ(count(47), 1);
    // The choice is final: the chosen option stays down and the others are disabled. Sending the
    // same command again below makes no second sound.
    EXPECT_EQ(state(shop, "upgrade9-2"), ButtonMixin::down);
    EXPECT_EQ(state(shop, "upgrade9-1"), ButtonMixin::disabled);
    // Options show cell 2 down, 1 disabled.
    EXPECT_EQ(cell(shop, "upgrade9-2"), 2);
    EXPECT_EQ(cell(shop, "upgrade9-1"), 1);
    EXPECT_GT(shop->upgradeSparkle.twinkleCount(), 0);
    EXPECT_LE(shop->upgradeSparkle.twinkleCount(), larder2::UpgradeSparkle::kTries);
    shop->dialogAction("upgrade9-2");
    EXPECT_EQ(count(47), 1);
    // After 60 steps the old picture has given way to the chosen one, and about 20 more are left
    // until the button that leads on appears.
    steps(60);
    EXPECT_FALSE(shown(shop, "myshop_upgrade_A_9_0"));
    EXPECT_NEAR(scheduledCount("showNext"), 20, 1);
    steps(21);
    EXPECT_TRUE(shown(shop, "nextbutton"));
    EXPECT_EQ(shop->timeLeft, time);

    // A later row cannot be looked at; an earlier one can.
    shop->dialogAction("btnupgrade10");
    // upgradeIndex counts from 0, so 8 is still row 9: the command for the locked row 10 was
    // ignored.
    EXPECT_EQ(shop->upgradeIndex, 8);
    shop->dialogAction("btnupgrade7");
    EXPECT_EQ(shop->upgradeIndex, 6);
    EXPECT_TRUE(shown(shop, "upgrade7-1"));
    EXPECT_FALSE(shown(shop, "upgrade9-1"));

    window::Event down(shop, shop, window::Event::mousePressed);
    // This point lies inside the next button, which covers 700 to 760 across and 550 to 580 down.
    down.x = 720;
    down.y = 560;
    down.count = 1;
    shop->mousePressed(&down);
    EXPECT_EQ(count(49), 1);
    // The command carries the shop and the day to the canvas. Leaving also clears the twinkles
    // that the choice started.
    EXPECT_STREQ(shop->command.c_str(), "EnterShop12_3");
    EXPECT_EQ(shop->upgradeSparkle.twinkleCount(), 0);
}

TEST_F(ShopTest, AnUpgradeChosenBeforeShowsTheWayOnAtOnce)
{
    load(kFiveItems + upgradeParts(), kFiveTexts);
    // Row 7 is day 1's row, so the day opens with its choice already made and needn't wait for
    // one.
    record().upgradeChoices[6] = 3;
    start(1, 12);
    shop->startDay(1, true);
    EXPECT_TRUE(shown(shop, "nextbutton"));
    steps(7);
    EXPECT_FALSE(shown(shop, "txtbox2"));
    EXPECT_TRUE(shown(shop, "myshop_upgrade_A_7_3"));
    // Outside upgrade mode the list and its buttons are gone.
    shop->startDay(1, false);
    EXPECT_TRUE(shown(shop, "topuibar"));
    EXPECT_FALSE(shown(shop, "btnupgrade7"));
    EXPECT_FALSE(shown(shop, "upgrade7-1"));
    // Another shop with the same parts never shows the list.
    start(1, 3);
    EXPECT_FALSE(shown(shop, "btnupgrade7"));
    // Shop 3 reads the same scene file, so the upgrade buttons do exist there. The check is that
    // they are hidden, not that they are missing.
    EXPECT_FALSE(shown(shop, "upgrade7-1"));
}

} // namespace
