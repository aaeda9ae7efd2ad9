/*
 * Checks the addresses that online highscore requests build, how a page of entries is read from a
 * reply, and how HighScoreManager runs its requests from update(). A request made through the
 * manager only waits in a queue: one update() starts it, and a later one drops it once it has
 * finished. The queue tests therefore alternate update() with waits on the request itself. Time
 * passed to update() drives the pause after a submission, while a request's time-out follows the
 * clock, which the slow-server test replaces with a fake one.
 */
#include "engine/frame/ApplicationCore.h"
#include "engine/frame/core/Rand.h"
#include "engine/frame/data/BasicProperties.h"
#include "engine/frame/data/PropertyValue.h"
#include "engine/frame/players/HighScoreManager.h"
#include "engine/frame/players/OnlineHighscoreInfo.h"
#include "engine/frame/players/OnlineHighscoreRange.h"
#include "engine/frame/players/OnlineHighscoreSubmit.h"

#include "engine/frame/tests/core/ThreadWaits.h"
#include "engine/frame/tests/players/SavedDataTestSupport.h"
#include "testing/FakeClock.h"
#include "testing/HttpTestServer.h"

#include <chrono>
#include <thread>

namespace Vantor {
namespace {

using testing_support::HttpReply;
using testing_support::HttpTestServer;

using frame_test::kGenerousMs;

// The Nookery5 form takes the addresses and the game's online name from the
// texts, waits 10 s for every request, names the player only when there are
// players, asks for pages of 12 and submits with "submit", wanting the reply.
TEST(OnlineHighscoreRequests, EachFormBuildsItsOwnRequests)
{
    // The variant and the texts belong to the global application, so it must be filled before a
    // request is built. It is reset at the end so that later tests do not inherit this setup.
    gApplication = std::make_shared<ApplicationCore>();
    gApplication->createObjectFactory();
    gApplication->createBasicProperties();
    BasicProperties& texts = *gApplication->basicProperties();
    texts.createFromProperty(PropertyValue::typed("GAME_HIGHSCORE_NAME", "String", "textgame"));
    texts.createFromProperty(PropertyValue::typed("HIGHSCORE_REQUEST_URL", "String", "http://texts.test/read"));
    texts.createFromProperty(PropertyValue::typed("HIGHSCORE_SUBMIT_URL", "String", "http://texts.test/write"));
    struct Case {
        EngineVariant variant;
        const char* read;
        const char* write;
        int timeout;
    };
    // The read prefix stops after "action=" so that the checks can append "info" or "range". The
    // write prefix includes the '&' behind the action, so a longer action name starting the same
    // way would not match.
    for (const Case c : {Case{EngineVariant::Nookery6, "http://caller.test/hs?game=callergame&mode=3&action=",
                              "http://caller.test/hs?game=callergame&mode=3&action=nodup&", 5000},
                         Case{EngineVariant::Nookery5, "http://texts.test/read?game=textgame&mode=3&action=",
                              "http://texts.test/write?game=textgame&mode=3&action=submit&", 10000}}) {
        // Set before the requests are built. Both rounds pass the same arguments, so the
        // differences in the addresses come from the variant alone.
        gApplication->setVariant(c.variant);
        OnlineHighscoreInfo info("callergame", 3, "http://caller.test/hs", "Ada", 7);
        // None of these requests is started; only their addresses and time-outs are read, so the
        // range can do without a factory for its entries.
        OnlineHighscoreRange range("callergame", 3, "http://caller.test/hs", 1, 5000, nullptr);
        OnlineHighscoreSubmit submit(3, "callergame", "http://caller.test/hs", HighScoreEntry(7, "Ada", 42));
        EXPECT_EQ(info.url().toString().rfind(std::string(c.read) + "info", 0), 0u) << info.url().toString();
        EXPECT_EQ(range.url().toString().rfind(std::string(c.read) + "range", 0), 0u) << range.url().toString();
        EXPECT_EQ(submit.url().toString().rfind(c.write, 0), 0u) << submit.url().toString();
        const bool nookery5 = c.variant == EngineVariant::Nookery5;
        EXPECT_NE(range.url().toString().find(nookery5 ? "count=12" : "count=16"), std::string::npos);
        // Compares two truth values: "noresponse" must be missing for Nookery5 and present for
        // Nookery6.
        EXPECT_EQ(submit.url().toString().find("noresponse") == std::string::npos, nookery5);
        // No player list: the Nookery5 form names no player.
        EXPECT_EQ(info.url().toString().find("name=Ada") == std::string::npos, nookery5);
        // The anonymous info request names no player in either form.
        OnlineHighscoreInfo anonymous("callergame", 3, "http://caller.test/hs");
        EXPECT_EQ(anonymous.url().toString(), std::string(c.read) + "info");
        EXPECT_EQ(anonymous.timeout(), c.timeout);
        for (const OnlineHighscoreTask* task :
             {static_cast<OnlineHighscoreTask*>(&info), static_cast<OnlineHighscoreTask*>(&submit)})
            EXPECT_EQ(task->timeout(), c.timeout);
    }
    gApplication.reset();
}

TEST(OnlineHighscoreRange, PlacesTheEntriesFromTheStart)
{
    struct Case {
        const char* name;
        const char* body;
        bool failed;
        std::vector<int> places;
    };
    // An empty list is a success with no results, but a reply without a list is a failure. A bad
    // entry fails the request without discarding the good ones before it: the entry at place 10
    // stays in the results although hasFailed() is true.
    const Case cases[] = {
        {"three",
         "<highscores><e><uid>1</uid><name>A</name><score>30</score></e>"
         "<e><uid>2</uid><name>B</name><score>20</score></e>"
         "<e><uid>3</uid><name>C</name><score>10</score></e></highscores>",
         false,
         {10, 11, 12}},
        {"empty", "<highscores></highscores>", false, {}},
        {"entry that is no node", "<highscores><e><uid>1</uid></e><e/></highscores>", true, {10}},
        {"no list", "<root><count>3</count></root>", true, {}},
        {"not xml", "<highscores><e>", true, {}},
    };
    auto factory = std::make_shared<saved_test::ReadingFactory<HighScoreEntry>>();
    testing_support::LogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HttpTestServer server;
        server.answer("/scores.php", HttpReply::ok(c.body));
        OnlineHighscoreRange range("nook", 1, server.url("/scores.php"), 10, 5000, factory);
        ASSERT_TRUE(range.start());
        ASSERT_TRUE(range.waitFor(kGenerousMs));
        EXPECT_EQ(range.hasFailed(), c.failed);
        std::vector<int> places;
        // Places are counted from the requested start, not taken from the reply: with start 10,
        // three entries get 10, 11 and 12. The key in the results and the entry's own place must
        // agree.
        for (const auto& [place, entry] : range.results()) {
            places.push_back(place);
            EXPECT_EQ(entry->place(), place);
        }
        EXPECT_EQ(places, c.places);
        EXPECT_EQ(server.requests()[0].query, "game=nook&mode=1&action=range&start=10&count=16");
    }
}

TEST(OnlineHighscoreRange, KeepsOnePageOfShortNamesWhateverTheServerSends)
{
    std::string body = "<highscores>";
    // The reply holds 40 entries, more than one page, and the first has a name of 10000 letters.
    // Both excesses are cut down to the limits without failing the request; with start 0, the last
    // place kept is kPageSize - 1.
    for (int i = 0; i < 40; ++i)
        body += "<e><uid>" + std::to_string(i) + "</uid><name>" + std::string(i == 0 ? 10000 : 3, 'n')
            + "</name><score>1</score></e>";
    body += "</highscores>";
    HttpTestServer server;
    server.answer("/scores.php", HttpReply::ok(body));
    OnlineHighscoreRange range("nook", 1, server.url("/scores.php"), 0, 5000,
                               std::make_shared<saved_test::ReadingFactory<HighScoreEntry>>());
    ASSERT_TRUE(range.start());
    ASSERT_TRUE(range.waitFor(kGenerousMs));
    EXPECT_FALSE(range.hasFailed());
    const auto results = range.results();
    ASSERT_EQ(results.size(), static_cast<std::size_t>(OnlineHighscoreRange::kPageSize));
    EXPECT_EQ(results.begin()->second->name().length(), OnlineHighscoreRange::kMaxNameLength);
    EXPECT_EQ(results.rbegin()->first, OnlineHighscoreRange::kPageSize - 1);
}

TEST(OnlineHighscoreRange, FailsWhenTheFactoryMakesNoScoreEntry)
{
    HttpTestServer server;
    server.answer("/scores.php", HttpReply::ok("<highscores><e><name>A</name></e></highscores>"));
    // This factory makes players instead of score entries. The reply itself is well formed, so the
    // failure comes from the type of the object made, and that object must not reach the results.
    OnlineHighscoreRange range("nook", 1, server.url("/scores.php"), 0, 5000,
                               std::make_shared<saved_test::ReadingFactory<saved_test::TestPlayer>>());
    ASSERT_TRUE(range.start());
    ASSERT_TRUE(range.waitFor(kGenerousMs));
    EXPECT_TRUE(range.hasFailed());
    EXPECT_TRUE(range.results().empty());
}

class RequestQueueTest : public saved_test::SavedDataTest {
protected:
    RequestQueueTest()
    {
        server.answer("/info", HttpReply::ok("<r><count>5</count></r>"));
        server.answer("/submit", HttpReply::ok(""));
        server.answer("/slow", HttpReply::stalling(10000));
    }
    // Declared before the manager and so destroyed after it: the server outlives a manager that
    // may still hold requests to it. The manager's savedDir comes from the base class, which is
    // constructed before either.
    HttpTestServer server;
    HighScoreManager manager{"nook", "1.0", savedDir};
};

TEST_F(RequestQueueTest, StartsWaitingRequestsAndDropsFinishedOnes)
{
    auto info = manager.requestOnlineInfo(server.url("/info"), 1, "Ann", manager.uid());
    // Asking for the information only queues it; nothing runs until the first update().
    EXPECT_FALSE(info->isRunning());
    ASSERT_EQ(manager.requests().size(), 1u);

    manager.update(16);
    ASSERT_TRUE(info->waitFor(kGenerousMs));
    EXPECT_FALSE(info->hasFailed());
    EXPECT_EQ(info->count(), 5);
    // The first update() started the request, and this one finds it finished and removes it from
    // the queue.
    manager.update(16);
    EXPECT_TRUE(manager.requests().empty());
}

TEST_F(RequestQueueTest, HoldsTheNextRequestBackAfterASubmission)
{
    auto submit = manager.submitOnline(server.url("/submit"), 1, HighScoreEntry(1, "Ann", 50));
    auto info = manager.requestOnlineInfo(server.url("/info"), 1, "Ann", 1);
    manager.update(16);
    ASSERT_TRUE(submit->waitFor(kGenerousMs));
    // This update() drops the finished submission and begins the pause, without taking its own 16
    // ms off it: pauseMs() still shows the full length, and the info request is the one left in
    // the queue.
    manager.update(16);
    EXPECT_EQ(manager.requests().size(), 1u);
    EXPECT_EQ(manager.pauseMs(), HighScoreManager::kPauseAfterSubmitMs);

    // These two updates add up to exactly the pause, yet the info request must not start in the
    // one that uses up the rest. It starts in the update after that.
    manager.update(HighScoreManager::kPauseAfterSubmitMs - 16);
    manager.update(16);
    EXPECT_FALSE(info->isRunning());
    EXPECT_FALSE(info->isFinished());
    manager.update(16);
    ASSERT_TRUE(info->waitFor(kGenerousMs));
    EXPECT_EQ(info->count(), 5);
}

TEST_F(RequestQueueTest, ASlowServerNeverHoldsUpTheFrame)
{
    testing_support::FakeClock clock;
    auto begin = std::chrono::steady_clock::now();
    auto range = manager.requestOnlineRange(server.url("/slow"), 1, 0, 5000,
                                            std::make_shared<saved_test::ReadingFactory<HighScoreEntry>>());
    manager.update(16);
    // The frame clock counts from when the request's thread began.
    while (range->startTime() == VtThread::kNoTime)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // 100 frames of 16 ms move the fake clock by 1600 ms, well within the 5000 ms time-out, so the
    // request must still be running. The real-time limit below shows that no update() blocked on
    // the server.
    for (int frame = 0; frame < 100; ++frame) {
        manager.update(16);
        clock.advance(16);
    }
    EXPECT_TRUE(range->isRunning());
    EXPECT_FALSE(range->isFinished());
    EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(1));

    // Past its time-out the request is cancelled and left to end by itself:
    // the frame never waits for its thread.
    clock.advance(5000);
    // The fake clock now stands 6600 ms past the start, so this update() gives the request up. It
    // counts as finished and failed at once, even if its thread has not ended yet.
    manager.update(16);
    EXPECT_TRUE(manager.requests().empty());
    EXPECT_TRUE(range->isFinished());
    EXPECT_TRUE(range->hasFailed());
    // The fake clock stands still, so the wait for the thread is in real time.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kGenerousMs);
    while (range->isRunning() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // A cancelled request stays in stoppingRequests() while its thread winds down; an update()
    // after the thread has ended clears it from there.
    manager.update(16);
    EXPECT_TRUE(manager.stoppingRequests().empty());
    EXPECT_FALSE(range->isRunning());
    EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(5));
}

} // namespace
} // namespace Vantor
