/*
 * Runs a bonus round's puzzle logic inside a real scene built from small XML templates. The
 * fixture starts the app, adds a player on trip 3 and opens the scene; a test then typically
 * writes the Lua table bonusTripData, picks a set with m_CurrentSet, fills the tray and calls one
 * step directly. Results are read from labels, items, blanks and recorded messages. The table is
 * looked up again at each query, so a test can switch puzzles halfway, but the tray, current set
 * and labels keep their earlier state until something changes them.
 */
#include "games/nookery6/bonus/BonusPuzzle.h"

#include "engine/frame/data/BasicProperties.h"
#include "engine/frame/players/PlayerManager.h"
#include "engine/gui/Button.h"
#include "engine/gui/Label.h"
#include "games/nookery6/app/Nookery6Player.h"
#include "games/nookery6/bonus/JunkDrawerData.h"
#include "games/nookery6/bonus/SceneGameBonus.h"
#include "games/nookery6/rounds/FindableItem.h"
#include "games/nookery6/tests/RoundTestSupport.h"
#include "testing/LogCapture.h"

#include <algorithm>
#include <string>
#include <vector>

using nookery6::FindableItem;
using nookery6::SceneGameBonus;
using namespace nookery6_test;

namespace {

// A bonus round that keeps the messages it is sent.
class RecordingBonus : public SceneGameBonus {
public:
    class _Factory : public Vantor::NodeFactory<RecordingBonus> {};

    // The name is stored before the base class acts, so the list keeps the order in which commands
    // came in, and the normal handling still runs.
    void handleMessage(const std::string& command, Vantor::GameNode* sender) override
    {
        messages.push_back(command);
        SceneGameBonus::handleMessage(command, sender);
    }
    std::vector<std::string> messages;
};

std::string spriteAt(const std::string& name, int x, int y)
{
    return "<Sprite><String id='name'>" + name + "</String><Float id='x'>" + std::to_string(x)
        + "</Float><Float id='y'>" + std::to_string(y) + "</Float></Sprite>";
}

// The console of the bonus template, with the timer the round base needs.
std::string bonusScene()
{
    return "<RecordingBonus id='SCENE_BONUS_1'><Float id='width'>800</Float><Float id='height'>600</Float>"
           "<Vector id='components'>"
        + label("LABEL_TIMER", 700, 10, 80) + label("LABEL_CONSOLE", 100, 540, 500)
        + label("LABEL_TOTALCOUNT", 650, 540, 80) + spriteAt("CONSOLE_BONUS_CHECKMARK_1", 10, 540)
        + spriteAt("CONSOLE_BONUS_CHECKMARK_2", 30, 540) + spriteAt("CONSOLE_BONUS_CHECKMARK_3", 50, 540)
        + spriteAt("1_1_CALCULATING_LEGEND", 200, 450) + button("Button", "BUTTON_PUT_BACK", 700, 450)
        + "</Vector></RecordingBonus>";
}

// With the round's texts: the round base keeps the first names it reads.
std::string puzzleTexts()
{
    // The number before FIND_LIST follows the set, so sets 1 and 2 have texts of their own, and
    // the 3 in BONUS_3_NUM_SETS is the player's trip.
    return roundTexts()
        + "<String id='SMALL_OF'>of</String><String id='OF'> of </String><String id='PAIR'> pair</String>"
          "<String id='YOUFOUNDTHEMALL'>all found</String><String id='YOUMUSTRETURNANITEM'>return one</String>"
          "<String id='BONUS_2_1_FIND_LIST_START'>Go</String>"
          "<String id='BONUS_2_1_FIND_LIST_SINGULAR'>find # more</String>"
          "<String id='BONUS_2_1_FIND_LIST_PLURAL'>find # items</String>"
          "<String id='BONUS_2_2_FIND_LIST_START'>Find five buttons</String>"
          "<String id='BONUS_2_2_FIND_LIST_PLURAL'>find #</String>"
          "<Integer id='BONUS_3_NUM_SETS'>3</Integer>";
}

class BonusPuzzleTest : public GameDialogTest {
protected:
    void SetUp() override
    {
        startWithFiles({{"templates.xml",
                         "<root><Node id='properties'>" + puzzleTexts() + "</Node><Node id='scenes'>" + bonusScene()
                             + "</Node></root>"}});
        // The scene's XML tag is RecordingBonus, so its factory has to be known before createScene
        // builds it.
        app->objectFactory()->registerFactory("RecordingBonus", std::make_shared<RecordingBonus::_Factory>());
        player = std::make_shared<nookery6::Nookery6Player>(Vantor::UTF8String("Ann"));
        player->seenTutorial.fill(true);
        player->currentTrip = 3;
        app->playerManager()->addPlayer(player);
        scene = scenes->createScene("SCENE_BONUS_1", "").cast<RecordingBonus>();
        ASSERT_NE(scene, nullptr);
        scene->setMode(2, 3);
        scenes->gotoScene("SCENE_BONUS_1");
        frame();
        scene->setUpPuzzleNodes();
    }
    void TearDown() override
    {
        // Dropped first, so that this pointer doesn't keep the scene alive while the base class
        // takes the app down.
        scene = nullptr;
        GameDialogTest::TearDown();
    }

    void lua(const std::string& script) { app->luaState()->runString(script); }
    // Trip 3's puzzle is entry 2 of the table, a variant with three sets
    // of these elements (Lua table constructors).
    void trip(const std::string& variant, const std::string& sets)
    {
        // The first entry carries trip 9, so looking up by position instead of tripOrder would
        // find the wrong variant. The header table takes place 1 of the entry, which puts set n at
        // place n + 1.
        lua("bonusTripData = { { { tripOrder = 9, modeType = 'PICKING_1' } }, { { tripOrder = 3, modeType = '" + variant
            + "' }, " + sets + " } }");
    }
    Vantor::SmartPtr<FindableItem> junk(const std::vector<std::string>& tags, const std::string& image = "JUNK")
    {
        Vantor::SmartPtr<FindableItem> item(new FindableItem(0.0f, 0.0f, nullptr));
        item->setImageName(image);
        for (const std::string& tag : tags)
            item->addTag(tag);
        item->becomeChildOf(scene.get());
        return item;
    }
    void fillTray(const std::vector<std::vector<std::string>>& items)
    {
        scene->trayItems.clear();
        for (const auto& tags : items)
            scene->trayItems.push_back(junk(tags));
    }
    std::string console() const { return scene->m_ConsoleLabel->text().str(); }
    std::string counter() const { return scene->m_CounterLabel->text().str(); }

    std::shared_ptr<nookery6::Nookery6Player> player;
    Vantor::SmartPtr<RecordingBonus> scene;
};

TEST_F(BonusPuzzleTest, TheTripsEntryAnswersEveryQueryAfresh)
{
    trip("PICKING_2", "{ totalSubsets = 1, numToFindPerSubset = 5, a1 = 'button', a2 = 'red', a4 = 'big' }");
    EXPECT_TRUE(scene->isBonusMode("PICKING"));
    EXPECT_TRUE(scene->isBonusVariant("PICKING_2"));
    EXPECT_FALSE(scene->isBonusMode("PICKING_2"));
    EXPECT_FALSE(scene->isBonusVariant("PICKING"));
    EXPECT_EQ(scene->getTotalSubsets(), 1);
    EXPECT_EQ(scene->numToFindOrNone(), 5);
    EXPECT_EQ(scene->currentSetItemNames(), (std::vector<std::string>{"button", "red", "big"})) << "a3 is skipped";
    scene->m_CurrentSet = 2;
    EXPECT_EQ(scene->numToFindOrNone(), -1) << "no element for set 2";
    EXPECT_TRUE(scene->currentSetItemNames().empty());

    // A later entry of the same trip loses; a change of the table counts at once.
    lua("bonusTripData[3] = { { tripOrder = 3, modeType = 'SORTING_1' } }");
    EXPECT_TRUE(scene->isBonusVariant("PICKING_2"));
    lua("bonusTripData[2][1].tripOrder = 4");
    EXPECT_TRUE(scene->isBonusVariant("SORTING_1"));

    // Without the table even an empty name matches nothing, so a missing puzzle can't pass for a
    // mode, and the counts answer -1.
    lua("bonusTripData = nil");
    EXPECT_FALSE(scene->isBonusMode(""));
    EXPECT_FALSE(scene->isBonusVariant(""));
    EXPECT_EQ(scene->getTotalSubsets(), -1);
    EXPECT_EQ(scene->getNumToFindPerSubset(), -1);
}

TEST_F(BonusPuzzleTest, TheNumberOfSetsIsKeptToTheThreeCheckmarks)
{
    testing_support::LogCapture log;
    EXPECT_EQ(scene->getNumSets(), 3);
    // Stored values are clamped to 0 to 3: 7 becomes 3 and is logged, -1 becomes 0.
    for (const auto& [stored, read] : std::vector<std::pair<int, int>>{{2, 2}, {0, 0}, {7, 3}, {-1, 0}}) {
        app->basicProperties()->integerEntry("BONUS_3_NUM_SETS") = stored;
        EXPECT_EQ(scene->getNumSets(), read) << stored;
    }
    EXPECT_TRUE(log.contains("BONUS_3_NUM_SETS is 7"));
    // The trip is part of the property's name, so trip 4 asks for one that isn't there.
    player->currentTrip = 4;
    EXPECT_EQ(scene->getNumSets(), 0) << "missing";
}

TEST_F(BonusPuzzleTest, AJunkClickIsTakenIgnoredOrRefused)
{
    trip("PICKING_1", "{ totalSubsets = 1, numToFindPerSubset = 6, a1 = 'button' }");
    Vantor::SmartPtr<FindableItem> button = junk({"button"});
    Vantor::SmartPtr<FindableItem> key = junk({"key"});
    button->shaking = true;

    // True covers both a taken click and an ignored one; false means refused. Here there is no
    // goal item to compare with, and further down a travelling item blocks the click, so the key
    // must not be marked found.
    scene->m_GoalItem = nullptr;
    EXPECT_TRUE(scene->onJunkClicked(*key)) << "no set runs";
    scene->createGoalItem();
    scene->travellingItem = junk({"button"});
    EXPECT_TRUE(scene->onJunkClicked(*key)) << "an item flies";
    EXPECT_FALSE(key->found);
    scene->travellingItem = nullptr;

    // A dismissed hint restarts the idle countdown.
    scene->idleCountdown = 5;
    // Set 4 lies past the trip's three sets, and the click is turned down before the hint is
    // touched, even for an item with the right tag.
    scene->m_CurrentSet = 4;
    EXPECT_FALSE(scene->onJunkClicked(*button));
    EXPECT_EQ(scene->idleCountdown, 5) << "the hint stays";
    scene->m_CurrentSet = 1;

    // The key lacks the goal's tag, and this refusal comes only after the idle countdown has been
    // set anew.
    EXPECT_FALSE(scene->onJunkClicked(*key));
    EXPECT_NE(scene->idleCountdown, 5) << "a refused click dismisses the hint";
    EXPECT_FALSE(key->found);

    scene->stamper->setVisible(true);
    EXPECT_FALSE(scene->onJunkClicked(*button)) << "while the stamp shows";
    scene->stamper->setVisible(false);

    EXPECT_TRUE(scene->onJunkClicked(*button));
    EXPECT_TRUE(button->found);
    EXPECT_FALSE(button->shaking);
    EXPECT_TRUE(scene->travellingItem) << "on its way into the tray";
}

TEST_F(BonusPuzzleTest, ACompleteSetClosesTheTrayWhereItsTestSaysSo)
{
    scene->m_PutBackButton->setVisible(true);
    trip("PICKING_1", "{ numToFindPerSubset = 6 }, { numToFindPerSubset = 7 }");
    scene->m_CurrentSet = 2;
    fillTray(std::vector<std::vector<std::string>>(7, {"red"}));
    EXPECT_TRUE(scene->isSetComplete());
    EXPECT_TRUE(scene->m_PutBackButton->isEnabled()) << "picking leaves the tray open";
    EXPECT_TRUE(scene->trayItems[0]->selectable);

    trip("MATCHING_2", "{ totalSubsets = 5, numToFindPerSubset = 2 }");
    scene->m_CurrentSet = 1;
    // One matching pair is enough for both checks, though five subsets are asked for. Afterwards
    // the button is off and hidden and the chips can't be selected, unlike in the picking set
    // above.
    fillTray({{"pokerchip"}, {"pokerchip"}});
    EXPECT_TRUE(scene->isSubsetReady());
    EXPECT_TRUE(scene->isSetComplete());
    EXPECT_FALSE(scene->m_PutBackButton->isEnabled());
    EXPECT_FALSE(scene->m_PutBackButton->isVisible());
    for (const auto& item : scene->trayItems)
        EXPECT_FALSE(item->selectable);
}

TEST_F(BonusPuzzleTest, TheGoalTextFollowsWhatIsLeftToFind)
{
    trip("PICKING_3", "{ numToFindPerSubset = 5, a1 = 'red' }, { numToFindPerSubset = 5, a1 = 'button' }");
    struct Case {
        int set;
        int trayCount;
        int done;
        const char* text;
    };
    // The number shown is what is still missing, 5 minus done: 3 done gives 2 and the plural text,
    // 4 done gives 1 and the singular one. With 0 left and the set not complete, the player is
    // told to return an item.
    for (const Case& c : {
             Case{1, 0, 0, "find 5 items"}, // a start text of two characters is never shown
             Case{1, 4, 4, "find 1 more"}, Case{1, 3, 3, "find 2 items"}, Case{2, 0, 0, "Find five buttons"},
             Case{2, 2, 2, "find 3"},
             Case{2, 5, 5, "return one"}, // five items, but not the six PICKING_3 set 2 ends on
         }) {
        SCOPED_TRACE(std::to_string(c.set) + "/" + std::to_string(c.done));
        scene->m_CurrentSet = c.set;
        fillTray(std::vector<std::vector<std::string>>(static_cast<std::size_t>(c.trayCount), {"red"}));
        scene->updateConsoleText(c.done);
        EXPECT_EQ(console(), c.text);
    }
    // The current set is still 2 from the last case, now above the trip's single set, so the text
    // of that case has to stay.
    app->basicProperties()->integerEntry("BONUS_3_NUM_SETS") = 1;
    scene->updateConsoleText(0);
    EXPECT_EQ(console(), "return one") << "a set past the trip's sets changes nothing";
}

TEST_F(BonusPuzzleTest, TheCounterCountsItemsOrDoneSubsets)
{
    trip("PICKING_1", "{ numToFindPerSubset = 6 }");
    fillTray(std::vector<std::vector<std::string>>(4, {"red"}));
    scene->updateConsoleCounter();
    EXPECT_EQ(counter(), "4of6");
    EXPECT_TRUE(scene->m_CounterLabel->isVisible());

    trip("MATCHING_2", "{ totalSubsets = 5, numToFindPerSubset = 2 }");
    lua("blings = 0 function bonusTotalCountBling() blings = blings + 1 end");
    scene->clearSlotCounts();
    // Each pass finishes another subset with a full tray of two, so the counter shows subsets
    // done, 2 of 5, and not the items in the tray.
    for (int subset = 1; subset <= 2; ++subset) {
        scene->m_CurrentSubset = subset;
        fillTray({{"pokerchip"}, {"pokerchip"}});
        scene->updateConsoleCounter();
    }
    EXPECT_EQ(counter(), "2of5");
    EXPECT_EQ(scene->countFilledSlots(), 2);
    EXPECT_EQ(app->luaState()->getGlobal("blings").toNumber(), 2.0);

    scene->updateConsoleCounter();
    EXPECT_EQ(scene->countFilledSlots(), 2) << "the same subset again";
    // Subset 6 is above the five asked for; the call logs it rather than marking a slot.
    scene->m_CurrentSubset = 6;
    testing_support::LogCapture log;
    scene->updateConsoleCounter();
    EXPECT_TRUE(log.contains("subset 6 has no mark"));
    scene->clearSlotCounts();
    EXPECT_EQ(scene->countFilledSlots(), 0);
}

TEST_F(BonusPuzzleTest, TheRunningTotalShowsTheSetsShareOfTheTray)
{
    trip("CALCULATING_2", "{}, {}, { numToFindPerSubset = 5 }");
    // The outer key is the trip and the inner place the set. Set 3 has the answer 15, yet an empty
    // tray shows 0. With the tray filled, the value tags add up: 2 + 4 + 1 + 3 + 5 = 15.
    lua("blankValuePositions = { [3] = { { correctAnswer = 7, answerx1 = 420 }, {}, { correctAnswer = 15 } } }");
    scene->m_CurrentSet = 3;
    scene->updateRunningTotal();
    EXPECT_EQ(scene->m_RunningTotalLabel->text().str(), "0");
    fillTray({{"value_2"}, {"value_4"}, {"value_1"}, {"value_3"}, {"value_5"}});
    scene->updateRunningTotal();
    EXPECT_EQ(scene->m_RunningTotalLabel->text().str(), "15");
    EXPECT_TRUE(scene->m_RunningTotalLabel->isVisible());

    scene->m_CurrentSet = 1;
    // Two items worth 0 give a total of 0, and here the set's answer 7 stands in, at the x given
    // by answerx1.
    fillTray({{"value_0"}, {"value_0"}});
    scene->updateRunningTotal();
    EXPECT_EQ(scene->m_RunningTotalLabel->text().str(), "7") << "a total of 0 shows the answer";
    EXPECT_FLOAT_EQ(scene->m_RunningTotalLabel->x(), 420.0f);
    EXPECT_FLOAT_EQ(scene->m_RunningTotalLabel->y(), 566.0f);

    trip("SORTING_1", "{}");
    scene->updateRunningTotal();
    EXPECT_FALSE(scene->m_RunningTotalLabel->isVisible());
}

TEST_F(BonusPuzzleTest, TheEquationsBlanksStandWhereTheTrayIsNotYet)
{
    trip("CALCULATING_1", "{ numToFindPerSubset = 2 }, { numToFindPerSubset = 4 }");
    // Layout 1 belongs to set 2 and asks for twelve places: there are ten.
    lua("blankValuePositions = { [3] = { { mode = 'CALCULATING_1_2', totalBlanks = 12, x1 = 10, y1 = 5, x2 = 30, "
        "x3 = 50, y3 = 7 }, { mode = 'CALCULATING_1_1', totalBlanks = 2 } } }");
    // The layout is found by its mode text, variant plus set, and not by its place in the list.
    scene->m_CurrentSet = 2;
    fillTray({{"value_1"}, {"value_2"}});
    scene->updateLegend();
    // The offsets count from the legend, so the second place lies at legend x + 30. Two tray items
    // cover the first two places, and the blanks stand from index 2 on.
    const Vantor::Point_t<float> legend = scene->m_Legend->position();
    EXPECT_TRUE(scene->m_Legend->isVisible());
    EXPECT_FLOAT_EQ(scene->trayItems[1]->x(), legend.x + 30.0f);
    EXPECT_FLOAT_EQ(scene->trayItems[1]->y(), legend.y) << "a missing offset counts 0";
    EXPECT_FALSE(scene->m_ValueBlanks[1]->isVisible()) << "taken by the tray";
    EXPECT_TRUE(scene->m_ValueBlanks[2]->isVisible());
    EXPECT_FLOAT_EQ(scene->m_ValueBlanks[2]->x(), legend.x + 50.0f);
    EXPECT_FLOAT_EQ(scene->m_ValueBlanks[2]->y(), legend.y + 7.0f);
    // The twelve places asked for are cut to the ten blanks, so index 9 is the last; it shows even
    // without an offset.
    EXPECT_TRUE(scene->m_ValueBlanks[9]->isVisible());

    trip("PICKING_1", "{ numToFindPerSubset = 6 }");
    scene->m_CurrentSet = 1;
    scene->updateLegend();
    EXPECT_FALSE(scene->m_Legend->isVisible());
    // Unused blanks are hidden and also parked at 1000, 1000, outside the 800 by 600 scene.
    for (const auto& blank : scene->m_ValueBlanks) {
        EXPECT_FALSE(blank->isVisible());
        EXPECT_FLOAT_EQ(blank->x(), 1000.0f);
        EXPECT_FLOAT_EQ(blank->y(), 1000.0f);
    }
}

TEST_F(BonusPuzzleTest, AnEquationAsksForAtMostTheTenBlanksWhateverItsScriptSays)
{
    trip("CALCULATING_1", "{ numToFindPerSubset = 2 }");
    struct Case {
        const char* totalBlanks;
        int shown;
    };
    // In Lua 0/0 and -0/0 give NaN, and infinity or 1e300 doesn't fit an int. Converting such a
    // value to int is undefined in C++, so the limits have to be applied first. 3.9 loses its
    // fraction and gives 3.
    for (const Case& c : {Case{"0/0", 0}, Case{"-0/0", 0}, Case{"math.huge", 10}, Case{"-math.huge", 0},
                          Case{"1e300", 10}, Case{"3.9", 3}}) {
        SCOPED_TRACE(c.totalBlanks);
        lua(std::string("blankValuePositions = { [3] = { { mode = 'CALCULATING_1_1', totalBlanks = ") + c.totalBlanks
            + " } } }");
        scene->updateLegend();
        // The tray is empty here, so no blank is hidden for being taken, and the visible ones
        // equal the places granted.
        int shown = 0;
        for (const auto& blank : scene->m_ValueBlanks)
            shown += blank->isVisible() ? 1 : 0;
        EXPECT_EQ(shown, c.shown);
    }
}

TEST_F(BonusPuzzleTest, EachSetGetsAGoalItemOfItsOwn)
{
    trip("COMBINING_2", "{ a1 = 'cotton', a2 = 'candy' }, { a1 = 'key', a2 = 'card' }");
    scene->createGoalItem();
    // Holding the old item keeps it alive after createGoalItem() replaces it, so its obsolete mark
    // can still be read.
    Vantor::SmartPtr<FindableItem> first = scene->m_GoalItem;
    EXPECT_TRUE(first->hasTag("cotton"));
    EXPECT_FALSE(first->isVisible());
    EXPECT_EQ(first->parent(), nullptr) << "never in the scene";
    scene->m_CurrentSet = 2;
    scene->createGoalItem();
    EXPECT_TRUE(first->isObsolete());
    EXPECT_NE(scene->m_GoalItem.get(), first.get());
    EXPECT_EQ(scene->m_GoalItem->tagCount(), 2);
    EXPECT_EQ(scene->m_GoalItem->tagAt(0), "key");
}

TEST_F(BonusPuzzleTest, ReturningWrongItemsGoesOnWithoutTheScript)
{
    trip("PICKING_1", "{ numToFindPerSubset = 6 }");
    auto received = [&](const char* message) {
        return std::count(scene->messages.begin(), scene->messages.end(), message);
    };
    scene->messages.clear();
    // Two items count as on their way. Each call takes one off, and only the call that brings the
    // count to 0 goes on to end the wrong answer state.
    scene->itemMovesUnderWay = 2;
    scene->startReturningWrongItems();
    EXPECT_EQ(scene->itemMovesUnderWay, 1);
    frame();
    EXPECT_EQ(received("sendToContainer"), 1);
    EXPECT_EQ(received("delayTurningOffWrongAnswerBoolean"), 0) << "one item still on its way";

    scene->messages.clear();
    // Once the script defines these functions, they are called in place of the messages. The
    // string records their order: the send comes first, then the switching off, as this second
    // call brings the count to 0.
    lua("calls = '' function delaySendToContainer(s) calls = calls .. 'send;' end "
        "function delayTurningOffWrongAnswerBoolean(s) calls = calls .. 'off;' end");
    scene->startReturningWrongItems();
    frame();
    EXPECT_EQ(scene->itemMovesUnderWay, 0);
    EXPECT_EQ(app->luaState()->getGlobal("calls").toStdString(), "send;off;");
    EXPECT_EQ(received("sendToContainer") + received("delayTurningOffWrongAnswerBoolean"), 0) << "the script answers";
}

} // namespace

namespace {

TEST_F(BonusPuzzleTest, TheDrawerHoldsTheCopiesTheTripAsksFor)
{
    // The copies come from the trip's own field: '1' as text counts as 1, 1.9 is cut to 1, and 0
    // or a missing field gives none.
    lua("junkDrawerItems = {"
        " { imageres = 'J_COIN', value = 5, a1 = 'coin', a3 = 'silver', trip3 = 2, trip4 = 0 },"
        " { imageres = 'DICE', value = 6, a1 = 'dice', trip3 = '1' },"
        " { imageres = 'J_KEY', a2 = 'key', trip3 = 1.9 },"
        " { imageres = 'J_CORK', trip3 = 4 } }");
    struct Case {
        const char* count;
        int trip;
        std::vector<std::string> images;
    };
    // getNumJunkItems limits the kinds read, not the copies: 2.7 becomes 2 kinds and so 2 + 1 = 3
    // items, while 4 as text gives all 8. 0.5 is cut to 0 and a word counts as 0, so the drawer
    // stays empty.
    for (const Case& c : {
             Case{"2.7", 3, {"J_COIN", "J_COIN", "DICE"}}, // kinds 1 and 2 only
             Case{"'4'", 3, {"J_COIN", "J_COIN", "DICE", "J_KEY", "J_CORK", "J_CORK", "J_CORK", "J_CORK"}},
             Case{"4", 4, {}},
             Case{"0.5", 3, {}},
             Case{"'many'", 3, {}},
         }) {
        SCOPED_TRACE(c.count);
        lua(std::string("function getNumJunkItems() return ") + c.count + " end");
        std::vector<std::string> images;
        for (const auto& item : nookery6::JunkDrawerData::createJunkCopies(c.trip)) {
            images.push_back(item->getImageName().str());
            EXPECT_FALSE(item->isVisible());
            EXPECT_EQ(item->itemType, FindableItem::kJunk);
            EXPECT_FLOAT_EQ(item->hitMaskThreshold(), 0.9f) << "only nearly opaque pixels take a press";
        }
        EXPECT_EQ(images, c.images);
    }

    lua("function getNumJunkItems() return 3 end");
    // Three kinds give 2 + 1 + 1 = 4 items, so index 2 is the die and index 3 the key.
    const auto items = nookery6::JunkDrawerData::createJunkCopies(3);
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0]->tagCount(), 3);
    EXPECT_EQ(items[0]->tagAt(0), "value_5");
    EXPECT_EQ(items[0]->tagAt(2), "silver") << "a3 after a1, a2 missing";
    EXPECT_EQ(items[0]->value(), 5);
    EXPECT_TRUE(items[2]->isDice());
    // Frames count from 0, so frame 1 is the face 2, and it wins over the 6 in the table.
    items[2]->setFrame(1);
    EXPECT_EQ(items[2]->value(), 2) << "a die shows its face, whatever its value tag";
    EXPECT_EQ(items[3]->tagAt(0), "key");

    lua("getNumJunkItems = nil");
    EXPECT_TRUE(nookery6::JunkDrawerData::createJunkCopies(3).empty()) << "no function, no junk";
}

// A script may ask for 4096 kinds of 256 copies each; the drawer holds 4096
// items in all, the kind that passes the bound cut to what is left.
TEST_F(BonusPuzzleTest, TheDrawerHoldsAtMost4096JunkItemsInAll)
{
    struct Case {
        int copies;
        std::size_t kinds;
        int lastCopies;
    };
    // Two limits work together. 16 kinds of 256 fill the 4096; with 200 copies, 20 kinds take 4000
    // and the 21st gets the last 96. 1000000 is first cut to 256 for each kind, which again gives
    // 16 kinds.
    for (const Case& c : {Case{256, 16, 256}, Case{200, 21, 96}, Case{1000000, 16, 256}}) {
        SCOPED_TRACE(c.copies);
        lua("junkDrawerItems = {} for i = 1, 4096 do junkDrawerItems[i] = { imageres = 'J_KEY', trip2 = "
            + std::to_string(c.copies) + " } end");
        const auto kinds =
            nookery6::JunkDrawerData::readKinds(app->luaState()->getGlobal("junkDrawerItems").get(), 4096, 2);
        int items = 0;
        for (const nookery6::JunkKind& kind : kinds)
            items += kind.copies;
        EXPECT_EQ(items, 4096);
        ASSERT_EQ(kinds.size(), c.kinds);
        EXPECT_EQ(kinds.back().copies, c.lastCopies);
    }
}

TEST_F(BonusPuzzleTest, NamesAndTagsFarLongerThanAnyAreLeftOutOfEveryCopy)
{
    // The value becomes a tag of value_ plus its text, and 6 + 1019 is 1025 bytes, one too many.
    // The limit is 1024: a1 is exactly at it and stays, a2 is one above and goes. The kind itself
    // is kept with its 256 copies, just without a picture name.
    lua("junkDrawerItems = { { imageres = string.rep('J', 1025), trip2 = 256, value = string.rep('5', 1019),"
        " a1 = string.rep('y', 1024), a2 = string.rep('z', 1025), a3 = 'coin' } }");
    const auto kinds =
        nookery6::JunkDrawerData::readKinds(app->luaState()->getGlobal("junkDrawerItems").get(), 1, 2);
    ASSERT_EQ(kinds.size(), 1u);
    EXPECT_EQ(kinds[0].copies, 256);
    EXPECT_EQ(kinds[0].imageres, "") << "an image name of 1025 bytes names no picture";
    EXPECT_EQ(kinds[0].tags, (std::vector<std::string>{std::string(1024, 'y'), "coin"}))
        << "a value tag of 1025 bytes and a tag of 1025 left out, one of 1024 kept";
}

} // namespace
