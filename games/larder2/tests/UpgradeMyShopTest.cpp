// The upgrades screen on a small archive, the canvas without its threads:
// the rows a stage opens, choosing with its pictures and twinkles, the way
// back, and the final page.
#include "games/larder2/UpgradeMyShop.h"
#include "games/larder2/ProgressRecord.h"
#include "games/larder2/tests/GameFixture.h"
#include "games/larder_shared/SparkleSprite.h"
#include "games/larder_shared/tests/ShopSceneFixture.h"
#include "oldengine/sprite/GameCanvas3.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using larder2::UpgradeMyShop;
using sprite::ButtonMixin;

namespace {

// Builds the text that the fixture serves as up.txt. Picture 0 of a row is shown until a choice is
// made, and picture c belongs to option c. One picture is left out on purpose, and a test below
// relies on that gap.
std::string screenLines()
{
    std::string lines = "<sprites>\n  upgrade_list Sprite \"dot.png\" 0 0\n"
                        "  txtbox1 AnimateSprite \"dot.png\" 0 0 1 1\n  txtboxfinal Sprite \"dot.png\" 0 0\n"
                        "  congrats_overlay Sprite \"dot.png\" 0 0\n  nextbutton RectButtonSprite 700 550 60 30 1\n"
                        "  Twinkles SparkleSprite \"dot.png\" 0 0 1 1\n";
    for (int32_t i = 1; i <= 6; ++i) {
        const std::string row = std::to_string(i);
        lines += "  btnupgrade" + row + " RectButtonSprite 600 " + std::to_string(60 * i) + " 40 30 1\n";
        for (int32_t c = 1; c <= 3; ++c)
            lines += "  upgrade" + row + "-" + std::to_string(c) + " RectButtonSprite " + std::to_string(100 * c)
                + " 500 60 30 1\n";
        // The data lacks the picture of row 4's first option.
        for (int32_t c = 0; c <= 3; ++c)
            if (i != 4 || c != 1)
                lines += "  myshop_upgrade_B_" + row + "_" + std::to_string(c) + " Sprite \"big.png\" "
                    + std::to_string(60 * i) + " 200\n";
    }
    return lines + "<end>";
}

class UpgradeMyShopTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        user->open("Larder2");
        user->setString("MRUHSNAME", "Ann");
        // The datfile entry names up.txt as the screen's own parts list. The picture needs one
        // value per pixel, and 150 x 60 gives the 9000 opaque white ones.
        lang_test::ArchiveFixture::Items items{
            {"datfile", "<sprites>\n  UpgradeMyShop UpgradeMyShop:+up.txt 0 0 800 600 1 0\n<end>"},
            {"up.txt", screenLines()},
            {"big.png", testing_support::makePng(150, 60, std::vector<uint32_t>(9000, 0xFFFFFFFFu))},
        };
        larder_shared_test::addScenePictures(items);
        archive.open(items);
        canvas->setup(folder.path().string().c_str(), user, "+datfile", -1);
        ASSERT_TRUE(canvas->load());
        screen = dynamic_cast<UpgradeMyShop*>(canvas->sprite("UpgradeMyShop"));
        ASSERT_NE(screen, nullptr);
    }
    // The canvas was handed the user in setup, so it is released first.
    void TearDown() override
    {
        canvas->release();
        user->release();
    }

    larder2::ProgressRecord& record() { return canvas->record(); }

    // Stages count from 1 here, while the screen keeps them from 0. A test sets earlier choices in
    // the record before this call, since opening reads them. Sounds are cleared last, so count
    // sees only what happens after opening.
    void open(int32_t stage)
    {
        screen->open(stage, &record());
        screen->setVisible(true);
        canvas->sounds.clear();
    }

    // Each step is one nextFrame call, so fades and delays advance only when a test asks for it.
    void steps(int32_t n)
    {
        for (int32_t i = 0; i < n; ++i)
            canvas->nextFrame();
    }

    // False for a hidden sprite and also for a name the screen does not have.
    bool shown(const std::string& name)
    {
        sprite::SpriteBase* s = screen->sprite(name.c_str());
        return s && s->isVisible();
    }

    // Gives -1 when the sprite is missing or is not a button.
    int32_t state(const std::string& name)
    {
        sprite::SpriteBase* s = screen->sprite(name.c_str());
        ButtonMixin* b = s ? ButtonMixin::of(s) : nullptr;
        return b ? b->state : -1;
    }

    int32_t count(int32_t sound) const
    {
        return int32_t(std::count(canvas->sounds.begin(), canvas->sounds.end(), sound));
    }

    testing_support::TempHome home;
    testing_support::TempFolder folder;
    lang_test::ArchiveFixture archive;
    testing_support::MessageBoxRecorder boxes;
    sprite::User* user = new sprite::User;
    larder2_test::RecordingCanvas* canvas = new larder2_test::RecordingCanvas;
    // Found by name after loading. The canvas owns it, so TearDown does not release it.
    UpgradeMyShop* screen = nullptr;
};

TEST_F(UpgradeMyShopTest, StageThreeOpensRowsOneToThreeAndAChoiceShowsTheWayOn)
{
    // The record is indexed by row number less one and holds the option number. Rows 1 and 2 are
    // decided here, and row 3 is left open for the test to choose.
    record().upgradeChoices[0] = 1;
    record().upgradeChoices[1] = 3;
    open(3);
    EXPECT_EQ(state("btnupgrade1"), ButtonMixin::up);
    EXPECT_EQ(state("btnupgrade2"), ButtonMixin::up);
    EXPECT_EQ(state("btnupgrade3"), ButtonMixin::down);
    for (const char* later : {"btnupgrade4", "btnupgrade5", "btnupgrade6"})
        EXPECT_EQ(state(later), ButtonMixin::disabled) << later;
    // Option buttons are shown for the selected row alone, which on opening is the stage's own.
    EXPECT_TRUE(shown("upgrade3-1"));
    EXPECT_FALSE(shown("upgrade2-1"));
    EXPECT_TRUE(shown("txtbox1"));
    EXPECT_TRUE(shown("myshop_upgrade_B_2_3"));
    EXPECT_TRUE(shown("myshop_upgrade_B_3_0"));
    EXPECT_FALSE(shown("nextbutton"));

    // The name carries both numbers: row 3, option 2 is stored as 2 at index 2.
    screen->dialogAction("upgrade3-2");
    EXPECT_EQ(record().upgradeChoices[2], 2);
    EXPECT_EQ(count(47), 1);
    EXPECT_EQ(state("upgrade3-2"), ButtonMixin::down);
    EXPECT_EQ(state("upgrade3-3"), ButtonMixin::disabled);
    EXPECT_TRUE(shown("myshop_upgrade_B_3_2"));
    EXPECT_GT(screen->sparkles.twinkleCount(), 0);
    // The new picture lies just below the old one, its twinkles just below it.
    const int32_t picture = screen->children.indexOf(screen->sprite("myshop_upgrade_B_3_2"));
    EXPECT_EQ(screen->children.indexOf(screen->sprite("myshop_upgrade_B_3_0")), picture + 1);
    // Walks down from the picture: with three twinkles it checks the indices picture - 1, picture
    // - 2 and picture - 3.
    for (int32_t i = 1; i <= screen->sparkles.twinkleCount(); ++i)
        EXPECT_NE(dynamic_cast<larder_shared::SparkleSprite*>(
                      static_cast<sprite::SpriteBase*>(screen->children.get(picture - i))),
                  nullptr)
            << i;
    // Row 3 fades its old picture out over 18 steps.
    steps(19);
    EXPECT_EQ(screen->sprite("myshop_upgrade_B_3_0")->alphaBalance(), 0);
    // This makes 60 steps since the choice. The old picture was already fully transparent, but it
    // is hidden only when the new one is in. The way on follows within 21 more steps, 81 in all.
    steps(41);
    EXPECT_FALSE(shown("myshop_upgrade_B_3_0"));
    steps(21);
    EXPECT_TRUE(shown("nextbutton"));
    EXPECT_FALSE(shown("txtbox1"));
    // The same option again does nothing.
    screen->dialogAction("upgrade3-2");
    EXPECT_EQ(count(47), 1);

    // An earlier row can be looked at and chosen again; a later one cannot.
    screen->dialogAction("btnupgrade5");
    // The row index counts from 0, so 2 is still row 3 and the press on row 5 changed nothing.
    EXPECT_EQ(screen->row, 2);
    screen->dialogAction("btnupgrade1");
    EXPECT_EQ(screen->row, 0);
    EXPECT_TRUE(shown("upgrade1-1"));
    // Row 1 was recorded with option 1, so turning to it shows that button pressed.
    EXPECT_EQ(state("upgrade1-1"), ButtonMixin::down);

    screen->dialogAction("nextbutton");
    EXPECT_EQ(count(49), 1);
    EXPECT_FALSE(screen->isVisible());
    // Leaving the screen also removes the twinkles, so none remain for the next opening.
    EXPECT_EQ(screen->sparkles.twinkleCount(), 0);
}

TEST_F(UpgradeMyShopTest, AStageChosenBeforeShowsTheWayOnAtOnce)
{
    // Index 1 is row 2, the row stage 2 opens. With its choice already recorded, the way on shows
    // before a single step, while the text box needs a few steps to go.
    record().upgradeChoices[1] = 2;
    open(2);
    EXPECT_TRUE(shown("nextbutton"));
    steps(7);
    EXPECT_FALSE(shown("txtbox1"));
}

TEST_F(UpgradeMyShopTest, TurningToAnotherRowWhileTheNewPictureFadesInStillFinishesTheChoice)
{
    // Row 2 does not fade its old picture: it must go when the new one is in,
    // though the player looks at row 1 by then.
    record().upgradeChoices[0] = 1;
    open(2);
    screen->dialogAction("upgrade2-3");
    screen->dialogAction("btnupgrade1");
    // The selected row is now 1, so finishing must depend on the row that was chosen, not on the
    // one being looked at.
    steps(61);
    EXPECT_TRUE(shown("myshop_upgrade_B_2_3"));
    EXPECT_FALSE(shown("myshop_upgrade_B_2_0"));
    EXPECT_TRUE(shown("myshop_upgrade_B_1_1"));
    steps(21);
    EXPECT_TRUE(shown("nextbutton"));
}

// Nothing fades in for a choice the data has no picture for, yet the
// choice counts and the way on still comes.
TEST_F(UpgradeMyShopTest, AChoiceWithoutItsPictureStillShowsTheWayOn)
{
    open(4);
    screen->dialogAction("upgrade4-1");
    EXPECT_EQ(record().upgradeChoices[3], 1);
    // With no fade to wait for, the old picture goes at once. The wait for the way on then starts
    // at the choice, so 21 steps are enough instead of 81.
    EXPECT_FALSE(shown("myshop_upgrade_B_4_0"));
    steps(21);
    EXPECT_TRUE(shown("nextbutton"));
}

TEST_F(UpgradeMyShopTest, TheFinalPageShowsItsTextAfter75StepsAndTheWayOnAfter150)
{
    // Stage 7 lies past the six rows, so it opens the final page without list or row buttons.
    open(7);
    EXPECT_FALSE(shown("upgrade_list"));
    EXPECT_FALSE(shown("txtbox1"));
    EXPECT_TRUE(shown("congrats_overlay"));
    EXPECT_NE(screen->confetti, nullptr);
    for (int32_t i = 1; i <= 6; ++i)
        EXPECT_FALSE(shown("btnupgrade" + std::to_string(i)));
    // One step short of the text: 74 + 1 brings it with sound 56, and 75 more reach step 150 for
    // the way on.
    steps(74);
    EXPECT_FALSE(shown("txtboxfinal"));
    steps(1);
    EXPECT_TRUE(shown("txtboxfinal"));
    EXPECT_EQ(count(56), 1);
    EXPECT_FALSE(shown("nextbutton"));
    steps(75);
    EXPECT_TRUE(shown("nextbutton"));
    // Hiding the screen must also drop the confetti and clear its pointer.
    screen->setVisible(false);
    EXPECT_EQ(screen->confetti, nullptr);
}

TEST_F(UpgradeMyShopTest, AStageOutsideOneToSevenOpensNothing)
{
    // A valid stage comes first, so that the stored index 1 is a known value which the refused
    // stages must leave alone.
    open(2);
    for (int32_t stage : {0, 8, -1}) {
        screen->open(stage, &record());
        EXPECT_EQ(screen->stage, 1) << stage;
    }
}

} // namespace
