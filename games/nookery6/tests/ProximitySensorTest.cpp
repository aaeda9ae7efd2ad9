/*
 * Drives a ProximitySensor without playing a round: the fixture puts a cursor on the test round,
 * feeds it distances and mouse positions, and reads back its beep, position and running
 * animations. setDistance stores the distance first, and updatePointer, updateSpinner or
 * updateAnimator then acts on it, so that order has to be kept. The timing tests advance the clock
 * in small ticks and check whether the round still holds the cursor in proximitySensor. Expected
 * values are tied to the cursor's name, its kind and the location it was activated for.
 */
#include "games/nookery6/rounds/ProximitySensor.h"
#include "engine/frame/data/PropertyNode.h"
#include "engine/frame/data/PropertyValue.h"
#include "engine/scene/ModifierFrame.h"
#include "engine/scene/ModifierRotation.h"
#include "games/nookery6/tests/ToolTestSupport.h"
#include "testing/LogCapture.h"

#include <cmath>

using namespace nookery6_test;
using nookery6::ProximitySensor;

namespace {

class ProximitySensorTest : public ToolTest {
protected:
    // A cursor of that name and kind, with a needle, owned by the round and
    // shown for location 1.
    ProximitySensor& cursor(const std::string& name, int kind, int location = 1)
    {
        // A new sensor takes the round's slot on each call, so tests that loop over cursors start
        // every pass without the level, angle or period of the pass before.
        round->proximitySensor = new ProximitySensor(0.0f, 0.0f, name, "NEEDLE", kind, nullptr);
        round->proximitySensor->becomeChildOf(round.get());
        // Hidden before activate, because a cursor that already shows is refused: activate would
        // return false and the setup below would not happen.
        round->proximitySensor->setVisible(false);
        round->proximitySensor->round = round.get();
        round->proximitySensor->activate(0.0f, 0.0f, location);
        return *round->proximitySensor;
    }
    // Points the pointer at an item `degrees` from straight up, the mouse at
    // (400, 300), after the distance is set.
    void point(ProximitySensor& sensor, float distance, float degrees)
    {
        sensor.setDistance(distance);
        // Adding 90 turns a bearing from straight up into an angle for cos and sin. For 0 degrees
        // a is 90, so the item lands at (400, 200), above the mouse since y grows downwards; for
        // 90 degrees it lands at (500, 300), to the right. Bearings therefore grow clockwise.
        const float a = (degrees + 90.0f) * 0.017453292f;
        sensor.updatePointer(400.0f, 300.0f, 400.0f - 100.0f * std::cos(a), 300.0f - 100.0f * std::sin(a));
    }
    // Counts frame animations on the sensor itself. A spinner's rotation runs on its needle
    // instead and has to be counted there.
    int frameAnimations(const ProximitySensor& sensor)
    {
        return runningOn<Vantor::ModifierFrame>(app->animTree(), &sensor);
    }
};

TEST_F(ProximitySensorTest, TheBeepRisesByBandAndStartsAgainAfterFallingSilent)
{
    ProximitySensor& sensor = cursor("CURSOR_POCKETWATCH", ProximitySensor::kPointer);
    ASSERT_NE(sensor.beepSound, nullptr);
    struct Case {
        float distance;
        int level;
        float pitch;
    };
    // One sensor runs through the cases in order, and the order matters. At 240 it is silent and
    // still has pitch 1.0; 239.9 enters level 1, so that limit is exclusive, and so is the one at
    // 150, where 149.9 gives level 3. At 400 the level drops to -1 but the pitch stays at the last
    // 1.2, and coming back to 239 must set 0.8 again.
    for (const Case& c : {Case{240.0f, -1, 1.0f}, Case{239.9f, 1, 0.8f}, Case{200.0f, 1, 0.8f}, Case{150.0f, 2, 1.0f},
                          Case{149.9f, 3, 1.2f}, Case{400.0f, -1, 1.2f}, Case{239.0f, 1, 0.8f}}) {
        SCOPED_TRACE(c.distance);
        sensor.setDistance(c.distance);
        EXPECT_EQ(sensor.beepLevel(), c.level);
        EXPECT_FLOAT_EQ(sensor.beepSound->pitch(), c.pitch);
    }
}

TEST_F(ProximitySensorTest, TheBlowfishAndACursorWithoutAKindNeverBeep)
{
    for (auto [name, kind] : {std::pair{"CURSOR_BLOWFISH", ProximitySensor::kAnimator}, std::pair{"CURSOR_X", -1}}) {
        SCOPED_TRACE(name);
        ProximitySensor& sensor = cursor(name, kind);
        sensor.setDistance(100.0f);
        // A distance of 100 is well inside the range where the pocketwatch beeps, so the silence
        // comes from the cursor and not from the distance. The distance itself is still stored.
        EXPECT_EQ(sensor.beepLevel(), -1);
        EXPECT_FLOAT_EQ(sensor.distance(), 100.0f);
    }
}

TEST_F(ProximitySensorTest, OnlyLocations1To16HaveABeep)
{
    EXPECT_EQ(nookery6::proximityBeepSound(1), "SFX_CURSOR_POCKETWATCH");
    EXPECT_EQ(nookery6::proximityBeepSound(16), "SFX_CURSOR_SUN");
    // Values just below and just above the range, and a negative one. They cost the cursor its
    // beep but do not stop it from being activated.
    for (int location : {0, 17, -3}) {
        SCOPED_TRACE(location);
        // Created before the cursor, since the message is logged while activate runs inside
        // cursor().
        testing_support::LogCapture log;
        ProximitySensor& sensor = cursor("CURSOR_SUN", ProximitySensor::kSpinner, location);
        EXPECT_TRUE(sensor.isVisible()) << "the cursor still runs, silent";
        EXPECT_EQ(sensor.beepSound, nullptr);
        EXPECT_TRUE(log.contains("none of 1-16"));
        EXPECT_EQ(nookery6::proximityBeepSound(location), "");
    }
}

TEST_F(ProximitySensorTest, ACursorThatShowsIsNotActivatedAgain)
{
    ProximitySensor& sensor = cursor("CURSOR_SUN", ProximitySensor::kSpinner);
    // A non-zero count shows whether the refused call touched anything: a second activation that
    // went through could reset it.
    sensor.foundCount = 3;
    EXPECT_FALSE(sensor.activate(0.0f, 0.0f, 1));
    EXPECT_EQ(sensor.foundCount, 3);
}

TEST_F(ProximitySensorTest, ItFollowsTheMouseWithItsThemesOffsetOnlyOnTheScreen)
{
    struct Case {
        const char* name;
        float x;
        float y;
        float expectX;
        float expectY;
    };
    // The pocketwatch sits 15 below the mouse and the blowfish 3 up and left of it, while the sun
    // has no offset. The screen edge counts as inside, so (800, 600) is followed; 801 or -1 is
    // outside and leaves the cursor at its starting (0, 0).
    for (const Case& c : {Case{"CURSOR_POCKETWATCH", 100, 100, 100, 115}, Case{"CURSOR_BLOWFISH", 100, 100, 97, 97},
                          Case{"CURSOR_SUN", 800, 600, 800, 600}, Case{"CURSOR_SUN", 801, 10, 0, 0},
                          Case{"CURSOR_SUN", 10, -1, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << c.name << " " << c.x << "," << c.y);
        ProximitySensor& sensor = cursor(c.name, ProximitySensor::kSpinner);
        sensor.followMouse(c.x, c.y);
        EXPECT_FLOAT_EQ(sensor.x(), c.expectX);
        EXPECT_FLOAT_EQ(sensor.y(), c.expectY);
    }
    ProximitySensor& hidden = cursor("CURSOR_SUN", ProximitySensor::kSpinner);
    // The position (50, 50) is on the screen, so being hidden is the one thing that keeps this
    // cursor at 0.
    hidden.setVisible(false);
    hidden.followMouse(50.0f, 50.0f);
    EXPECT_FLOAT_EQ(hidden.x(), 0.0f);
}

TEST_F(ProximitySensorTest, APointerTurnsOnlyPastOneDegreeAndATinyTurnStillSetsTheInterval)
{
    ProximitySensor& sensor = cursor("CURSOR_RADAR", ProximitySensor::kPointer);
    point(sensor, 100.0f, 40.0f);
    EXPECT_NEAR(sensor.lastAngle(), 40.0f, 0.01f);
    EXPECT_EQ(sensor.animationInterval(), 250);
    EXPECT_EQ(runningOn<Vantor::ModifierRotation>(app->animTree(), &sensor), 1);

    // The bearing moves by 0.9 degrees, under the limit, and updatePointer leaves before it looks
    // at the distance. The interval therefore stays at 250 although 50 units would call for 200.
    point(sensor, 50.0f, 40.9f);
    EXPECT_NEAR(sensor.lastAngle(), 40.0f, 0.01f) << "under a degree: nothing, not even the new band";
    EXPECT_EQ(sensor.animationInterval(), 250);

    // Already turned almost there: the turn truncates to 0 ms.
    tick(500);
    // The target 44 is 4 degrees from the last angle of 40, which passes the limit, but only 0.2
    // degrees from the actual rotation of 43.8. No turn is started for that, yet the interval must
    // still change to 200. setRotation takes radians, hence the factor.
    sensor.setRotation(43.8f * 0.017453292f);
    const int turns = runningOn<Vantor::ModifierRotation>(app->animTree(), &sensor);
    point(sensor, 50.0f, 44.0f);
    EXPECT_EQ(runningOn<Vantor::ModifierRotation>(app->animTree(), &sensor), turns);
    EXPECT_EQ(sensor.animationInterval(), 200);
}

// A round's data may place an item at no number ("nan" reads as one): the
// pointer then has nowhere to point and keeps its bearing.
TEST_F(ProximitySensorTest, APointerDoesNotTurnTowardsAnItemPlacedAtNoNumber)
{
    // Each coordinate is tried alone, because one bad value is enough to make the bearing
    // unusable.
    for (const char* key : {"x", "y"}) {
        SCOPED_TRACE(key);
        ProximitySensor& sensor = cursor("CURSOR_RADAR", ProximitySensor::kPointer);
        auto cup = item(nookery6::FindableItem::kNormal, 100.0f, 100.0f, "CUP");
        Vantor::PropertyNode placed("CUP", "FindableItem");
        placed.addValue(std::make_unique<Vantor::PropertyValue>(key, "nan", true));
        // Read after the item was made at (100, 100), so the loaded data replaces one good
        // coordinate and leaves the other.
        cup->readProperties(&placed);
        want(0, *cup);
        tools->onMouseMove(150.0f, 100.0f);
        tools->onMouseMove(170.0f, 130.0f);
        EXPECT_FLOAT_EQ(sensor.lastAngle(), 0.0f);
        EXPECT_EQ(runningOn<Vantor::ModifierRotation>(app->animTree(), &sensor), 0);
        EXPECT_FLOAT_EQ(sensor.x(), 170.0f + 2.0f) << "the cursor still follows the mouse";
        // Ends the tool so that the next pass starts without a running cursor.
        round->endProximityTool();
    }
    // The cursor itself turned to no number by a script it is handed to.
    ProximitySensor& sensor = cursor("CURSOR_RADAR", ProximitySensor::kPointer);
    // Here the item's position is a normal one, to the left of the mouse, and the cursor's own
    // rotation is the bad number. The turn still to make would be no number either, so none may
    // start.
    sensor.setRotation(std::nanf(""));
    sensor.setDistance(100.0f);
    sensor.updatePointer(400.0f, 300.0f, 300.0f, 300.0f);
    EXPECT_EQ(runningOn<Vantor::ModifierRotation>(app->animTree(), &sensor), 0);
}

TEST_F(ProximitySensorTest, BandChangesLeaveOneAnimationRunning)
{
    ProximitySensor& pointer = cursor("CURSOR_RADAR", ProximitySensor::kPointer);
    float degrees = 0.0f;
    for (float distance : {200.0f, 100.0f, 50.0f, 20.0f, 100.0f}) {
        // Ten degrees per step keeps each call past the one-degree limit; otherwise the pointer
        // would ignore the new distance.
        degrees += 10.0f;
        point(pointer, distance, degrees);
    }
    EXPECT_EQ(pointer.animationInterval(), 250);
    EXPECT_EQ(frameAnimations(pointer), 1);
    // At 300 units the interval becomes 0, and the frame animation has to be removed, not just
    // left without a successor.
    point(pointer, 300.0f, degrees + 10.0f);
    EXPECT_EQ(frameAnimations(pointer), 0) << "interval 0 stops it";

    ProximitySensor& sun = cursor("CURSOR_SUN", ProximitySensor::kSpinner);
    // The last distance decides the period: 200 is in the sun's slowest band, 1500. Four earlier
    // changes must not leave their rotations on the needle.
    for (float distance : {100.0f, 50.0f, 20.0f, 3.0f, 200.0f}) {
        sun.setDistance(distance);
        sun.updateSpinner();
    }
    EXPECT_EQ(sun.spinPeriod(), 1500);
    EXPECT_EQ(runningOn<Vantor::ModifierRotation>(app->animTree(), sun.needle()), 1);
}

TEST_F(ProximitySensorTest, SpinnerPeriodsByDistance)
{
    struct Case {
        const char* name;
        float distance;
        int period;
    };
    // The slow band starts at 240 for the radar and at 150 for the sun, both limits included: 239
    // and 149 already spin faster. A shorter period means a faster needle.
    for (const Case& c :
         {Case{"CURSOR_RADAR", 240.0f, 850}, Case{"CURSOR_RADAR", 239.0f, 300}, Case{"CURSOR_RADAR", 5.0f, 150},
          Case{"CURSOR_SUN", 150.0f, 1500}, Case{"CURSOR_SUN", 149.0f, 900}, Case{"CURSOR_SUN", 5.0f, 500}}) {
        SCOPED_TRACE(testing::Message() << c.name << " " << c.distance);
        ProximitySensor& sensor = cursor(c.name, ProximitySensor::kSpinner);
        sensor.setDistance(c.distance);
        sensor.updateSpinner();
        EXPECT_EQ(sensor.spinPeriod(), c.period);
    }
}

TEST_F(ProximitySensorTest, AnAnimatorFarAwayStopsItsScriptAnimationOnce)
{
    withToolScripts();
    ProximitySensor& sensor = cursor("CURSOR_LANTERN", ProximitySensor::kAnimator);
    // The first distance starts the flicker script with interval 250, 300 stops it, and 400 must
    // add no second stop, which the exact call string checks.
    for (float distance : {100.0f, 300.0f, 400.0f}) {
        sensor.setDistance(distance);
        sensor.updateAnimator();
    }
    EXPECT_EQ(calls(), "flicker 250 SFX_CURSOR_LANTERN:scenegame;stopAnimator;");
}

TEST_F(ProximitySensorTest, TheBlowfishPuffsUpWithinFiftyUnitsWithoutItsScripts)
{
    withToolScripts();
    ProximitySensor& sensor = cursor("CURSOR_BLOWFISH", ProximitySensor::kAnimator);
    // The frame goes to 1 at 40, holds at 30 and returns to 0 at 60. The scripts are loaded here,
    // so the empty call list shows that this cursor does without them.
    for (auto [distance, frame] :
         {std::pair{40.0f, 1}, std::pair{30.0f, 1}, std::pair{60.0f, 0}, std::pair{300.0f, 0}}) {
        SCOPED_TRACE(distance);
        sensor.setDistance(distance);
        sensor.updateAnimator();
        EXPECT_EQ(sensor.currentFrame(), frame);
    }
    EXPECT_NE(sensor.puffSound, nullptr);
    EXPECT_EQ(calls(), "");
}

TEST_F(ProximitySensorTest, TheCursorBlinksFromThirtySixSecondsAndEndsAtForty)
{
    // A reference of the test's own keeps the sensor alive after the round lets go of it, so its
    // visibility can still be read at the end.
    Vantor::SmartPtr<ProximitySensor> sensor(&cursor("CURSOR_SUN", ProximitySensor::kSpinner));
    // 1800 ticks of 20 ms make 36 s. The later steps reach 36.1 s, where the cursor is faded, 37.1
    // s, where it is opaque again, 39.9 s, where it still runs, and 40.1 s, where it is gone.
    ticks(20, 1800);
    EXPECT_FLOAT_EQ(sensor->color().alpha(), 1.0f);
    ticks(20, 5);
    EXPECT_LT(sensor->color().alpha(), 0.5f);
    ticks(20, 50);
    EXPECT_FLOAT_EQ(sensor->color().alpha(), 1.0f);
    ticks(20, 140);
    EXPECT_EQ(round->proximitySensor.get(), sensor.get());
    ticks(20, 10);
    EXPECT_EQ(round->proximitySensor, nullptr);
    EXPECT_FALSE(sensor->isVisible());
}

TEST_F(ProximitySensorTest, APointerLosesItsFortySecondLimitAtItsFirstReset)
{
    ProximitySensor& sensor = cursor("CURSOR_RADAR", ProximitySensor::kPointer);
    ticks(1000, 10);
    sensor.reset();
    // 10 s before the reset and 35 s after it make 45 s, past the point where the sun cursor of
    // the test above has ended.
    ticks(1000, 35);
    EXPECT_EQ(round->proximitySensor.get(), &sensor);
    EXPECT_FLOAT_EQ(sensor.color().alpha(), 1.0f);
}

TEST_F(ProximitySensorTest, TheEndOfRoundDialogEndsARunningCursorBeforeItShows)
{
    Vantor::SmartPtr<ProximitySensor> sensor(&cursor("CURSOR_SUN", ProximitySensor::kSpinner));
    ASSERT_TRUE(sensor->isVisible());
    // Target and served count are equal, so endRound takes the winning path and opens the Gold
    // dialog.
    round->customerTarget = 1;
    round->customersServed = 1;
    round->endRound();
    ASSERT_NE(round->getDialog("Gold"), nullptr);
    EXPECT_EQ(round->proximitySensor, nullptr);
    EXPECT_FALSE(sensor->isVisible());
}

} // namespace
