/*
 * Drives BestTimesList against a loopback score server and a recording host, checking paging, time
 * texts, the marking of a new time, consent and failed replies. The fixture sets the managers,
 * texts and screen up first; makeList then builds a list for location 3, and showFirstPage fills
 * its rows. In the local view the rows come from the host's table. In the global view the page and
 * its count are two separate requests, taken over later by update, so those tests run settle or
 * framesUntil before they look at the rows. Scores are a constant minus the milliseconds, so a
 * shorter time is a higher score.
 */
#include "games/nookery_shared/BestTimesList.h"

#include "engine/frame/data/BasicProperties.h"
#include "engine/frame/data/PropertyValue.h"
#include "engine/frame/players/AbstractPlayer.h"
#include "engine/frame/players/HighScoreEntry.h"
#include "engine/frame/players/HighScoreManager.h"
#include "engine/frame/players/HighScoreTable.h"
#include "engine/frame/players/OnlineHighscoreRange.h"
#include "engine/frame/players/PlayerManager.h"
#include "engine/gui/Button.h"
#include "engine/gui/Label.h"
#include "engine/gui/Switch.h"
#include "engine/scene/ModifierBlink.h"
#include "engine/scenes/Scene.h"
#include "testing/GameScreenTest.h"
#include "testing/HttpTestServer.h"
#include "testing/LogCapture.h"

#include <chrono>
#include <thread>

using namespace Vantor;
using nookery_shared::BestTimesList;
using testing_support::HttpReply;
using testing_support::HttpTestServer;

namespace {

// Under the Nookery6 rules a score is this value minus the time in milliseconds: 2147400647 stands
// for 83000 ms and shows as 1:23. Passed as a time itself, it reads as no time.
constexpr int32_t kNoTime = 0x7FFFFFFF;

// Makes plain entries from an online page, as a game's entry factory does.
class EntryFactory : public SharedFactory {
public:
    // Null will do here, because the entries of these tests arrive as properties and go through
    // createFromProperty.
    std::shared_ptr<BaseObject> createFromLua(const LuaVar&) override { return nullptr; }
    std::shared_ptr<BaseObject> createFromProperty(const PropertyPtr& property) override
    {
        auto entry = std::make_shared<HighScoreEntry>();
        entry->readProperties(dynamic_cast<const PropertyNode*>(property.get()));
        return entry;
    }
};

// Plays the game's side of the list and records what the list asks of it, so a test can check that
// a question or a stored answer did not happen as well as that it did.
struct Host : nookery_shared::iBestTimesHost {
    std::map<int, HighScoreTablePtr> tables;
    int questions = 0;
    // Keeps the answers in order rather than the last one alone: an empty vector means nothing was
    // stored, which a single bool could not tell from a stored false.
    std::vector<bool> stored;
    HighScoreTable* bestTimesTable(int location) override
    {
        // Looks the location up with find, since operator[] would add an empty entry for an
        // unknown location. The caller gets a plain pointer while the map keeps its share of the
        // table, so after replacing a table a test calls showFirstPage again before it reads the
        // rows.
        auto found = tables.find(location);
        return found == tables.end() ? nullptr : found->second.get();
    }
    std::shared_ptr<SharedFactory> scoreEntryFactory() override { return std::make_shared<EntryFactory>(); }
    void askToShare() override { ++questions; }
    void storeShareOnline(bool share) override { stored.push_back(share); }
};

// A "range" reply with entries named P<place> for the places asked for,
// the player's own entry (Ann, uid of this installation) at place ownPlace.
std::string page(int start, int entries, int ownPlace, int32_t uid)
{
    // Places count from 0 while the ranks on screen count from 1, so P0 stands beside rank 1.
    // Place 1 scores kNoTime - 61000, which shows as 1:01. The number of entries is up to the
    // caller and may exceed what the list asked for.
    std::string body = "<highscores>";
    for (int i = 0; i < entries; ++i) {
        const int place = start + i;
        // Places start at 0 or above in these tests, so an ownPlace of -1 matches none and gives a
        // page without the player's entry. The other entries share uid 1.
        const bool own = place == ownPlace;
        body += "<e><uid>" + std::to_string(own ? uid : 1) + "</uid><name>"
            + (own ? "Ann" : "P" + std::to_string(place)) + "</name><score>"
            + std::to_string(kNoTime - 60000 - place * 1000) + "</score></e>";
    }
    return body + "</highscores>";
}

// A screen with the list's two scroll buttons and its title, the player Ann
// and a local table of location 3; the server answers "/hs".
struct BestTimesListTest : testing_support::GameScreenTest {
    HttpTestServer server;
    Host host;
    std::shared_ptr<HighScoreManager> manager = std::make_shared<HighScoreManager>("nook", "1", data.path());
    std::shared_ptr<PlayerManager> players = std::make_shared<PlayerManager>("1", data.path());
    SmartPtr<Scene> screen;

    BestTimesListTest()
    {
        app->setHighScoreManager(manager);
        app->setPlayerManager(players);
        app->createBasicProperties();
        BasicProperties& texts = *app->basicProperties();
        // The request URL leads to the fixture's own server. The updating and error texts differ,
        // so the message label's text tells which state the list is in.
        for (const auto& [key, value] : std::map<std::string, std::string>{{"HIGHSCORE_REQUEST_URL", server.url("/hs")},
                                                                           {"ONLINE_UPDATING", "Updating"},
                                                                           {"ONLINE_ERROR", "Offline"},
                                                                           {"BUNCH_OF_ZEROS", "0:00"}})
            texts.createFromProperty(PropertyValue::typed(key, "String", value));
        auto ann = std::make_shared<AbstractPlayer>();
        ann->setName(UTF8String("Ann"));
        players->addPlayer(ann);
        // Comes before the template is loaded and the scene created, as createScene below needs a
        // way to make a Scene from its template.
        app->objectFactory()->registerFactory("Scene", std::make_shared<Scene::_Factory>());
        loadTemplates("<root><Node id='scenes'><Scene id='TIMES'><Vector id='components'>"
                      "<Button><String id='name'>ScrollUp</String></Button>"
                      "<Button><String id='name'>ScrollDown</String></Button>"
                      "<Sprite><String id='name'>title</String><Integer id='x'>400</Integer>"
                      "<Integer id='width'>300</Integer><Integer id='height'>40</Integer></Sprite>"
                      "</Vector></Scene></Node></root>");
        screen = scenes->createScene("TIMES", "");
        scenes->gotoScene("TIMES");
        step(10);
    }

    // Table of location 3 with `count` times, 61 s, 62 s, ...; the entry
    // added last at `last`.
    void localTimes(int count, int last = -1)
    {
        // Builds a new table and puts it in place of the old one. Entry i gets 61000 + i * 1000
        // ms, so the names T1, T2 and so on run from the fastest time to the slowest. The index in
        // last counts from 0: 12 means the 13th entry, and -1 means that none was added last.
        auto table = std::make_shared<HighScoreTable>();
        for (int i = 0; i < count; ++i)
            table->push_back(
                std::make_shared<HighScoreEntry>(1, "T" + std::to_string(i + 1), kNoTime - 61000 - i * 1000));
        table->lastScore = last;
        host.tables[3] = table;
    }
    std::unique_ptr<BestTimesList>
    makeList(const nookery_shared::BestTimesRules& rules = nookery_shared::kNookery6BestTimes)
    {
        // Setting the location shows nothing yet; a test sets its flags on the returned list and
        // then calls showFirstPage. The list keeps to this fixture's host and screen, so two lists
        // made in one test share both.
        auto list = std::make_unique<BestTimesList>(rules, host);
        list->build(*screen, dynamic_cast<Sprite*>(screen->child("title", true)));
        list->location = 3;
        return list;
    }
    // Frames until `done` holds (the requests run on threads); whether it
    // came within the bound.
    template <class Done>
    static bool framesUntil(BestTimesList& list, Done done)
    {
        // Calls update by hand in place of the frame loop, with a short sleep so that the request
        // threads can run. The five seconds bound a reply that never comes. The condition is
        // tested before each update, so one that already holds returns without any update, and it
        // is tested once more at the end to give the result.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done() && std::chrono::steady_clock::now() < until) {
            list.update();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }
    // Frames until the list has taken its page and its count.
    static bool settle(BestTimesList& list)
    {
        // The two requests may end in either order, so both have to be gone. With nothing
        // requested this returns true at once, which is why it belongs after showFirstPage or a
        // scroll.
        return framesUntil(list, [&list] { return !list.pageRequested() && !list.countRequested(); });
    }
    // Drawn above everything else of the screen.
    bool onTop(const GameNode* node) const { return node->parent() == screen.get() && !node->nextSibling(); }
    // A missing label gives a text no test expects, so the comparison fails with a message instead
    // of following a null pointer.
    static std::string text(Label* label) { return label ? label->text().str() : "?"; }
    std::vector<std::string> ranks(const BestTimesList& list) const
    {
        // Looks at all 12 rows, also for rules that page by 10, and leaves out the empty ones. The
        // size is therefore the number of filled rows, and a page without entries gives an empty
        // vector.
        std::vector<std::string> out;
        for (int r = 0; r < 12; ++r)
            if (!list.rankLabel(r)->text().empty())
                out.push_back(text(list.rankLabel(r)));
        return out;
    }
};

// The message is centred under the screen's title, whose width is data: a
// width no int holds, or no number, still gives a list.
TEST_F(BestTimesListTest, ATitleOfAnyWidthStillGivesAList)
{
    localTimes(2);
    // Converting a float that no int can hold, or a NaN, to int is undefined in C++, so the list
    // has to cope with the width before it becomes a position. The values cover too large, too
    // small and not a number.
    for (const char* width : {"1e20", "-1e20", "nan"}) {
        SCOPED_TRACE(width);
        loadTemplates(std::string("<root><Node id='scenes'><Scene id='WIDE'><Vector id='components'>"
                                  "<Sprite><String id='name'>title</String><Float id='width'>")
                      + width + "</Float></Sprite></Vector></Scene></Node></root>");
        SmartPtr<Scene> wide = scenes->createScene("WIDE", "");
        BestTimesList list(nookery_shared::kNookery6BestTimes, host);
        list.build(*wide, dynamic_cast<Sprite*>(wide->child("title", true)));
        list.location = 3;
        list.showFirstPage();
        EXPECT_EQ(ranks(list), (std::vector<std::string>{"1.", "2."}));
        // Takes the scene out before the next width, whose template has the same id WIDE. The
        // local pointer still holds the scene here, and the list, declared after it, is destroyed
        // first.
        scenes->removeScene(wide.get());
    }
}

TEST_F(BestTimesListTest, TheLocalListPagesByTheRowsStepAndKeepsItsButtonsTrue)
{
    // 14 entries with a step of 12 make a full page and a second one of two rows, ranks 13 and 14.
    localTimes(14);
    auto list = makeList();
    list->showFirstPage();
    EXPECT_EQ(ranks(*list).size(), 12u);
    EXPECT_EQ(text(list->rankLabel(0)), "1.");
    EXPECT_EQ(text(list->nameLabel(0)), "T1");
    EXPECT_EQ(text(list->timeLabel(0)), "1:01");
    // Rows start at y 185 and lie 25 apart, so row 3 is at 260.
    EXPECT_FLOAT_EQ(list->rankLabel(3)->y(), 185.0f + 3 * 25.0f);
    EXPECT_TRUE(list->scrollUpButton()->isVisible());
    // With more than one page both buttons are visible, and the one that leads nowhere is disabled
    // rather than hidden.
    EXPECT_FALSE(list->scrollUpButton()->isEnabled());
    EXPECT_TRUE(list->scrollDownButton()->isEnabled());

    list->scrollDown();
    EXPECT_EQ(ranks(*list), (std::vector<std::string>{"13.", "14."}));
    EXPECT_FALSE(list->scrollDownButton()->isEnabled());
    // Scrolls past the end although the button is disabled: the first row has to stay at 12 and
    // not move on to 24, where no entry is.
    list->scrollDown();
    EXPECT_EQ(list->firstRow(), 12) << "the last page stays, filled again";
    EXPECT_EQ(ranks(*list).size(), 2u);
    list->scrollUp();
    // The first scroll up goes from row 12 back to 0; this second one must not take the first row
    // below 0.
    list->scrollUp();
    EXPECT_EQ(list->firstRow(), 0);

    // Exactly one full page is the edge case: 12 entries fill the 12 rows and leave nothing to
    // scroll to.
    localTimes(12);
    list->showFirstPage();
    EXPECT_FALSE(list->scrollUpButton()->isVisible()) << "one page: no scroll buttons";
    EXPECT_FALSE(list->scrollDownButton()->isVisible());
}

TEST_F(BestTimesListTest, TimesAndNamesAreReadWithCare)
{
    auto list = makeList();
    // The third case is 5 s, with the seconds padded to two digits. 3723000 ms is 1 h, 2 min and 3
    // s, and its minutes are not padded. A negative time gets the same text as no time.
    for (const auto& [ms, shown] : std::vector<std::pair<int64_t, std::string>>{
             {kNoTime, "0:00"}, {83000, "1:23"}, {5000, "0:05"}, {3723000, "1:2:03"}, {-1, "0:00"}})
        EXPECT_EQ(list->bestTimeText(ms), shown) << ms;

    auto table = std::make_shared<HighScoreTable>();
    // The name is far longer than a row shows: the label takes its first 20 characters, so the
    // bracketed tail is cut off too. The score is kNoTime - 83000.
    table->push_back(std::make_shared<HighScoreEntry>(1, std::string(300, 'x') + "[b]", 2147400647));
    // Taking -1 from kNoTime would give 2147483648, one more than an int32_t holds, so such a
    // score gets a dash instead of a time.
    table->push_back(std::make_shared<HighScoreEntry>(1, "Neg", -1));
    table->push_back(nullptr);
    host.tables[3] = table;
    list->showFirstPage();
    EXPECT_EQ(text(list->nameLabel(0)), std::string(20, 'x'));
    EXPECT_EQ(text(list->timeLabel(0)), "1:23");
    EXPECT_EQ(text(list->timeLabel(1)), "-") << "a score below 0 is no time";
    EXPECT_EQ(text(list->rankLabel(2)), "") << "a missing entry leaves its row empty";

    auto blinking = makeList(nookery_shared::kNookery5BestTimes);
    EXPECT_EQ(blinking->bestTimeText(kNoTime), "--:--");
    // Nookery5 keeps 1048575 - time as the score: a higher score is no
    // time; a negative one a long time.
    auto nookery5Times = std::make_shared<HighScoreTable>();
    // The first score gives back 83000 ms. The second gives -1 ms, hence no time. The third gives
    // 1048575 + 1000 = 1049575 ms, which is 17 min 29 s once the fraction is dropped.
    for (int32_t score : {1048575 - 83000, 1048576, -1000})
        nookery5Times->push_back(std::make_shared<HighScoreEntry>(1, "Five", score));
    host.tables[3] = nookery5Times;
    blinking->showFirstPage();
    EXPECT_EQ(text(blinking->timeLabel(0)), "1:23");
    EXPECT_EQ(text(blinking->timeLabel(1)), "--:--");
    EXPECT_EQ(text(blinking->timeLabel(2)), "17:29");
}

TEST_F(BestTimesListTest, TheNewTimeIsRaisedOrBlinksOnlyOnItsOwnPage)
{
    // Index 12 is the 13th entry. Paging by 12 puts it in row 0 of the second page, and paging by
    // 10 in row 2, which is why the two halves of the test look at different rows.
    localTimes(14, 12);
    auto raised = makeList();
    raised->newBestTime = true;
    // The flag alone marks nothing: the location has to match the one shown as well, as the end of
    // the test checks with location 4.
    raised->newBestLocation = 3;
    raised->showFirstPage();
    EXPECT_FALSE(onTop(raised->timeLabel(0))) << "entry 13 lies on the second page";
    raised->scrollDown();
    EXPECT_TRUE(onTop(raised->timeLabel(0))) << "entry 13 is drawn above everything";

    auto blinking = makeList(nookery_shared::kNookery5BestTimes);
    blinking->newBestTime = true;
    blinking->newBestLocation = 3;
    blinking->showFirstPage();
    EXPECT_FALSE(blinking->blink());
    blinking->scrollDown();
    EXPECT_EQ(blinking->firstRow(), 10) << "Nookery5 pages by 10";
    ASSERT_TRUE(blinking->blink());
    // Faded to 0.5 in 500 ms, held there for 200 ms, back to 1 in 500 ms,
    // held at 1 for 500 ms, half way down again 250 ms later.
    run(600);
    // 600 ms lies within the hold from 500 to 700 ms, so the alpha is exact and does not depend on
    // the length of a frame.
    EXPECT_FLOAT_EQ(blinking->rankLabel(2)->color().alpha(), 0.5f);
    run(850);
    // 1450 ms in all: the fade back ended at 1200 ms and the hold at 1 lasts until 1700 ms.
    EXPECT_FLOAT_EQ(blinking->timeLabel(2)->color().alpha(), 1.0f);
    run(500);
    // 1950 ms in all is 250 ms into the second fade: 1 - 0.5 * 250 / 500 = 0.75. Within a fade the
    // value depends on where the frames fall, hence the tolerance.
    EXPECT_NEAR(blinking->nameLabel(2)->color().alpha(), 0.75f, 0.03f);
    EXPECT_FLOAT_EQ(blinking->rankLabel(0)->color().alpha(), 1.0f);
    blinking->newBestLocation = 4;
    blinking->showFirstPage();
    EXPECT_FALSE(blinking->blink()) << "another location blinks nowhere";
}

TEST_F(BestTimesListTest, TheGlobalListAsksWithoutTheNameUntilThePlayerAgrees)
{
    server.answerQuery("/hs", {{"action", "info"}}, HttpReply::ok("<r><count>30</count></r>"));
    // Sends 40 entries, more than the 12 rows take and more than the count of 30, so the checks
    // below can tell which number each part of the list uses.
    server.answerQuery("/hs", {{"action", "range"}, {"start", "0"}}, HttpReply::ok(page(0, 40, 2, manager->uid())));
    server.answerQuery("/hs", {{"action", "range"}, {"start", "12"}}, HttpReply::ok(page(12, 12, -1, 0)));
    auto list = makeList();
    EXPECT_FALSE(list->mayShowGlobal()) << "online scores off: the list stays local";
    EXPECT_EQ(host.questions, 0);
    // With online scores on but no consent yet, the call still returns false, and now it also puts
    // the question to the host.
    list->onlineScores = true;
    EXPECT_FALSE(list->mayShowGlobal());
    EXPECT_EQ(host.questions, 1);

    // Set directly, without an answer to the question, so the list goes global while shareOnline
    // is still false.
    list->global = true;
    list->showFirstPage();
    EXPECT_TRUE(list->messageLabel()->isVisible());
    EXPECT_EQ(text(list->messageLabel()), "Updating");
    ASSERT_TRUE(settle(*list)) << "the list never took its page and its count";
    EXPECT_FALSE(list->messageLabel()->isVisible());
    EXPECT_EQ(ranks(*list).size(), 12u) << "40 entries fill 12 rows";
    EXPECT_EQ(text(list->nameLabel(2)), "Ann");
    EXPECT_TRUE(onTop(list->timeLabel(2))) << "the own entry is drawn above everything";
    // The number comes from the info reply, not from the 40 entries of the page.
    EXPECT_EQ(list->globalCount(), 30);
    EXPECT_TRUE(list->scrollDownButton()->isEnabled());
    list->scrollDown();
    ASSERT_TRUE(settle(*list)) << "the list never took its page and its count";
    EXPECT_EQ(text(list->rankLabel(0)), "13.");
    // Covers the requests of both pages and their counts. It has to run before the player agrees,
    // because the server keeps all requests and later ones carry the name.
    for (const auto& request : server.requests()) {
        EXPECT_FALSE(request.hasParameter("name")) << request.query;
        EXPECT_FALSE(request.hasParameter("uid")) << request.query;
    }

    // The player agrees: the count is asked again, naming the player.
    SmartPtr<Dialog> question = new Dialog();
    SmartPtr<Switch> consent = new Switch();
    consent->setName("SWITCH_SHARE_BEST_TIMES");
    consent->becomeChildOf(question.get());
    consent->setChecked(true);
    // Finds the switch in the dialog by its name, takes its state as the answer and passes it to
    // the host to be stored.
    list->takeShareAnswer(question.get());
    EXPECT_TRUE(list->shareOnline);
    EXPECT_EQ(host.stored, std::vector<bool>{true});
    list->showFirstPage();
    ASSERT_TRUE(settle(*list)) << "the list never took its page and its count";
    bool named = false;
    for (const auto& request : server.requests())
        named = named || (request.parameters()["action"] == "info" && request.parameters()["name"] == "Ann");
    EXPECT_TRUE(named);
}

TEST_F(BestTimesListTest, AnotherLocationsPageTakesNoScrollButtonsFromTheCountBefore)
{
    server.answerQuery("/hs", {{"action", "info"}, {"mode", "3"}}, HttpReply::ok("<r><count>30</count></r>"));
    server.answerQuery("/hs", {{"action", "range"}, {"mode", "3"}}, HttpReply::ok(page(0, 12, -1, 0)));
    // Location 4's count comes after its page of two entries.
    server.answerQuery("/hs", {{"action", "info"}, {"mode", "4"}}, HttpReply::stalling(300));
    server.answerQuery("/hs", {{"action", "range"}, {"mode", "4"}}, HttpReply::ok(page(0, 2, -1, 0)));
    auto list = makeList();
    list->global = true;
    list->showFirstPage();
    ASSERT_TRUE(settle(*list)) << "the list never took its page and its count";
    EXPECT_TRUE(list->scrollDownButton()->isVisible()) << "30 entries";

    list->location = 4;
    list->showFirstPage();
    // Waits for the page alone: location 4's count is held back for 300 ms, so the check below
    // sees the time between the two replies, when a count left over from location 3 would show the
    // buttons.
    ASSERT_TRUE(framesUntil(*list, [&list] { return !list->pageRequested(); }));
    EXPECT_FALSE(list->scrollDownButton()->isVisible()) << "location 3's count is not location 4's";
    ASSERT_TRUE(settle(*list)) << "the list never took its count";
    EXPECT_FALSE(list->scrollDownButton()->isVisible()) << "a failed count: one page";
}

TEST_F(BestTimesListTest, AQuestionWithoutItsSwitchChangesNothing)
{
    testing_support::LogCapture log;
    auto list = makeList();
    list->onlineScores = true;
    SmartPtr<Dialog> question = new Dialog();
    list->takeShareAnswer(question.get());
    // A null dialog and one without the switch count alike as no answer. Nothing reaches the host,
    // not even a false, and consent stays as it was.
    list->takeShareAnswer(nullptr);
    EXPECT_FALSE(list->shareOnline);
    EXPECT_TRUE(host.stored.empty());
    EXPECT_TRUE(log.contains("SWITCH_SHARE_BEST_TIMES"));
}

TEST_F(BestTimesListTest, AStalledPageHoldsNoFrameAndIsDroppedForTheLocalList)
{
    server.answer("/hs", HttpReply::stalling(1500));
    localTimes(2);
    auto list = makeList();
    list->global = true;
    const auto begin = std::chrono::steady_clock::now();
    list->showFirstPage();
    // Holds a share of the request, so the test can still see it end after the list has dropped
    // it.
    std::shared_ptr<OnlineHighscoreTask> late;
    for (const auto& request : manager->requests())
        if (std::dynamic_pointer_cast<OnlineHighscoreRange>(request))
            late = request;
    ASSERT_NE(late, nullptr) << "the page request";
    for (int frame = 0; frame < 5; ++frame)
        list->update();
    // The bound lies far below the 1500 ms stall: a list that waited for the reply in
    // showFirstPage or update would exceed it.
    EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::milliseconds(500)) << "the frames go on";
    EXPECT_EQ(text(list->messageLabel()), "Updating");

    list->global = false;
    list->showFirstPage();
    // The list lets go of the page at once, while the request itself runs on in the background
    // until the server is done.
    EXPECT_FALSE(list->pageRequested());
    EXPECT_FALSE(list->messageLabel()->isVisible());
    ASSERT_TRUE(framesUntil(*list, [&late] { return late->isFinished(); })) << "the stalled page never ended";
    // The request may have ended during the last sleep, after the last update. One more update
    // gives the list the chance to take the late page, which it must not do.
    list->update();
    ASSERT_TRUE(settle(*list)) << "the list never took its count";
    EXPECT_EQ(ranks(*list), (std::vector<std::string>{"1.", "2."})) << "the late page changes nothing";
    EXPECT_FALSE(list->messageLabel()->isVisible());
}

TEST_F(BestTimesListTest, FailedRepliesShowTheErrorOverEmptyRows)
{
    struct Case {
        const char* what;
        HttpReply page;
        HttpReply count;
    };
    for (const Case& c :
         {Case{"server error", HttpReply::withStatus(500, "<highscores></highscores>"), HttpReply::withStatus(500)},
          Case{"not xml", HttpReply::ok("<highscores><e>"), HttpReply::ok("<r><count>-5</count></r>")}}) {
        SCOPED_TRACE(c.what);
        HttpTestServer failing;
        failing.answerQuery("/hs", {{"action", "range"}}, c.page);
        failing.answerQuery("/hs", {{"action", "info"}}, c.count);
        // Points the URL at this round's server before the list sends its first request.
        app->basicProperties()->createFromProperty(
            PropertyValue::typed("HIGHSCORE_REQUEST_URL", "String", failing.url("/hs")));
        auto list = makeList();
        list->global = true;
        list->showFirstPage();
        ASSERT_TRUE(settle(*list)) << "the list never took its page and its count";
        EXPECT_EQ(text(list->messageLabel()), "Offline");
        EXPECT_TRUE(list->messageLabel()->isVisible());
        EXPECT_TRUE(ranks(*list).empty());
        EXPECT_EQ(list->globalCount(), 0) << "a count below 0 reads 0";
        EXPECT_FALSE(list->scrollDownButton()->isVisible());
    }
}

} // namespace
