// The blitz menu and the best-time screen on Nookery5's application with
// small templates, a player Ann and the loopback server.
#include "engine/frame/data/BasicProperties.h"
#include "engine/frame/data/PropertyNode.h"
#include "engine/frame/data/PropertyValue.h"
#include "engine/frame/players/HighScoreManager.h"
#include "engine/frame/players/HighScoreTable.h"
#include "engine/frame/players/PlayerManager.h"
#include "engine/gui/Switch.h"
#include "games/nookery5/app/Nookery5GameSettings.h"
#include "games/nookery5/app/Nookery5Player.h"
#include "games/nookery5/app/Nookery5ScoreEntry.h"
#include "games/nookery5/dialogs/DialogMedium.h"
#include "games/nookery5/dialogs/DialogSettings.h"
#include "games/nookery5/rounds/BlitzTable.h"
#include "games/nookery5/rounds/SceneGameBase.h"
#include "games/nookery5/screens/SceneBlitzMenu.h"
#include "games/nookery5/screens/SceneBlitzTimes.h"
#include "games/nookery5/tests/DialogTestSupport.h"
#include "testing/HttpTestServer.h"
#include "testing/LogCapture.h"

#include <chrono>
#include <thread>

using namespace nookery5;
using namespace nookery5_test;
using testing_support::HttpReply;
using testing_support::HttpTestServer;

namespace {

// Holds just the widgets the two scenes look up, and two empty rounds to start. The menu gets only
// its background, because the scene adds the location windows itself. The local and global
// switches share one group id.
std::string blitzSceneTemplates()
{
    const std::string times = widget("Sprite", "DlgBackLarge", 0, 0)
        + widget("Switch", "BUTTON_LOCAL", 430, 90, "<Integer id='groupid'>315</Integer>")
        + widget("Switch", "BUTTON_GLOBAL", 560, 90, "<Integer id='groupid'>315</Integer>")
        + button("ScrollUp", 710, 185) + button("ScrollDown", 710, 455)
        + widget("Sprite", "hiscores_window_icon", 60, 130) + widget("Sprite", "hiscore_window_lvlname", 130, 138)
        + widget("Sprite", "glo_loc_lvl_name", 480, 500) + widget("Sprite", "global_local_title", 420, 130)
        + label("ICON_BEST_TIME_LABEL", 210, 176);
    return "<SceneBlitzMenu id='SCENE_BLITZ'><Vector id='scenecomponents'>" + widget("Sprite", "DlgBackLarge", 0, 0)
        + "</Vector></SceneBlitzMenu><SceneBlitzTimes id='SCENE_BLITZ_TIMES'><Vector id='scenecomponents'>" + times
        + "</Vector></SceneBlitzTimes><SceneGame id='CUB'/><SceneGame id='LEM'/>";
}

// A fade time of 0 keeps dialogs from needing extra frames. The short texts are what the tests
// look for on screen, such as Asking while a page is awaited, and the request address points to
// the loopback server.
std::string texts(const std::string& requestUrl)
{
    return "<Integer id='DIALOG_FADE_TIME'>0</Integer><String id='BLITZ_MENU_TUTORIAL_HEADER'>Blitz</String>"
           "<String id='BLITZ_MENU_TUTORIAL_BODY'>Fast</String><String id='ONLINE_UPDATING'>Asking</String>"
           "<String id='ONLINE_ERROR'>Offline</String><String id='HIGHSCORE_REQUEST_URL'>"
        + requestUrl + "</String>";
}

// The game with Ann, who has played nothing yet.
class BlitzScreensTest : public DialogTest {
protected:
    void SetUp() override
    {
        // The application has to be started first, as the lines after it use app. The second
        // dialog is the sharing question, with the switch that carries the player's answer.
        start(mediumTemplate("DIALOG_MEDIUM")
                  + dialog("DialogMedium", "DIALOG_MEDIUM_BLITZTIMES",
                           label("HEADER") + label("MESSAGE", 0, 100) + button("BUTTON_CENTER", 200, 300)
                               + widget("Sprite", "BUTTONHOLDER_CENTER", 200, 300)
                               + widget("Switch", "SWITCH_SHARE_BEST_TIMES", 60, 140)),
              texts(server.url("/hs")), blitzSceneTemplates());
        Vantor::PropertyNode command("highscoremanager", "");
        app->setupHighScores(command);
        // The fixture keeps its own pointer to Ann, so a test can write her scores and times
        // directly. The tests do so before they make a scene, which then shows them.
        ann = std::make_shared<Nookery5Player>(Vantor::UTF8String("Ann"));
        app->playerManager()->addPlayer(ann);
    }
    template <class T>
    Vantor::SmartPtr<T> enter(const std::string& name)
    {
        // Makes the scene from its template, requests it and runs three frames of 16 ms so the
        // change takes place. The returned pointer keeps the scene alive even after the scene
        // manager has dropped it.
        Vantor::SmartPtr<T> made = scenes->createScene(name, name).template cast<T>();
        EXPECT_TRUE(made);
        scenes->setNextScene(made.get());
        frames(16, 3);
        return made;
    }
    template <class T>
    static int dialogsOf(const Vantor::Scene& scene)
    {
        // Dialogs may be child nodes of the scene, entries in its dialog list, or both. The second
        // loop leaves out those whose parent is the scene, so a dialog found in both places counts
        // once.
        int count = 0;
        for (Vantor::GameNode* each = scene.firstChild(); each; each = each->nextSibling())
            count += dynamic_cast<T*>(each) ? 1 : 0;
        for (const auto& open : scene.dialogs())
            count += dynamic_cast<T*>(open.get()) && open->parent() != &scene ? 1 : 0;
        return count;
    }
    // Null when no scene is requested and also when the requested one is not a round.
    SceneGameBase* requestedRound() const { return dynamic_cast<SceneGameBase*>(scenes->requestedScene()); }
    // Location 1's table with `count` times of 61 s, 62 s, ...; the last
    // one added at `last`.
    Vantor::HighScoreTable& blitzTimes(int location, int count, int last)
    {
        // Locations count from 1. The table is cleared first, so a second call replaces the times.
        // With i = 1 the entry is T2 with 62000 ms.
        Vantor::HighScoreTablePtr table = getBlitzTable(location);
        table->clear();
        for (int i = 0; i < count; ++i)
            table->push_back(std::make_shared<Nookery5ScoreEntry>(Vantor::UTF8String("T" + std::to_string(i + 1)),
                                                                  61000 + 1000 * i));
        // An index from 0, so 10 marks place 11, while -1 marks no entry as new.
        table->lastScore = last;
        return *table;
    }
    void share(bool online, bool sharing)
    {
        // The two flags are separate: online says whether the game offers online scores at all,
        // sharing is the player's consent. Consent is set last, so reading the settings cannot
        // overwrite it.
        Nookery5GameSettings* settings = gameSettings();
        ASSERT_NE(settings, nullptr);
        Vantor::PropertyNode values("settings", "");
        values.setBoolean("onlinescores", online);
        settings->readFrom(values);
        settings->setShareOnline(sharing);
    }
    // Frames until the page request has been taken.
    void settle(SceneBlitzTimes& times)
    {
        // Waits in real time, because the reply comes over a socket and not with the game's
        // frames. After five seconds it gives up, and the caller's next check then fails instead
        // of the test hanging.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (times.list().pageRequested() && std::chrono::steady_clock::now() < until) {
            times.update(16);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    // A missing label gives a question mark, so the comparison fails with a readable value and no
    // null pointer is followed.
    static std::string text(Vantor::Label* label) { return label ? label->text().str() : "?"; }

    HttpTestServer server;
    std::shared_ptr<Nookery5Player> ann;
};

// Checks the menu for a player without scores, then enters it a second time to see that the
// tutorial stays away.
TEST_F(BlitzScreensTest, ANewPlayerHasOnlyTheFirstWindowOpenAndSeesTheTutorialOnce)
{
    auto menu = enter<SceneBlitzMenu>("SCENE_BLITZ");
    ASSERT_EQ(menu->levelButtons().size(), 12u);
    // The windows are not in the order of the location numbers: slot 3 belongs to location 11,
    // slot 4 to location 7 and slot 5 to location 5. Commands carry the location, the vectors are
    // indexed by slot.
    EXPECT_EQ(menu->levelButtons()[3]->command(), "START_BLITZ_11");
    EXPECT_FLOAT_EQ(menu->levelWindows()[5]->x(), 232.0f);
    EXPECT_FLOAT_EQ(menu->levelWindows()[5]->y(), 243.0f);
    EXPECT_EQ(menu->levelWindows()[5]->parent(), menu->child("DlgBackLarge", true));
    EXPECT_FLOAT_EQ(menu->medalStar(0, 4)->x(), 128.0f);
    for (std::size_t i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        const bool first = i == 0;
        EXPECT_EQ(menu->levelButtons()[i]->isVisible(), first);
        EXPECT_EQ(menu->levelButtons()[i]->isEnabled(), first);
        EXPECT_EQ(menu->levelLocks()[i]->isVisible(), !first);
        EXPECT_EQ(menu->bestTimeBoxes()[i]->currentFrame(), first ? 1 : 0);
        EXPECT_EQ(menu->bestTimeLabels()[i]->isVisible(), first);
        // Location 1 shows its own icon, frame 0. Frame 12 comes after the twelve location icons
        // and stands for a location not reached yet.
        EXPECT_EQ(menu->levelIcons()[i]->currentFrame(), first ? 0 : 12);
    }
    EXPECT_EQ(text(menu->bestTimeLabels()[0].get()), "--:--");
    EXPECT_TRUE(ann->seenTutorial[SceneBlitzMenu::kTutorial]);
    EXPECT_EQ(dialogsOf<DialogMedium>(*menu), 1);

    // The first menu is taken out, so the second visit starts from a newly made scene and only
    // Ann's mark can hold the tutorial back.
    scenes->removeScene(menu.get());
    auto again = enter<SceneBlitzMenu>("SCENE_BLITZ");
    EXPECT_EQ(dialogsOf<DialogMedium>(*again), 0) << "the tutorial comes once";
}

// Covers the three states of a window: reached but locked, open with a time, and open without one.
TEST_F(BlitzScreensTest, TheWindowsFollowTheRoundScoresAndBestTimes)
{
    // Location 7 (slot 4): reached, not open. Location 5 (slot 5): open,
    // with a time and a medal per round.
    ann->roundScores[6][0] = 8;
    // Scores are indexed by location - 1 and then by round. The two locations expected to be open
    // have a score at index 4, the last round, while location 7 has one only for its first.
    ann->roundScores[4] = {9, 10, 12, 13, 15};
    ann->blitzTimes[4] = 83456;
    ann->roundScores[1][4] = 20;
    auto menu = enter<SceneBlitzMenu>("SCENE_BLITZ");
    // A location's icon is its number less one, so location 7 shows frame 6. Having been reached,
    // it shows its icon and button although the button is disabled and the lock remains.
    EXPECT_EQ(menu->levelIcons()[4]->currentFrame(), 6);
    EXPECT_TRUE(menu->levelButtons()[4]->isVisible());
    EXPECT_FALSE(menu->levelButtons()[4]->isEnabled());
    EXPECT_TRUE(menu->levelLocks()[4]->isVisible());
    EXPECT_EQ(menu->bestTimeBoxes()[4]->currentFrame(), 0);

    EXPECT_TRUE(menu->levelButtons()[5]->isEnabled());
    EXPECT_FALSE(menu->levelLocks()[5]->isVisible());
    // 83456 ms are 83 whole seconds, shown as one minute and 23 seconds.
    EXPECT_EQ(text(menu->bestTimeLabels()[5].get()), "1:23");
    std::vector<int> stars;
    for (int j = 0; j < SceneBlitzMenu::kStars; ++j)
        stars.push_back(menu->medalStar(5, j)->currentFrame());
    // Frame 0 is no medal. The scores sit on the limits: 9 gives none and 10 the first, 12 is
    // still the first and 13 the second, and 15 gives gold.
    EXPECT_EQ(stars, (std::vector<int>{0, 1, 1, 2, 3}));
    EXPECT_EQ(menu->medalStar(1, 4)->currentFrame(), 3) << "a score above 15 is still gold";
    EXPECT_EQ(text(menu->bestTimeLabels()[1].get()), "--:--") << "open without a time";
}

// Sends the start commands straight to the menu, without its buttons, so the handler itself has to
// refuse the bad ones.
TEST_F(BlitzScreensTest, OnlyAnOpenLocationStartsItsBlitzRound)
{
    // Keeps the tutorial from opening over the menu.
    ann->seenTutorial[SceneBlitzMenu::kTutorial] = true;
    ann->roundScores[11][4] = 10;
    auto menu = enter<SceneBlitzMenu>("SCENE_BLITZ");
    testing_support::LogCapture log;
    for (const char* refused :
         {"", "START_BLITZ_", "START_BLITZ_13", "START_BLITZ_0", "START_BLITZ_-3", "START_BLITZ_x", "START_BLITZ_7"}) {
        // The commands lack a number, have one that cannot be read, lie outside 1 to 12, or name a
        // locked location. They are sent before the good command, since a round requested earlier
        // would make the null check fail.
        menu->handleMessage(refused, nullptr);
        EXPECT_EQ(requestedRound(), nullptr) << refused;
    }
    EXPECT_TRUE(log.contains("START_BLITZ_7")) << "a locked location is logged";

    // Location 12 is open through the score at index 11 above, and 12 is also the highest number
    // accepted.
    menu->handleMessage("START_BLITZ_12", nullptr);
    ASSERT_NE(requestedRound(), nullptr);
    EXPECT_EQ(requestedRound()->name(), "CUB");
    EXPECT_EQ(requestedRound()->mode, 0);
    EXPECT_EQ(requestedRound()->round, 0);
}

// Follows a change from location 1 to location 5, with online scores off so that the local list
// alone is in play.
TEST_F(BlitzScreensTest, TheTimesOfAnOpenLocationAreChosenByItsSwitch)
{
    share(false, false);
    ann->roundScores[4][4] = 11;
    // Ann's own best time and the table are separate sources. The label must show her 75 s as
    // 1:15, while the rows show the table's 61 s and 62 s.
    ann->blitzTimes[4] = 75000;
    blitzTimes(5, 2, -1);
    auto times = enter<SceneBlitzTimes>("SCENE_BLITZ_TIMES");
    const auto& switches = times->controls().locationSwitches();
    ASSERT_EQ(switches.size(), 12u);
    // Each entry pairs a location with its switch. The order is that of the menu's windows, so
    // index 4 is location 7 here too.
    EXPECT_EQ(switches[5].first, 5);
    EXPECT_FLOAT_EQ(switches[5].second->x(), 224.0f);
    EXPECT_FLOAT_EQ(switches[5].second->y(), 313.0f);
    EXPECT_EQ(switches[5].second->command(), "SHOW_BLITZ_TIMES_5");
    EXPECT_TRUE(switches[0].second->isChecked());
    // The chosen location's switch is checked and disabled, so it cannot be clicked off. The same
    // is expected of location 5 once it is chosen.
    EXPECT_FALSE(switches[0].second->isEnabled());
    EXPECT_TRUE(switches[5].second->isEnabled());
    EXPECT_FALSE(switches[4].second->isEnabled()) << "location 7 is locked";
    EXPECT_FALSE(times->controls().localSwitch()->isVisible()) << "no online scores: no tabs";
    EXPECT_EQ(text(times->bestTimeLabel()), "--:--");

    testing_support::LogCapture log;
    for (const char* ignored : {"SHOW_BLITZ_TIMES_13", "SHOW_BLITZ_TIMES_0", "SHOW_BLITZ_TIMES_7"})
        times->handleMessage(ignored, nullptr);
    // None of the three commands may move the choice from the default location: two are out of
    // range and one names a locked location.
    EXPECT_EQ(times->selectedLocation, 1);
    EXPECT_TRUE(log.contains("SHOW_BLITZ_TIMES_7"));

    times->handleMessage("SHOW_BLITZ_TIMES_5", nullptr);
    EXPECT_EQ(times->selectedLocation, 5);
    EXPECT_EQ(times->levelIcon()->currentFrame(), 4);
    EXPECT_EQ(text(times->bestTimeLabel()), "1:15");
    EXPECT_EQ(text(times->list().nameLabel(1)), "T2");
    EXPECT_EQ(text(times->list().timeLabel(1)), "1:02") << "the entry's own time";
    EXPECT_FALSE(switches[5].second->isEnabled());
    EXPECT_EQ(app->highScoreManager()->tables().count("NEW"), 1u) << "location 5 keeps its times under code 6";
}

// The new time is place 11 of 13, so it tests both the paging and the choice of the row that
// blinks.
TEST_F(BlitzScreensTest, AfterABlitzRoundTheNewTimeBlinksOnItsPageOnly)
{
    ann->roundScores[4][4] = 11;
    blitzTimes(5, 13, 10);
    // Made by hand and not through enter, because the location and the highlight must be set
    // before the scene is shown.
    Vantor::SmartPtr<SceneBlitzTimes> times =
        scenes->createScene("SCENE_BLITZ_TIMES", "SCENE_BLITZ_TIMES").cast<SceneBlitzTimes>();
    ASSERT_TRUE(times);
    times->selectedLocation = times->highlightLocation = 5;
    times->highlightNewTime = true;
    scenes->setNextScene(times.get());
    frames(16, 3);
    nookery_shared::BestTimesList& list = times->list();
    EXPECT_EQ(list.location, 5);
    EXPECT_TRUE(list.scrollUpButton()->isVisible());
    // The list opens at place 1, so there is nothing above it. The 13 times do not fit on one
    // page, which is why the scroll buttons show at all.
    EXPECT_FALSE(list.scrollUpButton()->isEnabled());
    ASSERT_TRUE(list.blink());
    times->handleMessage("ScrollDown", nullptr);
    // One scroll moves the list by ten places, from 1 to 11. Places 11 to 13 then fit on the page,
    // so scrolling further down is disabled.
    EXPECT_EQ(text(list.rankLabel(0)), "11.");
    EXPECT_FALSE(list.scrollDownButton()->isEnabled());
    EXPECT_TRUE(list.blink()) << "place 11 is on both pages";
    times->handleMessage("ScrollUp", nullptr);
    EXPECT_EQ(text(list.rankLabel(0)), "1.");

    // Location 1 gets a last entry of its own, at index 2. It still must not blink, because
    // highlightLocation remains 5.
    blitzTimes(1, 3, 2);
    times->handleMessage("SHOW_BLITZ_TIMES_1", nullptr);
    EXPECT_FALSE(list.blink()) << "another location blinks nowhere";
}

// Goes from the global tab to the question and on to the online list, with the answer no, and then
// looks at what was sent.
TEST_F(BlitzScreensTest, TheOnlineListWaitsForConsentAndNamesNoOneWithoutIt)
{
    // Both kinds of request are answered before the scene is made, so none can arrive unprepared.
    server.answerQuery("/hs", {{"action", "info"}}, HttpReply::ok("<r><count>2</count></r>"));
    server.answerQuery("/hs", {{"action", "range"}},
                       HttpReply::ok("<highscores><e><uid>5</uid><name>Bo</name><time>70000</time>"
                                     "</e></highscores>"));
    share(true, false);
    auto times = enter<SceneBlitzTimes>("SCENE_BLITZ_TIMES");
    EXPECT_FALSE(times->list().global);
    times->handleMessage("BUTTON_GLOBAL", nullptr);
    EXPECT_FALSE(times->list().global) << "the question first; the list stays local";
    // The click on the global tab is taken back: until the question is answered, the switches must
    // agree with the list that is still shown.
    EXPECT_TRUE(times->controls().localSwitch()->isChecked());
    EXPECT_FALSE(times->controls().globalSwitch()->isChecked());
    Vantor::Dialog* question = times->getDialog("DIALOG_MEDIUM_BLITZTIMES");
    ASSERT_NE(question, nullptr);
    // The question is passed along with the command, its switch never having been checked. Saying
    // no withholds the name but does not close the online list.
    times->handleMessage("SHARE_BLITZ_ONLINE_CONTINUE", question);
    EXPECT_TRUE(times->list().global) << "unchecked, the online list opens anyway";
    EXPECT_FALSE(gameSettings()->isShareOnline());
    EXPECT_EQ(times->listTitle()->currentFrame(), 1);
    settle(*times);
    EXPECT_EQ(text(times->list().nameLabel(0)), "Bo");
    EXPECT_EQ(text(times->list().timeLabel(0)), "1:10");
    // Looks through all requests, those for the count as well as those for a page. Bo's row above
    // shows that at least one was sent, so the loop has something to check.
    for (const auto& request : server.requests()) {
        EXPECT_FALSE(request.hasParameter("name")) << request.query;
        EXPECT_FALSE(request.hasParameter("uid")) << request.query;
    }
}

TEST_F(BlitzScreensTest, TheGlobalTabEmptiesTheLocalRowsWhileItsPageComes)
{
    // The reply is held back for 1500 ms, so the checks see the list while it is still waiting.
    server.answer("/hs", HttpReply::stalling(1500));
    share(true, true);
    blitzTimes(1, 3, -1);
    auto times = enter<SceneBlitzTimes>("SCENE_BLITZ_TIMES");
    EXPECT_TRUE(times->list().global) << "a player who shares opens on the online list";
    // Going to the local list first fills the rows with T1 to T3. Without this there would be
    // nothing for the global tab to empty.
    times->handleMessage("BUTTON_LOCAL", nullptr);
    EXPECT_EQ(text(times->list().nameLabel(0)), "T1");
    times->handleMessage("BUTTON_GLOBAL", nullptr);
    EXPECT_TRUE(times->list().global);
    EXPECT_EQ(text(times->list().messageLabel()), "Asking");
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(text(times->list().nameLabel(r)), "") << "no local time under the online title, row " << r;
}

TEST_F(BlitzScreensTest, WithoutOnlineScoresNothingIsSent)
{
    // Consent is given but the game offers no online scores, and the second must outweigh the
    // first.
    share(false, true);
    auto times = enter<SceneBlitzTimes>("SCENE_BLITZ_TIMES");
    EXPECT_FALSE(times->list().shareOnline) << "sharing counts as off";
    // The command that normally follows the question is sent without one, so the handler must
    // refuse it on its own account and not rely on the hidden tab.
    for (const char* command : {"BUTTON_GLOBAL", "SHARE_BLITZ_ONLINE_CONTINUE"})
        times->handleMessage(command, nullptr);
    EXPECT_FALSE(times->list().global);
    EXPECT_EQ(times->getDialog("DIALOG_MEDIUM_BLITZTIMES"), nullptr);
    // A few more frames give a request that was wrongly queued the chance to go out before the
    // server is asked.
    frames(16, 5);
    EXPECT_TRUE(server.requests().empty());
}

// Walks from the menu to the times, back to a menu and on to the main menu, counting the scenes
// the manager still holds on the way.
TEST_F(BlitzScreensTest, TheScreensLeadToEachOtherAndLeaveTheSceneManagerWhenHidden)
{
    ann->seenTutorial[SceneBlitzMenu::kTutorial] = true;
    // Counts by name, so a scene left behind would show up even when a new one of the same name
    // has been made.
    auto count = [&](const std::string& name) {
        int found = 0;
        for (const auto& scene : scenes->scenes())
            found += scene->name() == name;
        return found;
    };
    auto blitz = enter<SceneBlitzMenu>("SCENE_BLITZ");
    blitz->handleMessage("BLITZ_HISCORES", nullptr);
    frames(16, 3);
    // This is a plain pointer that does not keep the scene alive, so it is not used again once the
    // way back has been taken.
    auto* times = dynamic_cast<SceneBlitzTimes*>(scenes->currentScene());
    ASSERT_NE(times, nullptr);
    EXPECT_EQ(count("SCENE_BLITZ"), 0) << "the menu left when hidden";
    EXPECT_EQ(times->selectedLocation, 1) << "opened on its default location";

    times->handleMessage("BUTTON_BACKBLITZ", nullptr);
    frames(16, 3);
    auto* again = dynamic_cast<SceneBlitzMenu*>(scenes->currentScene());
    ASSERT_NE(again, nullptr);
    // The old menu is still held by blitz, so its address cannot have been used again and
    // differing pointers do mean a different scene.
    EXPECT_NE(again, blitz.get()) << "every visit makes a new menu";
    EXPECT_EQ(count("SCENE_BLITZ_TIMES"), 0);

    again->handleMessage("BLITZ_MENU", nullptr);
    frames(16, 3);
    EXPECT_EQ(scenes->currentScene(), static_cast<Vantor::Scene*>(menu.get())) << "back on the main menu";
}

} // namespace
