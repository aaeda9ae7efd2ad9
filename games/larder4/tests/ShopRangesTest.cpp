// What a shop level checks before it indexes: completion texts and their
// slots, categories, visits and road positions outside the record's
// tables, and stored requests that name no item.
#include "games/larder4/tests/ShopFixture.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace larder4_test {
namespace {

TEST_F(ShopTest, CompletionTextsMatchAsTheirRowsSay)
{
    load(kFiveItems, kFiveTexts);
    start(1);
    sprite::SpriteBase* lowTime = shop->sprite("lowtime");
    lowTime->setVisible(true);
    auto send = [&](const char* text) {
        auto* command = new lang::String(text);
        window::Event e(lowTime, 7, command);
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
    requests[1] = 5;
    requests[2] = 400;
    requests[3] = -7;
    start(1);
    EXPECT_TRUE(shop->replayActive);
    EXPECT_EQ(shop->replayList, (std::vector<int32_t>{2}));
}

} // namespace
} // namespace larder4_test
