/*
 * Checks the arithmetic behind a bonus drawer and its tray with plain values, without building a
 * scene. Settings are read from properties into DrawerTunables, which junkMove combines with an
 * item's ShakeStruct to work out one step. placeInBox takes such a step, keeps the item inside the
 * box and reverses its speed at a wall. Both functions change the record, so a second call starts
 * from what the first one left.
 */
#include "engine/frame/core/Rand.h"
#include "engine/frame/data/BasicProperties.h"
#include "games/nookery6/bonus/DrawerMotion.h"
#include "games/nookery6/bonus/TrayLayout.h"
#include "testing/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>

using namespace nookery6;

namespace {

TEST(BonusDrawerTest, TheDraggedDrawersFloorFollowsItsContainer)
{
    for (const auto& [container, floor] : {std::pair{1, 600.0f}, {2, 570.0f}, {3, 550.0f}, {9, 550.0f}})
        EXPECT_EQ(containerFloor(container), floor) << "container " << container;
    // The floor holds the drawer's bottom edge; its other edges stay on screen.
    EXPECT_EQ(clampSpan(200.0f, 460.0f, 0.0f, 570.0f), 110.0f);
    // The arguments are position, size, low edge and high edge. A start below the low edge gives
    // that edge; past the high edge the size is taken off it, as in 800 - 680 = 120.
    EXPECT_EQ(clampSpan(-30.0f, 460.0f, 0.0f, 570.0f), 0.0f);
    EXPECT_EQ(clampSpan(500.0f, 680.0f, 0.0f, 800.0f), 120.0f);
}

TEST(BonusDrawerTest, EveryMthItemGetsHalfTheDragTruncatedTowardZero)
{
    struct Case {
        int delta;
        int index;
        int share;
    };
    // Items 6 and 12 get half: 5 / 2 is 2 and -5 / 2 is -2, not the -3 of rounding down. Item 0 is
    // a multiple of 6 too, yet it keeps the whole drag.
    for (const Case& c : {Case{5, 0, 5}, Case{5, 6, 2}, Case{-5, 12, -2}, Case{5, 5, 5}, Case{-5, 7, -5}}) {
        SCOPED_TRACE(testing::Message() << "drag " << c.delta << " item " << c.index);
        EXPECT_EQ(dragShare(c.delta, c.index, 6), c.share);
    }
}

TEST(BonusDrawerTest, TunablesThatGiveNoRangeTakeTheDemoValuesAndAreLogged)
{
    struct Case {
        const char* name;
        int lessenMin, lessenMax, renewMin, renewMax;
        float fraction;
        int wantLessenMin, wantLessenMax, wantRenewMin, wantRenewMax;
        float wantFraction;
        bool logged;
    };
    // Each min and max pair is judged as one: -2 to 3 loses its usable 3 as well and becomes 2 to
    // 4. Min has to be below max, so 3 to 3 is no range. The fraction is judged apart from the
    // pairs.
    const Case cases[] = {
        {"good values kept", 3, 5, 100, 900, 0.5f, 3, 5, 100, 900, 0.5f, false},
        {"missing", 0, 0, 0, 0, 0.0f, 2, 4, 500, 2000, 0.3f, true},
        {"unordered", 5, 3, 900, 100, 0.5f, 2, 4, 500, 2000, 0.5f, true},
        {"equal bounds", 3, 3, 700, 700, 0.5f, 2, 4, 500, 2000, 0.5f, true},
        {"negative fraction", 3, 5, 100, 900, -0.1f, 3, 5, 100, 900, 0.3f, true},
        {"lower bounds of 0 are ranges", 0, 3, 0, 900, 0.5f, 0, 3, 0, 900, 0.5f, false},
        {"negative lower bounds", -2, 3, -5, 900, 0.5f, 2, 4, 500, 2000, 0.5f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::LogCapture log;
        Vantor::BasicProperties properties;
        properties.integerEntry("DRAWER_lessenMin") = c.lessenMin;
        properties.integerEntry("DRAWER_lessenMax") = c.lessenMax;
        properties.integerEntry("DRAWER_renewMin") = c.renewMin;
        properties.integerEntry("DRAWER_renewMax") = c.renewMax;
        properties.floatEntry("DRAWER_impulseFraction") = c.fraction;
        const DrawerTunables t = DrawerTunables::read(properties);
        EXPECT_EQ(t.lessenMin, c.wantLessenMin);
        EXPECT_EQ(t.lessenMax, c.wantLessenMax);
        EXPECT_EQ(t.renewMin, c.wantRenewMin);
        EXPECT_EQ(t.renewMax, c.wantRenewMax);
        EXPECT_FLOAT_EQ(t.impulseFraction, c.wantFraction);
        EXPECT_EQ(log.contains("DRAWER_"), c.logged);
        EXPECT_EQ(t.drift, 0.0f) << "other missing keys stay 0";
        EXPECT_EQ(t.idleTime, 0);
    }
}

// Each tunable comes from its own key: a key read under another name would
// leave its behaviour switched off without a word.
TEST(BonusDrawerTest, EveryTunableIsReadFromItsOwnKey)
{
    // The values all differ, so two swapped keys would show. The pairs are in order and the
    // fraction is above 0, because fallback values would otherwise hide what was read.
    Vantor::BasicProperties properties;
    properties.floatEntry("DRAWER_drift") = 1.5f;
    properties.integerEntry("DRAWER_idleTime") = 700;
    properties.floatEntry("DRAWER_impulseFraction") = 0.25f;
    properties.floatEntry("DRAWER_impulseFriction") = 80.0f;
    properties.integerEntry("DRAWER_lessenMax") = 6;
    properties.integerEntry("DRAWER_lessenMin") = 3;
    properties.integerEntry("DRAWER_renewMax") = 1900;
    properties.integerEntry("DRAWER_renewMin") = 400;
    properties.floatEntry("DRAWER_significantImpulse") = 0.75f;
    const DrawerTunables t = DrawerTunables::read(properties);
    EXPECT_FLOAT_EQ(t.drift, 1.5f);
    EXPECT_EQ(t.idleTime, 700);
    EXPECT_FLOAT_EQ(t.impulseFraction, 0.25f);
    EXPECT_FLOAT_EQ(t.impulseFriction, 80.0f);
    EXPECT_EQ(t.lessenMax, 6);
    EXPECT_EQ(t.lessenMin, 3);
    EXPECT_EQ(t.renewMax, 1900);
    EXPECT_EQ(t.renewMin, 400);
    EXPECT_FLOAT_EQ(t.significantImpulse, 0.75f);
}

// These settings give a step equal to the speed and a cap of 4. The countdown of 1000 outlasts the
// steps of 16, so the drift isn't redrawn unless a test shortens it.
struct JunkMoveTest : testing::Test {
    JunkMoveTest()
    {
        tunables.impulseFraction = 1.0f;
        tunables.impulseFriction = 4.0f;
        tunables.lessenMin = 1;
        tunables.lessenMax = 2;
        tunables.renewMin = 1000;
        tunables.renewMax = 2000;
        record.frictionScale = 1.0f;
        record.renewCountdown = 1000;
    }
    DrawerTunables tunables;
    ShakeStruct record;
    Vantor::Rand random{7};
};

TEST_F(JunkMoveTest, AnItemBelowTheSignificantImpulseStopsDeadAndOneAtItMoves)
{
    // The speed is the length of both parts together: 3 and 4 give exactly 5, while 3 and 3.9 give
    // about 4.92, which is below the bound.
    tunables.significantImpulse = 5.0f;
    record.velocityX = 3.0f;
    record.velocityY = 4.0f;
    EXPECT_FALSE(junkMove(record, tunables, false, 16, random).stopped) << "speed 5 equals the bound";

    record.velocityX = 3.0f;
    record.velocityY = 3.9f;
    EXPECT_TRUE(junkMove(record, tunables, false, 16, random).stopped);
    EXPECT_EQ(record.velocityX, 0.0f);
    EXPECT_EQ(record.velocityY, 0.0f);
}

TEST_F(JunkMoveTest, AJoltAboveTheCapThrowsTheItemBackByTheExcessAndASmallOneFollowsTheDrawer)
{
    record.velocityX = 10.0f;
    JunkMove move = junkMove(record, tunables, true, 16, random);
    EXPECT_FLOAT_EQ(move.x, 6.0f) << "step 10 over cap 4, divisor 1";
    EXPECT_FLOAT_EQ(record.velocityX, 0.0f) << "the step is spent";

    // The call before used up the velocity, so it is set again for each call. Below the cap the
    // third argument decides: true gives 0 - 3, false gives 0.
    record.velocityX = 3.0f;
    move = junkMove(record, tunables, true, 16, random);
    EXPECT_FLOAT_EQ(move.x, -3.0f) << "a moving drawer: drift - step";

    record.velocityX = 3.0f;
    move = junkMove(record, tunables, false, 16, random);
    EXPECT_FLOAT_EQ(move.x, 0.0f) << "a calm drawer: the cap swallows the step";
}

TEST_F(JunkMoveTest, AStillItemMovesByNothingAndItsDriftIsRenewedWhenDue)
{
    tunables.drift = 2.0f;
    // 10 is less than the 16 that pass, so the countdown runs out in this call. The new countdown
    // and drift come from ranges that leave out their upper end.
    record.renewCountdown = 10;
    const JunkMove move = junkMove(record, tunables, false, 16, random);
    EXPECT_TRUE(std::isfinite(move.x) && std::isfinite(move.y)) << "a step of 0 gives no division by 0";
    EXPECT_EQ(move.x, 0.0f);
    EXPECT_GE(record.renewCountdown, 1000);
    EXPECT_LT(record.renewCountdown, 2000);
    EXPECT_GE(record.driftX, -2.0f);
    EXPECT_LT(record.driftX, 2.0f);
}

TEST(BonusDrawerTest, AnItemAgainstAWallLiesFlushWithItAndBouncesAtHalfSpeed)
{
    const BoxEdges box{0.0f, 0.0f, 100.0f, 100.0f};
    ShakeStruct record;
    record.velocityX = -4.0f;
    record.velocityY = 6.0f;
    const Placed placed = placeInBox(record, 5.0f, 40.0f, 10.0f, 10.0f, JunkMove{-10.0f, 3.0f, false}, box);
    EXPECT_EQ(placed.x, 0.0f);
    EXPECT_EQ(placed.y, 43.0f);
    EXPECT_EQ(record.velocityX, 2.0f);
    EXPECT_EQ(record.velocityY, 6.0f) << "no wall met";

    // The record still carries the speeds 2 and 6. 85 + 10 puts the right edge at 105, so x goes
    // back to 90. y reaches 105 without any move and is treated the same way.
    const Placed right = placeInBox(record, 85.0f, 95.0f, 10.0f, 10.0f, JunkMove{10.0f, 0.0f, false}, box);
    EXPECT_EQ(right.x, 90.0f);
    EXPECT_EQ(right.y, 90.0f);
    EXPECT_EQ(record.velocityX, -1.0f);
    EXPECT_EQ(record.velocityY, -3.0f);
}

TEST(BonusDrawerTest, HigherJunkCastsALongerDarkerShadow)
{
    const float offsets[8] = {2, 2, 2, 2, 2, 3, 3, 4};
    const float alphas[8] = {0.25f, 0.25f, 0.25f, 0.45f, 0.45f, 0.65f, 0.65f, 0.75f};
    for (int layer = 0; layer < 8; ++layer) {
        const JunkShade shade = shadeForLayer(layer, 8);
        EXPECT_EQ(shade.offset, offsets[layer]) << "layer " << layer;
        EXPECT_FLOAT_EQ(shade.alpha, alphas[layer]) << "layer " << layer;
    }
    EXPECT_EQ(shadeForLayer(9, 8).offset, 4.0f) << "3D junk above the flat";
}

TEST(BonusDrawerTest, JunkLayersAreADistinctOrderForEveryDrawerSize)
{
    for (int n : {0, 1, 2, 8, 40}) {
        for (std::uint32_t seed : {1u, 2u, 99u}) {
            Vantor::Rand random(seed);
            std::vector<int> layers = junkLayerOrder(n, random);
            std::sort(layers.begin(), layers.end());
            // Once sorted, a valid order is 0 to n - 1 without a gap or repeat.
            std::vector<int> all(static_cast<std::size_t>(n));
            std::iota(all.begin(), all.end(), 0);
            EXPECT_EQ(layers, all) << n << " items, seed " << seed;
        }
    }
}

TEST(BonusTrayTest, ItemsFitA77UnitSquareWithoutGrowing)
{
    // The longer side decides: 77 / 154 = 0.5. The height becomes 38.5, and 551.5 + 38.5 meets the
    // line at 590. For a width of 10000, 0.0077 is raised to the lower bound 0.01.
    const float wide = TrayLayout::scaleFor(154.0f, 77.0f);
    EXPECT_FLOAT_EQ(wide, 0.5f);
    EXPECT_FLOAT_EQ(TrayLayout::kLine - 77.0f * wide, 551.5f);
    EXPECT_FLOAT_EQ(TrayLayout::scaleFor(40.0f, 30.0f), 1.0f);
    EXPECT_FLOAT_EQ(TrayLayout::scaleFor(10000.0f, 10.0f), 0.01f);
    EXPECT_FLOAT_EQ(TrayLayout::scaleFor(0.0f, 0.0f), 1.0f) << "an empty picture";
}

TEST(BonusTrayTest, TrayItemsAreSpacedEvenlyAcross650Units)
{
    // The results fit (index + 1) * (650 / (count + 1)) - 28 in whole numbers. Three items give a
    // step of 162; it is cut before multiplying, so the middle one stands at 296 and not at 297.
    EXPECT_EQ(TrayLayout::slotX(0, 1), 297) << "the first pick";
    EXPECT_EQ(TrayLayout::slotX(0, 3), 134) << "the third pick pushes the two";
    EXPECT_EQ(TrayLayout::slotX(1, 3), 296);
    EXPECT_EQ(TrayLayout::slotX(2, 3), 458) << "and flies to the third place";
    EXPECT_EQ(TrayLayout::slotX(0, 2), 188) << "one of three gone back";
    EXPECT_EQ(TrayLayout::slotX(1, 2), 404);
}

} // namespace
