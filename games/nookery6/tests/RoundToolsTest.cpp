/*
 * Drives the tools a player can pick up in a round (thermometer, camera, suitcase, stamp and
 * proximity cursor) and checks what they leave behind. A test places items, lets customers want
 * some of them, clicks a tool item and then moves the mouse, sends messages or lets time run. The
 * tools object under test keeps the item in use, while the round holds the state the tools share
 * with it: the cursor, its target and nearest distance, the clicked items and the input pause.
 * Sprites and the flash have to be set up before the tool that uses them is clicked. Several tools
 * hand their last step to a Lua function, so they are tried with and without the scripts.
 */
#include "engine/frame/data/BasicProperties.h"
#include "engine/frame/data/PropertyValue.h"
#include "games/nookery6/rounds/ProximitySensor.h"
#include "games/nookery6/rounds/RoundScript.h"
#include "games/nookery6/tests/ToolTestSupport.h"
#include "testing/LogCapture.h"

#include <vector>

using namespace nookery6_test;
using nookery6::FindableItem;
using nookery6::ProximitySensor;
using nookery6::SceneGameBase;
using nookery_shared::RequestBubble;

namespace {

// Adds to ToolTest the lookups and set-up that the tests below share.
class RoundToolsTest : public ToolTest {
protected:
    // The not obsolete items of the round with that name.
    std::vector<FindableItem*> itemsNamed(const std::string& name) const
    {
        // Looks at the round's direct children only. Obsolete nodes are skipped because they can
        // stay linked until the next purge, so a used-up tool would otherwise still be counted.
        std::vector<FindableItem*> found;
        for (Vantor::GameNode* node = round->firstChild(); node; node = node->nextSibling())
            if (auto* candidate = dynamic_cast<FindableItem*>(node);
                candidate && candidate->name() == name && !candidate->isObsolete())
                found.push_back(candidate);
        return found;
    }
    // Must run before a stamp is used. The stamps sprite starts hidden, so a test that later finds
    // it visible knows that the stamping showed it.
    void stampSprites()
    {
        round->stampPassport = new Vantor::Sprite();
        round->stamper = new Vantor::Sprite();
        round->stamps = new Vantor::Sprite();
        for (Vantor::Sprite* sprite : {round->stampPassport.get(), round->stamper.get(), round->stamps.get()})
            sprite->becomeChildOf(round.get());
        round->stamps->setVisible(false);
    }
    // Starts the cursor by clicking a pointer item. The reference is to the object the round
    // holds, so a test that ends the cursor needs its own SmartPtr to look at it afterwards.
    ProximitySensor& runningCursor()
    {
        auto tool = item(FindableItem::kPointer, 700, 100, "pointer");
        click(*tool);
        return *round->proximitySensor;
    }
};

TEST_F(RoundToolsTest, AThermometerTurnsEachPresentCustomerIntoAThermometer)
{
    auto cup = item(FindableItem::kNormal, 100, 100, "CUP");
    // The pass without scripts has to come first: the functions stay in the Lua state once loaded.
    // This is also why the calls at the end come from the second pass alone, one for each of the
    // three bubbles.
    for (bool scripted : {false, true}) {
        SCOPED_TRACE(scripted);
        if (scripted)
            withToolScripts();
        std::vector<RequestBubble*> bubbles{&want(0, *cup), &want(2, *cup), &want(4, *cup)};
        auto thermometer = item(FindableItem::kThermometer, 400, 100, "thermometer_1");
        EXPECT_TRUE(click(*thermometer));
        EXPECT_TRUE(thermometer->isObsolete());
        EXPECT_EQ(tools->toolItem, nullptr);
        // The copies fly to the bubbles; without the script the bubbles turn
        // at once.
        EXPECT_EQ(itemsNamed("thermometer_1").size(), scripted ? 3u : 0u);
        for (RequestBubble* bubble : bubbles)
            EXPECT_EQ(bubble->thermometerMode(), !scripted);
        // Drops this pass's bubbles, and the tick purges the used thermometer, so the next pass
        // starts with three fresh customers.
        places.bubbles = {};
        tick(16);
    }
    EXPECT_EQ(calls(), "animateThermToBubble;animateThermToBubble;animateThermToBubble;");
}

TEST_F(RoundToolsTest, AThermometerBubbleShowsTheHeatOfItsFirstWantedItem)
{
    auto cup = item(FindableItem::kNormal, 100, 100, "CUP");
    auto& bubble = want(0, *cup);
    bubble.handleMessage("setThermModeTrue", nullptr);
    struct Case {
        float x;
        bool hidden;
        int frame;
    };
    // The cup is at x 100 and the mouse on the same height, so the distance is x - 100: 30 gives
    // frame 6, 250 still gives frame 1 and 251 gives 0. A hidden cup gives 0 even at a distance of
    // 10.
    for (const Case& c : {Case{130, false, 6}, Case{350, false, 1}, Case{351, false, 0}, Case{110, true, 0}}) {
        SCOPED_TRACE(c.x);
        cup->setVisible(!c.hidden);
        tools->onMouseMove(c.x, 100);
        EXPECT_EQ(bubble.currentFrame(), c.frame);
    }
    bubble.removeRequestedItem(*cup);
    tools->updateBubbleHeat(bubble);
    EXPECT_EQ(bubble.currentFrame(), 8) << "nothing left to want";
}

TEST_F(RoundToolsTest, MouseMovesWhileADialogIsUpChangeNothing)
{
    auto cup = item(FindableItem::kNormal, 100, 100, "CUP");
    auto& bubble = want(0, *cup);
    bubble.handleMessage("setThermModeTrue", nullptr);
    tools->onMouseMove(130, 100);
    round->inputPaused = true;
    // This point is about 566 from the cup, far past the 250 that still shows heat, so a bubble
    // that stayed at frame 6 proves the move was ignored.
    tools->onMouseMove(500, 500);
    EXPECT_EQ(round->mouseX, 130);
    EXPECT_EQ(bubble.currentFrame(), 6);
}

TEST_F(RoundToolsTest, TheCameraFlashShowsCopiesThatServeTheRealItemsBeneath)
{
    tools->setUpFlash();
    auto cup = item(FindableItem::kNormal, 100, 100, "CUP");
    auto pan = item(FindableItem::kNormal, 300, 100, "PAN");
    want(0, *cup);
    want(1, *pan);
    // Both items are wanted, but the pan counts as found already, which leaves the cup as the one
    // item to copy.
    pan->found = true;
    auto camera = item(FindableItem::kCamera, 500, 100, "camera_1");
    auto second = item(FindableItem::kCamera, 600, 100, "camera_2");
    click(*camera);
    EXPECT_TRUE(camera->isObsolete());
    run(20, 12);
    ASSERT_TRUE(tools->flashActive());
    EXPECT_TRUE(tools->whiteOverlay->isVisible());
    ASSERT_EQ(tools->cameraFlash().copies().size(), 1u) << "a found item gets no copy";

    click(*second);
    EXPECT_FALSE(second->found) << "a camera during the flash does nothing";

    auto* copy = dynamic_cast<FindableItem*>(tools->cameraFlash().copies().front().get());
    ASSERT_NE(copy, nullptr);
    // One customer short of the target, so serving the cup through its photo completes the round
    // and has to set lastCustomerPhotoFlag.
    round->customerTarget = 3;
    round->customersServed = 2;
    // The press hit the copy first and the real cup beneath it. The call answers with the cup,
    // takes the copy off the front of the list and hides it.
    round->clickedItems = {Vantor::SmartPtr<FindableItem>(copy), cup};
    EXPECT_EQ(tools->itemUnderPhoto(), cup.get());
    EXPECT_EQ(round->clickedItems.front(), cup);
    EXPECT_FALSE(copy->isVisible());
    EXPECT_TRUE(round->lastCustomerPhotoFlag);

    run(20, 150);
    EXPECT_FALSE(tools->flashActive());
    EXPECT_FALSE(tools->whiteOverlay->isVisible());
    click(*second);
    EXPECT_TRUE(second->found) << "after the flash the next camera works";
}

TEST_F(RoundToolsTest, TheSuitcaseGoesWhenTheScriptSaysOrAtOnceWithoutIt)
{
    for (bool scripted : {true, false}) {
        SCOPED_TRACE(scripted);
        if (scripted)
            withToolScripts();
        else
            app->luaState()->runString("delayHidingSuitcase = nil");
        auto suitcase = item(FindableItem::kSuitcase, 300, 300, "suitcase");
        click(*suitcase);
        EXPECT_EQ(suitcase->isVisible(), scripted);
        if (scripted) {
            // With the script the suitcase stays the tool in use until the message arrives;
            // clearing toolItem earlier would leave the message nothing to hide.
            EXPECT_EQ(tools->toolItem, suitcase);
            tools->handleMessage("MakeSuitcaseObsolete");
        }
        EXPECT_FALSE(suitcase->isVisible());
        EXPECT_TRUE(suitcase->isObsolete());
        EXPECT_EQ(tools->toolItem, nullptr);
    }
}

TEST_F(RoundToolsTest, TheStampWaitsForItsTutorialThenStampsTheLocationsPicture)
{
    stampSprites();
    player->currentContainer = 5;
    // An unseen tutorial makes the click pause the round instead of stamping at once.
    player->seenTutorial[3] = false;
    auto stamp = item(FindableItem::kStamp, 300, 300, "stamp");
    click(*stamp);
    EXPECT_TRUE(round->inputPaused);
    EXPECT_FALSE(round->stamps->isVisible());

    round->handleMessage("TUTORIAL_CONTINUE_3", nullptr); // the round's own tools: no tool item
    EXPECT_FALSE(round->inputPaused);
    EXPECT_FALSE(round->stamps->isVisible());

    // The message above lifted the pause, so it is set again to show that these tools lift it too.
    round->inputPaused = true;
    tools->handleMessage("TUTORIAL_CONTINUE_3");
    EXPECT_FALSE(round->inputPaused);
    EXPECT_TRUE(round->stamps->isVisible());
    // Frames count from 0 and locations from 1: location 5 shows frame 4.
    EXPECT_EQ(round->stamps->currentFrame(), 4);
    EXPECT_TRUE(stamp->isObsolete());
    EXPECT_EQ(tools->toolItem, nullptr);
}

TEST_F(RoundToolsTest, ALocationOutside1To16IndexesNoStampPicture)
{
    stampSprites();
    for (int location : {0, 17}) {
        SCOPED_TRACE(location);
        // A new capture in each pass, so the line logged for location 0 cannot satisfy the check
        // for 17.
        testing_support::LogCapture log;
        player->currentContainer = location;
        // A known frame to start from: it must still be 2 afterwards, where location - 1 would
        // have given -1 or 16.
        round->stamps->setFrame(2);
        tools->showStamp();
        EXPECT_EQ(round->stamps->currentFrame(), 2);
        EXPECT_FALSE(round->stamps->isVisible());
        EXPECT_TRUE(log.contains("none of 1-16"));
    }
}

TEST_F(RoundToolsTest, AnExclamationToolStartsTheCursorOnceAndIsNotFound)
{
    ProximitySensor& cursor = runningCursor();
    EXPECT_TRUE(cursor.isVisible());
    auto again = item(FindableItem::kSpinner, 650, 100, "spinner");
    click(*again);
    EXPECT_EQ(round->proximitySensor.get(), &cursor);
    EXPECT_TRUE(again->isVisible()) << "ignored while a cursor runs";
    // itemsNamed leaves out obsolete items, so finding the pointer here also shows that a used
    // cursor tool is hidden but kept.
    auto used = itemsNamed("pointer");
    ASSERT_EQ(used.size(), 1u);
    EXPECT_FALSE(used.front()->isVisible());
    EXPECT_FALSE(used.front()->found);
}

TEST_F(RoundToolsTest, TheLocationsTextsGiveTheCursorItsKindNeedleAndPlacement)
{
    struct Case {
        const char* cursor;
        const char* typeWord;
        int kind;
        const char* needle;
        float rotation;
        Vantor::AnchorPoint anchor;
    };
    const Vantor::AnchorPoint topLeft;
    auto at = [](float x, float y) {
        Vantor::AnchorPoint explicitPoint;
        explicitPoint.kind = Vantor::AnchorPoint::kExplicit;
        explicitPoint.x = x;
        explicitPoint.y = y;
        return explicitPoint;
    };
    // Location 3 selects the keys that end in 3: PS_3 names the cursor, TYPE_3 its kind and PS_3a
    // the needle.
    player->currentContainer = 3;
    // The koi and the dragon are both pointers yet sit differently, so the placement follows the
    // cursor's name and not its kind. The needle text is set in each case but taken by the spinner
    // alone. "Spinner" with a capital is no known word and gives kind -1.
    for (const Case& c : {Case{"CURSOR_MACAW", "animator", ProximitySensor::kAnimator, "", 0.4f, at(-20.0f, 51.0f)},
                          Case{"CURSOR_KOI", "pointer", ProximitySensor::kPointer, "", 0.0f, at(30.0f, -25.0f)},
                          Case{"CURSOR_DRAGON", "pointer", ProximitySensor::kPointer, "", 0.0f, at(42.0f, -19.0f)},
                          Case{"CURSOR_SUN", "spinner", ProximitySensor::kSpinner, "SUN_NEEDLE", 0.0f, topLeft},
                          Case{"CURSOR_EYE", "Spinner", -1, "", 0.0f, topLeft}}) {
        SCOPED_TRACE(c.cursor);
        for (const auto& [key, text] :
             {std::pair<std::string, std::string>{"PS_3", c.cursor}, {"TYPE_3", c.typeWord}, {"PS_3a", "SUN_NEEDLE"}})
            app->basicProperties()->createFromProperty(Vantor::PropertyValue::typed(key, "String", text));
        auto tool = item(FindableItem::kProximitySensor, 700, 100, "exclamation");
        click(*tool);
        ProximitySensor* cursor = round->proximitySensor.get();
        ASSERT_NE(cursor, nullptr);
        EXPECT_EQ(tool->itemType, c.kind) << "the tool takes the cursor's kind";
        EXPECT_EQ(cursor->kind, c.kind);
        EXPECT_EQ(cursor->cursorName(), c.cursor);
        EXPECT_EQ(cursor->needleImage(), c.needle);
        EXPECT_FLOAT_EQ(cursor->rotation(), c.rotation);
        EXPECT_TRUE(cursor->anchorPoint().sameAs(c.anchor));
        EXPECT_TRUE(cursor->isVisible());
        // A tool is ignored while a cursor runs, so the next case needs this one ended.
        round->endProximityTool();
    }
}

TEST_F(RoundToolsTest, TheTargetChangesOnlyForAnItemClearlyNearer)
{
    runningCursor();
    for (auto [otherX, expectOther] : {std::pair{495.0f, false}, std::pair{485.0f, true}}) {
        SCOPED_TRACE(otherX);
        // Target and distance live in the round and would carry over from the first pass.
        round->proximityTarget = nullptr;
        round->nearestDistance = 100000.0f;
        auto target = item(FindableItem::kNormal, 500, 100, "CUP");
        // The mouse 100 below the first and 95 or 85 above the second.
        auto other = item(FindableItem::kNormal, 500, 200 + (otherX - 400), "PAN");
        want(0, *target);
        want(1, *other);
        tools->onMouseMove(500, 200);
        tools->onMouseMove(500, 200);
        // The first item is 100 from the mouse. A second one at 95 does not take over, one at 85
        // does; nearestDistance follows the smaller value in both cases, even when the target
        // stays.
        EXPECT_EQ(round->proximityTarget.get(), expectOther ? other.get() : target.get());
        EXPECT_FLOAT_EQ(round->nearestDistance, otherX - 400);
    }
}

TEST_F(RoundToolsTest, WithNothingWantedTheCursorReports1000AndFallsSilent)
{
    ProximitySensor& cursor = runningCursor();
    auto cup = item(FindableItem::kNormal, 100, 100, "CUP");
    auto& bubble = want(0, *cup);
    tools->onMouseMove(150, 100);
    EXPECT_FLOAT_EQ(cursor.distance(), 50.0f);
    tools->onItemFound();
    bubble.removeRequestedItem(*cup);
    tools->onMouseMove(160, 100);
    // The one wanted item is gone, so 1000 stands in for a distance, although the mouse is just 60
    // from the cup.
    EXPECT_FLOAT_EQ(cursor.distance(), 1000.0f);
}

TEST_F(RoundToolsTest, FiveFindsWithTheCursorEndItAtTheNextMove)
{
    ProximitySensor& cursor = runningCursor();
    // Keeps the cursor alive after the round lets go of it, so its visibility can still be read at
    // the end.
    Vantor::SmartPtr<ProximitySensor> keep(&cursor);
    auto cup = item(FindableItem::kNormal, 100, 100, "CUP");
    round->proximityTarget = cup;
    // Each find adds one to the count and clears target and distance. The fifth does not end the
    // cursor itself; the next mouse move sees the count and does.
    for (int find = 1; find <= 5; ++find)
        tools->onItemFound();
    EXPECT_EQ(cursor.foundCount, 5);
    EXPECT_EQ(round->proximityTarget, nullptr);
    EXPECT_FLOAT_EQ(round->nearestDistance, 100000.0f);
    tools->onMouseMove(10, 10);
    EXPECT_EQ(round->proximitySensor, nullptr);
    EXPECT_FALSE(keep->isVisible());
}

TEST_F(RoundToolsTest, AMissingScriptFunctionIsReportedOncePerName)
{
    testing_support::LogCapture log;
    EXPECT_FALSE(nookery6::callRoundScript("noSuchRoundFunction", 1));
    // A different argument but the same name: the call fails again, yet adds no second line to the
    // log.
    EXPECT_FALSE(nookery6::callRoundScript("noSuchRoundFunction", 2));
    int lines = 0;
    for (const std::string& line : log.lines())
        lines += line.find("noSuchRoundFunction") != std::string::npos ? 1 : 0;
    EXPECT_EQ(lines, 1);
}

} // namespace
