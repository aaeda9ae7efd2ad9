// Larder's shop day on small scenes built in code: the item table, the
// day-1 hiding, the scene hints, the replay rows, the blitz best time and
// the customers' requests. No canvas runs: sounds and steps are skipped.
#include "games/larder/LarderShop.h"
#include "games/larder/Customer.h"
#include "games/larder/ProgressRecord.h"
#include "games/larder/ShopItem.h"
#include "games/larder/engine/AnimateSprite.h"
#include "games/larder/engine/Event.h"
#include "games/larder/engine/Image.h"
#include "games/larder/engine/NewFontSprite.h"
#include "games/larder/engine/ParticleSprite.h"
#include "games/larder/engine/tests/SpriteTestSupport.h"
#include "testing/ArchiveFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

using larder::LarderShop;
using larder::ProgressRecord;

// A shop dialog of item pictures, each of its own 20 x 20 picture (copies
// of one text share theirs), with the texts in an archive.
class LarderShopTest : public ::testing::Test {
protected:
    // The fixture holds one reference to the shop and one to each picture, taken when they were
    // created, and gives them all back here.
    ~LarderShopTest() override
    {
        // The shop goes first. It was handed the address of `record`, and the members are
        // destroyed only after this body has run, so the record outlives it.
        shop->release();
        for (auto& entry : pictures)
            entry.second->release();
    }

    larder::Image* pictureOf(const std::string& text)
    {
        // A reference into the map, so the assignment below stores the new picture. For a new text
        // `operator[]` has already inserted a null entry, so `pictures.size()` counts the picture
        // being made.
        larder::Image*& image = pictures[text];
        if (!image) {
            image = new larder::Image(20, 20, 1, false);
            // Fills all 20 x 20 = 400 pixels with an opaque colour taken from the map's size: the
            // first picture gets 40, the second 80. The seventh gets 280, which carries into the
            // next byte and stays distinct.
            std::fill_n(image->pixels(), 400, 0xFF000000u | uint32_t(pictures.size() * 40));
        }
        // The caller only borrows the picture. The map keeps the reference until the fixture is
        // destroyed.
        return image;
    }

    // Picture n of the scene under the text (key ITEM_shop_n, or
    // ITEM_12_n_day in the own shop).
    void addPicture(int32_t n, const std::string& text, int32_t shopNumber = 2, int32_t day = 1)
    {
        addText(n, text, shopNumber, day);
        addItemChild(n, text);
    }
    // Stores a text without a picture. It must run before the first start(), which opens the
    // archive once and for all. `day` counts only for shop 12: picture 3 on day 1 there has the
    // key "ITEM_12_3_1", while shop 2 has just "ITEM_2_3".
    void addText(int32_t n, const std::string& text, int32_t shopNumber, int32_t day = 1)
    {
        std::string key = "ITEM_" + std::to_string(shopNumber) + "_" + std::to_string(n);
        if (shopNumber == 12)
            key += "_" + std::to_string(day);
        // Appends a real zero byte, so the stored entry carries its own terminator.
        texts.emplace_back(key, text + '\0');
    }
    void addItemChild(int32_t n, const std::string& text)
    {
        // Lays the pictures out in cells 30 wide and 20 high, twenty to a row: picture 1 stands at
        // (30, 40), picture 20 at (0, 60), picture 25 at (150, 60). As each is 20 x 20, no two
        // overlap and a press in the middle of one can't hit another.
        addChild("item_small_" + std::to_string(n) + "_1", pictureOf(text), 30 * (n % 20), 40 + 20 * (n / 20));
    }

    void addChild(const std::string& name, larder::Image* image, int32_t x, int32_t y)
    {
        auto* sprite = new larder::AnimateSprite;
        larder_test::initSprite(sprite, image, {x, y});
        const lang::String childName(name.c_str());
        shop->addNamedSprite(&childName, sprite);
        // The shop holds the sprite from here on, so the creating reference is given back.
        sprite->release();
    }

    void addHints(int32_t last)
    {
        // Hint n stands at (500, 40 * n), right of items 1 to 8, which end at x = 260. The burst
        // test reads hint 1's place back as (500, 40).
        for (int32_t n = 1; n <= last; ++n)
            addChild("hint_" + std::to_string(n), pictureOf("hint"), 500, 40 * n);
    }

    void start(int32_t shopNumber, int32_t day)
    {
        // The archive is opened on the first call only, with the texts gathered so far. A test
        // that changes shop or day must therefore add the texts for all of them beforehand.
        if (!opened) {
            archive.open(texts);
            opened = true;
        }
        shop->setNameTable(nullptr);
        shop->setRecord(&record);
        // The number has to be set before startDay, which picks the item texts and the day's rules
        // by it.
        shop->setShopNumber(shopNumber);
        shop->startDay(day);
    }

    // The dialog takes presses over the whole screen, as its manifest entry
    // makes it.
    void makeScreen() { larder_test::initSprite(shop, nullptr, {0, 0, 800, 600, 1, 1}); }

    void pressAt(larder::Sprite* picture)
    {
        auto* press = new larder::Event(nullptr, nullptr, larder::Event::pressed);
        // Aims at the picture's middle: picture 1 at (30, 40) is pressed at (40, 50). The
        // picture's own place serves as the event's place because makeScreen puts the shop at (0,
        // 0).
        press->x = picture->getX() + picture->getWidth() / 2;
        press->y = picture->getY() + picture->getHeight() / 2;
        shop->mousePressed(press);
        press->release();
    }

    // The first copy of the item a customer in the slot wants.
    larder::Sprite* wantedBy(int32_t slot)
    {
        // A customer's name is the text of the item asked for, so it finds the item in the table.
        // The slot must be filled already, as its customer is used without a check.
        larder::ShopItem* item = shop->itemNamed(shop->customers[size_t(slot)]->getName());
        return item ? item->rec(0)->sprite : nullptr;
    }

    int32_t hiddenItems()
    {
        // Looks at the first copy of each item only, so the count equals the hidden pictures just
        // when every item has a single copy.
        int32_t hidden = 0;
        for (larder::ShopItem* item : shop->items())
            hidden += item->rec(0)->sprite->isVisible() ? 0 : 1;
        return hidden;
    }

    lang_test::ArchiveFixture archive;
    // Gathered by addText and handed to the archive at the first start().
    lang_test::ArchiveFixture::Items texts;
    bool opened = false;
    std::map<std::string, larder::Image*> pictures;
    // Replaced by a fresh shop for each case of the day-1 test. The destructor releases whichever
    // one stands here last.
    LarderShop* shop = new LarderShop;
    ProgressRecord record;
};

TEST_F(LarderShopTest, ItemsEndAtTheFirstMissingPicture)
{
    for (int32_t n = 1; n <= 40; ++n)
        addPicture(n, "item" + std::to_string(n) + "*items:1");
    // Pictures 41 to 44 are missing, so the table ends at 40 although picture 45 has both its
    // sprite and its text.
    addPicture(45, "late*lates:1");
    start(2, 2);
    EXPECT_EQ(shop->itemCount, 40);
    EXPECT_EQ(shop->itemNames.size(), 40u);
    EXPECT_EQ(shop->itemNamed("late*lates:1"), nullptr);
}

TEST_F(LarderShopTest, CopiesOfOneTextAreOneItemAndAStrayCategoryCountsAsTheFirst)
{
    addPicture(1, "pear*pears:2");
    addPicture(2, "fig*figs:7");
    addPicture(3, "pear*pears:2");
    start(2, 2);
    ASSERT_EQ(shop->itemNames.size(), 2u);
    larder::ShopItem* pear = shop->itemNamed("pear*pears:2");
    ASSERT_NE(pear, nullptr);
    EXPECT_EQ(pear->sprites.count(), 2);
    // Indexes count from 0, so picture 3, the second pear, has index 2.
    EXPECT_EQ(pear->rec(1)->index, 2);
    // The number after the colon is the category. 7 is out of range and falls back to 1.
    EXPECT_EQ(shop->itemNamed("fig*figs:7")->category, 1);
}

// Every day of the player's own shop shows a newly furnished scene, so the
// same picture names another item on each day.
TEST_F(LarderShopTest, EachDayOfTheOwnShopReadsItsOwnItemTexts)
{
    for (int32_t n = 1; n <= 3; ++n) {
        // The pictures are added once, but each has two texts: picture 1 has the keys
        // "ITEM_12_1_1" and "ITEM_12_1_3".
        addText(n, "early" + std::to_string(n) + "*earlies:1", 12, 1);
        addText(n, "late" + std::to_string(n) + "*lates:1", 12, 3);
        addItemChild(n, "item" + std::to_string(n));
    }
    auto names = [this] {
        std::vector<std::string> out;
        for (const lang::String& name : shop->itemNames)
            out.emplace_back(name.c_str());
        return out;
    };
    // Day 3 comes first, so that day 1 has to replace a table that is already filled, leaving none
    // of the late names behind.
    start(12, 3);
    EXPECT_EQ(names(), (std::vector<std::string>{"late1*lates:1", "late2*lates:1", "late3*lates:1"}));
    shop->startDay(1);
    EXPECT_EQ(names(), (std::vector<std::string>{"early1*earlies:1", "early2*earlies:1", "early3*earlies:1"}));
}

TEST_F(LarderShopTest, DayOneHidesItemsOfCategoriesThreeAndFourUpToTheShopsCap)
{
    struct Case {
        int32_t shop;
        int32_t hidden;
    };
    // Of the twenty candidates shop 2 hides 13, its cap. Shop 5 hides all 20, and the five items
    // of category 1 stay in view. Shop 12 hides none.
    const Case cases[] = {{2, 13}, {5, 20}, {12, 0}};
    // Twenty texts of categories 3 and 4 and five of category 1 in each.
    auto text = [](int32_t n) { return "t" + std::to_string(n) + "*ts:" + std::to_string(n <= 20 ? 3 + n % 2 : 1); };
    // The texts of all three shops go in before the first start(). An odd n up to 20 gives
    // category 4, an even one category 3, and 21 to 25 give category 1.
    for (const Case& c : cases)
        for (int32_t n = 1; n <= 25; ++n)
            addText(n, text(n), c.shop);
    for (const Case& c : cases) {
        SCOPED_TRACE("shop " + std::to_string(c.shop));
        // Each case needs a shop without the children of the one before. The pictures are taken
        // again from the map by their text.
        shop->release();
        shop = new LarderShop;
        for (int32_t n = 1; n <= 25; ++n)
            addItemChild(n, text(n));
        start(c.shop, 1);
        EXPECT_EQ(hiddenItems(), c.hidden);
        // Day 2 hides none.
        shop->startDay(2);
        EXPECT_EQ(hiddenItems(), 0);
    }
}

TEST_F(LarderShopTest, SceneHintsShowByTheDayAndShopOnesTutorialTakesHintOnesPlace)
{
    // The test moves from shop 2 to shop 1, so both need a text for their first picture.
    addPicture(1, "pear*pears:1", 1);
    addPicture(1, "pear*pears:1", 2);
    addHints(7);
    // One character for each hint, hint 1 first. All seven sprites must exist, as they are used
    // without a check.
    auto shown = [this] {
        std::string out;
        for (int32_t n = 1; n <= 7; ++n)
            out += shop->sprite(lang::String("hint_") + n)->isVisible() ? '1' : '0';
        return out;
    };
    start(2, 1);
    EXPECT_EQ(shown(), "1000000");
    EXPECT_EQ(shop->hintsInScene, 1);
    shop->setShopNumber(1);
    shop->startDay(1);
    EXPECT_EQ(shown(), "0000001");
    // Two hints count as in the scene here, though only hint 7 is visible.
    EXPECT_EQ(shop->hintsInScene, 2);
    record.hintTutorialSeen = 1;
    shop->startDay(1);
    EXPECT_EQ(shown(), "1000000");
    // Day 6 shows hints 1 to 6. Hint 7 belongs to the tutorial and stays hidden.
    shop->startDay(6);
    EXPECT_EQ(shown(), "1111110");
    // Both indexes count from 0: shop 1, hint 3. A hint already found stays hidden on a normal
    // day, while blitz below shows it again.
    record.hintFound[0][2] = 1;
    shop->startDay(6);
    EXPECT_EQ(shown(), "1101110");
    shop->startDay(0);
    EXPECT_EQ(shown(), "1111110") << "blitz shows every hint";
}

TEST_F(LarderShopTest, TheHintTutorialNeedsItsHint)
{
    addPicture(1, "pear*pears:1", 1);
    start(1, 1);
    shop->startHintTutorial(true);
    // Without "hint_7" the tutorial would hold the day for good.
    EXPECT_FALSE(shop->hintTutorialActive);
    // The flag stays clear, so the tutorial isn't taken as seen when it could not run.
    EXPECT_EQ(record.hintTutorialSeen, 0);
}

TEST_F(LarderShopTest, AReplayedDayKeepsOnlyRecordedRequestsThatNameAnItem)
{
    for (int32_t n = 1; n <= 3; ++n)
        addPicture(n, "t" + std::to_string(n) + "*ts:1");
    // Shop 2, day 3, both counted from 0.
    int16_t* row = record.plannedNames[1][2];
    // With three items only the indexes 0 to 2 name one. The two negative entries and 99 are
    // dropped, which leaves 2 and 0 in the order of the row.
    const int16_t stored[] = {-1, 2, 99, 0, -7};
    std::copy(std::begin(stored), std::end(stored), row);
    // A day stored outside 0-6 counts as never: no replay.
    record.itemPlannedDay[1][0] = 9;
    start(2, 3);
    EXPECT_FALSE(shop->replayActive);
    // One item planned for the day is enough to start the replay. The other two items were never
    // marked.
    record.itemPlannedDay[1][0] = 3;
    shop->startDay(3);
    EXPECT_TRUE(shop->replayActive);
    EXPECT_EQ(shop->replayList, (std::vector<int32_t>{2, 0}));
    EXPECT_EQ(shop->replayListCount, 2);
    // Blitz replays nothing.
    shop->startDay(0);
    EXPECT_FALSE(shop->replayActive);
}

TEST_F(LarderShopTest, ABlitzTimeCountsWholeSecondsAndOnlyABetterOneIsKept)
{
    addPicture(1, "pear*pears:1");
    struct Case {
        int32_t best;
        int32_t after;
    };
    start(2, 0);
    // A best of -1 means no time yet, so 84 is stored. 90 is slower and gives way to 84, while 80
    // is faster and stays.
    for (const Case& c : {Case{-1, 84}, Case{84, 84}, Case{90, 84}, Case{80, 80}}) {
        record.blitzBestTimes[1] = c.best;
        shop->startDay(0);
        // 84 seconds and 12 steps of the next.
        shop->timeLeft = LarderShop::kBlitzClock - 84;
        shop->frameInSecond = 12;
        // The clock shows 84 full seconds used. The 12 steps of the next second are dropped, so
        // the result is 84 and not 85.
        shop->endDay(false);
        EXPECT_EQ(record.blitzBestTimes[1], c.after) << "best " << c.best;
    }
}

TEST_F(LarderShopTest, CustomersAskForVisibleItemsAndStandInTheirSlots)
{
    for (int32_t n = 1; n <= 8; ++n)
        addPicture(n, "t" + std::to_string(n) + "*ts:" + std::to_string(1 + n % 2));
    start(2, 2);
    // The sixth call finds no free slot and adds nobody, though three items are still unasked.
    for (int32_t i = 0; i < 6; ++i)
        shop->spawnCustomer();
    EXPECT_EQ(shop->customersSpawned, 5);
    std::vector<std::string> asked;
    for (int32_t slot = 0; slot < LarderShop::kSlots; ++slot) {
        larder::Customer* customer = shop->customers[size_t(slot)];
        ASSERT_NE(customer, nullptr);
        // The slots stand 160 pixels apart from x = 4, so slot 3 is at 484.
        EXPECT_EQ(customer->getX(), 4 + 160 * slot);
        asked.emplace_back(customer->getName().c_str());
        larder::ShopItem* item = shop->itemNamed(customer->getName());
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item->requested);
        EXPECT_EQ(shop->customerWanting(item->rec(0)->sprite), slot);
        // Asking for an item marks it with the day, here 2, in the row of shop 2. A later replay
        // of the day looks for this mark.
        EXPECT_EQ(record.itemPlannedDay[1][item->rec(0)->index], 2);
    }
    // Sorting brings equal names together, so std::unique reaches the end only if there are none.
    std::sort(asked.begin(), asked.end());
    EXPECT_EQ(std::unique(asked.begin(), asked.end()), asked.end()) << "no item asked twice";
    // The row of shop 2, day 2. Entries not used by a request are negative, so counting the others
    // gives the five requests.
    EXPECT_EQ(std::count_if(std::begin(record.plannedNames[1][1]), std::end(record.plannedNames[1][1]),
                            [](int16_t v) { return v >= 0; }),
              5);
}

TEST_F(LarderShopTest, TheComboStepStartsAgainAtFiveServedAndGrowsWithEveryServing)
{
    for (int32_t n = 1; n <= 8; ++n)
        addPicture(n, "t" + std::to_string(n) + "*ts:1");
    makeScreen();
    start(2, 2);
    for (int32_t i = 0; i < 5; ++i)
        shop->spawnCustomer();
    struct Case {
        int32_t served;
        int32_t comboAfter;
    };
    // With a goal of 10 the step starts again at 5 served.
    shop->comboStep = 3;
    // The step carries over from case to case: 3 grows to 4, starts again at 0 with five served,
    // then grows to 1 and 2. Reordering the cases would change the expected values.
    const Case cases[] = {{3, 4}, {5, 0}, {6, 1}, {12, 2}};
    // Each case presses the item of another customer, since a served item is hidden and can't be
    // pressed again.
    for (int32_t slot = 0; slot < 4; ++slot) {
        shop->customersServed = cases[slot].served;
        larder::Sprite* item = wantedBy(slot);
        ASSERT_NE(item, nullptr);
        pressAt(item);
        EXPECT_EQ(shop->comboStep, cases[slot].comboAfter) << cases[slot].served << " served";
        EXPECT_FALSE(item->isVisible());
        EXPECT_EQ(record.itemSoldDay[1][shop->itemNamed(shop->customers[size_t(slot)]->getName())->rec(0)->index], 2);
    }
    EXPECT_EQ(shop->wrongClicks, 0);
}

TEST_F(LarderShopTest, OverlappingWantedCopiesServeTheItemFirstInTheTable)
{
    // Text and picture are added separately because addPicture would place the two pictures in
    // different cells.
    addText(1, "pear*pears:1", 2);
    addText(2, "fig*figs:1", 2);
    // Picture 2 lies on top of picture 1.
    addChild("item_small_1_1", pictureOf("pear*pears:1"), 100, 100);
    addChild("item_small_2_1", pictureOf("fig*figs:1"), 100, 100);
    makeScreen();
    start(2, 2);
    shop->spawnCustomer();
    shop->spawnCustomer();
    // The order is read from the table itself, so the test doesn't depend on which picture comes
    // first in it.
    const std::vector<larder::ShopItem*> order = shop->items();
    ASSERT_EQ(order.size(), 2u);
    larder::Sprite* first = order[0]->rec(0)->sprite;
    larder::Sprite* second = order[1]->rec(0)->sprite;
    ASSERT_GE(shop->customerWanting(first), 0);
    ASSERT_GE(shop->customerWanting(second), 0);
    // Both pictures have their middle at (110, 110), so this one press hits both wanted items.
    // Only the table's order decides between them.
    pressAt(first);
    EXPECT_FALSE(first->isVisible());
    EXPECT_TRUE(second->isVisible());
}

TEST_F(LarderShopTest, TheItemBurstStartsAtTheServedItemAndAtTheCollectedHint)
{
    for (int32_t n = 1; n <= 8; ++n)
        addPicture(n, "t" + std::to_string(n) + "*ts:1");
    addHints(1);
    makeScreen();
    start(2, 2);
    shop->spawnCustomer();
    larder::Sprite* item = wantedBy(0);
    ASSERT_NE(item, nullptr);
    pressAt(item);
    ASSERT_FALSE(item->isVisible());
    EXPECT_TRUE(shop->itemBurst->isVisible());
    // The burst takes the item's own corner, not its middle or the place of the press.
    EXPECT_EQ(shop->itemBurst->getX(), item->getX());
    EXPECT_EQ(shop->itemBurst->getY(), item->getY());

    ASSERT_NE(shop->sprite(lang::String("hint_1")), nullptr);
    // The same burst is moved from the served item to the hint, which addHints put at (500, 40).
    shop->collectHint("hint_1");
    EXPECT_EQ(shop->itemBurst->getX(), 500);
    EXPECT_EQ(shop->itemBurst->getY(), 40);
}

TEST(LarderCustomer, AWithdrawnRequestWantsNothing)
{
    auto* picture = new larder::Image(20, 20, 1, false);
    auto* item = new larder::AnimateSprite;
    larder_test::initSprite(item, picture, {10, 10});
    auto* customer = new larder::Customer(0);
    util::Vector pictures(1);
    pictures.addElement(item);
    customer->setRequest(pictures, {0}, 1, "pear*pears:2");
    EXPECT_FALSE(customer->wantsItem(item)) << "not live before showRequest(1)";
    customer->showRequest(1);
    EXPECT_TRUE(customer->wantsItem(item));
    // Withdrawing leaves the customer and the picture in place but ends the match and hides the
    // label.
    customer->showRequest(0);
    EXPECT_FALSE(customer->wantsItem(item));
    EXPECT_FALSE(customer->itemLabel->isVisible());
    customer->release();
    item->release();
    picture->release();
}

// The bubble keeps 10 pixels free on each side: a 150 x 60 bubble shows a
// tall 38 x 64 item at 62 %, a small one at its own size, each centred on
// the bubble; the shrunk copy is still the item the customer wants.
TEST(LarderCustomer, RequestPicturesAreShrunkToFitTheBubble)
{
    auto* bubbleImage = new larder::Image(150, 60, 1, false);
    auto* bubble = new larder::AnimateSprite;
    larder_test::initSprite(bubble, bubbleImage, {0, 0});
    // The templates are set for the class, not for one customer, so they must be in place before
    // the customers below are made.
    larder::Customer::setTemplates(bubble, nullptr, nullptr);
    struct Case {
        int32_t width, height, shownWidth, shownHeight;
    };
    // The bubble leaves 60 - 2 * 10 = 40 pixels of height, and 40 * 100 / 64 is 62 whole percent.
    // That turns 38 into 23 and 64 into 39, fractions dropped. The 20 x 20 picture fits already
    // and isn't enlarged.
    for (const Case& c : {Case{38, 64, 23, 39}, Case{20, 20, 20, 20}}) {
        auto* picture = new larder::Image(c.width, c.height, 1, false);
        std::fill_n(picture->pixels(), c.width * c.height, 0xFF402010u);
        auto* item = new larder::AnimateSprite;
        // The item stands far from the bubble, so the checks on the centre fail if the shown
        // picture keeps the item's place.
        larder_test::initSprite(item, picture, {300, 200});
        auto* customer = new larder::Customer(0);
        util::Vector pictures(1);
        pictures.addElement(item);
        customer->setRequest(pictures, {0}, 1, "leek*leeks:2");
        customer->showRequest(1);
        larder_test::step(customer);
        auto* shown = static_cast<larder::Sprite*>(customer->itemPictures.get(0));
        const util::RectangleNM& b = shown->getBounds();
        EXPECT_EQ(b.width, c.shownWidth) << c.height;
        EXPECT_EQ(b.height, c.shownHeight) << c.height;
        // The tolerance of 1 allows for odd sizes: a width of 23 can't be centred on 75 in whole
        // pixels.
        EXPECT_NEAR(b.x + b.width / 2.0, 75, 1) << c.height;
        EXPECT_NEAR(b.y + b.height / 2.0, 30, 1) << c.height;
        // A hint fades the shrunk picture in, holds it where it stands, fades
        // it out and brings the label back.
        const util::RectangleNM fitted = b;
        // `b` refers to the sprite's live bounds, so the place before the hint was copied into
        // `fitted` to compare against.
        customer->showHint();
        bool stayed = true;
        // Enough steps for the whole hint to run out. The place is checked only on steps where the
        // picture is visible.
        for (int32_t frame = 1; frame <= 1040; ++frame) {
            larder_test::step(customer, frame);
            if (shown->isVisible())
                stayed = stayed && shown->getBounds().x == fitted.x && shown->getBounds().y == fitted.y;
        }
        EXPECT_TRUE(stayed) << c.height;
        EXPECT_FALSE(shown->isVisible()) << c.height;
        EXPECT_TRUE(customer->itemLabel->isVisible()) << c.height;
        // The match is made with the item in the scene, not with the shrunk copy in the bubble.
        EXPECT_TRUE(customer->wantsItem(item)) << c.height;
        customer->itemFound(item);
        EXPECT_EQ(customer->toFind, 0) << c.height;
        customer->release();
        item->release();
        picture->release();
    }
    // The class would otherwise keep the bubble for customers made by later tests, after this one
    // has let go of it.
    larder::Customer::setTemplates(nullptr, nullptr, nullptr);
    bubble->release();
    bubbleImage->release();
}

} // namespace
