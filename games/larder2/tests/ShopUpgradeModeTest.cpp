// Shop 12's upgrade mode: the rows a day offers, choosing an option before
// the day starts, and a choice made on an earlier day.
#include "games/larder2/tests/ShopFixture.h"
#include "oldengine/sprite/AnimateSprite.h"
#include "oldengine/sprite/ButtonMixin.h"

#include <string>

namespace larder2_test {
namespace {

// Shop 12's upgrade list: rows 7-11 with three options each, buttons of
// four cells, and the four pictures of every upgrade, opaque 150 x 60
// pictures, less the one named missing.
std::string upgradeParts(const std::string& missing = "")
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
        for (int32_t c = 0; c <= 3; ++c) {
            const std::string picture = "myshop_upgrade_A_" + std::to_string(r) + "_" + std::to_string(c);
            if (picture != missing)
                lines += "  " + picture + " Sprite \"bubble.png\" " + std::to_string(100 + 30 * r) + " 200\n";
        }
    }
    return lines;
}

int32_t state(Larder2Shop* shop, const std::string& name)
{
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
    record().upgradeChoices[6] = 1;
    record().upgradeChoices[7] = 2;
    start(3, 12);
    shop->startDay(3, true);
    EXPECT_FALSE(shown(shop, "topuibar"));
    EXPECT_TRUE(shown(shop, "upgrade_interior_list"));
    EXPECT_FALSE(shown(shop, "nextbutton"));
    EXPECT_TRUE(shown(shop, "myshop_upgrade_A_8_2"));
    EXPECT_FALSE(shown(shop, "myshop_upgrade_A_8_0"));
    using sprite::ButtonMixin;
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
    EXPECT_EQ(state(shop, "upgrade9-2"), ButtonMixin::down);
    EXPECT_EQ(state(shop, "upgrade9-1"), ButtonMixin::disabled);
    // Options show cell 2 down, 1 disabled.
    EXPECT_EQ(cell(shop, "upgrade9-2"), 2);
    EXPECT_EQ(cell(shop, "upgrade9-1"), 1);
    EXPECT_GT(shop->upgradeSparkle.twinkleCount(), 0);
    EXPECT_LE(shop->upgradeSparkle.twinkleCount(), larder2::UpgradeSparkle::kTries);
    shop->dialogAction("upgrade9-2");
    EXPECT_EQ(count(47), 1);
    steps(60);
    EXPECT_FALSE(shown(shop, "myshop_upgrade_A_9_0"));
    EXPECT_NEAR(scheduledCount("showNext"), 20, 1);
    steps(21);
    EXPECT_TRUE(shown(shop, "nextbutton"));
    EXPECT_EQ(shop->timeLeft, time);

    // A later row cannot be looked at; an earlier one can.
    shop->dialogAction("btnupgrade10");
    EXPECT_EQ(shop->upgradeIndex, 8);
    shop->dialogAction("btnupgrade7");
    EXPECT_EQ(shop->upgradeIndex, 6);
    EXPECT_TRUE(shown(shop, "upgrade7-1"));
    EXPECT_FALSE(shown(shop, "upgrade9-1"));

    window::Event down(shop, shop, window::Event::mousePressed);
    down.x = 720;
    down.y = 560;
    down.count = 1;
    shop->mousePressed(&down);
    EXPECT_EQ(count(49), 1);
    EXPECT_STREQ(shop->command.c_str(), "EnterShop12_3");
    EXPECT_EQ(shop->upgradeSparkle.twinkleCount(), 0);
}

TEST_F(ShopTest, LookingAtAnotherRowWhileTheNewPictureFadesInStillFinishesTheChoice)
{
    // Row 9 is day 3's own: its old picture must go when the new one is
    // in, and the way on must show, though the player looks at row 7 by then.
    load(kFiveItems + upgradeParts(), kFiveTexts);
    record().upgradeChoices[6] = 1;
    record().upgradeChoices[7] = 2;
    start(3, 12);
    shop->startDay(3, true);
    shop->dialogAction("upgrade9-3");
    shop->dialogAction("btnupgrade7");
    steps(61);
    EXPECT_TRUE(shown(shop, "myshop_upgrade_A_9_3"));
    EXPECT_FALSE(shown(shop, "myshop_upgrade_A_9_0"));
    EXPECT_TRUE(shown(shop, "myshop_upgrade_A_7_1"));
    steps(21);
    EXPECT_TRUE(shown(shop, "nextbutton"));
}

// Data without the chosen option's picture: nothing fades in, yet the
// choice counts and the way on to the day still comes.
TEST_F(ShopTest, AChoiceWithoutItsPictureStillShowsTheWayOn)
{
    load(kFiveItems + upgradeParts("myshop_upgrade_A_9_2"), kFiveTexts);
    start(3, 12);
    shop->startDay(3, true);
    shop->dialogAction("upgrade9-2");
    EXPECT_EQ(record().upgradeChoices[8], 2);
    EXPECT_FALSE(shown(shop, "myshop_upgrade_A_9_0"));
    steps(21);
    EXPECT_TRUE(shown(shop, "nextbutton"));
}

TEST_F(ShopTest, AnUpgradeChosenBeforeShowsTheWayOnAtOnce)
{
    load(kFiveItems + upgradeParts(), kFiveTexts);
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
    EXPECT_FALSE(shown(shop, "upgrade7-1"));
}

} // namespace
} // namespace larder2_test
