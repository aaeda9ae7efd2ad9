// A shop level's customers: when they arrive, what they ask for by the
// visit's quotas and the copies of an item, and a blitz that asks for every
// name once.
#include "games/larder4/tests/ShopFixture.h"

#include <algorithm>
#include <string>
#include <vector>

namespace larder4_test {
namespace {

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
            shop->releaseCustomer(shop->customers[2]);
        }
    }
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
    EXPECT_EQ(shop->categoryQuota[3], 0);

    // A visit beyond the table keeps the values in place.
    start(3);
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

TEST_F(ShopTest, ABlitzStopsWhenEveryNameWasAskedForAndSkipsHiddenOnes)
{
    load(kFiveItems, kFiveTexts);
    start(0);
    EXPECT_EQ(shop->customersGoal, 5);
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

} // namespace
} // namespace larder4_test
