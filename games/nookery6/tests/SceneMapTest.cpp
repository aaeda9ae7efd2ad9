/*
 * Exercises the map screen together with the functions that start rounds from it. The fixture
 * replaces the map's Lua functions with recorders, builds a template holding the nodes the screen
 * looks up, and adds one player. A test normally calls start(), which fills the trip tables, shows
 * the map and empties the record. It then changes the player or the nodes, sends the map a
 * message, and compares the recorded calls, the node state and the scene requested next. Since the
 * recorders animate nothing, a test sends the follow-up messages of the script itself.
 */
#include "games/nookery6/screens/SceneMap.h"

#include "engine/frame/data/BasicProperties.h"
#include "engine/frame/players/PlayerManager.h"
#include "engine/frame/runtime/Message.h"
#include "engine/gui/Label.h"
#include "engine/scenes/SceneTransitionFadeBlack.h"
#include "engine/scenes/SceneTransitionSlide.h"
#include "engine/sound/SoundManager.h"
#include "games/nookery6/app/Nookery6Player.h"
#include "games/nookery6/bonus/SceneGameBonus.h"
#include "games/nookery6/rounds/SceneGame.h"
#include "games/nookery6/screens/ChoreogaphyCoordinates.h"
#include "games/nookery6/screens/MapStars.h"
#include "games/nookery6/screens/SceneChanges.h"
#include "games/nookery6/screens/TripScript.h"
#include "games/nookery6/tests/GameDialogTestSupport.h"
#include "testing/GameScreenTest.h"
#include "testing/ImageFiles.h"
#include "testing/LogCapture.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

using namespace Vantor;
using nookery6::CodeRules;
using nookery6::Nookery6Player;
using nookery6::SceneGameBase;
using nookery6::SceneMap;

namespace {

TEST(MapRules, EachLocationCodeDecidesBrochureWalkStartStarAndMode)
{
    using Walk = CodeRules::Walk;
    using Start = CodeRules::Start;
    // One row per code. The last row shows that the whole text is compared and not its first
    // letter: "FF" does not get the star or the start rule of "F" but the same rules as the
    // unknown-looking "X", playable with mode 255.
    struct Case {
        const char* code;
        bool playable;
        Walk walk;
        Start start;
        bool star;
        int mode;
    };
    for (const Case& c : {Case{"D", false, Walk::Stops, Start::Never, false, 255},
                          Case{"N", false, Walk::Passes, Start::Never, false, 255},
                          Case{"A", true, Walk::StopsUndone, Start::UnlessReplaying, false, 1},
                          Case{"F", true, Walk::StopsUndone, Start::UpToHighestTrip, true, 1},
                          Case{"B", true, Walk::StopsUndone, Start::Never, false, 2},
                          Case{"X", true, Walk::StopsUndone, Start::Never, false, 255},
                          Case{"FF", true, Walk::StopsUndone, Start::Never, false, 255}}) {
        SCOPED_TRACE(c.code);
        const CodeRules rules = nookery6::rulesForCode(c.code);
        EXPECT_EQ(rules.playable, c.playable);
        EXPECT_EQ(rules.walk, c.walk);
        EXPECT_EQ(rules.start, c.start);
        EXPECT_EQ(rules.countsForStar, c.star);
        EXPECT_EQ(rules.roundMode, c.mode);
    }
}

TEST(MapRules, TripButtonKindsFollowTheCurrentAndHighestTrip)
{
    // The vectors hold the button kind of trip n at index n - 1. The first set is a new player on
    // trip 1; the second is a player who has reached trip 3, gone back to trip 2 and completed the
    // bonus round.
    std::vector<int> fresh, back;
    for (int trip = 1; trip <= 16; ++trip) {
        fresh.push_back(nookery6::tripButtonKind(trip, 1, 1, false));
        back.push_back(nookery6::tripButtonKind(trip, 2, 3, true));
    }
    // Gives one 1 followed by fifteen 2s: the current trip, then all others locked. In the second
    // set trips 1 and 3 are 0 (reached, not current), trip 2 is 1 (current), and trip 4 is 3, the
    // one trip just past the highest.
    std::vector<int> locked(15, 2);
    locked.insert(locked.begin(), 1);
    EXPECT_EQ(fresh, locked);
    EXPECT_EQ(back, (std::vector<int>{0, 1, 0, 3, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2}));
    EXPECT_EQ(nookery6::tripButtonKind(4, 2, 3, false), 2) << "the next trip opens with the bonus round only";
}

// Every script function the map calls writes its name and its arguments
// (numbers, texts, booleans, node names) into "calls".
constexpr const char* kMapRecorder = R"(
calls = {}
local function record(name)
    return function(...)
        local text = name
        for _, value in ipairs({ ... }) do
            if type(value) == "table" and value.name then text = text .. " " .. value:name()
            elseif type(value) ~= "table" then text = text .. " " .. tostring(value) end
        end
        table.insert(calls, text)
    end
end
for _, name in ipairs({ "enableLocation", "killBrochureStars", "fadeInBrochureStar", "fadeInStar",
    "fadeOutTripSelectedHighlight", "startSequence_ChangeTripLocation", "updateSidePanels", "slideUpBrochure",
    "slideDownBrochure", "startSequence_ChangeSelectedLocationBrochure", "startRound", "choreographSprite",
    "startSequence_OnEntry", "updateBrochureStars", "delayBackgroundArtScrolling", "scrollRightToLeft",
    "scrollLeftToRight", "fastScrollRightToLeft", "fastScrollLeftToRight", "cancelAllAnims",
    "updateScrollingLocaleName", "fadeInLegendText", "startLegendTextSound", "killAllAnimations" }) do
    _G[name] = record(name)
end
choreographyEntries = { {}, { { name = "BROCHURE_HOLDER" }, { name = "" }, { name = "SHELF_MASK" } } }
codes = {}
function isEnabled(trip, location) return (codes[trip] or {})[location] end
function roundOfLocationInTrip(trip, location)
    for _, entry in ipairs(WorldTrips[trip] or {}) do
        if entry.location == location then return entry.round end
    end
    return 0
end
-- Trip t: its locations as keys with codes; every entry plays round 1.
function trip(t, list)
    WorldTrips = WorldTrips or {}
    WorldTrips[t] = {}
    codes[t] = {}
    for i, pair in ipairs(list) do
        local key = pair[1] .. "_L" .. pair[1]
        WorldTrips[t][i] = { location = key, round = pair[3] or 1 }
        codes[t][key] = pair[2]
    end
end
)";

// Builds the XML of one component. The height is fixed at 40, and extra properties, such as a
// button's command, go in as further child elements before the closing tag.
std::string mapNode(const std::string& type, const std::string& name, int x, int y, int width,
                    const std::string& more = "")
{
    return "<" + type + "><String id='name'>" + name + "</String><Integer id='x'>" + std::to_string(x)
        + "</Integer><Integer id='y'>" + std::to_string(y) + "</Integer><Integer id='width'>" + std::to_string(width)
        + "</Integer><Integer id='height'>40</Integer>" + more + "</" + type + ">";
}

// A map on a template with every node it needs: brochure n at x 60 n, y
// 200, 50 wide, except brochure 14, which overlaps brochure 7 (first in
// hover order); round templates "n_Ln" for locations 1-4 and bonus scenes
// 1 and 3; one player, Ann, on trip 1.
struct SceneMapTest : testing_support::GameScreenTest {
    // The fixture keeps its own references to the manager and the player, so a test can change the
    // player's progress directly and the map sees it on the next message.
    std::shared_ptr<PlayerManager> players = std::make_shared<PlayerManager>("1", data.path());
    std::shared_ptr<Nookery6Player> player = std::make_shared<Nookery6Player>(UTF8String("Ann"));
    SmartPtr<SceneMap> map;

    // The recorders, the factories and the templates are all in place before a test creates the
    // map. The map itself is not created here, because a test may first have to add resources or
    // transitions, and the trip tables differ from test to test.
    SceneMapTest()
    {
        data.write("script/Map.lua", "vtx = vtx or {}\nvtx.SceneMap = vtx.SceneMap or {}\n");
        app->setPlayerManager(players);
        app->createBasicProperties();
        lua->runString(kMapRecorder);
        ObjectFactory& factory = *app->objectFactory();
        factory.registerFactory("SceneMap", std::make_shared<SceneMap::_Factory>());
        factory.registerFactory("SceneGame", std::make_shared<nookery6::SceneGame::_Factory>());
        factory.registerFactory("SceneGameBonus", std::make_shared<nookery6::SceneGameBonus::_Factory>());
        // The plain scene type is needed for SCENE_BONUS_9, a template that exists but is no
        // round, so that a starter can be seen to refuse it.
        factory.registerFactory("Scene", std::make_shared<Scene::_Factory>());
        std::string nodes = mapNode("Sprite", "Map_stable_background", 0, 0, 800)
            + mapNode("Sprite", "Scrolling_Location_Name", 0, 60, 200)
            + mapNode("Sprite", "LocationLocalizedMap_BLANK", 20, 100, 150)
            + mapNode("Sprite", "LocationPromoPanel_BLANK", 700, 100, 150)
            + mapNode("Sprite", "BROCHURE_HOLDER", 100, 150, 500) + mapNode("Sprite", "SHELF_MASK", 100, 500, 500)
            + mapNode("Button", "Button_PlayGame", 300, 540, 100, "<String id='command'>start_standard_round</String>")
            + mapNode("Button", "BUTTON_BACK", 600, 540, 100) + mapNode("Sprite", "TRIP_SELECT_HILITE", 0, 0, 40)
            + mapNode("Sprite", "LEGEND_MAP_DOT", 0, 0, 10) + mapNode("Sprite", "MAP_LEGEND_BACKGROUND", 5, 420, 140)
            + mapNode("Sprite", "MAP_SPECIALPIECETEXT_BACKGROUND", 640, 420, 150);
        for (int i = 1; i <= 6; ++i)
            nodes += mapNode("Sprite", "Scrolling_Arrow" + std::to_string(i), 0, 60, 20);
        for (const char* label : {"Legend_Hints", "Legend_Therms", "Legend_Cameras", "Legend_Suitcases",
                                  "Legend_Powerup", "Legend_PassportStamp"})
            nodes += mapNode("Label", label, 700, 430, 80);
        // The numbers matter to later checks. Trip button 1 stands at 48 * 1 - 38 = 10, where the
        // highlight is expected. Brochure 7 covers x 420 to 470 and brochure 14 starts at 60 * 7 +
        // 25 = 445, so both lie under the mouse from 445 to 470.
        for (int n = 1; n <= 16; ++n) {
            const std::string t = std::to_string(n);
            nodes += mapNode("Button", "Trip_" + t + "_Top_Button", 48 * n - 38, 4, 40)
                + mapNode("Sprite", "Trip_" + t + "_Star", 48 * n - 12, 0, 16)
                + mapNode("Sprite", "Trip_" + t + "_Name", 48 * n - 38, 46, 40)
                + mapNode("Sprite", "Trip_" + t + "_Name_Disabled", 48 * n - 38, 46, 40)
                + mapNode("Switch", "LocationBrochure_" + t, n == 14 ? 60 * 7 + 25 : 60 * n, 200, 50)
                + mapNode("Sprite", "Brochure_" + t + "_Star", 30, 4, 16);
        }
        std::string texts;
        for (int n = 1; n <= 16; ++n)
            texts += "<String id='LOCATION_" + std::to_string(n) + "'>L" + std::to_string(n) + "</String>";
        std::string rounds;
        // Only locations 1 to 4 get a round template. Location 5 is therefore a valid number whose
        // round still cannot be created.
        for (int n = 1; n <= 4; ++n)
            rounds += "<SceneGame id='" + std::to_string(n) + "_L" + std::to_string(n) + "'/>";
        loadTemplates("<root><Node id='properties'>" + texts
                      + "</Node><Node id='scenes'><SceneMap id='SCENE_MAP'>"
                        "<Vector id='components'>"
                      + nodes + "</Vector></SceneMap>" + rounds
                      + "<SceneGameBonus id='SCENE_BONUS_1'/><SceneGameBonus id='SCENE_BONUS_3'/>"
                        "<Scene id='SCENE_BONUS_9'/></Node></root>");
        players->addPlayer(player);
    }

    // Trip 1 with these locations; the map shown.
    void start(const std::string& trips = "trip(1, { { 1, 'F' }, { 2, 'F' }, { 3, 'A' }, { 4, 'B' } })")
    {
        // The trip tables must be filled before the map is created and shown, since its start
        // location and brochures come from them.
        lua->runString(trips);
        map = scenes->createScene("SCENE_MAP", "").cast<SceneMap>();
        ASSERT_NE(map, nullptr);
        scenes->gotoScene("SCENE_MAP");
        step(10);
        // Drops what the set-up and the first frame recorded, so that a test sees only the calls
        // it causes itself.
        lua->runString("calls = {}");
    }
    // Returns a copy of the recorded calls that begin with the prefix, in the order they were
    // made; the empty prefix returns them all. The match is tied to the start of the text, so
    // "scroll" does not pick up "fastScrollRightToLeft".
    std::vector<std::string> calls(const std::string& prefix = "") const
    {
        std::vector<std::string> out;
        for (const auto& entry : lua->getGlobal("calls").get()) {
            std::string text = entry.value().toStdString();
            if (text.rfind(prefix, 0) == 0)
                out.push_back(text);
        }
        return out;
    }
    void send(const std::string& message) { map->handleMessage(message, nullptr); }
    // Takes the location number, 1 to 16, while the map's list starts at 0. Nothing checks the
    // range here.
    Switch* brochure(int n) const { return map->brochures()[static_cast<std::size_t>(n - 1)].get(); }
    GameNode* named(const std::string& name) const { return map->child(name, true); }
    // Hovering needs the play button visible, and clicks need live brochures. This sets both by
    // hand instead of waiting for the script's sequence. It enables all sixteen brochures,
    // including those of locations that the trip does not have, which matters where enabled
    // brochures are counted.
    void makePlayable()
    {
        auto* play = dynamic_cast<Button*>(named("Button_PlayGame"));
        play->setVisible(true);
        play->setEnabled(true);
        for (const SmartPtr<Switch>& each : map->brochures())
            each->setEnabled(true);
    }
    // Null means either that no scene is requested or that the requested one is not a round,
    // because the cast fails in both cases.
    SceneGameBase* requested() const { return dynamic_cast<SceneGameBase*>(scenes->requestedScene()); }
};

TEST_F(SceneMapTest, ANewPlayerLandsOnTheFirstFLocationOfTripOneWithTheOtherTripsLocked)
{
    start();
    EXPECT_EQ(player->currentContainer, 1);
    EXPECT_EQ(map->selectedCommand(), "GoLevel_1");
    EXPECT_TRUE(brochure(1)->isChecked());
    EXPECT_FLOAT_EQ(named("TRIP_SELECT_HILITE")->x(), 10.0f);
    EXPECT_EQ(named("TRIP_SELECT_HILITE")->nextSibling(), named("Trip_1_Top_Button")) << "drawn under its button";
    // The recorder script lists BROCHURE_HOLDER, an empty name and SHELF_MASK. The empty one
    // leaves no gap, so SHELF_MASK moves up to index 1.
    ASSERT_EQ(map->choreography().size(), 2u) << "a record without a name is skipped";
    EXPECT_EQ(map->choreography()[1]->name.str(), "SHELF_MASK");
    EXPECT_EQ(named("Brochure_5_Star")->parent(), brochure(5));
    EXPECT_TRUE(map->waitCursorShown());
    // Sent twice on purpose: the message sets a state. If it toggled the cursor, the second one
    // would bring it back.
    send("turnOffWaitCursor");
    send("turnOffWaitCursor");
    EXPECT_FALSE(map->waitCursorShown());

    send("updateTripButtons");
    EXPECT_EQ(map->tripKinds()[0], 1);
    EXPECT_EQ(map->tripKinds()[1], 2);
    EXPECT_TRUE(named("Trip_2_Name_Disabled")->isVisible());
    EXPECT_FALSE(named("Trip_2_Name")->isVisible());
    EXPECT_FALSE(dynamic_cast<Button*>(named("Trip_2_Top_Button"))->isEnabled());

    // Both scores reach 10, the lowest score that earns a star, so locations 1 and 2 are done and
    // the A location 3 is the first one left. A player who is replaying must not be moved there,
    // so the same progress is tried with the flag on and then off.
    player->setRoundScore(1, 1, 12);
    player->setRoundScore(2, 1, 10);
    player->replayingRound = true;
    map->selectStartLocation();
    EXPECT_EQ(player->currentContainer, 1) << "replaying: the A location is not chosen";
    player->replayingRound = false;
    map->selectStartLocation();
    EXPECT_EQ(player->currentContainer, 3) << "the A location, its round undone";
}

TEST_F(SceneMapTest, TheWalkToTheNextTripKeepsTheHighestTripAndStopsAtAnUndoneOrDEntry)
{
    // The walk starts at trip 2, whose single location is done. In trip 3 the N entry is passed
    // over although nothing was played there, and location 2 is done. In trip 4 the first two
    // entries are done and the D entry comes next.
    start("trip(1, { { 1, 'F' } }) trip(2, { { 1, 'F' } }) trip(3, { { 1, 'N' }, { 2, 'F' } })"
          "trip(4, { { 1, 'F' }, { 2, 'F' }, { 3, 'D' }, { 4, 'F' } }) trip(16, { { 1, 'F' } })");
    player->setRoundScore(1, 1, 15);
    player->setRoundScore(2, 1, 15);
    // Trip 4 has its bonus round completed as well, so a walk that ends there has not been ended
    // by an open bonus round.
    for (int trip : {2, 3, 4})
        player->setBonusRoundCompleted(trip, true);
    player->currentTrip = 2;
    player->highestTrip = 5;
    map->advanceCompletedTrip();
    EXPECT_EQ(player->currentTrip, 4) << "the D entry of trip 4 stops the walk";
    EXPECT_EQ(player->highestTrip, 5) << "never lowered";

    // Trip 16 is the last one, so the walk must not run on to a trip 17, even with its own entries
    // done.
    player->currentTrip = 16;
    map->advanceCompletedTrip();
    EXPECT_EQ(player->currentTrip, 16);

    // Entries with a location outside 1-16 or a round outside 1-5 count as
    // ones without a location: undone as they are, they do not stop the walk.
    player->currentTrip = 1;
    player->highestTrip = 1;
    // Trip 1 is open to the walk once its bonus round is completed, and trip 2 has to hold it: its
    // location is done, but its bonus round is set back to open. The walk therefore ends at 2, and
    // the highest trip stays at 1.
    player->setBonusRoundCompleted(1, true);
    player->setBonusRoundCompleted(2, false);
    // The first entry has location 17 and the second has round 9, one for each kind of bad entry.
    // If either counted as an undone round, the walk would not leave trip 1.
    lua->runString("trip(1, { { 17, 'F' }, { 3, 'F', 9 } })");
    // The capture has to exist before the walk, or the message about the bad entry would be
    // missed.
    testing_support::LogCapture log;
    map->advanceCompletedTrip();
    EXPECT_EQ(player->currentTrip, 2);
    EXPECT_EQ(player->highestTrip, 1);
    EXPECT_TRUE(log.contains("17_L17"));
}

// The current trip's button only restarts the arrows; an earlier trip
// starts at its first location, with a fresh hint and only that location's
// round section kept loaded.
TEST_F(SceneMapTest, AnEarlierTripStartsAtItsFirstLocationWithOnlyItsRoundLoaded)
{
    // A real picture is written for each section, so that loading and unloading has something to
    // work on.
    const std::string picture = testing_support::makePng(2, 2, std::vector<std::uint32_t>(4, 0xFF808080u));
    std::string sections;
    for (int n : {2, 3}) {
        const std::string key = std::to_string(n) + "_L" + std::to_string(n);
        const std::string file = "p" + std::to_string(n) + ".png";
        data.write(file, picture);
        sections += "<Section><String id='name' value='scenegame_" + key + "'/><Image id='P" + key + "' file='" + file
            + "'/></Section>";
    }
    loadResources("<Properties><Vector id='Sections'>" + sections + "</Vector></Properties>");
    // Waits for the loader before asking, because a section may still be loading when the map's
    // message returns.
    auto loaded = [&](int n) {
        resources->waitForLoading(5);
        return resources->section("scenegame_" + std::to_string(n) + "_L" + std::to_string(n))->isLoaded();
    };
    // The first entry of trip 1 is location 2 with round 3. Location and round differ from their
    // position in the list, so a mix-up of the three would show below.
    start("trip(1, { { 2, 'F', 3 }, { 1, 'F' } }) trip(2, { { 3, 'F' } })");
    EXPECT_TRUE(loaded(2)) << "trip 1 starts at location 2";
    // Moves the player to trip 2 and location 3 behind the map's back. The highlight message then
    // makes the map catch up, which loads the new location's section and releases the old one.
    player->currentTrip = 2;
    player->highestTrip = 2;
    player->currentContainer = 3;
    send("updateBrochureHighlight");
    EXPECT_TRUE(loaded(3));
    EXPECT_FALSE(loaded(2)) << "the location left gives its round's pictures back";

    // The used hint and the hidden cursor are traces that a real change of trip would wipe out.
    // Pressing the current trip's button must leave both as they are.
    player->hintUsedThisTrip = true;
    send("turnOffWaitCursor");
    lua->runString("calls = {}");
    send("TopTrip_2_Button");
    for (const std::string& call : calls())
        EXPECT_EQ(call.rfind("scroll", 0), 0u) << "the current trip only restarts the arrows: " << call;
    EXPECT_TRUE(player->hintUsedThisTrip);
    EXPECT_FALSE(map->waitCursorShown());

    send("TopTrip_1_Button");
    EXPECT_EQ(player->currentTrip, 1);
    EXPECT_FALSE(player->hintUsedThisTrip);
    EXPECT_TRUE(map->waitCursorShown());
    EXPECT_EQ(player->currentContainer, 2) << "the trip's first entry";
    // The round comes from the entry of the trip, here the third value of { 2, 'F', 3 }, and does
    // not start at 1.
    EXPECT_EQ(player->currentRound, 3);
    EXPECT_EQ(calls("startSequence_ChangeTripLocation"),
              std::vector<std::string>{"startSequence_ChangeTripLocation SCENE_MAP 200"});
    EXPECT_TRUE(loaded(2));
    EXPECT_FALSE(loaded(3));
}

TEST_F(SceneMapTest, StarsShowTheirMedalAndTheTripStarTheWeakestFLocation)
{
    struct Case {
        int score;
        bool visible;
        int frame;
    };
    // The smart pointer holds the sprite for the whole test, since no parent node does; the raw
    // pointer is only for convenience.
    auto* star = new Sprite(0, 0, 10, 10);
    SmartPtr<Sprite> hold(star);
    for (const Case& c : {Case{9, false, 0}, Case{10, true, 0}, Case{12, true, 0}, Case{13, true, 1}, Case{14, true, 1},
                          Case{15, true, 2}, Case{16, true, 2}}) {
        SCOPED_TRACE(c.score);
        // Each row starts from a visible star, as the row for 9 hides it. Frames start at 0, so
        // 13, 14 and 15 have to change the frame to pass. The row for 16 starts at frame 2 and
        // must end there.
        star->setVisible(true);
        star->setFrame(c.score == 16 ? 2 : 0);
        nookery6::SetStarColor(star, c.score);
        EXPECT_EQ(star->isVisible(), c.visible);
        if (c.visible) {
            EXPECT_EQ(star->currentFrame(), c.frame);
        }
    }

    start("trip(1, { { 1, 'F' }, { 2, 'F' }, { 3, 'F' }, { 4, 'F' } })");
    // The weakest of four scores decides: 14, 11, 15 and 12 give 11. Three scores for four F
    // locations mean that one is still open, which gives 0, and so do four scores of 16.
    EXPECT_EQ(nookery6::tripStarScore(1, {14, 11, 15, 12}), 11);
    EXPECT_EQ(nookery6::tripStarScore(1, {14, 11, 15}), 0);
    EXPECT_EQ(nookery6::tripStarScore(1, {16, 16, 16, 16}), 0);
    // Scores 15, 13, 15 and 15 make 13 the weakest, and 13 falls in the 13 to 14 band, which is
    // frame 1.
    for (int n = 1; n <= 4; ++n)
        player->setRoundScore(n, 1, n == 2 ? 13 : 15);
    // The player moves on to trip 2, so that trip 1 becomes a reached trip with kind 0 instead of
    // the current one. Trip 2 gets a location of its own to go with that.
    player->currentTrip = 2;
    player->highestTrip = 2;
    lua->runString("trip(2, { { 1, 'F' } })");
    send("updateTripButtons");
    EXPECT_EQ(map->tripKinds()[0], 0);
    EXPECT_TRUE(named("Trip_1_Star")->isVisible());
    EXPECT_EQ(dynamic_cast<Sprite*>(named("Trip_1_Star"))->currentFrame(), 1) << "silver: 13 is the weakest";
    EXPECT_EQ(named("Trip_1_Star")->parent(), map.get());

    player->currentTrip = 1;
    send("updateBrochureStars");
    // All sixteen brochure stars are cleared first, then the four locations with a medal fade
    // theirs in. Clearing only the current trip's stars could leave some behind from another trip.
    EXPECT_EQ(map->brochureStarsShown(), 4);
    EXPECT_EQ(calls("fadeInBrochureStar").size(), 4u);
    EXPECT_EQ(calls("killBrochureStars").size(), 16u);
}

TEST_F(SceneMapTest, BrochuresComeAliveInSequenceTheCurrentOneLast)
{
    start("trip(1, { { 1, 'F' }, { 2, 'F' }, { 3, 'F' }, { 4, 'B' }, { 5, 'X' }, { 6, 'D' } })");
    // Location 3 is made the current one because it is in the middle of the list. It takes the
    // last number, 5, and the flag true, while the others keep their own position: 1, 2, 4 and 5.
    player->currentContainer = 3;
    send("enableLocationBrochuresInSequence");
    EXPECT_EQ(calls("enableLocation"),
              (std::vector<std::string>{"enableLocation SCENE_MAP LocationBrochure_1 1 false",
                                        "enableLocation SCENE_MAP LocationBrochure_2 2 false",
                                        "enableLocation SCENE_MAP LocationBrochure_3 5 true",
                                        "enableLocation SCENE_MAP LocationBrochure_4 4 false",
                                        "enableLocation SCENE_MAP LocationBrochure_5 5 false"}));
    // The D location stays on the shelf to be seen but cannot be clicked. It is also missing from
    // the enabled list, which holds the five playable ones, with codes B and X among them.
    EXPECT_TRUE(brochure(6)->isVisible());
    EXPECT_FALSE(brochure(6)->isEnabled());
    EXPECT_EQ(map->enabledBrochures().size(), 5u);
}

TEST_F(SceneMapTest, HoverRaisesTheLaterBrochureWhereTheyOverlapAndNoneWithoutThePlayButton)
{
    start();
    makePlayable();
    // Brochure 14 lies over brochure 7 from x 445; 14 comes later in hover order.
    map->onMouseMove(MouseMessageData(450, 210));
    // The raised brochure is an index from 0, so 13 means brochure 14. The script gets 185 as the
    // target height, 15 above the 200 where the brochures stand.
    EXPECT_EQ(map->raisedBrochure(), 13);
    EXPECT_EQ(calls("slideUpBrochure"), std::vector<std::string>{"slideUpBrochure LocationBrochure_14 185"});
    // At 430 the mouse is still inside brochure 7, which begins at 420, but left of brochure 14.
    // The raise must therefore pass from one to the other, though both are close by.
    map->onMouseMove(MouseMessageData(430, 210));
    EXPECT_EQ(map->raisedBrochure(), 6);

    // The mouse does not move between the two calls, so only the hidden button can explain that
    // brochure 7 goes down. With -1 nothing is raised, and every one of the sixteen is told to
    // slide down.
    named("Button_PlayGame")->setVisible(false);
    lua->runString("calls = {}");
    map->onMouseMove(MouseMessageData(430, 210));
    EXPECT_EQ(map->raisedBrochure(), -1);
    EXPECT_TRUE(calls("slideUpBrochure").empty());
    EXPECT_EQ(calls("slideDownBrochure").size(), 16u);
}

TEST_F(SceneMapTest, AFirstClickSelectsASecondStartsAndNothingElseWhileStarting)
{
    start();
    makePlayable();
    // The first click on a brochure that is not the selected one only moves the selection and lets
    // the script play its change. No round may start yet.
    SceneMap::onBrochureClicked(brochure(2));
    EXPECT_EQ(map->selectedCommand(), "GoLevel_2");
    EXPECT_EQ(player->currentContainer, 2);
    EXPECT_FALSE(map->startingRound());
    EXPECT_EQ(calls("startSequence_ChangeSelectedLocationBrochure").size(), 1u);

    // The handler is called directly, without a real press on the switch, so the test sets the
    // checked state that marks this brochure as the chosen one.
    brochure(2)->setChecked(true);
    SceneMap::onBrochureClicked(brochure(2));
    EXPECT_TRUE(map->startingRound());
    EXPECT_EQ(calls("startRound"), std::vector<std::string>{"startRound SCENE_MAP 1"});
    EXPECT_FALSE(player->lastRoundOfTrip) << "16 enabled brochures, none with a star";

    lua->runString("calls = {}");
    // Between the start and the departure, both ways of asking for a round are tried: another
    // location, and the play button's command. Either would disturb the round already chosen, so
    // no script call may follow.
    for (const char* message : {"GoLevel_3", "start_standard_round"})
        send(message);
    EXPECT_EQ(map->selectedCommand(), "GoLevel_2");
    EXPECT_TRUE(calls().empty());

    // Normally the script sends this when its start sequence ends. The recorder only notes the
    // call to startRound, so the test sends it in its place. Only now is the round's scene created
    // and requested.
    send("startRound");
    SceneGameBase* round = requested();
    ASSERT_NE(round, nullptr);
    EXPECT_EQ(round->name(), "2_L2");
    EXPECT_EQ(round->mode, 1);
    EXPECT_EQ(round->round, 1);
    EXPECT_EQ(player->roundMode, 1);
    EXPECT_FALSE(map->waitCursorShown());
}

TEST_F(SceneMapTest, ThePlayButtonStartsTheCurrentLocationAndTheLastOneWithoutAStarIsTheTripsLast)
{
    start();
    // Leaves three brochures enabled. With stars on locations 1 and 2, location 3 is the only
    // enabled one without a star, which makes its round the last of the trip.
    for (int n = 1; n <= 16; ++n)
        brochure(n)->setEnabled(n <= 3);
    player->setRoundScore(1, 1, 12);
    player->setRoundScore(2, 1, 12);
    // The stars have to be brought up to date before the start, since the scores alone put no star
    // on a brochure.
    send("updateBrochureStars");
    player->currentContainer = 3;
    send("start_standard_round");
    EXPECT_TRUE(map->startingRound());
    EXPECT_TRUE(player->lastRoundOfTrip);
    send("startRound");
    ASSERT_NE(requested(), nullptr);
    EXPECT_EQ(requested()->name(), "3_L3");
    EXPECT_EQ(requested()->mode, 1) << "code A";
}

TEST_F(SceneMapTest, BadNumbersInCommandsAndQueriesChangeNothing)
{
    start("trip(1, { { 1, 'F' } }) trip(2, { { 2, 'A' } }) trip(3, { { 3, 'F' } })");
    testing_support::LogCapture log;
    // These cover zero, no digits, one past the last of 16, and a number too large for a 32-bit
    // integer. None may select something, change the trip or start a round.
    for (const char* message :
         {"GoLevel_0", "GoLevel_", "GoLevel_17", "GoLevel_99999999999", "TopTrip_17_Button", "TopTrip_0_Button"})
        send(message);
    EXPECT_EQ(map->selectedCommand(), "GoLevel_1");
    EXPECT_EQ(player->currentTrip, 1);
    EXPECT_FALSE(map->startingRound());
    EXPECT_TRUE(log.contains("\"TopTrip_17_Button\" names no trip"));
    EXPECT_TRUE(log.contains("\"GoLevel_\" names no location"));

    // The highest trip is 1, so 3 is refused and 2, the one directly after, is accepted. Location
    // 2 has code A and is still undone, so it becomes the start location there.
    send("TopTrip_3_Button");
    EXPECT_EQ(player->currentTrip, 1) << "two beyond the highest trip";
    send("TopTrip_2_Button");
    EXPECT_EQ(player->currentTrip, 2) << "the trip after the highest one";
    EXPECT_EQ(player->currentContainer, 2) << "chosen as a start location";
    EXPECT_EQ(calls("startSequence_ChangeTripLocation").size(), 1u);

    // Score 10 makes round 2 of location 3 done, and 9 leaves round 1 open.
    player->setRoundScore(3, 2, 10);
    player->setRoundScore(3, 1, 9);
    struct Case {
        const char* name;
        int round;
        bool done;
    };
    // The location is the number before the underscore. "X" has no number, 17 and round 6 are out
    // of range, and "3" lacks the underscore: it is refused even though round 2 of location 3 is
    // done.
    for (const Case& c : {Case{"3_X", 2, true}, Case{"3_X", 1, false}, Case{"X", 1, false}, Case{"17_X", 1, false},
                          Case{"3_X", 6, false}, Case{"3", 2, false}}) {
        SCOPED_TRACE(testing::Message() << c.name << " " << c.round);
        EXPECT_EQ(SceneMap::isRoundDone(*player, c.name, c.round), c.done);
    }
    // The same question asked from Lua, where a round can be any number. 1e300 does not fit an
    // integer and must come back as false instead of being cut down to some valid round.
    lua->runString("answers = {} for _, round in ipairs({ 2, 1, 1e300 }) do "
                   "table.insert(answers, scene:isDone('3_X', round)) end");
    EXPECT_EQ(lua->getGlobal("answers").get().field(1).get().toBool(), true);
    EXPECT_EQ(lua->getGlobal("answers").get().field(2).get().toBool(), false);
    EXPECT_EQ(lua->getGlobal("answers").get().field(3).get().toBool(), false);
}

TEST_F(SceneMapTest, StartersPickTheSceneModeRoundAndTransitionOrGiveUpLogged)
{
    start();
    testing_support::LogCapture log;
    struct Case {
        const char* setUp;
        const char* scene;
        int roundOrTrip;
    };
    // The first row takes the container named for the trip. An empty entry and a missing table
    // both fall back to SCENE_BONUS_1. Container 9 leads to a scene that is no round, and
    // container 2 has no template, so both fail.
    for (const Case& c :
         {Case{"containerToUse = { [1] = { useContainer = 3 } }", "SCENE_BONUS_3", 1},
          Case{"containerToUse = { [1] = {} }", "SCENE_BONUS_1", 1}, Case{"containerToUse = nil", "SCENE_BONUS_1", 1},
          Case{"containerToUse = { [1] = { useContainer = 9 } }", nullptr, 0},
          Case{"containerToUse = { [1] = { useContainer = 2 } }", nullptr, 0}}) {
        SCOPED_TRACE(c.setUp);
        // Clears the request of the previous row. Otherwise a row that must fail would still find
        // the earlier scene requested.
        scenes->setNextScene(nullptr);
        lua->runString(c.setUp);
        EXPECT_EQ(nookery6::startBonusRound(), c.scene != nullptr);
        if (!c.scene) {
            EXPECT_EQ(requested(), nullptr);
            EXPECT_EQ(scenes->getScene("SCENE_BONUS_9"), nullptr) << "a scene that is no round is not kept";
            continue;
        }
        ASSERT_NE(requested(), nullptr);
        EXPECT_EQ(requested()->name(), c.scene);
        EXPECT_EQ(requested()->mode, 2);
        // The round is 1 even where container 3 is used, so it does not follow the container's
        // number.
        EXPECT_EQ(requested()->round, c.roundOrTrip);
    }
    EXPECT_TRUE(log.contains("no useContainer for trip 1"));

    EXPECT_TRUE(nookery6::startBlitzRound(4));
    EXPECT_EQ(requested()->name(), "4_L4");
    EXPECT_EQ(requested()->mode, 0);
    EXPECT_EQ(player->currentContainer, 4);
    // Two different failures: 17 is no location at all, while 5 is one whose template does not
    // exist.
    EXPECT_FALSE(nookery6::startBlitzRound(17));
    EXPECT_FALSE(nookery6::startBlitzRound(5)) << "no template";

    // A replay repeats what the player last played. Location 2 has code F, which would give mode
    // 1, so mode 255 and round 3 can only come from the player's stored values.
    player->roundMode = 255;
    player->currentRound = 3;
    EXPECT_TRUE(SceneMap::startLocationRound(2, nullptr, true));
    EXPECT_EQ(requested()->mode, 255);
    EXPECT_EQ(requested()->round, 3);
    EXPECT_EQ(player->roundMode, 255);
}

TEST_F(SceneMapTest, ANewLocationRoundSlidesInAndEveryOtherStartFades)
{
    ObjectFactory& factory = *app->objectFactory();
    factory.registerFactory("SlideTransition", nodeFactory<SceneTransitionSlide>());
    factory.registerFactory("FadeBlackTransition", nodeFactory<SceneTransitionFadeBlack>());
    data.write("transitions.xml", "<root><Node id='scenes'><SlideTransition id='TRANSITION_SLIDE'/>"
                                  "<FadeBlackTransition id='TRANSITION_DEFAULT'/></Node></root>");
    // The transitions come from an extra data file, loaded before the map is made. The other tests
    // do without them.
    app->dataManager()->files().push_back("transitions.xml");
    app->dataManager()->load();
    start();
    // The bonus row needs a container that has a template; without this line it would depend on
    // the fallback.
    lua->runString("containerToUse = { [1] = { useContainer = 1 } }");
    struct Case {
        const char* what;
        std::function<bool()> starts;
        bool slides;
    };
    // Each start is wrapped in a function so that it happens inside its own row. Started while the
    // table is built, all four would run at once and only the last transition would be left to
    // look at.
    const Case cases[] = {
        {"a location round", [] { return SceneMap::startLocationRound(2, nullptr, false); }, true},
        {"a replay", [] { return SceneMap::startLocationRound(2, nullptr, true); }, false},
        {"the bonus round", [] { return nookery6::startBonusRound(); }, false},
        {"a blitz round", [] { return nookery6::startBlitzRound(3); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.starts());
        ASSERT_NE(scenes->transition(), nullptr);
        // Both types are checked, so a transition of some third kind fails in either case.
        EXPECT_EQ(dynamic_cast<SceneTransitionSlide*>(scenes->transition()) != nullptr, c.slides);
        EXPECT_EQ(dynamic_cast<SceneTransitionFadeBlack*>(scenes->transition()) != nullptr, !c.slides);
    }
}

TEST_F(SceneMapTest, AReplayRemovesItsCallerLaterUnlessTheCallerHasGone)
{
    start();
    // The test's reference keeps the old round alive, so it can still be sought by pointer after
    // the scene list has let go of it.
    SmartPtr<SceneGameBase> old = nookery6::createRoundScene("1_L1");
    ASSERT_TRUE(SceneMap::startLocationRound(1, old.get(), true));
    // The map stays on screen, so its animation group runs the removal.
    scenes->setNextScene(nullptr);
    // After 700 the caller must still be there next to its replacement, so two scenes carry the
    // same name. The removal has to fall in the following 100.
    run(700);
    EXPECT_NE(scenes->getScene("1_L1"), nullptr);
    EXPECT_EQ(std::count_if(scenes->scenes().begin(), scenes->scenes().end(),
                            [](const SmartPtr<Scene>& scene) { return scene->name() == "1_L1"; }),
              2);
    run(100);
    // Compares pointers, since the new round has the same name and a search by name would still
    // find one.
    EXPECT_EQ(std::count(scenes->scenes().begin(), scenes->scenes().end(), old), 0) << "the old copy left";

    SmartPtr<SceneGameBase> gone = nookery6::createRoundScene("2_L2");
    ASSERT_TRUE(SceneMap::startLocationRound(2, gone.get(), true));
    scenes->setNextScene(nullptr);
    // Takes the second caller out of the scene list and drops the test's reference while the
    // removal is still pending. The delayed step then has nothing to remove and must get by
    // without touching it.
    scenes->removeScene(gone.get());
    gone = nullptr;
    run(800);
    SUCCEED() << "a caller gone before the removal is skipped";
}

TEST_F(SceneMapTest, LegendScrollingAndPanelsFollowTheCurrentLocation)
{
    start();
    // Two different hints are entered for location 1, so the first number of the hint label
    // becomes 2, while the passport stamp label, with nothing found, starts with 0.
    player->addSpecialItemFound(1, "hint_a");
    player->addSpecialItemFound(1, "hint_b");
    send("updateLegend");
    EXPECT_EQ(dynamic_cast<Label*>(named("Legend_Hints"))->text().str(), "2       4");
    EXPECT_EQ(dynamic_cast<Label*>(named("Legend_PassportStamp"))->text().str(), "0       1");

    auto* hints = dynamic_cast<Label*>(named("Legend_Hints"));
    // Any value below 1 counts as a fade in progress. At 0.99 the message changes nothing; from
    // exactly 1.0 the label goes down to 0.
    hints->setAlpha(0.99f);
    send("fadeOutLegend");
    run(20);
    EXPECT_FLOAT_EQ(hints->color().alpha(), 0.99f) << "a legend already fading is left alone";
    hints->setAlpha(1.0f);
    send("fadeOutLegend");
    run(20);
    EXPECT_FLOAT_EQ(hints->color().alpha(), 0.0f);

    auto* name = dynamic_cast<Sprite*>(named("Scrolling_Location_Name"));
    // The strip is 200 wide. At -199 its last unit still shows, so the name may not change yet; at
    // -200 it has just left the screen and the update goes through.
    name->setPosition(-199.0f, 0.0f);
    send("updateScrollingLocationName");
    EXPECT_TRUE(calls("updateScrollingLocaleName").empty()) << "still on screen";
    name->setPosition(-200.0f, 0.0f);
    send("updateScrollingLocationName");
    EXPECT_EQ(calls("updateScrollingLocaleName").size(), 1u);
    EXPECT_EQ(named("LocationLocalizedMap_BLANK")->nextSibling(), name);

    // The dot is placed relative to the legend background at 5, 420. An x of 12 gives 5 + 12 = 17,
    // while the text 'far' is no number and counts as 0, which leaves y at 420.
    lua->runString("calls = {} LegendWorldLocations = { [1] = { x = 12, y = 'far' } }");
    send("updateMapDot");
    EXPECT_FLOAT_EQ(named("LEGEND_MAP_DOT")->x(), 17.0f);
    EXPECT_FLOAT_EQ(named("LEGEND_MAP_DOT")->y(), 420.0f);
    // The table has no entry for location 2. The dot keeps its last place and the lack is logged.
    player->currentContainer = 2;
    testing_support::LogCapture log;
    send("updateMapDot");
    EXPECT_FLOAT_EQ(named("LEGEND_MAP_DOT")->x(), 17.0f);
    EXPECT_TRUE(log.contains("no place for location 2"));
}

// What the map shows of the current location: the set-up hides the legend,
// the dot and the arrows and parks the name strip off screen; the strip,
// the panels and the legend then follow the location and fly the agreed
// ways (a panel or a label on the wrong side or frame shows another place).
TEST_F(SceneMapTest, TheStripPanelsDotAndLegendShowTheCurrentLocation)
{
    for (const char* picture : {"llmap_3", "ppmap_3"})
        data.write(std::string(picture) + ".png", testing_support::makePng(1, 1, {~0u}));
    loadResources("<Properties><Vector id='Sections'><Section><String id='name' value='scenemap'/>"
                  "<Image id='llmap_3' file='llmap_3.png'/><Image id='ppmap_3' file='ppmap_3.png'/>"
                  "</Section></Vector></Properties>");
    start();
    auto* name = dynamic_cast<Sprite*>(named("Scrolling_Location_Name"));
    EXPECT_TRUE(name->isVisible());
    EXPECT_FLOAT_EQ(name->x(), -2000.0f);
    GameNode* dot = named("LEGEND_MAP_DOT");
    EXPECT_EQ(dot->parent(), map.get());
    EXPECT_EQ(dot->nextSibling(), nullptr) << "the dot is drawn on top";
    // Collects everything that must be invisible right after the set-up, so that one loop can name
    // the node that is not.
    std::vector<GameNode*> hidden = {dot, named("MAP_LEGEND_BACKGROUND"), named("MAP_SPECIALPIECETEXT_BACKGROUND")};
    for (int i = 1; i <= 6; ++i)
        hidden.push_back(named("Scrolling_Arrow" + std::to_string(i)));
    for (const char* label : {"Legend_Hints", "Legend_Therms", "Legend_Cameras", "Legend_Suitcases",
                              "Legend_Powerup", "Legend_PassportStamp"}) {
        hidden.push_back(named(label));
        EXPECT_EQ(dynamic_cast<Label*>(named(label))->anchorPoint().kind, AnchorPoint::kTopLeft) << label;
    }
    for (GameNode* node : hidden)
        EXPECT_FALSE(node->isVisible()) << node->name();

    player->currentContainer = 3;
    // With a width of 200, a strip at -250 ends at -50, which is off the screen and allows its
    // picture to change. Frame 2 then belongs to location 3, as frames count from 0.
    name->setPosition(-250.0f, 0.0f);
    send("updateScrollingLocationName");
    EXPECT_EQ(name->currentFrame(), 2);
    send("updateSidePanels");
    auto* panel = dynamic_cast<Sprite*>(named("LocationLocalizedMap_BLANK"));
    auto* promo = dynamic_cast<Sprite*>(named("LocationPromoPanel_BLANK"));
    EXPECT_EQ(panel->image(), resources->getImage("scenemap", "llmap_3"));
    EXPECT_EQ(promo->image(), resources->getImage("scenemap", "ppmap_3"));
    // Without this check, the comparison above would also pass if both the panel and the resource
    // lookup gave null.
    ASSERT_NE(promo->image(), nullptr);

    promo->setPosition(300.0f, 100.0f);
    // The width is read after the panel has its picture, since the place where it stops depends on
    // it. Sliding in ends with the right edge at 800, and sliding out ends with the left edge
    // there, just off the screen.
    const float width = promo->width();
    send("slideInPanels");
    run(500);
    EXPECT_NEAR(promo->x(), 800.0f - width, 0.5f);
    send("slideOutPanels");
    run(500);
    EXPECT_NEAR(promo->x(), 800.0f, 0.5f);

    // Attaching another sprite to the map again changes the order of its children. The dot has to
    // be moved back to the end when it fades in, or it could be drawn under the other sprite.
    named("SHELF_MASK")->becomeChildOf(map.get());
    send("fadeInMapDot");
    EXPECT_EQ(dot->nextSibling(), nullptr) << "the dot comes back on top";

    lua->runString("calls = {}");
    send("fadeInLegend");
    // The order is part of the check and differs from that of the template. The last label is
    // looked at for alpha 0, because a label that is to fade in has to start out transparent.
    EXPECT_EQ(calls("fadeInLegendText"),
              (std::vector<std::string>{"fadeInLegendText SCENE_MAP Legend_Therms 1",
                                        "fadeInLegendText SCENE_MAP Legend_Cameras 1",
                                        "fadeInLegendText SCENE_MAP Legend_Hints 1",
                                        "fadeInLegendText SCENE_MAP Legend_Suitcases 1",
                                        "fadeInLegendText SCENE_MAP Legend_PassportStamp 1",
                                        "fadeInLegendText SCENE_MAP Legend_Powerup 1"}));
    EXPECT_FLOAT_EQ(dynamic_cast<Label*>(named("Legend_Powerup"))->color().alpha(), 0.0f);
}

TEST_F(SceneMapTest, ArrowsScrollOnRoundFramesAndTheFastRunRestartsThemAll)
{
    start();
    // A visible arrow counts as one already running. Of the six only five are then started, so the
    // running one is not sent back to its beginning.
    named("Scrolling_Arrow2")->setVisible(true);
    // The map looks at its arrows only on some updates: 16 brings no call at all, 100 starts every
    // arrow that is still hidden.
    map->update(16);
    EXPECT_TRUE(calls().empty());
    map->update(100);
    EXPECT_EQ(calls("scroll").size(), 5u) << "the visible arrow runs already";
    EXPECT_EQ(calls("scrollRightToLeft").front(), "scrollRightToLeft SCENE_MAP Scrolling_Arrow1 1");
    lua->runString("calls = {}");
    send("DelayBackgroundArtScrolling");
    // The fast run takes all six, the visible one included. Three go from right to left, which
    // leaves the other three for the opposite direction.
    EXPECT_EQ(calls("fastScroll").size(), 6u);
    EXPECT_EQ(calls("fastScrollRightToLeft").size(), 3u);
}

// The script flies each sprite in from where the set-up found it; a sprite
// left where the last fly-in ended would start from there and fly nowhere.
TEST_F(SceneMapTest, EveryEntryChoreographyStartsFromThePlacesRecordedAtSetUp)
{
    start();
    // Runs twice, because a place recorded anew at the end of the first showing would only spoil
    // the second.
    for (int show = 0; show < 2; ++show) {
        SCOPED_TRACE(show);
        // Moves both sprites far from their template places, as a finished fly-in would. The start
        // must put them back at 100, 150 and 100, 500 before the script is called.
        named("BROCHURE_HOLDER")->setPosition(-400.0f, 900.0f);
        named("SHELF_MASK")->setPosition(3.0f, 4.0f);
        lua->runString("calls = {}");
        map->startEntryChoreography();
        EXPECT_FLOAT_EQ(named("BROCHURE_HOLDER")->x(), 100.0f);
        EXPECT_FLOAT_EQ(named("BROCHURE_HOLDER")->y(), 150.0f);
        EXPECT_FLOAT_EQ(named("SHELF_MASK")->x(), 100.0f);
        EXPECT_FLOAT_EQ(named("SHELF_MASK")->y(), 500.0f);
        EXPECT_EQ(calls(), (std::vector<std::string>{"choreographSprite entry BROCHURE_HOLDER BROCHURE_HOLDER 2",
                                                     "choreographSprite entry SHELF_MASK SHELF_MASK 2",
                                                     "startSequence_OnEntry SCENE_MAP 1500",
                                                     "updateBrochureStars SCENE_MAP 3000"}));
    }
}

// A choreography name is read as text, as Lua reads it: a name written as a
// number still names its sprite; a value of another kind names none.
TEST_F(SceneMapTest, AChoreographyNameWrittenAsANumberStillNamesItsSprite)
{
    start();
    SmartPtr<Sprite> numbered = new Sprite(7.0f, 8.0f, 10.0f, 10.0f);
    numbered->setName("12");
    numbered->becomeChildOf(map.get());
    // Of the three entries only the number gives a name. The boolean and the table are skipped
    // like a missing name, so a single record remains.
    lua->runString("choreographyEntries = { {}, { { name = 12 }, { name = true }, { name = {} } } }");
    const auto records = nookery6::recordChoreography(*map, "choreographyEntries", 2);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]->name.str(), "12");
    EXPECT_FLOAT_EQ(records[0]->x, 7.0f);
}

// Each recorded name is sought through the scene and later flown by a
// script call: a list far longer than any game's is read up to a bound.
TEST_F(SceneMapTest, AChoreographyListIsReadUpToABound)
{
    start();
    // Every entry names the same sprite, and duplicates are kept, so the size shows the bound
    // alone: 1100 entries go in and 1024 are read.
    lua->runString("local list = {} for i = 1, 1100 do list[i] = { name = 'BROCHURE_HOLDER' } end "
                   "choreographyEntries = { {}, list }");
    EXPECT_EQ(nookery6::recordChoreography(*map, "choreographyEntries", 2).size(), 1024u);
}

// Once a round is starting, the map's moving parts stop and stay away: a
// panel sliding in or an arrow starting again would run over the round's
// fly-off.
TEST_F(SceneMapTest, ARoundStartStopsTheScrollingAndKeepsThePanelsOut)
{
    start();
    makePlayable();
    // The first click selects, and the second one below starts the round. The wait cursor is
    // turned off in between, so that the start itself has to bring it back.
    SceneMap::onBrochureClicked(brochure(2));
    brochure(2)->setChecked(true);
    lua->runString("calls = {}");
    send("turnOffWaitCursor");
    SceneMap::onBrochureClicked(brochure(2));
    ASSERT_TRUE(map->startingRound());
    EXPECT_TRUE(map->waitCursorShown()) << "the round's departure waits under the wait cursor";
    EXPECT_TRUE(calls("choreographSprite").empty()) << "the map flies nothing out";
    // Seven cancellations are expected, the name strip and six arrows. Both lists are sorted
    // before the comparison, as the order in which they stop does not matter.
    std::vector<std::string> cancelled = {"cancelAllAnims Scrolling_Location_Name"};
    for (int i = 1; i <= 6; ++i) {
        cancelled.push_back("cancelAllAnims Scrolling_Arrow" + std::to_string(i));
        EXPECT_FALSE(named("Scrolling_Arrow" + std::to_string(i))->isVisible()) << i;
    }
    std::vector<std::string> got = calls("cancelAllAnims");
    std::sort(got.begin(), got.end());
    std::sort(cancelled.begin(), cancelled.end());
    EXPECT_EQ(got, cancelled);

    lua->runString("calls = {}");
    // The same update starts hidden arrows on an idle map. Here all six are hidden, so only the
    // starting round can hold them back.
    map->update(100);
    EXPECT_TRUE(calls("scroll").empty()) << "no arrow starts again";

    auto* panel = dynamic_cast<Sprite*>(named("LocationLocalizedMap_BLANK"));
    auto* promo = dynamic_cast<Sprite*>(named("LocationPromoPanel_BLANK"));
    // Places the panel where sliding out leaves it. The message to slide in must then neither show
    // nor move it, even after enough time for a whole slide.
    panel->setPosition(-130.0f, 100.0f);
    send("slideInPanels");
    run(500);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(promo->isVisible());
    EXPECT_FLOAT_EQ(panel->x(), -130.0f);
}

// The script drives the map by these messages; each runs its own step and
// no other (a step that a message lost or a neighbour's step in its place
// would leave the map half built on screen).
TEST_F(SceneMapTest, EachScriptMessageRunsItsStep)
{
    start();
    // The recorder script does not define these two functions, so they are added here in the same
    // style, after start() has put the map on screen.
    lua->runString("function fadeOutMapDot() table.insert(calls, 'fadeOutMapDot') end "
                   "function fadeInMapDot() table.insert(calls, 'fadeInMapDot') end");
    auto* play = dynamic_cast<Button*>(named("Button_PlayGame"));
    auto* panel = dynamic_cast<Sprite*>(named("LocationLocalizedMap_BLANK"));
    auto* highlight = named("TRIP_SELECT_HILITE");
    auto* scrolling = dynamic_cast<Sprite*>(named("Scrolling_Location_Name"));
    auto called = [&](const char* name) { return !calls(name).empty(); };
    // Before puts the map in a state that the message has to change, and done tells whether it
    // did. Without the first, a row could pass because the state was already right.
    struct Case {
        const char* message;
        std::function<void()> before;
        std::function<bool()> done;
    };
    // All rows share one map, so each one works on what the earlier ones left. The row that
    // requests the bonus scene comes last, because it ends the map's turn on screen.
    const Case cases[] = {
        {"enablePlayButton", [&] { play->setEnabled(false); }, [&] { return play->isEnabled(); }},
        {"disablePlayButton", [&] { play->setEnabled(true); }, [&] { return !play->isEnabled(); }},
        {"hideMapDot", [&] { named("LEGEND_MAP_DOT")->setVisible(true); },
         [&] { return !named("LEGEND_MAP_DOT")->isVisible(); }},
        {"turnOnWaitCursor", [&] { send("turnOffWaitCursor"); }, [&] { return map->waitCursorShown(); }},
        {"fadeOutMapDot", [] {}, [&] { return called("fadeOutMapDot"); }},
        {"fadeInMapDot", [] {}, [&] { return called("fadeInMapDot"); }},
        {"fadeInLegend", [] {}, [&] { return called("startLegendTextSound"); }},
        {"fadeOutTripSelectedHighlight", [] {}, [&] { return called("fadeOutTripSelectedHighlight"); }},
        {"updateSelectedTrip", [&] { highlight->setPosition(300.0f, 300.0f); },
         [&] { return highlight->x() == 10.0f; }},
        {"updateTripButtonsAndSelector", [&] { brochure(1)->setEnabled(true); },
         [&] { return map->tripKinds()[0] == 1 && !brochure(1)->isEnabled() && map->selectedCommand().empty(); }},
        {"disableLocationBrochures", [&] { brochure(2)->setEnabled(true); },
         [&] { return !brochure(2)->isEnabled() && called("killBrochureStars"); }},
        {"updateLocationsInSequence", [&] { brochure(3)->setEnabled(true); },
         [&] {
             // The list still counts the four playable locations while their buttons are off. Only
             // the next message brings them alive through the script.
             return !brochure(3)->isEnabled() && map->enabledBrochures().size() == 4u && !called("enableLocation");
         }},
        {"fadeInLocationsInSequence", [] {}, [&] { return called("enableLocation"); }},
        {"updateBrochureHighlight", [&] { player->currentContainer = 3; },
         [&] { return brochure(3)->isChecked() && map->selectedCommand() == "GoLevel_3"; }},
        {"updateScrollLocaleNameAgain", [&] { scrolling->setPosition(-200.0f, 0.0f); },
         [&] { return called("updateScrollingLocaleName"); }},
        {"slideOutPanels", [&] { panel->setPosition(20.0f, 100.0f); },
         [&] {
             // The slide takes time, so this check lets it run out before it measures. The panel
             // must end within half a unit of -130.
             run(500);
             return std::abs(panel->x() + 130.0f) < 0.5f;
         }},
        {"slideInPanels", [&] { panel->setPosition(-130.0f, 100.0f); },
         [&] {
             run(500);
             return std::abs(panel->x()) < 0.5f;
         }},
        {"removeSceneMap", [&] { lua->runString("containerToUse = nil"); },
         [&] { return requested() && requested()->name() == "SCENE_BONUS_1"; }},
    };
    for (const Case& c : cases) {
        c.before();
        // Cleared after the preparation, which may call script functions itself, so that only the
        // calls of the message under test count.
        lua->runString("calls = {}");
        send(c.message);
        EXPECT_TRUE(c.done()) << c.message;
    }
}

TEST_F(SceneMapTest, HidingTheMapRemovesItAndTheMenusPreparedRound)
{
    start();
    // Creates a bonus round from its template under the name SCENE_GAME, the round prepared in
    // advance that has to go when the map is hidden.
    scenes->createScene("SCENE_BONUS_1", "SCENE_GAME");
    player->replayingRound = true;
    // Brochure 1 is the selected start location and so is already checked. Enabling it too lets
    // both states be seen to be reset.
    brochure(1)->setEnabled(true);
    map->hide();
    EXPECT_FALSE(player->replayingRound);
    EXPECT_FALSE(brochure(1)->isEnabled());
    EXPECT_FALSE(brochure(1)->isChecked());
    EXPECT_EQ(scenes->getScene("SCENE_GAME"), nullptr);
    // The test's own reference keeps the map valid after it has left the scene list, so it can be
    // looked for by pointer.
    EXPECT_EQ(std::count(scenes->scenes().begin(), scenes->scenes().end(), map), 0);
}

TEST_F(SceneMapTest, ABrochureThatAScriptRemovedStaysValidOffTheMap)
{
    start();
    makePlayable();
    // A script takes a brochure off the map; the purge at the end of the
    // frame releases it.
    lua->runString("scene:child('LocationBrochure_2', true):removeFromParent()");
    // Run by hand, since the test does not go through a full frame here. Afterwards only the map's
    // own reference keeps the brochure alive.
    GameNode::purgeObsolete(root.get());
    lua->runString("calls = {}");
    // A point far outside hits no brochure, so all sixteen are told to slide down. That passes
    // through the removed one as well, which must still be a valid object.
    map->onMouseMove(MouseMessageData(-1000, -1000));
    EXPECT_EQ(calls("slideDownBrochure").size(), 16u) << "the removed one is held, off the map";
    EXPECT_EQ(brochure(2)->parent(), nullptr);
}

// The map among the whole game's services, its sound manager included.
class SceneMapSoundTest : public nookery6_test::GameDialogTest {};

TEST_F(SceneMapSoundTest, TheMapBringsBackTheSoundThatARoundLeftMuted)
{
    data.write("script/Map.lua", "vtx = vtx or {}\nvtx.SceneMap = vtx.SceneMap or {}\n");
    // The template has no component nodes at all, so the map also has to come up without them.
    startWithFiles({{"templates.xml", "<root><Node id='scenes'><SceneMap id='SCENE_MAP'/></Node></root>"}});
    // A player is added before the map is created, as the map reads its trip and location from
    // one.
    ASSERT_TRUE(app->playerManager()->addPlayer(std::make_shared<Nookery6Player>(UTF8String("Ann"))));
    // Stands for the state a round may leave behind. The map has to undo it on its own when it is
    // shown, as nothing else in the test unmutes the sound.
    app->soundManager()->setMuted(true);
    scenes->createScene("SCENE_MAP", "");
    scenes->gotoScene("SCENE_MAP");
    frames(16, 2);
    ASSERT_NE(dynamic_cast<SceneMap*>(scenes->currentScene()), nullptr);
    EXPECT_FALSE(app->soundManager()->isMuted());
}

} // namespace
