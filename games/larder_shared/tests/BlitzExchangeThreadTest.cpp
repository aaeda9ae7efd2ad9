// The best-times exchange's thread against a server on the loopback: its
// jobs' requests, their limits, and a cancel that ends a job at once.
#include "games/larder_shared/BlitzExchangeThread.h"

#include "testing/HttpTestServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using larder_shared::BlitzExchangeThread;
using testing_support::HttpReply;
using testing_support::HttpTestServer;

namespace {

using Reply = std::optional<std::string>;
using Clock = std::chrono::steady_clock;

// Runs the job's fetches of the URLs on the thread and takes the job back.
std::vector<Reply> fetchAll(BlitzExchangeThread* thread, const std::vector<std::string>& urls, std::size_t maxBytes)
{
    std::vector<Reply> replies;
    EXPECT_TRUE(thread->startJob([&] {
        for (const std::string& url : urls)
            replies.push_back(thread->fetch(url, 5000, maxBytes));
    }));
    thread->finish();
    return replies;
}

} // namespace

TEST(BlitzExchangeThread, AJobFetchesWhatCountsAsAReply)
{
    HttpTestServer server;
    server.answer("/list", HttpReply::ok("<list/>"));
    server.answer("/long", HttpReply::ok(std::string(3000, 'x')));
    server.answer("/cut", HttpReply::cutOff("<list>", 50));
    server.answer("/moved", HttpReply::redirect(302, "/list"));
    server.answer("/terminated", HttpReply::ok(std::string("<list/>\0after", 13)));
    auto* thread = new BlitzExchangeThread;
    const std::vector<Reply> replies = fetchAll(thread,
                                                {server.url("/list"), server.url("/long"), server.url("/cut"),
                                                 server.url("/moved"), "no address", server.url("/terminated")},
                                                2500);
    // A body over the cap, one cut short and a redirect are no replies; a
    // body is read as text, up to a zero byte.
    EXPECT_EQ(replies,
              (std::vector<Reply>{"<list/>", std::nullopt, std::nullopt, std::nullopt, std::nullopt, "<list/>"}));
    EXPECT_EQ(server.requests().size(), 5u);
    thread->release();
}

TEST(BlitzExchangeThread, ACancelEndsTheJobsRequestsAndTheNextJobRunsAfresh)
{
    HttpTestServer server;
    server.answer("/silent", HttpReply::stalling(20000));
    server.answer("/list", HttpReply::ok("<list/>"));
    auto* thread = new BlitzExchangeThread;
    std::vector<Reply> replies;
    ASSERT_TRUE(thread->startJob([&] {
        for (const char* path : {"/silent", "/list"})
            replies.push_back(thread->fetch(server.url(path), 20000, 1000));
    }));
    EXPECT_FALSE(thread->startJob([] {}));
    const auto end = Clock::now() + std::chrono::seconds(10);
    while (server.requests().empty() && Clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_FALSE(thread->isDone());

    const auto begin = Clock::now();
    thread->stop();
    EXPECT_LT(Clock::now() - begin, std::chrono::seconds(1));
    // The request under way failed, and the job's next one was not sent.
    EXPECT_EQ(replies, (std::vector<Reply>{std::nullopt, std::nullopt}));
    EXPECT_EQ(server.requests().size(), 1u);

    EXPECT_EQ(fetchAll(thread, {server.url("/list")}, 1000), (std::vector<Reply>{"<list/>"}));
    thread->release();
}
