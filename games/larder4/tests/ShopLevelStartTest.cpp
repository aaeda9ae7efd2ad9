// A shop level's start: the copies of an item and the collectibles the
// record says were found on earlier visits, and a blitz that ignores them.
#include "games/larder4/tests/ShopFixture.h"
#include "oldengine/sprite/NumberSprite.h"

#include <array>
#include <string>
#include <vector>

namespace larder4_test {
namespace {

// Two copies of "egg" (item number 1) and one "ham" (item number 2).
const std::string kCopies =
    item(1, 1, "p0.png", 100, 100) + item(2, 1, "p0.png", 200, 100) + item(3, 2, "p1.png", 300, 100);

TEST_F(ShopTest, ACopyFoundOnAnEarlierVisitStaysHiddenUntilEveryCopyWasFound)
{
    load(kCopies, {"egg@1", "ham@2"});
    struct Case {
        int32_t visit;
        std::array<int16_t, 2> foundOn; // itemTagsB of the two egg copies
        std::array<bool, 2> shown;
    };
    const Case cases[] = {
        {2, {0, 0}, {true, true}},  {2, {1, 0}, {false, true}}, {2, {0, 1}, {true, false}},
        {2, {1, 1}, {true, true}},  // all found: the item is back in full
        {0, {1, 0}, {true, true}},  // blitz: no find hides anything
    };
    for (const Case& k : cases) {
        record().itemTagsB[1][0] = k.foundOn[0];
        record().itemTagsB[1][1] = k.foundOn[1];
        start(k.visit);
        const std::string at = "visit " + std::to_string(k.visit) + ", found " + std::to_string(k.foundOn[0]) + "/"
            + std::to_string(k.foundOn[1]);
        EXPECT_EQ(shop->sprite("item_1")->isVisible(), k.shown[0]) << at;
        EXPECT_EQ(shop->sprite("item_2")->isVisible(), k.shown[1]) << at;
        EXPECT_TRUE(shop->sprite("item_3")->isVisible()) << at;
    }
    // One item per text, its copies under their scan indexes.
    std::vector<std::string> names;
    for (const lang::String& text : shop->itemNames)
        names.emplace_back(text.c_str());
    EXPECT_EQ(names, (std::vector<std::string>{"egg@1", "ham@2"}));
    larder4::ShopItem* egg = shop->itemNamed("egg@1");
    ASSERT_NE(egg, nullptr);
    ASSERT_EQ(egg->sprites.size(), 2u);
    EXPECT_EQ(egg->sprites[0]->index, 0);
    EXPECT_EQ(egg->sprites[1]->index, 1);
    EXPECT_EQ(shop->itemNamed("ham@2")->category, 2);
}

const std::string kCollectibles = R"(
  numhints NumberSprite 10 4
  buttonhint RectButtonSprite 700 0 20 20 1
  hint_1 ShopItemSprite "dot.png" 600 300 128 0 0 0
  hint_2 ShopItemSprite "dot.png" 620 300 128 0 0 0
  therm_1 ShopItemSprite "dot.png" 650 300 128 0 0 0
  license ShopItemSprite "dot.png" 680 300 128 0 0 0
  squirrel_1 ShopItemSprite "dot.png" 700 300 128 0 0 0
  magnet Sprite "dot.png" 700 400
)";

TEST_F(ShopTest, CollectiblesFoundBeforeStayHiddenOutsideABlitzWhichLeavesTheHintsAndCountsUp)
{
    load(kFiveItems + kCollectibles, kFiveTexts);
    ProgressRecord& r = record();
    r.hintFound[1][0] = 1;
    r.thermometerFound[1][0] = 1;
    r.licencePlateFound[1] = 1;
    r.squirrelFound[1][0] = 1;
    r.magnetFound[1] = 1;
    for (const int32_t visit : {2, 0}) {
        r.hintsHeld = 0;
        start(visit);
        const bool kept = visit != 0;
        for (const char* name : {"hint_1", "therm_1", "license", "squirrel_1", "magnet"})
            EXPECT_EQ(shop->sprite(name)->isVisible(), !kept) << name << " on visit " << visit;
        EXPECT_TRUE(shop->sprite("hint_2")->isVisible()) << visit;
        EXPECT_EQ(shop->hintsInScene, kept ? 1 : 2) << visit;
        // A visit starts with at least one hint in stock; a blitz has its
        // own and leaves the record's as it was.
        EXPECT_EQ(r.hintsHeld, kept ? 1 : 0) << visit;
        // The clock shows the time left as minutes and seconds (5:00), or a
        // blitz's time taken.
        auto* clock = dynamic_cast<sprite::NumberSprite*>(shop->sprite("numtimeleft"));
        ASSERT_NE(clock, nullptr);
        EXPECT_EQ(clock->getDisplayValue(), kept ? 500 : 0) << visit;
    }
}

} // namespace
} // namespace larder4_test
