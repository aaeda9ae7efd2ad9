/*
 * Drives a SceneGameBonus built from a small in-memory template and checks its state after mouse
 * events, messages and timed frames. The fixture writes the template, runs the Lua tables and adds
 * a player on trip 1. A test then opens the scene through startBonus, or step by step when it
 * needs to look at the introduction. From there it often sets the scene's members directly (tray,
 * clock, current set, shake records) to reach a situation without playing up to it. Script
 * functions that a test redefines append to the global string calls, which is how the order and
 * the arguments of script calls are checked.
 */
#include "engine/frame/data/BasicProperties.h"
#include "engine/gui/Button.h"
#include "engine/gui/Label.h"
#include "games/nookery6/bonus/SceneGameBonus.h"
#include "games/nookery6/dialogs/DialogMedium.h"
#include "games/nookery6/tests/RoundTestSupport.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace nookery6_test;
using nookery6::FindableItem;
using nookery6::SceneGameBonus;

namespace {

// A sprite of the bonus scene at (x, y), w x h.
std::string bonusNode(const std::string& type, const std::string& name, int x, int y, int w, int h,
                      const std::string& extra = "")
{
    // The extra markup goes after the size, still inside the node. Nothing is escaped, so names
    // and markup must be valid XML as they stand.
    return "<" + type + "><String id='name'>" + name + "</String><Float id='x'>" + std::to_string(x)
        + "</Float><Float id='y'>" + std::to_string(y) + "</Float><Float id='width'>" + std::to_string(w)
        + "</Float><Float id='height'>" + std::to_string(h) + "</Float>" + extra + "</" + type + ">";
}

// The bonus scene of containers 1 and 2: the drawer at (100, 100), 400 x
// 300, its box 20 units in from its rim; the nudge button beside it.
std::string bonusScene(const std::string& id)
{
    // Only GOOD_JOB gets this property. The other nodes made by bonusNode say nothing of
    // visibility, so the ones a test finds hidden were hidden by the scene and not by the data.
    const std::string hidden = "<Boolean id='visible'>false</Boolean>";
    return "<SceneGameBonus id='" + id + "'><Float id='width'>800</Float><Float id='height'>600</Float>"
        + "<Vector id='components'>" + bonusNode("Sprite", "UIBAR", 0, 0, 800, 30)
        + bonusNode("Sprite", "BONUS_CONTAINER", 100, 100, 400, 300)
        + bonusNode("Button", "BUTTON_NUDGE", 600, 200, 80, 40, "<String id='command'>Do nudge</String>")
        + bonusNode("Sprite", "BOTTOM_UIBAR", 0, 520, 800, 80) + label("LABEL_CONSOLE", 300, 40)
        + label("LABEL_TOTALCOUNT", 700, 560, 60) + label("LABEL_TIMER", 700, 10, 60)
        + label("LABEL_NUM_HINTS", 140, 4, 30) + bonusNode("Button", "BUTTON_HINT", 80, 2, 40, 20)
        + bonusNode("Button", "BUTTON_MOREHINTS", 490, 2, 40, 20)
        + bonusNode("Sprite", "BonusTitle_UI", 300, 0, 100, 20) + bonusNode("Sprite", "RoundsComplete", 420, 0, 100, 20)
        + bonusNode("Sprite", "CONSOLE_BONUS_CHECKMARK_1", 700, 40, 20, 20)
        + bonusNode("Sprite", "CONSOLE_BONUS_CHECKMARK_2", 725, 40, 20, 20)
        + bonusNode("Sprite", "CONSOLE_BONUS_CHECKMARK_3", 750, 40, 20, 20)
        + bonusNode("Sprite", "1_1_CALCULATING_LEGEND", 60, 530, 100, 40)
        + bonusNode("Button", "BUTTON_PUT_BACK", 0, 0, 30, 30, "<String id='command'>sendToContainer</String>")
        + bonusNode("Sprite", "GOOD_JOB", 300, 250, 200, 100, hidden) + "</Vector></SceneGameBonus>";
}

// Texts and numbers the scene looks up by id. The suffix _1 or _2 of the boundary ids is the
// container's number. The corners are offsets from the drawer: with the drawer at (100, 100) the
// box runs from 120 to 480 across and from 120 to 380 down, the figures that many tests below rely
// on.
std::string bonusTexts()
{
    std::string texts = "<String id='BONUS_WIN_HEADER'>Won</String><String id='BONUS_LOSE_HEADER'>Lost</String>"
                        "<String id='BONUS_LOSE_BODY'>Again?</String><String id='BONUSMODE_HEADER'>Bonus</String>"
                        "<Float id='BOX_BOUNDARY_TOPLEFT_X_1'>20</Float><Float id='BOX_BOUNDARY_TOPLEFT_Y_1'>20</Float>"
                        "<Float id='BOX_BOUNDARY_WIDTH_1'>360</Float><Float id='BOX_BOUNDARY_HEIGHT_1'>260</Float>"
                        "<Float id='BOX_BOUNDARY_TOPLEFT_X_2'>20</Float><Float id='BOX_BOUNDARY_TOPLEFT_Y_2'>20</Float>"
                        "<Float id='BOX_BOUNDARY_WIDTH_2'>360</Float><Float id='BOX_BOUNDARY_HEIGHT_2'>260</Float>"
                        "<Integer id='BONUS_1_NUM_SETS'>3</Integer><Float id='DRAWER_impulseFraction'>0.3</Float>"
                        "<Float id='DRAWER_impulseFriction'>100</Float><Integer id='DRAWER_idleTime'>500</Integer>";
    // Five bodies exist although the win dialog is expected to use only 1 to 4. The fifth is there
    // so that a choice reaching one too far shows up as "body 5".
    for (int n = 1; n <= 5; ++n)
        texts += "<String id='BONUS_WIN_BODY_" + std::to_string(n) + "'>body " + std::to_string(n) + "</String>";
    return texts;
}

// Trip 1 plays "PICKING_1": six buttons a set.
constexpr const char* kPickingTrip = R"(
bonusTripData = { { { tripOrder = 1, modeType = 'PICKING_1' },
    { totalSubsets = 1, numToFindPerSubset = 6, a1 = 'button' },
    { totalSubsets = 1, numToFindPerSubset = 7, a1 = 'button' },
    { totalSubsets = 1, numToFindPerSubset = 8, a1 = 'button' } } }
)";

// Fixture for one bonus scene and its player. SetUp prepares data only; no scene exists until a
// test creates one, so script tables that the scene reads as it starts can still be replaced
// before startBonus.
class BonusRoundTest : public RoundTest {
protected:
    void SetUp() override
    {
        // Both bonus scenes have the same layout, so differences between containers come from the
        // code and the trip's script. SCENE_MAP and SCENE_GAME are bare, just enough to be entered
        // or to be found missing.
        startWithFiles({{"templates.xml",
                         "<root><Node id='properties'>" + roundTexts() + bonusTexts() + "</Node><Node id='dialogs'>"
                             + roundDialogs() + "</Node><Node id='scenes'>" + bonusScene("SCENE_BONUS_1")
                             + bonusScene("SCENE_BONUS_2")
                             + "<SceneNookery6 id='SCENE_MAP'/><SceneNookery6 id='SCENE_GAME'/></Node></root>"}});
        app->luaState()->runString(kRoundScripts);
        // Run after the shared scripts, so this bonusTripData is the one that stands. A test that
        // needs another mode assigns the table again.
        app->luaState()->runString(kPickingTrip);
        player = std::make_shared<nookery6::Nookery6Player>(Vantor::UTF8String("Ann"));
        // Picks the first entry of bonusTripData, and with it the PICKING_1 sets.
        player->currentTrip = 1;
        app->playerManager()->addPlayer(player);
    }
    void TearDown() override
    {
        // The fixture object outlives TearDown, so its reference would keep the scene alive while
        // the base class takes the application down. It has to be dropped first.
        bonus = nullptr;
        RoundTest::TearDown();
    }

    // The bonus round of the container, shown and active; its introduction
    // answered, so that the set runs.
    void startBonus(const std::string& id = "SCENE_BONUS_1")
    {
        bonus = scenes->createScene(id, "").cast<SceneGameBonus>();
        // A failed ASSERT leaves only this helper, not the calling test, which would then go on
        // with a null scene.
        ASSERT_NE(bonus, nullptr);
        bonus->setMode(2, 1);
        scenes->gotoScene(id);
        // One frame is needed for the introduction to open. It is found under "Bonus", the text of
        // BONUSMODE_HEADER.
        tick(16);
        if (auto* intro = bonus->getDialog("Bonus"))
            bonus->removeDialog(intro);
        // Removing the dialog by hand does not press its button, so the button's message is sent
        // here. The start follows 50 ms later; three frames of 30 ms make 90 ms and carry the
        // round past it.
        bonus->handleMessage("ReallyStartBonusMode", nullptr);
        ticks(30, 3);
    }
    // A junk item of 40 x 40 at (x, y) with the tags, in the drawer.
    FindableItem* junk(float x, float y, const std::vector<std::string>& tags)
    {
        // Made without a parent, then attached to the scene and listed in drawerItems. No shake
        // record is added, so a test that wants the item to move must fill m_ShakeStructs itself,
        // one record for each listed item.
        Vantor::SmartPtr<FindableItem> item(new FindableItem(x, y, nullptr));
        item->setSize(40.0f, 40.0f);
        for (const std::string& tag : tags)
            item->addTag(tag);
        // The newest child is drawn on top. Tests use this to cover one item with another simply
        // by creating the cover later.
        item->becomeChildOf(bonus.get());
        bonus->drawerItems.push_back(item);
        return item.get();
    }
    // Returns whether the scene took the press, which is not the same as having grabbed or picked
    // something.
    bool pressAt(float x, float y) { return bonus->onLeftDown(Vantor::MouseMessageData(x, y, 1)); }
    // A message dialog is named after its header.
    nookery6::DialogMedium* endDialog(const std::string& header) const
    {
        return dynamic_cast<nookery6::DialogMedium*>(bonus->getDialog(header));
    }
    std::string bodyOf(const std::string& header) const
    {
        // An absent dialog and an absent MESSAGE label both give an empty string. Comparing with a
        // non-empty body therefore also proves that the dialog is open.
        auto* body =
            endDialog(header) ? dynamic_cast<Vantor::Label*>(endDialog(header)->child("MESSAGE", true)) : nullptr;
        return body ? body->text().str() : "";
    }

    // The scene under test. Tests that follow the introduction assign it themselves; the others
    // get it from startBonus.
    Vantor::SmartPtr<SceneGameBonus> bonus;
};

// Goes through the steps of startBonus one by one, to look at the state between them: stopped
// under the introduction, still stopped just after the answer, running once the delay is over.
TEST_F(BonusRoundTest, WithoutTheScriptTheIntroducedRoundStillStartsAfterItsDelay)
{
    bonus = scenes->createScene("SCENE_BONUS_1", "").cast<SceneGameBonus>();
    ASSERT_NE(bonus, nullptr);
    bonus->setMode(2, 1);
    scenes->gotoScene("SCENE_BONUS_1");
    tick(16);
    EXPECT_TRUE(bonus->getDialog("Bonus")) << "the introduction";
    EXPECT_FALSE(bonus->playActive);
    EXPECT_TRUE(bonus->clockStopped);

    bonus->removeDialog(bonus->getDialog("Bonus"));
    bonus->handleMessage("ReallyStartBonusMode", nullptr);
    tick(30);
    EXPECT_FALSE(bonus->playActive) << "the answer comes after 50 ms";
    // Two more frames bring the time since the answer to 90 ms, past the 50 ms at which play
    // starts.
    ticks(30, 2);
    EXPECT_TRUE(bonus->playActive);
    EXPECT_FALSE(bonus->clockStopped);
    EXPECT_FALSE(bonus->inputPaused);
}

// What the player sees when the round opens on its introduction: the bonus
// round's own bars and titles, none of the hidden-object round's hint and
// clock controls, the console empty over everything, the puzzle's parts
// hidden until a set asks for them.
TEST_F(BonusRoundTest, TheRoundOpensWithTheBonusBarsAndWithoutTheRoundsHintControls)
{
    bonus = scenes->createScene("SCENE_BONUS_1", "").cast<SceneGameBonus>();
    ASSERT_NE(bonus, nullptr);
    bonus->setMode(2, 1);
    scenes->gotoScene("SCENE_BONUS_1");
    tick(16);
    ASSERT_TRUE(bonus->getDialog("Bonus")) << "the introduction";
    struct Shown {
        const char* name;
        bool visible;
    };
    // UIBAR and BonusTitle_UI come from the same kind of node, yet one must be hidden and the
    // other shown, so the table checks a choice the scene makes by name.
    for (const Shown& c : {Shown{"LABEL_NUM_HINTS", false}, Shown{"BUTTON_HINT", false},
                           Shown{"BUTTON_MOREHINTS", false}, Shown{"LABEL_TIMER", false}, Shown{"UIBAR", false},
                           Shown{"BonusTitle_UI", true}, Shown{"RoundsComplete", true}, Shown{"BOTTOM_UIBAR", true},
                           Shown{"LABEL_CONSOLE", true}, Shown{"LABEL_TOTALCOUNT", false},
                           Shown{"CONSOLE_BONUS_CHECKMARK_1", false}, Shown{"CONSOLE_BONUS_CHECKMARK_3", false},
                           Shown{"1_1_CALCULATING_LEGEND", false}, Shown{"BUTTON_PUT_BACK", false}}) {
        Vantor::GameNode* node = bonus->child(c.name, true);
        ASSERT_NE(node, nullptr) << c.name;
        EXPECT_EQ(node->isVisible(), c.visible) << c.name;
    }
    // Hidden controls must still be bound to their members, so that code reaching them through
    // hintButton or hintCountLabel finds the scene's own nodes.
    EXPECT_EQ(bonus->hintButton.get(), bonus->child("BUTTON_HINT", true));
    EXPECT_EQ(bonus->hintCountLabel.get(), bonus->child("LABEL_NUM_HINTS", true));
    EXPECT_EQ(bonus->m_ConsoleLabel->text().str(), "");
    ASSERT_NE(bonus->m_RunningTotalLabel, nullptr);
    EXPECT_FALSE(bonus->m_RunningTotalLabel->isVisible());
    // Parked outside the 800 x 600 scene as well as hidden.
    EXPECT_FLOAT_EQ(bonus->m_RunningTotalLabel->x(), 1000.0f);
    EXPECT_FLOAT_EQ(bonus->m_RunningTotalLabel->y(), 1000.0f);
    ASSERT_EQ(bonus->m_ValueBlanks.size(), 10u);
    for (const auto& blank : bonus->m_ValueBlanks)
        EXPECT_FALSE(blank->isVisible());
    ASSERT_EQ(bonus->m_ConsoleSparkles.size(), 3u);
    for (const auto& sparkle : bonus->m_ConsoleSparkles)
        EXPECT_FLOAT_EQ(sparkle->color().alpha(), 0.0f);
    ASSERT_NE(bonus->lowTimeBar, nullptr);
    // One unit in from the right and top edges, whatever the bar's width: a bar 100 wide would
    // stand at x 699.
    EXPECT_FLOAT_EQ(bonus->lowTimeBar->x(), 800.0f - bonus->lowTimeBar->width() - 1.0f);
    EXPECT_FLOAT_EQ(bonus->lowTimeBar->y(), 1.0f);
}

// Opens the round once for each form of the script table, then pulls the drawer far out of range
// to see where it is stopped.
TEST_F(BonusRoundTest, TheContainerOfTheTripSetsTheDrawersFloor)
{
    struct Case {
        const char* script;
        const char* scene;
        int container;
        float bottom;
    };
    // A missing table and an entry without useContainer both fall back to container 1, whose floor
    // is the scene's lower edge at 600. Container 2 stops 30 units higher.
    for (const Case& c : {Case{"containerToUse = nil", "SCENE_BONUS_1", 1, 600.0f},
                          Case{"containerToUse = { [1] = {} }", "SCENE_BONUS_1", 1, 600.0f},
                          Case{"containerToUse = { [1] = { useContainer = 2 } }", "SCENE_BONUS_2", 2, 570.0f}}) {
        SCOPED_TRACE(c.script);
        app->luaState()->runString(c.script);
        // The first two cases use the same scene id, so the old scene has to go before startBonus
        // creates the next one. The script is run before that because the scene picks its
        // container as it starts.
        if (bonus)
            scenes->removeScene(bonus.get());
        startBonus(c.scene);
        EXPECT_EQ(bonus->m_ContainerNumber, c.container);
        EXPECT_EQ(bonus->m_ContainerFloor, c.bottom);
        // Grabbed by its rim and pulled far down and left: it stops at the
        // floor and the left edge, and its box follows.
        EXPECT_TRUE(pressAt(105, 105));
        // Stops the test here if the grab failed, since the move below would then say nothing
        // about the limits.
        ASSERT_TRUE(bonus->m_DrawerHeld);
        bonus->onMouseMove(Vantor::MouseMessageData(-500, 2000, 1));
        EXPECT_EQ(bonus->m_Container->x(), 0.0f);
        // The drawer is 300 high, so this is its lower edge: y is 300 for a floor of 600 and 270
        // for 570.
        EXPECT_EQ(bonus->m_Container->y() + 300.0f, c.bottom);
        // The drawer's x of 0 plus the box's offset of 20. The corners must be recomputed with
        // each move, or junk would be held in the box's old place.
        EXPECT_EQ(bonus->m_BoxCorners[0].x, 20.0f);
        EXPECT_TRUE(bonus->onLeftUp(Vantor::MouseMessageData(-500, 2000, 1)));
        EXPECT_FALSE(bonus->m_DrawerHeld);
    }
}

TEST_F(BonusRoundTest, EveryJunkCopyTheScriptAsksForGetsADrawerRecordOfItsOwn)
{
    // Three copies of the first picture and two of the second on trip 1 make five items. The
    // records must match the items in number, not the two rows of the table.
    app->luaState()->runString("function getNumJunkItems() return 2 end "
                               "junkDrawerItems = { { imageres = 'J_KEY', trip1 = 3 }, { imageres = 'J_CORK', trip1 = 2 } }");
    startBonus();
    ASSERT_EQ(bonus->drawerItems.size(), 5u);
    ASSERT_EQ(bonus->m_ShakeStructs.size(), bonus->drawerItems.size()) << "junk without a record never moves";
    for (const nookery6::ShakeStruct& record : bonus->m_ShakeStructs) {
        EXPECT_GE(record.frictionScale, 0.5f);
        EXPECT_LE(record.frictionScale, 1.0f);
    }
}

// The box is 360 x 260 at (120, 120). An item lies wherever its rectangle
// fits inside, one without a size (its picture missing) anywhere, at the
// scale it was given; one that fits nowhere shrinks a tenth at a time, 20
// times, and lies at the box's centre.
TEST_F(BonusRoundTest, JunkIsLaidInsideTheBoxOrAtItsCentreWhenItFitsNowhere)
{
    startBonus();
    // No size, a size that fits easily, and one larger than the box both ways.
    for (const float size : {0.0f, 40.0f, 1000.0f}) {
        SCOPED_TRACE(size);
        FindableItem* item = junk(0, 0, {"key"});
        item->setSize(size, size);
        bonus->placeJunkItem(*item);
        EXPECT_TRUE(item->isVisible());
        if (size > 360.0f) {
            // The starting scale is at most 1, so after twenty cuts of a tenth it can be no more
            // than 0.9 to the 20th, about 0.12.
            EXPECT_LE(item->scaleX(), std::pow(0.9f, 20.0f));
            // The box's centre: 120 + 180 across and 120 + 130 down.
            EXPECT_EQ(item->position(), (Vantor::Point_t<float>{300.0f, 250.0f}));
            continue;
        }
        EXPECT_GE(item->scaleX(), 0.8f) << "never shrunk";
        // The bounds are relative to the item's position, so the far edge is position plus offset
        // plus size. The limits 480 and 380 are the box's right and lower edges.
        const Vantor::RectF bounds = item->geometry()->bounds();
        EXPECT_GE(item->x(), 120.0f);
        EXPECT_GE(item->y(), 120.0f);
        EXPECT_LE(item->x() + bounds.x + bounds.w, 480.0f);
        EXPECT_LE(item->y() + bounds.y + bounds.h, 380.0f);
    }
}

TEST_F(BonusRoundTest, JunkForABoxBeyondTheScreenGoesToItsCentreWithoutTryingPlaces)
{
    startBonus();
    bonus->m_Container->setPosition(5000.0f, 100.0f);
    // The corners are stored, not worked out on use, so a drawer moved by hand needs this call.
    // The centre then lies at 5000 + 20 + 180 = 5200 and 100 + 20 + 130 = 250.
    bonus->updateBoxCorners();
    FindableItem* item = junk(0, 0, {"key"});
    // A copy of the generator, taken before placing. It repeats the same sequence later without
    // disturbing the real one.
    Vantor::Rand before = nookery6::drawerRandom();
    bonus->placeJunkItem(*item);
    EXPECT_EQ(item->position(), (Vantor::Point_t<float>{5200.0f, 250.0f}));
    // Every draw takes one step of the generator: the tilt and the scale take
    // a few, where trying places took two a try, 420,000 for one item.
    const int next = nookery6::drawerRandom().nextInt(0, 1 << 30);
    int steps = 0;
    // Counts the draws placeJunkItem made by advancing the copy until it gives the number the real
    // generator gave next. Had placing taken three draws, the copy's fourth would match and steps
    // would be 3. The wide range makes an accidental match very unlikely, and 16 means that no
    // match was found.
    while (steps < 16 && before.nextInt(0, 1 << 30) != next)
        ++steps;
    EXPECT_LT(steps, 16) << "no places tried";
}

TEST_F(BonusRoundTest, TheHeldDrawerPullsTheJunkAfterItAndADrawerPressInsideTheBoxGrabsNothing)
{
    startBonus();
    FindableItem* item = junk(200, 200, {"key"});
    // Replaces whatever records the start left with a single one at rest, so the movement seen
    // below comes from the drawer alone.
    bonus->m_ShakeStructs.assign(1, nookery6::ShakeStruct{0.0f, 0.0f, 0.0f, 0.0f, 1000, 1.0f});
    EXPECT_TRUE(pressAt(200, 150)) << "inside the box: taken, not grabbed";
    EXPECT_FALSE(bonus->m_DrawerHeld);

    // Five units in from the drawer's corner and outside the box, which begins at 120: this is the
    // rim, the part that can be grabbed.
    ASSERT_TRUE(pressAt(105, 105));
    bonus->onMouseMove(Vantor::MouseMessageData(125, 105, 1));
    tick(16);
    EXPECT_GT(item->x(), 200.0f) << "the junk follows a drawer moved 20 units right";
    EXPECT_FALSE(dynamic_cast<Vantor::Button*>(bonus->child("BUTTON_NUDGE", true))->isEnabled())
        << "no nudge while held";
    // Sent directly, past the disabled button. The scene itself has to refuse a nudge while the
    // drawer is held.
    bonus->handleMessage("Do nudge", nullptr);
    EXPECT_FALSE(bonus->m_Nudging);
    bonus->onLeftUp(Vantor::MouseMessageData(125, 105, 1));
    // Eleven frames of 100 ms, just over the second for which the button stays disabled.
    ticks(100, 11);
    EXPECT_TRUE(dynamic_cast<Vantor::Button*>(bonus->child("BUTTON_NUDGE", true))->isEnabled())
        << "allowed again a second after the release";
}

TEST_F(BonusRoundTest, ADrawerThatDataPutsBeyondAnyScreenStillPullsItsJunk)
{
    startBonus();
    FindableItem* item = junk(200, 200, {"key"});
    bonus->m_ShakeStructs.assign(1, nookery6::ShakeStruct{0.0f, 0.0f, 0.0f, 0.0f, 1000, 1.0f});
    ASSERT_TRUE(pressAt(105, 105));
    // Set directly, since a mouse move would be stopped at the edges. The distance is beyond the
    // range of a 32-bit int, where converting a float to int is undefined, so the pull must be
    // limited before any such step.
    bonus->m_Container->setPosition(3e9f, -3e9f);
    tick(16);
    EXPECT_NE(item->x(), 200.0f) << "pulled by the drawer's move";
    EXPECT_GE(item->x(), 0.0f) << "and kept in the box";
    EXPECT_LE(item->x(), 800.0f) << "and kept in the box";
}

TEST_F(BonusRoundTest, ANudgeKicksTheJunkBy15To59UnitsAnAxisAndEndsWhenTheScriptAnswers)
{
    startBonus();
    // Nine items: the skipped multiple of m (9 to 14) lies beyond them all.
    for (int i = 0; i < 9; ++i)
        junk(130.0f + 35.0f * static_cast<float>(i), 200.0f, {"key"});
    // One record for each item, at rest, so the velocities read below are the nudge's kick and
    // nothing else.
    bonus->m_ShakeStructs.assign(9, nookery6::ShakeStruct{0.0f, 0.0f, 0.0f, 0.0f, 1000, 1.0f});
    auto* nudge = dynamic_cast<Vantor::Button*>(bonus->child("BUTTON_NUDGE", true));
    ASSERT_TRUE(nudge && nudge->isEnabled());

    bonus->handleMessage("Do nudge", nullptr);
    EXPECT_TRUE(bonus->m_Nudging);
    EXPECT_FALSE(nudge->isEnabled());
    for (const nookery6::ShakeStruct& record : bonus->m_ShakeStructs)
        for (const float kick : {record.velocityX, record.velocityY}) {
            EXPECT_GE(std::fabs(kick), 15.0f);
            EXPECT_LE(std::fabs(kick), 59.0f);
        }
    const float first = bonus->m_ShakeStructs[0].velocityX;
    // Enabled again by hand so that the button cannot be what stops the second nudge. Only
    // m_Nudging is left to refuse it, and an unchanged velocity shows that it did.
    nudge->setEnabled(true);
    bonus->handleMessage("Do nudge", nullptr);
    EXPECT_EQ(bonus->m_ShakeStructs[0].velocityX, first) << "no second kick while the nudge runs";

    tick(16);
    EXPECT_FALSE(bonus->m_Nudging) << "the script's answer, given without it";
    EXPECT_TRUE(nudge->isEnabled());
}

TEST_F(BonusRoundTest, PressesOnJunkWhileAnItemFliesReplayOneAFrameAfterItLands)
{
    startBonus();
    FindableItem* key = junk(150, 150, {"key"});
    FindableItem* first = junk(250, 150, {"button"});
    FindableItem* second = junk(350, 150, {"button"});
    // Stands in for an item in flight. junk also lists it in the drawer, where a flying item does
    // not belong, so the next line takes it off that list again.
    bonus->travellingItem = junk(0, 0, {"button"});
    bonus->drawerItems.pop_back();
    for (FindableItem* item : {key, first, second})
        EXPECT_TRUE(pressAt(item->x() + 5, item->y() + 5));
    // A second press on an item that is already waiting. The queue must stay at three, or the same
    // item would be replayed twice.
    pressAt(first->x() + 5, first->y() + 5);
    ASSERT_EQ(bonus->itemsUnderClick.size(), 3u) << "each item queued once, in press order";

    tick(16);
    EXPECT_EQ(bonus->itemsUnderClick.size(), 3u) << "nothing while the item flies";
    // Ends the flight by hand. From here each frame replays one waiting press: the key is refused
    // and leaves the way free, while the first button starts a flight and blocks the queue again.
    bonus->travellingItem = nullptr;
    tick(16);
    EXPECT_EQ(bonus->itemsUnderClick.size(), 2u) << "the key, refused";
    tick(16);
    EXPECT_EQ(bonus->itemsUnderClick.size(), 1u) << "the first button, taken";
    ASSERT_TRUE(bonus->travellingItem);
    EXPECT_FALSE(first->isVisible()) << "a copy flies";
    tick(16);
    EXPECT_EQ(bonus->itemsUnderClick.size(), 1u) << "the second waits for the landing";
    ticks(50, 20);
    EXPECT_TRUE(bonus->itemsUnderClick.empty());
    // After another second the first button has landed for certain. The second is either still
    // flying, giving one item in the tray, or has landed too, giving two.
    EXPECT_EQ(bonus->trayItems.size(), 1u + (bonus->travellingItem ? 0u : 1u));
}

TEST_F(BonusRoundTest, ADifferentSecondTagInMatchingOneSetTwoIsAWrongAnswerWithOneItemToReturn)
{
    app->luaState()->runString(R"(
bonusTripData = { { { tripOrder = 1, modeType = 'MATCHING_1' },
    { totalSubsets = 3, numToFindPerSubset = 2 },
    { totalSubsets = 1, numToFindPerSubset = 6, a1 = 'foodpacket' },
    { totalSubsets = 1, numToFindPerSubset = 5 } } }
calls = ''
function delayWrongAnswers(scene) calls = calls .. 'delayWrongAnswers;' end
)");
    startBonus();
    // Jumps straight to the 'foodpacket' set without playing the first one.
    bonus->m_CurrentSet = 2;
    struct Case {
        const char* secondTag;
        bool wrong;
    };
    // The first tag agrees in both cases and only the second decides: mustard with mustard passes,
    // mustard with relish is wrong. The wrong case must come last, because the press after the
    // loop relies on the busy state it leaves behind.
    for (const Case& c : {Case{"mustard", false}, Case{"relish", true}}) {
        SCOPED_TRACE(c.secondTag);
        app->luaState()->runString("calls = ''");
        bonus->bonusBusy = false;
        bonus->itemMovesUnderWay = 0;
        bonus->trayItems.clear();
        bonus->trayItems.emplace_back(junk(0, 0, {"foodpacket", "mustard"}));
        bonus->trayItems.emplace_back(junk(0, 0, {"foodpacket", c.secondTag}));
        bonus->handleMessage("checkResultsOfLastClick", nullptr);
        EXPECT_EQ(bonus->bonusBusy, c.wrong);
        // Only one item goes back here, while a wrong tray in the picking test below sends back
        // all six.
        EXPECT_EQ(bonus->itemMovesUnderWay, c.wrong ? 1 : 0);
        EXPECT_EQ(calls(), c.wrong ? "delayWrongAnswers;" : "");
    }
    EXPECT_FALSE(pressAt(5, 5)) << "no press is taken while the wrong answer is undone";
}

TEST_F(BonusRoundTest, AWrongAnswerSendsTheTrayBackOneItemAtATimeThenFreesTheClicks)
{
    startBonus();
    // Five buttons and, as the sixth item, a key that does not belong: a full tray for the first
    // set.
    for (int i = 0; i < 6; ++i)
        bonus->trayItems.emplace_back(junk(100.0f * i, 540, {i == 5 ? "key" : "button"}));
    // Set by hand because markWrongAnswer is called directly. The flag must be cleared by the last
    // return, or clicks would stay blocked for good.
    bonus->bonusBusy = true;
    bonus->markWrongAnswer();
    EXPECT_EQ(bonus->itemMovesUnderWay, 6);
    // Twenty seconds of frames, ample time for six returns made one after another.
    ticks(100, 200);
    EXPECT_TRUE(bonus->trayItems.empty());
    EXPECT_EQ(bonus->itemMovesUnderWay, 0);
    EXPECT_FALSE(bonus->bonusBusy);
    EXPECT_FALSE(bonus->travellingItem);
}

TEST_F(BonusRoundTest, AnUnwonRoundEndsInTheLoseDialogOnlyWhileItsClockStandsAtZero)
{
    startBonus();
    // Not won and not out of time, so endRound must open nothing.
    bonus->clock = 1;
    bonus->endRound();
    EXPECT_EQ(endDialog("Lost"), nullptr);

    bonus->clock = 0;
    bonus->endRound();
    EXPECT_EQ(bodyOf("Lost"), "Again?");
    EXPECT_TRUE(bonus->inputPaused);
    bonus->removeDialog(endDialog("Lost"));

    // The clock still stands at zero, so this also shows that a won round gets the win dialog even
    // with no time left.
    bonus->roundOver = true;
    for (int i = 0; i < 20; ++i) {
        bonus->endRound();
        const std::string body = bodyOf("Won");
        // Compared as text: a missing dialog gives "", which sorts before "body 1", and "body 5"
        // sorts after "body 4", so both fail. The body may differ from call to call, hence the
        // twenty rounds.
        EXPECT_TRUE(body >= "body 1" && body <= "body 4") << body << ": bodies 1-4 only";
        bonus->removeDialog(endDialog("Won"));
    }
}

TEST_F(BonusRoundTest, AWinMarksTheTripsBonusAndCountsItsBlitzEntry)
{
    struct Case {
        int trip;
        bool flagged;
        // The trip's count before the win, as a saved profile may hold it.
        int held;
        int after;
    };
    constexpr int kMost = std::numeric_limits<int>::max();
    startBonus();
    // Trip 16 is counted but gets no completed flag, unlike trip 15. A count already at the
    // largest int must stay there, since adding one would overflow.
    for (const Case& c : {Case{1, true, 0, 1}, Case{15, true, 4, 5}, Case{16, false, 0, 1},
                          Case{2, true, kMost, kMost}}) {
        SCOPED_TRACE(c.trip);
        player->currentTrip = c.trip;
        // A win changes this flag and roundOver, so both are put back before each case; otherwise
        // the checks would pass on the previous win's results.
        player->replayingRound = true;
        bonus->roundOver = false;
        player->blitzLocationCompleted[static_cast<std::size_t>(c.trip - 1)] = c.held;
        // The whole array is compared, so a count written to another trip's place fails too. Trips
        // count from 1 and the array from 0, which makes trip 16 the last of its 16 places.
        std::array<int, 16> expected = player->blitzLocationCompleted;
        expected[static_cast<std::size_t>(c.trip - 1)] = c.after;
        bonus->winBonusRound();
        EXPECT_TRUE(bonus->roundOver);
        EXPECT_FALSE(bonus->playActive);
        EXPECT_FALSE(player->replayingRound);
        EXPECT_EQ(player->isBonusRoundCompleted(c.trip), c.flagged);
        EXPECT_EQ(player->blitzLocationCompleted, expected);
    }
    ticks(16, 3);
    EXPECT_NE(endDialog("Won"), nullptr) << "the script's answer, given without it";
}

TEST_F(BonusRoundTest, ReturnToMapSavesTheWinAndEntersTheMapWithNoRoundMadeInAdvance)
{
    startBonus();
    bonus->winBonusRound();
    ticks(16, 3);
    ASSERT_NE(endDialog("Won"), nullptr);
    bonus->handleMessage("Return to map", nullptr);
    ticks(16, 3);
    ASSERT_NE(scenes->currentScene(), nullptr);
    EXPECT_EQ(scenes->currentScene()->name(), "SCENE_MAP");
    EXPECT_EQ(scenes->getScene("SCENE_GAME"), nullptr) << "only the main menu's way makes the round in advance";

    // A second manager that reads from the saved data directory, so the check sees what was
    // written to disk and not the player still in memory. The player type is registered before
    // load because the cast below needs the saved player back as that type.
    auto reread = Vantor::PlayerManager::fromCommand(Vantor::PropertyNode("", "Command"), app->basicProperties().get(),
                                                     app->savedDataDir());
    reread->acceptPlayerType(nookery6::Nookery6Player::kTypeName);
    reread->load();
    auto saved = std::dynamic_pointer_cast<nookery6::Nookery6Player>(reread->currentPlayer());
    ASSERT_NE(saved, nullptr);
    EXPECT_TRUE(saved->isBonusRoundCompleted(1)) << "the players are saved on the way out";
}

TEST_F(BonusRoundTest, TheIdleHintWaitsForDialogsAndPointsAtTheNudgeButtonWhileGoodPicksAreCovered)
{
    startBonus();
    FindableItem* button = junk(200, 200, {"button"});
    junk(300, 300, {"key"});

    Vantor::SmartPtr<Vantor::Dialog> pause = bonus->createDialog("DIALOG_PAUSE");
    // Makes the hint due at once. A hint that was given restarts the countdown at 13 to 16
    // seconds; a value still at zero means it was put off.
    bonus->idleCountdown = 0;
    bonus->onIdle(0);
    EXPECT_EQ(bonus->idleCountdown, 0) << "no hint under a dialog: the next frame tries again";
    bonus->removeDialog(pause.get());

    bonus->onIdle(0);
    EXPECT_GE(bonus->idleCountdown, 13000);
    EXPECT_LT(bonus->idleCountdown, 16000);
    EXPECT_TRUE(bonus->hintSparkle->isVisible());
    EXPECT_GE(bonus->hintSparkle->x(), 200.0f) << "on the button, the one good pick";
    EXPECT_LT(bonus->hintSparkle->x(), 240.0f);

    // A key drawn over the whole button: the nudge button's centre instead.
    FindableItem* cover = junk(190, 190, {"key"});
    // The cover spans 190 to 250 both ways and the button 200 to 240, so no point of the button
    // stays in view.
    cover->setSize(60.0f, 60.0f);
    // The countdown was restarted just above and still the hint is expected: onIdle does not
    // itself wait for zero.
    bonus->onIdle(0);
    // The nudge button stands at (600, 200) and is 80 x 40, which puts its centre at (640, 220).
    EXPECT_FLOAT_EQ(bonus->hintSparkle->x(), 640.0f);
    EXPECT_FLOAT_EQ(bonus->hintSparkle->y(), 220.0f);
    EXPECT_TRUE(button->isVisible());
}

// A sprite that counts the points it is asked about.
class CountingSprite : public Vantor::Sprite {
public:
    using Vantor::Sprite::Sprite;
    bool isInside(const Vantor::Point_t<float>& world) const override
    {
        ++asked;
        return Vantor::Sprite::isInside(world);
    }
    // Mutable because isInside is const and still has to count.
    mutable int asked = 0;
};

TEST_F(BonusRoundTest, AGoodPickUnderOneLargeNodeCostsTheHintOneWalkOfTheNodesAboveIt)
{
    startBonus();
    junk(200, 200, {"button"});
    // Twenty sprites drawn after the button but away from it, then a key
    // over the whole drawer.
    std::vector<Vantor::SmartPtr<CountingSprite>> between;
    // Ten units square at x 600, far from the button at 200 to 240. They are above it in drawing
    // order, so a search for what covers a point has to ask them, but they never cover it
    // themselves.
    for (int i = 0; i < 20; ++i) {
        between.push_back(new CountingSprite(600.0f, 300.0f + static_cast<float>(i), nullptr));
        between.back()->setSize(10.0f, 10.0f);
        between.back()->becomeChildOf(bonus.get());
    }
    junk(100, 100, {"key"})->setSize(400.0f, 300.0f);

    bonus->onIdle(0);
    EXPECT_FLOAT_EQ(bonus->hintSparkle->x(), 640.0f) << "the nudge button's centre: the button is covered";
    // Once the key is found over the first point, the fact that it hides the whole button must
    // settle the matter. Trying further points would raise this count.
    for (const auto& sprite : between)
        EXPECT_EQ(sprite->asked, 1) << "asked about the first point only, not about each of 500";
}

// A won round is past its last set and has let its goal go; a button in
// plain sight is no pick any more.
TEST_F(BonusRoundTest, NoIdleHintOnceThePuzzleIsOver)
{
    startBonus();
    junk(200, 200, {"button"});
    bonus->hintSparkle->setVisible(false);
    // The round has three sets, so 4 is past the last one. The goal is cleared as well, and onIdle
    // must cope with both.
    bonus->m_CurrentSet = 4;
    bonus->m_GoalItem = nullptr;
    bonus->onIdle(0);
    EXPECT_FALSE(bonus->hintSparkle->isVisible());
    EXPECT_GE(bonus->idleCountdown, 13000) << "the countdown restarts all the same";
}

TEST_F(BonusRoundTest, AGoodPickUnderTheBottomBarGetsNoSparkleOnTheBar)
{
    startBonus();
    // Junk lies behind the bars, as the drawer's layering puts it.
    FindableItem* button = junk(200, 540, {"button"});
    // UIBAR is the first component of the scene, so going behind it puts the item behind
    // BOTTOM_UIBAR too, which covers 520 to 600. At y 540 the button is wholly hidden.
    button->moveBehind(bonus->child("UIBAR", true));
    bonus->onIdle(0);
    EXPECT_FLOAT_EQ(bonus->hintSparkle->x(), 640.0f) << "the nudge button's centre, not the bar";
    EXPECT_FLOAT_EQ(bonus->hintSparkle->y(), 220.0f);

    // Half out from under the bar: the sparkle finds the uncovered half.
    button->setPosition(200, 500);
    bonus->onIdle(0);
    EXPECT_GE(bonus->hintSparkle->x(), 200.0f);
    EXPECT_LT(bonus->hintSparkle->x(), 240.0f);
    EXPECT_LT(bonus->hintSparkle->y(), 520.0f);
}

// The script's tray functions record their calls.
constexpr const char* kTrayScript = R"(
calls = ''
function moveToCollectionTray(item, x, y, ms) calls = calls .. string.format('move %d %d %d;', x, y, ms) end
function arrivedAtCollectionTray(scene, ms) calls = calls .. 'arrive ' .. ms .. ';' end
function pushOver(item, x) calls = calls .. 'push ' .. x .. ';' end
function dropCollectionJunk(item, x, y, ms) calls = calls .. string.format('drop %d %d;', y, ms) end
)";

TEST_F(BonusRoundTest, APickFliesToTheNextPlaceOfTheTrayInSevenTenthsOfAMillisecondPerUnit)
{
    startBonus();
    app->luaState()->runString(kTrayScript);
    struct Case {
        int inTray;
        float fromX;
        const char* calls;
    };
    // 40 x 40 items stand at y 550; a flight of 100 units takes 70 ms.
    for (const Case& c : {Case{0, 297.0f, "move 297 550 70;arrive 120;"},
                          Case{2, 458.0f, "push 134;push 296;move 458 550 70;arrive 120;"},
                          // A pick that data put beyond any screen flies for a minute.
                          Case{0, 1e30f, "move 297 550 60000;arrive 60050;"}}) {
        SCOPED_TRACE(c.inTray);
        app->luaState()->runString("calls = ''");
        // The copy from the previous case never lands, because the script only records the call,
        // so it is cleared here along with the tray.
        bonus->travellingItem = nullptr;
        bonus->trayItems.clear();
        for (int i = 0; i < c.inTray; ++i)
            bonus->trayItems.emplace_back(junk(0, 550, {"button"}));
        FindableItem* pick = junk(c.fromX, 450, {"button"});
        bonus->moveToCollectionTray(*pick);
        EXPECT_EQ(calls(), c.calls);
        ASSERT_TRUE(bonus->travellingItem);
        EXPECT_NE(bonus->travellingItem.get(), pick) << "a copy flies";
        EXPECT_TRUE(bonus->travellingItem->inCollectionTray);
        EXPECT_FALSE(pick->isVisible());
        EXPECT_EQ(std::count(bonus->drawerItems.begin(), bonus->drawerItems.end(), pick), 0);
    }
}

TEST_F(BonusRoundTest, AWonTrayDropsItsItemsOneAfterAnotherAndThePutBackButtonKeepsAboveTheEdge)
{
    startBonus();
    app->luaState()->runString(kTrayScript);
    for (int i = 0; i < 4; ++i)
        bonus->trayItems.emplace_back(junk(100.0f * i, 550, {"button"}));
    bonus->dropJunkOutOfTray();
    // Each item falls 300 ms after the one before it, to a place below the 600-high scene.
    EXPECT_EQ(calls(), "drop 850 100;drop 850 400;drop 850 700;drop 850 1000;");
    EXPECT_EQ(bonus->trayItems.size(), 4u) << "the items stay listed";

    auto* putBack = dynamic_cast<Vantor::Button*>(bonus->child("BUTTON_PUT_BACK", true));
    ASSERT_NE(putBack, nullptr);
    bonus->trayItems.back()->setPosition(100, 560);
    bonus->updatePutBackButton();
    EXPECT_FALSE(putBack->isVisible()) << "no put-back button in PICKING";

    // The mode is read from the script's table at each update, so changing the table is enough to
    // switch from picking to sorting.
    app->luaState()->runString("bonusTripData[1][1].modeType = 'SORTING_1'");
    bonus->updatePutBackButton();
    EXPECT_TRUE(putBack->isVisible());
    EXPECT_TRUE(putBack->isEnabled());
    // Across: 100 + 20 + 5. Down: the button is 30 high, and at 580 its middle is exactly at 595.
    EXPECT_FLOAT_EQ(putBack->x(), 125.0f) << "half the item's width and 5 beside it";
    EXPECT_FLOAT_EQ(putBack->y(), 580.0f) << "its lower half kept above 595";
}

} // namespace
