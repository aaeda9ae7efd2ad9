// Plays Larder2's blitz on its demo data, headless, with the best-times
// server on the loopback: a time sent and lit in both lists, and a game
// that closes while a request hangs.
#include "games/larder2/tests/PlayFixture.h"
#include "games/larder_shared/BlitzExchange.h"
#include "games/larder_shared/BlitzTimes.h"
#include "games/larder_shared/rules/ProfileStore.h"
#include "oldengine/lang/ObjectLock.h"
#include "testing/HttpTestServer.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace larder2_test {
namespace {

// Larder2's blitz against the best-times server on the loopback.
class BestTimesServerTest : public PlayDisplayTest {
protected:
    void SetUp() override
    {
        PlayDisplayTest::SetUp();
        if (IsSkipped())
            return;
        serveBestTimesFrom(server, "/larder2/");
    }

    static void setTimeout(Larder2Canvas* canvas, larder_shared::BlitzTimes* times, uint32_t ms)
    {
        lang::ObjectLock hold(canvas, true);
        times->exchange->listTimeoutMs = ms;
    }

    struct Waited {
        bool answered = false;
        std::chrono::milliseconds longestStep{0};
        int32_t steps = 0;
    };
    // Does the action, then steps the game while the best-times dialog
    // waits for the server: whether it stopped waiting, the longest a step
    // (or the action) took, and the steps taken meanwhile.
    static Waited untilAnswered(testing_support::ThreadedGameDriver& play, Larder2Canvas* canvas,
                                larder_shared::BlitzTimes* times, const std::function<void()>& action)
    {
        using Clock = std::chrono::steady_clock;
        Waited waited;
        auto timed = [&waited](const std::function<void()>& work) {
            const auto begin = Clock::now();
            work();
            waited.longestStep = std::max(
                waited.longestStep, std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - begin));
        };
        auto waiting = [canvas, times] {
            lang::ObjectLock hold(canvas, true);
            return times->waiting();
        };
        timed(action);
        const auto end = Clock::now() + std::chrono::seconds(60);
        while (waiting() && Clock::now() < end) {
            timed([&play] { play.steps(1); });
            ++waited.steps;
        }
        waited.answered = !waiting();
        return waited;
    }

    testing_support::HttpTestServer server{{.maxConnections = 64, .lifetimeMs = 30 * 60 * 1000}};
};

TEST_F(BestTimesServerTest, ABlitzTimeGoesToTheServerAndBothListsLightIt)
{
    Larder2Canvas* canvas = start();
    ASSERT_TRUE(canvas->running);
    testing_support::ThreadedGameDriver play(std::make_unique<testing_support::Canvas3Driven>(canvas), clock);
    newProfile(play, canvas, "Ann Lee");
    larder_shared::BlitzTimes* times = canvas->blitzTimes;
    ASSERT_NE(times, nullptr);

    // A server that answers nothing holds no step: the render thread goes
    // on, each step in the time of a frame, while the request waits out its
    // time-out (shortened here); then the online list is empty.
    server.answer("/larder2/times", testing_support::HttpReply::stalling(20000));
    setTimeout(canvas, times, 2000);
    ASSERT_TRUE(play.click("MainMenuDlg/bBlitz"));
    ASSERT_TRUE(play.click("BlitzMode/btn_besttimes", 4));
    ASSERT_TRUE(play.showing("BlitzMode/BlitzTimes"));
    const Waited waited = untilAnswered(play, canvas, times, [&] {
        ASSERT_TRUE(play.click("BlitzMode/BlitzTimes/btn_timeGlobal", 1));
    });
    EXPECT_TRUE(waited.answered);
    EXPECT_LT(waited.longestStep, kLongestFrame);
    EXPECT_GE(waited.steps, 10);
    EXPECT_TRUE(times->online);
    EXPECT_TRUE(times->entries.empty());
    // The request timed out on its own thread: the server may read it later.
    ASSERT_TRUE(server.awaitRequests(1)) << "the list request never reached the loopback server";
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].query, "shop=11");
    setTimeout(canvas, times, larder_shared::BlitzExchange::kListTimeoutMs);
    ASSERT_TRUE(play.click("BlitzMode/BlitzTimes/btn_timeMenu", 4));

    // A blitz of shop 11 over a minute.
    ASSERT_TRUE(play.click("BlitzMode/blitz_11", 4));
    larder2::Larder2Shop* blitz = shop(canvas, "Shop11");
    ASSERT_TRUE(play.click("HowToPlayDlg/GSHTPPlay"));
    larder_shared::ShopPlayer racing = player(play, blitz);
    ASSERT_TRUE(racing.serve(40));
    play.steps(26 * 62);
    ASSERT_TRUE(racing.serve(80));
    ASSERT_TRUE(stepUntilShowing(play, "RoundCompleteDlg", 200));
    const int32_t best = canvas->record().blitzTimes[10][0];
    ASSERT_GT(best, 600);
    const int32_t score = larder_shared::BlitzExchange::kScoreBase - best;

    // The server answers the submission with the shop's list, the new
    // time second.
    server.answer("/larder2/submit",
                  testing_support::HttpReply::ok("<list><entry name=\"Zed\" score=\"" + std::to_string(score + 10)
                                                     + "\" level=\"11\"/><entry name=\"Ann Lee\" score=\""
                                                     + std::to_string(score)
                                                     + "\" level=\"11\"/><highlight>2</highlight></list>",
                                                 "text/xml"));
    ASSERT_TRUE(play.click("RoundCompleteDlg/RCSubmit", 4));
    EXPECT_EQ(canvas->screen, Larder2Canvas::bestTimesScreen);
    ASSERT_TRUE(play.showing("BlitzMode/BlitzTimes"));
    EXPECT_TRUE(untilAnswered(play, canvas, times, [] {}).answered);

    // The shop, the name escaped, the token with Larder2's tag, the score.
    const std::vector<testing_support::HttpRequestRecord> asked2 = server.requests();
    ASSERT_EQ(asked2.size(), 2u);
    EXPECT_EQ(asked2[1].path, "/larder2/submit");
    const std::string& query = asked2[1].query;
    const std::string head = "shop=11&name=Ann%20Lee&score=";
    ASSERT_EQ(query.rfind(head, 0), 0u) << query;
    const size_t tokenEnd = query.find("&s=");
    ASSERT_NE(tokenEnd, std::string::npos) << query;
    const std::string token = query.substr(head.size(), tokenEnd - head.size());
    EXPECT_EQ(query.substr(tokenEnd + 3), std::to_string(score));
    const int32_t digits = std::atoi(token.substr(0, 3).c_str());
    EXPECT_EQ(token, larder_shared::BlitzExchange::scoreToken("Ann Lee", "LRD2", 11, score, digits));

    // The online list from the reply, the new time lit.
    EXPECT_TRUE(times->online);
    ASSERT_EQ(times->entries.size(), 2u);
    EXPECT_STREQ(times->entries[1].name.c_str(), "Ann Lee");
    EXPECT_EQ(times->highlightRow, 1);

    // The local list of two profiles, the new time lit there too.
    larder2::ProgressRecord bo;
    bo.blitzTimes[10][0] = best - 5;
    larder_shared::ProfileStore(canvas->user).add("Bo");
    ASSERT_TRUE(larder_shared::ProfileStore(canvas->user).save("Bo", bo));
    ASSERT_TRUE(play.click("BlitzMode/BlitzTimes/btn_timeLocal", 4));
    EXPECT_FALSE(times->online);
    ASSERT_EQ(times->entries.size(), 2u);
    EXPECT_STREQ(times->entries[0].name.c_str(), "Bo");
    EXPECT_STREQ(times->entries[1].name.c_str(), "Ann Lee");
    EXPECT_EQ(times->entries[1].time, best);
    EXPECT_EQ(times->highlightRow, 1);
    ASSERT_TRUE(play.click("BlitzMode/BlitzTimes/btn_timeMenu", 4));
    ASSERT_TRUE(play.click("BlitzMode/BlitzMainMenu_btn"));
    exitThroughTheMenu(play);
    EXPECT_EQ(stored("Ann Lee").blitzTimes[10][0], best);
}

TEST_F(BestTimesServerTest, TheGameClosesAtOnceWhileARequestHangs)
{
    Larder2Canvas* canvas = start();
    ASSERT_TRUE(canvas->running);
    testing_support::ThreadedGameDriver play(std::make_unique<testing_support::Canvas3Driven>(canvas), clock);
    newProfile(play, canvas, "Ann");
    server.answer("/larder2/times", testing_support::HttpReply::stalling(60000));
    ASSERT_TRUE(play.click("MainMenuDlg/bBlitz"));
    ASSERT_TRUE(play.click("BlitzMode/btn_besttimes", 4));
    ASSERT_TRUE(play.click("BlitzMode/BlitzTimes/btn_timeGlobal", 4));
    // The step after the click started the request on its thread.
    ASSERT_TRUE(server.awaitRequests(1)) << "the list request never reached the loopback server";
    ASSERT_EQ(server.requests().size(), 1u);

    // The window closes with the best times showing: the request is
    // cancelled and its thread joined as the game goes, long before the
    // request's own time-out.
    const auto begin = std::chrono::steady_clock::now();
    frame->close();
    EXPECT_TRUE(play.pumpUntil([&] { return frame->getFrameWindow() == nullptr; }));
    frame->release();
    frame = nullptr;
    EXPECT_LT(std::chrono::steady_clock::now() - begin,
              std::chrono::milliseconds(larder_shared::BlitzExchange::kListTimeoutMs / 2));
}

} // namespace
} // namespace larder2_test
