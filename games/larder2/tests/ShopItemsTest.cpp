// A shop day's item table and its customers' requests: copies of one text
// are one item, which copies show on which day, and what a customer asks
// for against what was asked yesterday, what was sold and the day's budget.
#include "games/larder2/tests/ShopFixture.h"
#include "oldengine/util/Hashtable.h"

#include <set>
#include <string>
#include <vector>

namespace larder2_test {
namespace {

TEST_F(ShopTest, CopiesOfOneTextAreOneItemAndCategoriesCountOneToFour)
{
    load(item(4, 1, "p0.png", 100, 100) + item(9, 1, "p0.png", 200, 100) + item(10, 2, "p1.png", 300, 100)
             + item(11, 3, "p2.png", 400, 100),
         {"pear:3", "fig", "nut:9"});
    start(2);
    ASSERT_EQ(shop->itemNames.size(), 3u);
    ShopItem* pear = shop->itemNamed("pear:3");
    ASSERT_NE(pear, nullptr);
    ASSERT_EQ(pear->sprites.size(), 2u);
    EXPECT_EQ(pear->sprites[0]->index, 3);
    EXPECT_EQ(pear->sprites[1]->index, 8);
    EXPECT_EQ(pear->category, 3);
    EXPECT_EQ(shop->itemNamed("fig")->category, 1);
    EXPECT_EQ(shop->itemNamed("nut:9")->category, 1);
    EXPECT_EQ(shop->itemCount, 11);
}

TEST_F(ShopTest, DayOneHoldsBackEighteenOfTheHigherCategoriesAndSoldCopiesStayAway)
{
    std::string scene;
    std::vector<std::string> texts;
    for (int32_t k = 1; k <= 19; ++k) {
        scene += item(k, k, "p0.png", 20 * k, 100);
        texts.push_back("t" + std::to_string(100 + k) + ":" + (k % 2 ? "3" : "4"));
    }
    for (int32_t n = 20; n <= 22; ++n)
        scene += item(n, 20, "p1.png", 30 * n, 300);
    texts.emplace_back("egg:1");
    load(scene, texts);
    auto shown = [this](int32_t from, int32_t to) {
        int32_t visible = 0;
        for (int32_t n = from; n <= to; ++n)
            visible += shop->sprite(lang::String("item_") + n)->isVisible() ? 1 : 0;
        return visible;
    };
    start(1);
    EXPECT_EQ(shown(1, 19), 1);
    // The item table is walked in the order of the engine's hash table: the
    // one left is the last of the nineteen that order gives.
    util::Hashtable order;
    order.setStringKeys(true);
    for (const std::string& text : texts) {
        auto* key = new lang::String(text.c_str());
        order.put(*key, key);
        key->release();
    }
    std::string last;
    util::Hashtable::HTEnum* keys = order.keys();
    while (keys->hasMoreElements())
        if (const std::string text = static_cast<lang::String*>(keys->nextElement())->c_str(); text != "egg:1")
            last = text;
    keys->release();
    const int32_t lastItem = std::stoi(last.substr(1, 3)) - 100;
    EXPECT_TRUE(shop->sprite(lang::String("item_") + lastItem)->isVisible()) << last;
    start(2);
    EXPECT_EQ(shown(1, 19), 19);

    struct Case {
        int32_t sold;
        int32_t day;
        int32_t shown;
    };
    for (const Case& k : {Case{1, 2, 2}, Case{3, 2, 3}, Case{1, 0, 3}, Case{0, 2, 3}}) {
        for (int32_t i = 0; i < 3; ++i)
            record().itemSoldDay[2][19 + i] = int16_t(i < k.sold ? 1 : 0);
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
    EXPECT_EQ(c->toFind, 0);
    r.plannedNames[2][2][0] = 0;
    // An entry naming no item of the scene is dropped.
    r.plannedNames[2][2][1] = 40;
    r.itemPlannedDay[2][0] = 3;
    start(3);
    EXPECT_TRUE(shop->replayActive);
    EXPECT_EQ(shop->replayListCount, 1);
    r.itemPlannedDay[2][0] = 2;
    // One recorded request: the day's last customer asks it.
    shop->customersSpawned = 14;
    c = arrive();
    EXPECT_EQ(c->toFind, 1);
    EXPECT_EQ(r.itemPlannedDay[2][0], 3);

    // A single copy sold before is never asked outside a replay.
    r = ProgressRecord();
    r.itemSoldDay[2][0] = 1;
    start(4);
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
    for (int32_t i = 0; i < 3; ++i)
        record().itemSoldDay[2][i] = 1;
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
    for (int32_t round = 0; round < 30; ++round) {
        start(2);
        shop->itemNamed("fig:4")->requested = true;
        Customer* c = arrive();
        ASSERT_NE(c, nullptr);
        counts.insert(c->toFind);
    }
    EXPECT_EQ(counts, (std::set<int32_t>{2, 3, 4}));
    start(0);
    EXPECT_EQ(shop->customersTotal, 2);
    Customer* c = arrive();
    ASSERT_NE(c, nullptr);
    const int32_t first = c->toFind;
    c = arrive();
    EXPECT_EQ(first + c->toFind, 7);

    // Day 1 allows no category 4 in the first pass: the fig comes only
    // once the egg is taken.
    start(1);
    EXPECT_STREQ(Customer::getName(*arrive()).c_str(), "egg:1");
}

} // namespace
} // namespace larder2_test
