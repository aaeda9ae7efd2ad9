// The blitz menu, the best-time screen, the trophy room and the high-score
// dialog on Nookery6's application with small templates.
#include "engine/frame/data/PropertyValue.h"
#include "engine/frame/data/PropertyVector.h"
#include "engine/frame/lua/LuaState.h"
#include "engine/frame/players/HighScoreManager.h"
#include "engine/frame/players/HighScoreTable.h"
#include "engine/frame/players/PlayerManager.h"
#include "engine/frame/runtime/Message.h"
#include "engine/gui/Switch.h"
#include "games/nookery6/app/Nookery6GameSettings.h"
#include "games/nookery6/app/Nookery6Player.h"
#include "games/nookery6/app/Nookery6ScoreEntry.h"
#include "games/nookery6/dialogs/DialogHighScore.h"
#include "games/nookery6/dialogs/DialogMedium.h"
#include "games/nookery6/rounds/SceneGameBase.h"
#include "games/nookery6/screens/SceneBlitzMenu.h"
#include "games/nookery6/screens/SceneBlitzTimes.h"
#include "games/nookery6/screens/SceneTrophy.h"
#include "games/nookery6/tests/GameDialogTestSupport.h"
#include "games/nookery6/tests/RoundTestSupport.h"
#include "testing/HttpTestServer.h"
#include "testing/LogCapture.h"

#include <algorithm>
#include <chrono>
#include <numeric>
#include <thread>

using namespace nookery6;
using namespace nookery6_test;
using testing_support::HttpReply;
using testing_support::HttpTestServer;

namespace {

// Drives the blitz menu, the best-time screen, the trophy room and the high-score dialog through
// real scene changes, messages and timed frames. One template string supplies the scenes, texts,
// rounds and dialogs, and its numbers (positions, sizes, location names) reappear in the
// expectations, so the two must be changed together. The fixture loads that string with the
// address of a local HTTP server and adds a player; a test then sets the player's progress before
// it enters a scene, because the scenes build their state from it. Online answers are scripted on
// the server and awaited by polling, while animations are stepped with frames of known length.
constexpr int kNoTime = Nookery6Player::kNoTime;

// Builds one component whose tag is the class to create and whose name is what the scene looks it
// up by. Width and height both take size, so a caller that gives none gets a 40 by 40 node.
std::string squareNode(const std::string& type, const std::string& name, int x, int y, int size = 40)
{
    return "<" + type + "><String id='name'>" + name + "</String><Float id='x'>" + std::to_string(x)
        + "</Float><Float id='y'>" + std::to_string(y) + "</Float><Float id='width'>" + std::to_string(size)
        + "</Float><Float id='height'>" + std::to_string(size) + "</Float></" + type + ">";
}

// Each scene is 800 by 600. The zoom checks rely on this width: the middle they expect a trophy to
// reach is x = 400.
std::string scene(const std::string& type, const std::string& id, const std::string& components)
{
    return "<" + type + " id='" + id + "'><Float id='width'>800</Float><Float id='height'>600</Float>"
        + "<Vector id='components'>" + components + "</Vector></" + type + ">";
}

// Joins all texts, scenes and dialogs into one document with the three nodes properties, scenes
// and dialogs. The request URL is a parameter because the test server's address is known only at
// run time.
std::string blitzTemplates(const std::string& requestUrl)
{
    // The rounds' texts: the names of locations and bonus modes are kept
    // once per process.
    std::string texts = roundTexts() + "<String id='BUNCH_OF_ZEROS'>0:00</String><String id='HIGHSCORE_REQUEST_URL'>"
        + requestUrl
        + "</String><String id='CTEXT_HIGHSCORE_PLACE_ONLINE'>Place</String>"
          "<String id='CTEXT_HIGHSCORES_ERROR'>Error</String><String id='CTEXT_HIGHSCORES_UPDATING'>Wait</String>";
    std::string rounds;
    // Every location n gets a text, a zoom offset and an empty round under the id "n_Ln". For n =
    // 5 that is the text "At L5", the offset (50, -20) and the round "5_L5". The offset differs
    // for each location, so a lookup with the wrong number shows up in the zoom test.
    for (int n = 1; n <= 16; ++n) {
        const std::string t = std::to_string(n);
        texts += "<String id='MAP_LEGEND_LOCATION_" + t + "'>At L" + t + "</String><Float id='TROPHY_GROWN_X_" + t
            + "'>" + std::to_string(10 * n) + "</Float><Float id='TROPHY_GROWN_Y_" + t + "'>-20</Float>";
        rounds += "<SceneGame id='" + t + "_L" + t + "'/>";
    }
    // The resting and the swollen scale of a trophy; the pointer test expects 0.5 before and after
    // a pulse and 0.6 at its peak.
    texts += "<Float id='TROPHY_SMALL_SIZE'>0.5</Float><Float id='TROPHY_BULGE_SIZE'>0.6</Float>";
    std::string times = squareNode("Sprite", "DlgBackLarge", 0, 0, 800) + squareNode("Switch", "BUTTON_LOCAL", 450, 60)
        + squareNode("Switch", "BUTTON_GLOBAL", 500, 60) + squareNode("Button", "ScrollUp", 740, 185)
        + squareNode("Button", "ScrollDown", 740, 450) + squareNode("Sprite", "global_local_title", 440, 120, 300)
        + label("ICON_BEST_TIME_LABEL", 400, 510) + squareNode("Sprite", "Scrolling_Location_Name", 600, 40);
    for (int n = 1; n <= 16; ++n)
        times += squareNode("Switch", "LocationBrochure_" + std::to_string(n), 30, 30 * n);
    // The arrows start at x = -80, outside the 800 wide scene, so they have to be moved before
    // they can be seen.
    for (int k = 1; k <= 6; ++k)
        times += squareNode("Sprite", "Scrolling_Arrow" + std::to_string(k), -80, 500);
    // Both exit buttons sit on the same spot, which works because the room shows just one of them,
    // depending on where it was entered from.
    std::string trophies = squareNode("Button", "BUTTON_MAINMENU", 600, 540)
        + squareNode("Button", "BUTTON_MAP", 600, 540) + label("LABEL_Player_Name", 600, 20)
        + label("Label_Title", 300, 100) + label("Label_Trophy_Description", 300, 400)
        + label("Label_Trophy_Location", 300, 460) + label("Label_Zoom_Dismiss", 300, 540);
    // There are 18 trophies but just 16 notes for unearned ones. The numbering differs as well:
    // trophies and unearned labels count from 0, post-its from 1, so Trophy_3 goes with postit_4.
    for (int i = 0; i < 18; ++i) {
        trophies += squareNode("SpriteTrophy", "Trophy_" + std::to_string(i), 40 * i + 20, 200)
            + squareNode("Sprite", "postit_" + std::to_string(i + 1), 40 * i + 20, 200);
        if (i < 16)
            trophies += label("Label_Unearned_" + std::to_string(i), 40 * i + 20, 200, 40);
    }
    // The pattern of one high-score row: a panel with the three columns place, name and score as
    // its children. The dialog repeats it for its rows, so the tests can ask for columns by row
    // index.
    const std::string row = "<Sprite id='panel'><Float id='y'>50</Float><Float id='width'>500</Float>"
                            "<Float id='height'>20</Float><Vector id='children'>"
        + label("LABEL_PLACE", 0, 0, 40) + label("LABEL_NAME", 50, 0) + label("LABEL_SCORE", 400, 0, 80)
        + "</Vector></Sprite>";
    // Rows that lack a column, or hold a column of the wrong kind.
    const std::string highScoreButtons = label("LABEL_MESSAGE", 20, 10) + label("LABEL_PLACE", 20, 380)
        + button("Button", "BUTTON_OK", 240, 420) + button("Button", "BUTTON_PREV", 40, 420)
        + button("Button", "BUTTON_NEXT", 440, 420);
    std::string partialRows;
    // Each id gets the same buttons and labels as the complete dialog and differs in its row
    // alone. The third one does have a LABEL_SCORE, but as a Sprite, so a lookup by name succeeds
    // and the check of the type has to catch it.
    for (const auto& [id, columns] : std::vector<std::pair<std::string, std::string>>{
             {"DIALOG_HIGHSCORE_NO_SCORE", label("LABEL_PLACE", 0, 0, 40) + label("LABEL_NAME", 50, 0)},
             {"DIALOG_HIGHSCORE_NO_NAME", label("LABEL_PLACE", 0, 0, 40) + label("LABEL_SCORE", 400, 0, 80)},
             {"DIALOG_HIGHSCORE_SPRITE_SCORE", label("LABEL_PLACE", 0, 0, 40) + label("LABEL_NAME", 50, 0)
                                                   + squareNode("Sprite", "LABEL_SCORE", 400, 0)}})
        partialRows += dialog("DialogHighScore", id, highScoreButtons,
                              "<Sprite id='panel'><Float id='y'>50</Float><Float id='width'>500</Float>"
                              "<Float id='height'>20</Float><Vector id='children'>"
                                  + columns + "</Vector></Sprite>");
    // The best-times question has its own template, with a switch for sharing in addition to the
    // usual header, message and button. The complete high-score dialog comes last and is the one
    // with all three columns in its row.
    const std::string dialogs = partialRows + mediumDialog("DIALOG_MEDIUM")
        + dialog("DialogMedium", "DIALOG_MEDIUM_BLITZTIMES",
                 label("HEADER", 20, 20) + label("MESSAGE", 20, 80) + button("Button", "BUTTON_CENTER", 160, 300)
                     + button("Switch", "SWITCH_SHARE_BEST_TIMES", 160, 200))
        + dialog("DialogHighScore", "DIALOG_HIGHSCORE", highScoreButtons, row);
    return "<root><Node id='properties'>" + texts + "</Node><Node id='scenes'>"
        + scene("SceneBlitzMenu", "SCENE_BLITZ", squareNode("Sprite", "DlgBackLarge", 0, 0, 800))
        + scene("SceneBlitzTimes", "SCENE_BLITZ_TIMES", times) + scene("SceneTrophy", "SCENE_TROPHY", trophies) + rounds
        + "<SceneNookery6 id='SCENE_SELECTION'/>"
        + "</Node><Node id='dialogs'>" + dialogs + "</Node></root>";
}

// The game with a player Ann on trip 1.
class BlitzScreensTest : public GameDialogTest {
protected:
    // The server is a member, so it already exists when this runs and its URL can be written into
    // the templates. The player is kept in the fixture so that a test can change progress,
    // trophies and times directly before it enters a scene.
    void SetUp() override
    {
        startWithFiles({{"templates.xml", blitzTemplates(server.url("/hs"))}});
        player = std::make_shared<Nookery6Player>(Vantor::UTF8String("Ann"));
        ASSERT_TRUE(app->playerManager()->addPlayer(player));
    }
    // Creates the named scene, makes it the current one and runs three frames of 16 ms, so the
    // scene has been entered when the caller gets it. A test that must set something on the scene
    // between creation and entry cannot use this. The check is an EXPECT because GoogleTest's
    // ASSERT macros work only in functions returning void; with a wrong type the caller receives a
    // null pointer.
    template <class T>
    Vantor::SmartPtr<T> enter(const std::string& name)
    {
        Vantor::SmartPtr<T> made = scenes->createScene(name, "").template cast<T>();
        EXPECT_TRUE(made);
        scenes->gotoScene(name);
        frames(16, 3);
        return made;
    }
    void tick(int ms = 16)
    {
        Vantor::GameNode::tickTree(app->gameTree().get(), ms);
        frame(ms);
    }
    std::shared_ptr<Nookery6GameSettings> settings() const
    {
        return std::dynamic_pointer_cast<Nookery6GameSettings>(app->gameSettings());
    }
    // Counts direct children alone, without going deeper into the tree. The dynamic_cast also
    // accepts classes derived from T.
    template <class T>
    static int childrenOf(Vantor::GameNode* parent)
    {
        int count = 0;
        for (Vantor::GameNode* each = parent->firstChild(); each; each = each->nextSibling())
            count += dynamic_cast<T*>(each) ? 1 : 0;
        return count;
    }
    // Null both when no scene was requested and when the requested one is no game round, so one
    // comparison with nullptr covers every way of not starting a round.
    SceneGameBase* requestedRound() const { return dynamic_cast<SceneGameBase*>(scenes->requestedScene()); }

    HttpTestServer server;
    std::shared_ptr<Nookery6Player> player;
};

// Needs no application: the rule depends on the location number, the highest trip and the
// completed flag alone. Location 6 is open from the start, even for a trip of 0 or below; trip 2
// adds location 1 and trip 3 adds location 7. A completed game opens all sixteen whatever the trip
// is.
TEST(BlitzRules, LocationsOpenInTheUnlockOrder)
{
    struct Case {
        int highestTrip;
        bool completed;
        std::vector<int> open;
    };
    std::vector<int> all(16);
    std::iota(all.begin(), all.end(), 1);
    for (const Case& c : {Case{-5, false, {6}}, Case{0, false, {6}}, Case{1, false, {6}}, Case{2, false, {1, 6}},
                          Case{3, false, {1, 6, 7}}, Case{16, false, all}, Case{99, false, all}, Case{0, true, all}}) {
        std::vector<int> open;
        // Runs from 0 to 17, one past each end, so that the numbers just outside 1 to 16 are shown
        // to be refused even when everything is open.
        for (int n = 0; n <= 17; ++n)
            if (isBlitzLocationAvailable(n, c.highestTrip, c.completed))
                open.push_back(n);
        EXPECT_EQ(open, c.open) << c.highestTrip << (c.completed ? " completed" : "");
    }
}

TEST_F(BlitzScreensTest, ANewPlayerSeesOneOpenWindowAndTheTutorialOnce)
{
    // Times are stored in milliseconds at the location number minus 1, so index 5 belongs to
    // location 6, and 83000 ms is 83 seconds, shown as 1:23.
    player->blitzBestTime[5] = 83000;
    auto menu = enter<SceneBlitzMenu>("SCENE_BLITZ");
    ASSERT_EQ(menu->buttons().size(), 16u);
    // The windows are indexed by grid position, which is not the location number minus 1: location
    // 6 sits at position 6. Position 5 belongs to another location, and the check of its label
    // below would fail if the times were looked up by position.
    Vantor::Button* library = menu->buttons()[6].get();
    EXPECT_EQ(library->command(), "START_BLITZ_6");
    EXPECT_FLOAT_EQ(library->x(), 404.0f);
    EXPECT_FLOAT_EQ(library->y(), 146.0f);
    for (std::size_t i = 0; i < 16; ++i) {
        SCOPED_TRACE(i);
        // With the player still at the start, location 6 is the one open location. Its window is
        // enabled, has no lock, shows its time and uses plaque frame 1; the other fifteen are the
        // exact opposite in all four points.
        const bool open = i == 6;
        EXPECT_EQ(menu->buttons()[i]->isEnabled(), open);
        EXPECT_EQ(menu->locks()[i]->isVisible(), !open);
        EXPECT_EQ(menu->bestTimeLabels()[i]->isVisible(), open);
        EXPECT_EQ(menu->bestTimeFrames()[i]->currentFrame(), open ? 1 : 0);
    }
    EXPECT_EQ(menu->bestTimeLabels()[6]->text().str(), "1:23");
    EXPECT_EQ(menu->bestTimeLabels()[5]->text().str(), "0:00") << "locked: the no-time text, hidden";
    EXPECT_TRUE(player->seenTutorial[SceneBlitzMenu::kTutorial]);
    EXPECT_EQ(childrenOf<DialogMedium>(menu.get()), 1);

    // The first menu, which still holds its tutorial dialog, is removed before a second one is
    // entered. The player's flag is what has to survive between the two.
    scenes->removeScene(menu.get());
    auto again = enter<SceneBlitzMenu>("SCENE_BLITZ");
    EXPECT_EQ(childrenOf<DialogMedium>(again.get()), 0) << "the tutorial comes once";
}

TEST_F(BlitzScreensTest, OnlyAnOpenLocationStartsABlitzRound)
{
    // Opens all locations, so a refusal in the first loop can come from the message alone and not
    // from a lock. Marking the tutorial as seen keeps its dialog out of the way.
    player->highestTrip = 16;
    player->seenTutorial[SceneBlitzMenu::kTutorial] = true;
    // The refused forms are an empty message, the prefix without a number, the numbers just
    // outside 1 to 16, a letter in place of the number and the prefix not at the start.
    for (const char* refused :
         {"", "START_BLITZ_", "START_BLITZ_17", "START_BLITZ_0", "START_BLITZ_x", "xSTART_BLITZ_3"}) {
        auto menu = enter<SceneBlitzMenu>("SCENE_BLITZ");
        menu->handleMessage(refused, nullptr);
        EXPECT_EQ(requestedRound(), nullptr) << refused;
        scenes->removeScene(menu.get());
    }
    // The second message pins down how the number is read: both occurrences of the prefix drop
    // out, and the remaining digits 1 and 2 join to 12. The round's name then follows the pattern
    // of the templates, "12_L12".
    for (const auto& [message, location] :
         std::vector<std::pair<std::string, int>>{{"START_BLITZ_12", 12}, {"START_BLITZ_1START_BLITZ_2", 12}}) {
        auto menu = enter<SceneBlitzMenu>("SCENE_BLITZ");
        menu->handleMessage(message, nullptr);
        ASSERT_NE(requestedRound(), nullptr) << message;
        EXPECT_EQ(requestedRound()->name(), std::to_string(location) + "_L" + std::to_string(location));
        EXPECT_EQ(player->currentContainer, location);
        // Clears the request before the menu goes, so the next pass cannot mistake this round for
        // its own.
        scenes->setNextScene(nullptr);
        scenes->removeScene(menu.get());
    }
    // Back on trip 1, location 12 is locked although its number is valid. The same message that
    // started a round above must now start none and be written to the log.
    player->highestTrip = 1;
    auto menu = enter<SceneBlitzMenu>("SCENE_BLITZ");
    testing_support::LogCapture log;
    menu->handleMessage("START_BLITZ_12", nullptr);
    EXPECT_EQ(requestedRound(), nullptr) << "a locked location starts nothing";
    EXPECT_TRUE(log.contains("START_BLITZ_12"));
}

TEST_F(BlitzScreensTest, TheBackAndBestTimesButtonsLeadToTheirScreens)
{
    player->seenTutorial[SceneBlitzMenu::kTutorial] = true;
    // The request is checked without running a frame, so the change of scene has been asked for
    // but not carried out. It is cleared after each pass for the same reason as with the rounds.
    for (const auto& [message, next] : std::vector<std::pair<std::string, std::string>>{
             {"BLITZ_MENU", "SCENE_SELECTION"}, {"BLITZ_HISCORES", "SCENE_BLITZ_TIMES"}}) {
        auto menu = enter<SceneBlitzMenu>("SCENE_BLITZ");
        menu->handleMessage(message, nullptr);
        ASSERT_NE(scenes->requestedScene(), nullptr) << message;
        EXPECT_EQ(scenes->requestedScene()->name(), next) << message;
        scenes->setNextScene(nullptr);
        scenes->removeScene(menu.get());
    }
}

TEST_F(BlitzScreensTest, EachWindowIsDrawnAboveTheBackdropWithItsLabelBetweenLockAndPlaque)
{
    player->seenTutorial[SceneBlitzMenu::kTutorial] = true;
    auto menu = enter<SceneBlitzMenu>("SCENE_BLITZ");
    Vantor::GameNode* backdrop = menu->child("DlgBackLarge", true);
    ASSERT_NE(backdrop, nullptr);
    // Every window was put right after the backdrop, so the last built comes first.
    Vantor::GameNode* sibling = backdrop->nextSibling();
    // Walks the siblings from window 15 down to window 0. The null check in the step lets a chain
    // that is too short fail the comparison instead of crashing.
    for (int i = 15; i >= 0; --i, sibling = sibling ? sibling->nextSibling() : nullptr)
        EXPECT_EQ(sibling, menu->buttons()[static_cast<std::size_t>(i)].get()) << i;
    Vantor::GameNode* window = menu->buttons()[3].get();
    // Siblings are drawn in their order, later ones on top: icon, lock, best-time label, plaque.
    // The whole list is compared, so an additional child or a changed order fails too.
    const std::vector<Vantor::GameNode*> parts{menu->icons()[3].get(), menu->locks()[3].get(),
                                                menu->bestTimeLabels()[3].get(), menu->bestTimeFrames()[3].get()};
    std::vector<Vantor::GameNode*> children;
    for (Vantor::GameNode* each = window->firstChild(); each; each = each->nextSibling())
        children.push_back(each);
    EXPECT_EQ(children, parts);
    EXPECT_EQ(menu->icons()[3]->currentFrame(), 3) << "one icon frame per grid position";
}

TEST_F(BlitzScreensTest, TheBestTimesShowTheChosenOpenLocation)
{
    // Trip 2 opens locations 1 and 6. The player has a time for location 1 alone, so the 0:00 at
    // first and the 0:05 after the switch prove that the label follows the chosen location.
    player->highestTrip = 2;
    player->blitzBestTime[0] = 5000;
    auto times = enter<SceneBlitzTimes>("SCENE_BLITZ_TIMES");
    EXPECT_EQ(times->list().location, 6);
    EXPECT_EQ(times->bestTimeLabel()->text().str(), "0:00");
    // The table is obtained before the scene shows this location, and the entry added to it must
    // appear in the list later. That works because asking again returns the same table, which the
    // high-score manager holds under the name "L1".
    Vantor::HighScoreTable* table = getBlitzTable(1).get();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->maxEntries, 16);
    EXPECT_EQ(getBlitzTable(1).get(), table) << "one table per location";
    EXPECT_EQ(app->highScoreManager()->tables().count("L1"), 1u) << "named after the location";
    // The score is kNoTime minus the time, here for 61000 ms, so a shorter time gives a higher
    // score and a table sorted from high to low puts the fastest first.
    table->addEntry(std::make_shared<Nookery6ScoreEntry>(0, "Ann", kNoTime - 61000, false));

    testing_support::LogCapture log;
    // 17 and 0 are out of range, while 7 is a real location that opens on trip 3 and is still
    // locked on trip 2. After each of them the list has to stay at location 6.
    for (const char* ignored : {"SHOW_BLITZ_TIMES_17", "SHOW_BLITZ_TIMES_0", "SHOW_BLITZ_TIMES_7"})
        times->handleMessage(ignored, nullptr);
    EXPECT_EQ(times->list().location, 6) << "outside 1-16 or locked: ignored";
    EXPECT_TRUE(log.contains("SHOW_BLITZ_TIMES_7"));

    times->handleMessage("SHOW_BLITZ_TIMES_1", nullptr);
    EXPECT_EQ(times->list().location, 1);
    EXPECT_EQ(times->bestTimeLabel()->text().str(), "0:05");
    EXPECT_EQ(times->list().nameLabel(0)->text().str(), "Ann");
    // The brochures are indexed by position, like the menu's windows: position 5 stands for
    // location 1, position 6 for location 6 and position 0 for location 7. The chosen one is
    // checked and disabled, so two different reasons lead to a disabled switch here: being chosen
    // and being locked.
    Vantor::Switch* chosen = times->brochure(5);
    EXPECT_TRUE(chosen->isChecked());
    EXPECT_FALSE(chosen->isEnabled());
    EXPECT_TRUE(times->brochure(6)->isEnabled()) << "location 6 is always open";
    EXPECT_FALSE(times->brochure(0)->isEnabled()) << "location 7 is locked";
    EXPECT_EQ(times->titleSprite()->currentFrame(), 0);
}

// The location's name and the six arrows slide in through the scripts:
// each script is called with the right node and number, only for what is
// still hidden, and the backdrop is moved just under what slides in.
TEST_F(BlitzScreensTest, TheDecorationsSlideInThroughTheirScripts)
{
    // Replaces the four animation functions with recorders, before the scene is entered because
    // entering already calls one of them. Each recorder adds a line with the function, the scene
    // and, if given, the node and the number. The recorders move and show nothing, so whatever
    // becomes visible in this test was made visible by the test itself.
    app->luaState()->runString(R"(
calls = {}
local function record(name)
    return function(scene, node, k)
        local text = name .. " " .. scene:name()
        if node ~= nil then text = text .. " " .. node:name() end
        if k ~= nil then text = text .. " " .. tostring(k) end
        table.insert(calls, text)
    end
end
for _, name in ipairs({ "delayScrollingInBlitz", "updateScrollingLocaleNameBlitzMode",
    "scrollRightToLeftBlitzMode", "scrollLeftToRightBlitzMode" }) do
    _G[name] = record(name)
end)");
    // Returns the recorded lines and empties the list, so that each check sees just the calls made
    // since the previous one. A bare call serves to throw away what has been recorded.
    auto calls = [this] {
        std::vector<std::string> out;
        for (const auto& entry : app->luaState()->getGlobal("calls").get())
            out.push_back(entry.value().toStdString());
        app->luaState()->runString("calls = {}");
        return out;
    };
    player->highestTrip = 2;
    auto times = enter<SceneBlitzTimes>("SCENE_BLITZ_TIMES");
    EXPECT_EQ(calls(), std::vector<std::string>{"delayScrollingInBlitz SCENE_BLITZ_TIMES"});
    auto* name = dynamic_cast<Vantor::Sprite*>(times->child("Scrolling_Location_Name", true));
    Vantor::GameNode* backdrop = times->child("DlgBackLarge", true);
    ASSERT_NE(name, nullptr);
    ASSERT_NE(backdrop, nullptr);
    EXPECT_FALSE(name->isVisible());
    for (int k = 1; k <= 6; ++k)
        EXPECT_FALSE(times->child("Scrolling_Arrow" + std::to_string(k), true)->isVisible()) << k;

    // Plays the part of the delay script reporting back. All six arrows are hidden and are sent in
    // order, 1 and 6 from right to left and 2 to 5 from left to right. The name comes last, which
    // is why the backdrop ends up directly below it.
    times->handleMessage("delayScrollingInBlitz", nullptr);
    EXPECT_EQ(calls(), (std::vector<std::string>{
                           "scrollRightToLeftBlitzMode SCENE_BLITZ_TIMES Scrolling_Arrow1 1",
                           "scrollLeftToRightBlitzMode SCENE_BLITZ_TIMES Scrolling_Arrow2 2",
                           "scrollLeftToRightBlitzMode SCENE_BLITZ_TIMES Scrolling_Arrow3 3",
                           "scrollLeftToRightBlitzMode SCENE_BLITZ_TIMES Scrolling_Arrow4 4",
                           "scrollLeftToRightBlitzMode SCENE_BLITZ_TIMES Scrolling_Arrow5 5",
                           "scrollRightToLeftBlitzMode SCENE_BLITZ_TIMES Scrolling_Arrow6 6",
                           "updateScrollingLocaleNameBlitzMode SCENE_BLITZ_TIMES Scrolling_Location_Name",
                       }));
    EXPECT_FLOAT_EQ(name->x(), 600.0f);
    EXPECT_FLOAT_EQ(name->y(), 40.0f);
    // The frame is the location number minus 1.
    EXPECT_EQ(name->currentFrame(), 5) << "location 6";
    EXPECT_EQ(backdrop->nextSibling(), name) << "drawn just under the name";

    // Arrows the scripts have shown are not sent again; the others go on
    // frames of exactly 0 or 100 ms.
    for (int k = 2; k <= 6; ++k)
        times->child("Scrolling_Arrow" + std::to_string(k), true)->setVisible(true);
    times->update(16);
    EXPECT_TRUE(calls().empty());
    times->update(100);
    EXPECT_EQ(calls(), std::vector<std::string>{"scrollRightToLeftBlitzMode SCENE_BLITZ_TIMES Scrolling_Arrow1 1"});
    EXPECT_EQ(backdrop->nextSibling(), times->child("Scrolling_Arrow1", true));

    times->handleMessage("SHOW_BLITZ_TIMES_1", nullptr);
    // Drops anything recorded while the location changed, so the next check covers the repeat
    // message alone.
    calls();
    // Shown first on purpose: the name was hidden before, and without this the check that the
    // message hides it would pass even if nothing happened.
    name->setVisible(true);
    times->handleMessage("updateScrollLocaleNameAgain", nullptr);
    EXPECT_EQ(calls(),
              std::vector<std::string>{"updateScrollingLocaleNameBlitzMode SCENE_BLITZ_TIMES Scrolling_Location_Name"});
    EXPECT_FALSE(name->isVisible()) << "hidden until its script shows it";
    EXPECT_EQ(name->currentFrame(), 0) << "location 1";
}

TEST_F(BlitzScreensTest, TheGlobalViewOpensAfterTheQuestionWhateverTheAnswer)
{
    // The server fails every request. The view has to switch to global all the same, since it
    // depends on the answer to the question and not on the arrival of a page.
    server.answer("/hs", HttpReply::withStatus(500));
    auto times = enter<SceneBlitzTimes>("SCENE_BLITZ_TIMES");
    ASSERT_TRUE(times->list().onlineScores);
    times->handleMessage("BUTTON_GLOBAL", nullptr);
    EXPECT_FALSE(times->list().global) << "sharing not agreed yet: the question comes first";
    // The scene may have other dialogs open, so the question is picked out by its type. It is then
    // passed along as the sender of the continue message, from which the state of its sharing
    // switch is to be taken.
    DialogMedium* question = nullptr;
    for (const auto& open : times->dialogs())
        if (dynamic_cast<DialogMedium*>(open.get()))
            question = dynamic_cast<DialogMedium*>(open.get());
    ASSERT_NE(question, nullptr);
    times->handleMessage("SHARE_BLITZ_ONLINE_CONTINUE", question);
    EXPECT_TRUE(times->list().global);
    EXPECT_FALSE(settings()->isShareOnline()) << "the switch was left unchecked";
    EXPECT_EQ(times->titleSprite()->currentFrame(), 1);
    EXPECT_FALSE(times->globalSwitch()->isEnabled());
    // Going back to the local view must leave no page request pending.
    times->handleMessage("BUTTON_LOCAL", nullptr);
    EXPECT_FALSE(times->list().global);
    EXPECT_FALSE(times->list().pageRequested());
}

TEST_F(BlitzScreensTest, NewTrophiesAppearOneByOneThenTheRoomIsReady)
{
    // Three new trophies, the last of them without a location (-1), and below them one that was
    // already seen. The seen one has to be on the shelf at full opacity from the first frame,
    // while the new ones start transparent.
    for (int i : {0, 3, 17}) {
        player->gotTrophy[i] = true;
        player->gotTrophyWhere[i] = i == 17 ? -1 : 5;
    }
    player->gotTrophy[1] = player->seenTrophy[1] = true;
    player->gotTrophyWhere[1] = 2;
    Vantor::SmartPtr<SceneTrophy> room = scenes->createScene("SCENE_TROPHY", "").cast<SceneTrophy>();
    ASSERT_TRUE(room);
    // Has to be set after creation and before the room is entered, because the choice of exit
    // button depends on it. That is why this test does not use enter, which would also run more
    // frames than wanted here.
    room->fromMainMenu = true;
    scenes->gotoScene("SCENE_TROPHY");
    frame(16);
    EXPECT_FALSE(room->postIt(1)->isVisible()) << "earned and seen";
    EXPECT_FLOAT_EQ(room->trophy(1)->color().alpha(), 1.0f);
    EXPECT_FLOAT_EQ(room->trophy(0)->color().alpha(), 0.0f);
    EXPECT_FALSE(room->postIt(17)->isVisible()) << "trophies 16 and 17 have no post-it";
    EXPECT_FALSE(room->child("BUTTON_MAP", true)->isVisible());
    // The new trophies already count as seen after the first frame, long before they have all
    // appeared.
    EXPECT_TRUE(player->seenTrophy[0] && player->seenTrophy[3] && player->seenTrophy[17]);
    // Trophy 17 has no base sprite but still has its own picture; trophy 3, earned at a location,
    // has a location sprite.
    EXPECT_EQ(room->trophy(17)->baseSprite(), nullptr);
    ASSERT_NE(room->trophy(17)->trophySprite(), nullptr);
    ASSERT_NE(room->trophy(3)->locationSprite(), nullptr);

    // The 10 ms frames add up to 890, 1090, 2670 and 2720 ms. With one trophy every 900 ms, the
    // first two values lie around the first appearance at 900 ms and the last two around the third
    // at 2700 ms.
    frames(10, 89);
    EXPECT_FLOAT_EQ(room->trophy(0)->color().alpha(), 0.0f) << "the first one comes after 900 ms";
    frames(10, 20);
    EXPECT_GT(room->trophy(0)->color().alpha(), 0.0f);
    frames(10, 158);
    EXPECT_FALSE(room->isReady());
    frames(10, 5);
    EXPECT_TRUE(room->isReady()) << "ready as the third appears, at 2700 ms";
}

TEST_F(BlitzScreensTest, AZoomedTrophyShowsItsTextsAndTheRoomFreesItself)
{
    for (int i : {3, 17}) {
        player->gotTrophy[i] = player->seenTrophy[i] = true;
        player->gotTrophyWhere[i] = i == 17 ? -1 : 5;
    }
    Vantor::SmartPtr<SceneTrophy> room = enter<SceneTrophy>("SCENE_TROPHY");
    frames(16, 2);
    ASSERT_TRUE(room->isReady()) << "nothing new: ready on the next tick";
    // Location 5 gives (10 * 5, -20) from the templates. The -1 of a trophy without a location
    // gives no offset at all, so such a trophy zooms to the exact middle.
    EXPECT_EQ(room->grownPosition(5), std::make_pair(50.0f, -20.0f));
    EXPECT_EQ(room->grownPosition(-1), std::make_pair(0.0f, 0.0f));

    room->selectTrophy(3);
    EXPECT_EQ(room->grownIndex(), 3);
    EXPECT_TRUE(room->isLockedOut());
    EXPECT_EQ(room->locationLabel()->text().str(), "At L5");
    room->selectTrophy(17);
    EXPECT_EQ(room->grownIndex(), 3) << "nothing while locked out";
    // 320 ms pass without the message that normally ends the lockout. If the room depended on that
    // message alone, a script that never answers would block it for good.
    frames(10, 32);
    EXPECT_FALSE(room->isLockedOut()) << "the room frees itself without the script's answer";
    frames(10, 10);
    // The middle of the scene, 400, plus the offset 50 of location 5.
    EXPECT_NEAR(room->trophy(3)->x(), 400.0f + 50.0f, 1.0f);
    room->selectTrophy(17);
    EXPECT_EQ(room->grownIndex(), -1) << "another trophy only sends the zoomed one back";

    testing_support::LogCapture log;
    // Gives the returning trophy 400 ms before the next one is chosen.
    frames(10, 40);
    room->selectTrophy(17);
    EXPECT_EQ(room->grownIndex(), 17);
    EXPECT_EQ(room->locationLabel()->text().str(), "") << "trophy 17 has no location";
    frames(10, 40);
    EXPECT_NEAR(room->trophy(17)->x(), 400.0f, 1.0f) << "zoomed to the middle";
    EXPECT_TRUE(log.contains("no location"));
}

// Pointing: an earned trophy pulses once and asks for the hand while the
// pointer is on it, only once the reveal is over; an unearned one answers
// nothing. Clicks: on an earned trophy it zooms (taken); the next click
// anywhere sends it back (passed on).
TEST_F(BlitzScreensTest, AnEarnedTrophyPulsesUnderThePointerAndAClickZoomsIt)
{
    // Trophy 3 is earned and seen, 4 is earned but new, and 5 is not earned. Trophy 4 is there to
    // keep a reveal running for the first checks.
    player->gotTrophy[3] = player->seenTrophy[3] = true;
    player->gotTrophyWhere[3] = 5;
    player->gotTrophy[4] = true;
    player->gotTrophyWhere[4] = 6;
    Vantor::SmartPtr<SceneTrophy> room = enter<SceneTrophy>("SCENE_TROPHY");
    SpriteTrophy* earned = room->trophy(3);
    SpriteTrophy* unearned = room->trophy(5);
    // One point lies 2 units inside the trophy, the other at y = 500, far below the row that the
    // templates put at y = 200.
    const Vantor::MouseMessageData on(earned->x() + 2.0f, earned->y() + 2.0f, Vantor::MouseMessageData::kLeft);
    const Vantor::MouseMessageData off(earned->x() - 15.0f, 500.0f, Vantor::MouseMessageData::kLeft);
    ASSERT_TRUE(earned->isInside(on));

    frame(16);
    ASSERT_FALSE(room->isReady()) << "trophy 4 is being revealed";
    EXPECT_FALSE(earned->onMouseMove(on)) << "never taken";
    EXPECT_FALSE(room->showsHandCursor()) << "nothing before the reveal ends";
    // Takes the pointer off the trophy before the reveal ends, so that the later move onto it is a
    // fresh arrival. The 950 ms that follow are enough for the single new trophy, which appears
    // after 900.
    earned->onMouseMove(off);
    frames(10, 95);
    ASSERT_TRUE(room->isReady());

    const Vantor::MouseMessageData onUnearned(unearned->x() + 2.0f, unearned->y() + 2.0f);
    EXPECT_FALSE(unearned->onMouseMove(onUnearned));
    EXPECT_FALSE(unearned->onLeftDown(onUnearned)) << "an unearned trophy passes the press on";
    EXPECT_FALSE(room->showsHandCursor());

    EXPECT_FALSE(earned->onMouseMove(on));
    EXPECT_TRUE(room->showsHandCursor());
    // The scale rises from 0.5 to 0.6 in about 300 ms and is back after about 300 more. The
    // pointer stays on the trophy throughout, so a pulse that repeated would show as a scale above
    // 0.5 at the second check.
    frames(10, 30);
    EXPECT_NEAR(earned->scaleX(), 0.6f, 0.02f) << "swollen to the bulge size";
    frames(10, 31);
    EXPECT_NEAR(earned->scaleX(), 0.5f, 0.001f) << "and back on the shelf: one pulse";
    earned->onMouseMove(off);
    EXPECT_FALSE(room->showsHandCursor());

    EXPECT_TRUE(earned->onLeftDown(on));
    EXPECT_EQ(room->grownIndex(), 3);
    // The message with which the script reports the end of the animation; it lifts the lockout at
    // once, with no frame in between.
    room->handleMessage("Trophy lock out done", nullptr);
    EXPECT_FALSE(room->isLockedOut());
    // The second argument is the same false in all three calls, yet the answer changes: the hand
    // shows while a trophy is zoomed, not for trophy 3 on the shelf, and again for -1.
    room->rolloverTrophy(3, false);
    EXPECT_TRUE(room->showsHandCursor()) << "while zoomed any click acts";
    EXPECT_FALSE(room->onLeftDown(off)) << "sending it back passes the click on";
    EXPECT_EQ(room->grownIndex(), -1);
    room->rolloverTrophy(3, false);
    EXPECT_FALSE(room->showsHandCursor());
    room->rolloverTrophy(-1, false);
    EXPECT_TRUE(room->showsHandCursor()) << "no trophy named: the hand";
    // No frame has passed since the zoomed trophy was sent back, so a send-back does not lock the
    // room against the next press. This press goes to the room itself, which finds the trophy
    // under the pointer.
    EXPECT_TRUE(room->onLeftDown(on)) << "a press no trophy took zooms the earned one under it";
    EXPECT_EQ(room->grownIndex(), 3);
}

// Entered from the map, the room names the player, keeps its unearned
// notes readable and its backdrop clear, and offers the way back to the
// map; its main-menu message still takes the player to a new main menu,
// and the room leaves the scene list with its hand cursor given back.
TEST_F(BlitzScreensTest, TheRoomNamesThePlayerAndLeavesForANewMainMenu)
{
    player->gotTrophy[2] = player->seenTrophy[2] = true;
    player->gotTrophyWhere[2] = 4;
    // The main-menu flag is left at its default, which makes this the way in from the map.
    Vantor::SmartPtr<SceneTrophy> room = enter<SceneTrophy>("SCENE_TROPHY");
    EXPECT_EQ(dynamic_cast<Vantor::Label*>(room->child("LABEL_Player_Name", true))->text().str(), "Ann");
    auto* unearned = dynamic_cast<Vantor::Label*>(room->child("Label_Unearned_0", true));
    EXPECT_TRUE(unearned->isVisible());
    EXPECT_FLOAT_EQ(unearned->color().alpha(), 0.9f);
    EXPECT_FLOAT_EQ(room->backdrop()->color().alpha(), 0.0f);
    EXPECT_EQ(room->exitButton(), room->child("BUTTON_MAP", true)) << "not from the main menu";
    EXPECT_FALSE(room->child("BUTTON_MAINMENU", true)->isVisible());

    frames(16, 2);
    // Brings up the hand first, so that its disappearance at the end is a real change.
    room->rolloverTrophy(-1, false);
    ASSERT_TRUE(room->showsHandCursor());
    room->handleMessage("TrophyMainMenu", nullptr);
    EXPECT_FALSE(room->selfInputActive) << "no second command while leaving";
    ASSERT_NE(scenes->requestedScene(), nullptr);
    EXPECT_EQ(scenes->requestedScene()->name(), "SCENE_SELECTION");
    // 960 ms for the room to leave and the new scene to take over. The local pointer keeps the
    // room alive after it has left the list, so its cursor state can still be read.
    frames(16, 60);
    EXPECT_EQ(std::count(scenes->scenes().begin(), scenes->scenes().end(), room), 0);
    EXPECT_FALSE(room->showsHandCursor());
}

TEST_F(BlitzScreensTest, TheHighScoreTableIsToppedUpWithInventedScores)
{
    struct Case {
        std::vector<std::string> names;
        std::vector<int32_t> real;
        std::vector<int32_t> expected;
    };
    // Sixteen invented scores from 16000 down to 1000, best first, as the table holds them.
    std::vector<int32_t> invented;
    for (int k = 16; k >= 1; --k)
        invented.push_back(1000 * k);
    // The real scores 20000 and 500 join the sixteen invented ones, which makes 18 for a table of
    // 16. The two lowest, 1000 and 500, fall out, so a real score can lose its place to an
    // invented one.
    std::vector<int32_t> merged{20000};
    for (int k = 16; k >= 2; --k)
        merged.push_back(1000 * k);
    for (const Case& c :
         {Case{{}, {}, {}}, Case{{"Solo"}, {}, invented}, Case{{"A", "B", "C"}, {20000, 500}, merged}}) {
        Vantor::HighScoreTable table;
        table.maxEntries = 16;
        for (int32_t score : c.real)
            table.addEntry(std::make_shared<Nookery6ScoreEntry>(0, "Real", score, false));
        auto names = std::make_shared<Vantor::PropertyVector>("CTEXT_HIGHSCORE_NAMES");
        for (const std::string& name : c.names)
            names->add(Vantor::PropertyValue::typed("", "String", name));
        // The names come from the application's basic properties, so each case puts its own list
        // there before the table is filled. With an empty list nothing is invented and the log
        // names the property.
        app->basicProperties()->vectorEntry("CTEXT_HIGHSCORE_NAMES") = names;
        testing_support::LogCapture log;
        DialogHighScore::prefill(table);
        std::vector<int32_t> scores;
        for (const auto& entry : table)
            scores.push_back(entry->score());
        EXPECT_EQ(scores, c.expected) << c.names.size() << " names";
        if (c.names.empty()) {
            EXPECT_TRUE(log.contains("CTEXT_HIGHSCORE_NAMES"));
        }
        // A single name has to serve for all sixteen rows, down to the last.
        if (c.names.size() == 1) {
            EXPECT_EQ(table[15]->name().str(), "Solo");
        }
    }
}

// A stored table with no entry limit is topped up once, when short, and
// never again: each opening must not add sixteen more invented scores.
TEST_F(BlitzScreensTest, AStoredTableWithoutALimitIsToppedUpOnlyWhenShort)
{
    auto names = std::make_shared<Vantor::PropertyVector>("CTEXT_HIGHSCORE_NAMES");
    names->add(Vantor::PropertyValue::typed("", "String", "Zed"));
    app->basicProperties()->vectorEntry("CTEXT_HIGHSCORE_NAMES") = names;
    // 3 stored entries get sixteen more, 3 + 16 = 19, and 19 is no longer short at the second and
    // third opening. 17 is just above sixteen and stays as it is.
    for (const auto& [stored, expected] : {std::pair{3, 19}, std::pair{17, 17}}) {
        auto table = std::make_shared<Vantor::HighScoreTable>();
        // A limit of 0 means no limit, so the table never trims itself and a repeated top-up would
        // keep growing it.
        table->maxEntries = 0;
        for (int i = 0; i < stored; ++i)
            table->addEntry(std::make_shared<Nookery6ScoreEntry>(0, "Real", 500 + i, false));
        app->highScoreManager()->getTable("default") = table;
        for (int opening = 1; opening <= 3; ++opening)
            EXPECT_EQ(DialogHighScore::localTable("default")->size(), std::size_t(expected))
                << stored << " stored, opening " << opening;
    }
}

TEST_F(BlitzScreensTest, TheHighScoreDialogCountsPlacesFromOneAndAsksNoPlaceWithoutConsent)
{
    auto names = std::make_shared<Vantor::PropertyVector>("CTEXT_HIGHSCORE_NAMES");
    names->add(Vantor::PropertyValue::typed("", "String", "Zed"));
    app->basicProperties()->vectorEntry("CTEXT_HIGHSCORE_NAMES") = names;
    // Forty entries with scores from 900 downwards. The second carries this installation's own
    // uid, by which its row is found and highlighted; the others have names of 301 characters,
    // which the name column must cut to 20.
    std::string body = "<highscores>";
    for (int i = 0; i < 40; ++i)
        body += "<e><uid>" + std::to_string(i == 1 ? app->highScoreManager()->uid() : 7) + "</uid><name>"
            + (i == 1 ? std::string("Ann") : std::string(300, 'n') + "[") + "</name><score>" + std::to_string(900 - i)
            + "</score></e>";
    server.answerQuery("/hs", {{"action", "range"}}, HttpReply::ok(body + "</highscores>"));
    server.answerQuery("/hs", {{"action", "info"}}, HttpReply::ok("<r><count>40</count><place>4</place></r>"));
    Vantor::SmartPtr<Vantor::Dialog> made = menu->createDialog("DIALOG_HIGHSCORE");
    auto* dialog = dynamic_cast<DialogHighScore*>(made.get());
    ASSERT_NE(dialog, nullptr);
    menu->openDialog(dialog);
    // Opens on the local table: it was empty, so the invented scores fill it and the first row
    // shows 16000. Places are counted from 1 for display, hence 16 for row 15.
    EXPECT_EQ(dialog->placeColumn(0)->text().str(), "1");
    EXPECT_EQ(dialog->scoreColumn(0)->text().str(), "16000");
    EXPECT_EQ(dialog->placeColumn(15)->text().str(), "16");
    EXPECT_EQ(dialog->placeLabel()->text().str(), "Place -") << "no consent: no place asked";

    dialog->toggleTable();
    // Compares the beginning alone, because moving dots may follow the waiting text.
    EXPECT_EQ(dialog->messageLabel()->text().str().rfind("Wait", 0), 0u);
    // The reply travels over a real connection, so this waits in real time: update lets the dialog
    // pick up the reply and the short sleep leaves time for the exchange. The limit of five
    // seconds keeps a lost reply from hanging the test.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (dialog->pageRequested() && std::chrono::steady_clock::now() < until) {
        dialog->update(16);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(dialog->placeColumn(0)->text().str(), "1");
    EXPECT_EQ(dialog->nameColumn(0)->text().str(), std::string(20, 'n'));
    EXPECT_EQ(dialog->nameColumn(1)->text().str(), "Ann");
    EXPECT_TRUE(dialog->highlight()) << "the own row pulses";
    // Without consent to sharing, the player's name must not leave the machine, not even with the
    // request for the global page.
    for (const auto& request : server.requests())
        EXPECT_FALSE(request.hasParameter("name")) << request.query;

    // Consent is given before a new dialog is made, since the question for the player's place is
    // sent as a dialog opens. The first dialog showed that it is not sent otherwise.
    settings()->setShareOnline(true);
    made = menu->createDialog("DIALOG_HIGHSCORE");
    dialog = dynamic_cast<DialogHighScore*>(made.get());
    menu->openDialog(dialog);
    for (int i = 0; i < 2000 && dialog->placeLabel()->text().str() == "Place -"; ++i) {
        dialog->update(16);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(dialog->placeLabel()->text().str(), "Place 5") << "the server's place 4 counts from 0";
}

TEST_F(BlitzScreensTest, AHighScoreRowWithoutAColumnShowsTheOthers)
{
    auto names = std::make_shared<Vantor::PropertyVector>("CTEXT_HIGHSCORE_NAMES");
    names->add(Vantor::PropertyValue::typed("", "String", "Zed"));
    app->basicProperties()->vectorEntry("CTEXT_HIGHSCORE_NAMES") = names;
    // One entry is enough: row 0 gets place 1 and row 1 has to be blank, which tells the global
    // page apart from the sixteen local rows.
    server.answerQuery("/hs", {{"action", "range"}},
                       HttpReply::ok("<highscores><e><uid>7</uid><name>Bo</name><score>90</score></e></highscores>"));
    for (const char* id : {"DIALOG_HIGHSCORE_NO_SCORE", "DIALOG_HIGHSCORE_NO_NAME", "DIALOG_HIGHSCORE_SPRITE_SCORE"}) {
        SCOPED_TRACE(id);
        // Starts before the dialog is created, so that a complaint made while the rows are built
        // is caught as well.
        testing_support::LogCapture log;
        Vantor::SmartPtr<Vantor::Dialog> made = menu->createDialog(id);
        auto* dialog = dynamic_cast<DialogHighScore*>(made.get());
        ASSERT_NE(dialog, nullptr);
        menu->openDialog(dialog);
        EXPECT_EQ(dialog->placeColumn(0)->text().str(), "1");
        dialog->toggleTable();
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (dialog->pageRequested() && std::chrono::steady_clock::now() < until) {
            dialog->update(16);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        EXPECT_EQ(dialog->placeColumn(0)->text().str(), "1");
        EXPECT_EQ(dialog->placeColumn(1)->text().str(), "");
        // Back to the local table, where all sixteen rows have to be filled again in spite of the
        // missing column.
        dialog->toggleTable();
        EXPECT_EQ(dialog->placeColumn(15)->text().str(), "16");
        EXPECT_TRUE(log.contains("LABEL_")) << "the missing column is named";
    }
}

TEST_F(BlitzScreensTest, AFailedPageShowsTheErrorOverDashesAndAFailedPlaceADash)
{
    auto names = std::make_shared<Vantor::PropertyVector>("CTEXT_HIGHSCORE_NAMES");
    names->add(Vantor::PropertyValue::typed("", "String", "Zed"));
    app->basicProperties()->vectorEntry("CTEXT_HIGHSCORE_NAMES") = names;
    // With sharing on, the dialog asks for the place as well as for the page, so both failures can
    // be tested in one go.
    settings()->setShareOnline(true);
    server.answer("/hs", HttpReply::withStatus(500));
    Vantor::SmartPtr<Vantor::Dialog> made = menu->createDialog("DIALOG_HIGHSCORE");
    auto* dialog = dynamic_cast<DialogHighScore*>(made.get());
    ASSERT_NE(dialog, nullptr);
    menu->openDialog(dialog);
    dialog->toggleTable();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Waits for both requests, as either may end first. The assertion after the loop separates a
    // timeout from a wrong text.
    while ((dialog->pageRequested() || dialog->placeRequested()) && std::chrono::steady_clock::now() < until) {
        dialog->update(16);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_FALSE(dialog->pageRequested() || dialog->placeRequested()) << "the requests never ended";
    EXPECT_EQ(dialog->placeLabel()->text().str(), "Place -");
    // The dots are stopped: the error text stays while time goes on.
    frames(300, 5);
    EXPECT_EQ(dialog->messageLabel()->text().str(), "Error");
    // A failed page leaves the place column blank and puts dashes into the name and score columns,
    // down to the last row.
    EXPECT_EQ(dialog->placeColumn(0)->text().str(), "");
    EXPECT_EQ(dialog->nameColumn(0)->text().str(), "-");
    EXPECT_EQ(dialog->scoreColumn(15)->text().str(), "-");
}

} // namespace
