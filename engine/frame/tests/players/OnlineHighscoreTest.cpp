/*
 * Sends highscore requests to an HTTP server run by the test and checks both the query that
 * arrives and what the task makes of the reply, then checks the score encoding by undoing it. The
 * request tests share one order: register the answer for a path, build the task with the server's
 * address, call start(), call waitFor(), and only then read the outcome. The encoding tests need
 * no server: they split the text from encodeScore() and work back from its random part to the mode
 * and the score.
 */
#include "engine/frame/core/Rand.h"
#include "engine/frame/core/TextUtils.h"
#include "engine/frame/players/OnlineHighscoreInfo.h"
#include "engine/frame/players/OnlineHighscoreSubmit.h"
#include "engine/frame/players/ScoreEncoding.h"

#include "engine/frame/tests/core/ThreadWaits.h"
#include "testing/FakeClock.h"
#include "testing/HttpTestServer.h"
#include "testing/LogCapture.h"

#include <gtest/gtest.h>

#include <chrono>

namespace Vantor {
namespace {

using testing_support::HttpReply;
using testing_support::HttpTestServer;

using frame_test::kGenerousMs;

// Begins with one empty field, so the result has one field more than the text has separators:
// "a,b," split at ',' gives "a", "b" and "", and an empty text gives one empty field.
std::vector<std::string> fieldsOf(const std::string& text, char separator)
{
    std::vector<std::string> fields(1);
    for (char c : text) {
        if (c == separator)
            fields.emplace_back();
        else
            fields.back() += c;
    }
    return fields;
}

TEST(OnlineHighscoreInfo, ReadsCountAndPlace)
{
    struct Case {
        const char* body;
        bool failed;
        int count;
        int place;
    };
    // The count is required and the place is not: without a place the request succeeds and place()
    // stays -1, while a place without a count fails and leaves both at -1. A reply cut off after
    // "4" must not yield a count of 4.
    const Case cases[] = {
        {"<result><count>42</count><place>7</place></result>", false, 42, 7},
        {"<result><count>0x10</count></result>", false, 16, -1},
        {"<result><place>7</place></result>", true, -1, -1},
        {"<result><count>4", true, -1, -1},
        {"count=4", true, -1, -1},
    };
    testing_support::LogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        HttpTestServer server;
        server.answer("/scores.php", HttpReply::ok(c.body));
        OnlineHighscoreInfo info("nook", 2, server.url("/scores.php"), "Ann Lee", 1234);
        ASSERT_TRUE(info.start());
        ASSERT_TRUE(info.waitFor(kGenerousMs));
        EXPECT_TRUE(info.isFinished());
        EXPECT_EQ(info.hasFailed(), c.failed);
        EXPECT_EQ(info.count(), c.count);
        EXPECT_EQ(info.place(), c.place);
        ASSERT_EQ(server.requests().size(), 1u);
        EXPECT_EQ(server.requests()[0].query, "game=nook&mode=2&action=info&name=Ann%20Lee&uid=1234");
    }
}

TEST(OnlineHighscoreInfo, AnErrorPageIsAFailureEvenWhenItLooksRight)
{
    HttpTestServer server;
    server.answer("/scores.php", HttpReply::withStatus(500, "<result><count>42</count></result>"));
    OnlineHighscoreInfo info("nook", 2, server.url("/scores.php"), "Ann", 1);
    ASSERT_TRUE(info.start());
    ASSERT_TRUE(info.waitFor(kGenerousMs));
    EXPECT_TRUE(info.hasFailed());
    EXPECT_EQ(info.count(), -1);
}

TEST(OnlineHighscoreInfo, ALateReplyIsCancelledAtTheTimeOut)
{
    HttpTestServer server;
    server.answer("/scores.php", HttpReply::stalling(10000));
    OnlineHighscoreInfo info("nook", 2, server.url("/scores.php"), "Ann", 1);
    auto begin = std::chrono::steady_clock::now();
    {
        // Only the wait runs on the fake clock. The outer steady_clock measures real time, which
        // shows that the full time-out passed without the test sitting through it.
        testing_support::FakeClock clock;
        ASSERT_TRUE(info.start());
        EXPECT_FALSE(info.waitFor(info.timeout()));
        EXPECT_EQ(clock.sleptMs(), uint64_t(OnlineHighscoreTask::kDefaultTimeoutMs));
    }
    EXPECT_TRUE(info.isFinished());
    EXPECT_TRUE(info.hasFailed());
    EXPECT_FALSE(info.isRunning());
    // The transfer was cancelled, not waited out.
    EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(5));
}

TEST(OnlineHighscoreSubmit, SendsTheEncodedScoreAndTheEntry)
{
    HttpTestServer server;
    server.answer("/submit.php", HttpReply::ok(""));
    HighScoreEntry entry(99, "Zo\xC3\xAB", 5000);
    // The address already carries a query, so the task's own parameters must follow "site=1" with
    // '&' rather than a second '?'.
    OnlineHighscoreSubmit submit(3, "nook", server.url("/submit.php?site=1"), entry);
    ASSERT_TRUE(submit.start());
    ASSERT_TRUE(submit.waitFor(kGenerousMs));
    EXPECT_FALSE(submit.hasFailed());
    ASSERT_EQ(server.requests().size(), 1u);
    std::string query = server.requests()[0].query;
    EXPECT_EQ(query.rfind("site=1&game=nook&mode=3&action=nodup&score=", 0), 0u) << query;
    EXPECT_NE(query.find("&noresponse=true&name=Zo%C3%AB&uid=99&s=5000"), std::string::npos) << query;
}

TEST(OnlineHighscoreSubmit, FailsWhenTheServerDoesNotAcceptIt)
{
    HttpTestServer server;
    server.answer("/submit.php", HttpReply::withStatus(500));
    // The second server is gone when its block ends, which leaves an address that nothing answers.
    // start() must still return true there: the failure shows only after the wait, just as with
    // status 500.
    std::string unreachable;
    {
        HttpTestServer closed;
        unreachable = closed.url("/submit.php");
    }
    HighScoreEntry entry(1, "Ann", 10);
    for (const std::string& url : {server.url("/submit.php"), unreachable}) {
        SCOPED_TRACE(url);
        OnlineHighscoreSubmit submit(1, "nook", url, entry);
        ASSERT_TRUE(submit.start());
        ASSERT_TRUE(submit.waitFor(kGenerousMs));
        EXPECT_TRUE(submit.isFinished());
        EXPECT_TRUE(submit.hasFailed());
    }
}

TEST(ScoreEncoding, FoldsTheNamesAsTheServerDoes)
{
    struct Case {
        const char* player;
        const char* game;
        int32_t fold;
    };
    // The bytes of the player and then of the game are folded in 8 bits at a time, so "A" and "g"
    // give 0x4167. Five letters overflow 32 bits and the first drops out: "abcde" leaves
    // 0x62636465.
    const Case cases[] = {
        {"A", "g", 0x4167},
        // A player's high byte counts as unsigned, a game's as signed.
        {"\xE9", "", 0xE9},
        {"", "\xE9", -23},
        {"abcde", "", int32_t(0x62636465)},
    };
    const ScoreEncodingKey& key = kScoreEncodingKey;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.player + std::string("/") + c.game);
        Rand generator(11);
        std::string text = encodeScore(c.player, c.game, 4, 1234, generator);
        std::vector<std::string> fields = fieldsOf(text, key.separator);
        ASSERT_EQ(fields.size(), 3u) << text;
        EXPECT_EQ(fields[0].size(), std::size_t(key.width));
        int32_t r = stringToInt(fields[0]);
        EXPECT_GT(r, 0);
        EXPECT_LT(r, key.bound);
        EXPECT_EQ(stringToInt(fields[1]), r ^ (c.fold % key.bound) ^ 4);
        // Squared as unsigned because r * r may overflow a signed int. With r = 10 and the fold
        // 0x4167, the third field would be (1234 + 100) ^ 0x4167 = 0x4451, and applying the fold
        // again gives back 1334.
        uint32_t square = uint32_t(r) * uint32_t(r);
        EXPECT_EQ(uint32_t(stringToInt(fields[2])) ^ uint32_t(c.fold), 1234u + square);
    }
}

TEST(ScoreEncoding, DrawsANewRandomPartEachTime)
{
    Rand generator(5);
    // Both calls have the same arguments and share one generator, so only its advancing state can
    // make the texts differ.
    EXPECT_NE(encodeScore("Ann", "nook", 1, 100, generator), encodeScore("Ann", "nook", 1, 100, generator));
}

} // namespace
} // namespace Vantor
