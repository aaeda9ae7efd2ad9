/*
 * Tests two rule-driven features with the tool rules of Nookery 5 and 6: the heat level of a point
 * near an item, and the camera flash. The heat tests hang a small item in a test round and measure
 * from its centre. The flash tests drive the flash by hand through start, addCopy and update, so
 * the elapsed time is exact and no clock is involved.
 */
#include "games/nookery_shared/ToolRules.h"
#include "games/nookery_shared/CameraFlash.h"
#include "games/nookery_shared/HeatLevel.h"
#include "games/nookery_shared/tests/ItemTestSupport.h"

#include <gtest/gtest.h>

using namespace Vantor;
using nookery_shared::CameraFlash;
using nookery_shared::heatLevel;
using nookery_shared::kNookery5Tools;
using nookery_shared::kNookery6Tools;
using nookery_shared::ToolRules;

namespace {

struct HeatLevelTest : item_test::ItemRoundTest {
    // A solid 10 x 10 item at (100, 100): its centre is (105, 105).
    SmartPtr<item_test::TestItem> solidItem()
    {
        SmartPtr<item_test::TestItem> made(new item_test::TestItem(
            100.0f, 100.0f, picture("solid", 10, 10, std::vector<std::uint32_t>(100, 0xFF112233u))));
        made->becomeChildOf(round.get());
        return made;
    }
};

TEST_F(HeatLevelTest, DistanceFromTheCentreFallsIntoBandsInBothGames)
{
    const auto item = solidItem();
    struct Case {
        float dx;
        int level;
    };
    // The cases sit on the band edges: an edge belongs to the nearer, hotter band, so 50 still
    // gives 6 while 51 gives 5, and anything past 250 gives 0.
    for (const ToolRules* rules : {&kNookery6Tools, &kNookery5Tools})
        for (const Case& c :
             {Case{0.0f, 8}, Case{25.0f, 7}, Case{30.0f, 6}, Case{50.0f, 6}, Case{51.0f, 5}, Case{75.0f, 5},
              Case{100.0f, 4}, Case{150.0f, 3}, Case{200.0f, 2}, Case{250.0f, 1}, Case{251.0f, 0}}) {
            SCOPED_TRACE(c.dx);
            EXPECT_EQ(heatLevel(*rules, *item, {105.0f + c.dx, 105.0f}), c.level);
        }
}

TEST_F(HeatLevelTest, AHiddenItemIsColdEvenUnderThePoint)
{
    // The first test gets 8 at this same point with the item visible, so the 0 here comes from
    // visibility alone.
    const auto item = solidItem();
    item->setVisible(false);
    EXPECT_EQ(heatLevel(kNookery6Tools, *item, {105.0f, 105.0f}), 0);
}

struct CameraFlashTest : testing::Test {
    SmartPtr<Sprite> overlay{new Sprite()};
    SmartPtr<Sprite> copy{new Sprite()};
};

TEST_F(CameraFlashTest, TheOverlayFadesOverTheFlashAndTheCopiesOverItsLastSecond)
{
    CameraFlash flash(kNookery6Tools);
    flash.start(overlay);
    flash.addCopy(copy);
    EXPECT_FLOAT_EQ(overlay->color().alpha(), 0.9f);
    // Half of the 3000 is gone, so the overlay is at half of 0.9, while the copy keeps its full
    // alpha until 1000 remain.
    flash.update(1500, false);
    EXPECT_FLOAT_EQ(overlay->color().alpha(), 0.45f);
    EXPECT_FLOAT_EQ(copy->color().alpha(), 0.9f);
    flash.update(1000, false);
    EXPECT_FLOAT_EQ(copy->color().alpha(), 0.45f);
    flash.update(500, false);
    EXPECT_FALSE(flash.isActive());
    EXPECT_FALSE(overlay->isVisible());
    // The alpha is back at its starting value although the overlay is now hidden.
    EXPECT_FLOAT_EQ(overlay->color().alpha(), 0.9f);
    EXPECT_TRUE(copy->isObsolete());
    EXPECT_TRUE(flash.copies().empty());
}

TEST_F(CameraFlashTest, OnlyNookery5sFlashStandsStillWhileTheRoundIsPaused)
{
    for (const ToolRules* rules : {&kNookery6Tools, &kNookery5Tools}) {
        CameraFlash flash(*rules);
        flash.start(overlay);
        flash.update(1000, true);
        EXPECT_EQ(flash.timeLeft(), rules->flashHoldsWhilePaused ? 3000 : 2000);
    }
}

} // namespace
