/*
 * Drives HttpGet end to end against a local HttpTestServer: a test registers replies by path,
 * sends a request and checks what comes back. Failures show up in two places, and the tests keep
 * them apart: send returns false when no usable reply arrives, while trouble inside the body
 * appears later, as -1 from read. The server is declared before the requests that use it, so it
 * outlives them. The tests of waiting also measure time, to show that a wait ended early and did
 * not merely end.
 */
#include "platform/inet/HttpGet.h"

#include "testing/HttpTestServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using platform::HttpGet;
using platform::HttpOptions;
using testing_support::HttpReply;
using testing_support::HttpTestServer;

// Reads the whole body in blocks of the given size; the last read's result
// (0 at a clean end, -1 on failure) goes to end.
std::string readAll(HttpGet& request, std::size_t block, long long* end = nullptr)
{
    std::string body;
    std::vector<char> buffer(block);
    for (;;) {
        long long got = request.read(buffer.data(), buffer.size());
        // Both ways of ending return the bytes gathered so far, so only end tells a cut body from
        // a whole one.
        if (got <= 0) {
            if (end)
                *end = got;
            return body;
        }
        // An ASSERT macro would not compile here, because it returns without a value.
        EXPECT_LE(static_cast<std::size_t>(got), block);
        body.append(buffer.data(), static_cast<std::size_t>(got));
    }
}

long long elapsedMs(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - since).count();
}

TEST(HttpGet, SendsAPlainGetAndReadsTheBodyInBlocks)
{
    HttpTestServer server;
    server.answer("/best/get.php", HttpReply::ok("<list>entries</list>"));
    HttpOptions options;
    options.userAgent = "AGENT/1";
    options.referrer = "REF";
    HttpGet request(server.url("/best/get.php?game=4&mode=1"), options);
    ASSERT_TRUE(request.send()) << request.error();
    EXPECT_EQ(request.status(), 200);
    // Starts at 1, which readAll never stores, so the check below also proves that end was
    // written.
    long long end = 1;
    // The body has 20 bytes, so blocks of 3 take at least seven reads before the one that returns
    // 0.
    EXPECT_EQ(readAll(request, 3, &end), "<list>entries</list>");
    EXPECT_EQ(end, 0);

    auto requests = server.requests();
    // Must stop the test on a mismatch, since the next line indexes the first element.
    ASSERT_EQ(requests.size(), 1u);
    const auto& got = requests[0];
    EXPECT_EQ(got.method, "GET");
    EXPECT_EQ(got.path, "/best/get.php");
    EXPECT_EQ(got.query, "game=4&mode=1");
    EXPECT_EQ(got.header("user-agent"), "AGENT/1");
    EXPECT_EQ(got.header("referer"), "REF");
    EXPECT_EQ(got.header("pragma"), "no-cache");
    EXPECT_EQ(got.header("cache-control"), "no-cache");
    EXPECT_EQ(got.headers.count("cookie"), 0u);
    EXPECT_EQ(got.headers.count("accept"), 0u);
}

TEST(HttpGet, ReportsTheStatusOfTheFinalReply)
{
    HttpTestServer server;
    server.answer("/empty", HttpReply::ok(""));
    server.answer("/broken", HttpReply::withStatus(500, "oops"));
    server.answer("/moved", HttpReply::redirect(302, "/empty"));
    struct Case {
        const char* target;
        int status;
    };
    // An error status is still a completed exchange, so send succeeds for 404 and 500 too. The
    // redirect is followed by default, which is why /moved reports the 200 of /empty and not its
    // own 302.
    for (Case c : {Case{"/missing", 404}, Case{"/broken", 500}, Case{"/empty", 200}, Case{"/moved", 200}}) {
        SCOPED_TRACE(c.target);
        HttpGet request(server.url(c.target), {});
        ASSERT_TRUE(request.send()) << request.error();
        EXPECT_EQ(request.status(), c.status);
    }
    HttpGet empty(server.url("/empty"), {});
    ASSERT_TRUE(empty.send());
    char byte;
    EXPECT_EQ(empty.read(&byte, 1), 0);
}

TEST(HttpGet, WithoutFollowingARedirectIsTheFinalReply)
{
    HttpTestServer server;
    server.answer("/moved", HttpReply::redirect(302, "/elsewhere"));
    server.answer("/elsewhere", HttpReply::ok("followed"));
    HttpOptions options;
    options.followRedirects = false;
    HttpGet request(server.url("/moved"), options);
    ASSERT_TRUE(request.send()) << request.error();
    EXPECT_EQ(request.status(), 302);
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // header text begins with the status line.
    EXPECT_EQ(request.headers().rfind("HTTP/1.1 302", 0), 0u) << request.headers();
    EXPECT_NE(request.headers().find("/elsewhere"), std::string::npos);
    // The status alone would not show whether the target had been requested as well.
    for (const auto& got : server.requests())
        EXPECT_NE(got.path, "/elsewhere");
}

TEST(HttpGet, FailsWithoutAUsableReply)
{
    HttpTestServer server;
    server.answer("/garbage", HttpReply::malformed("this is no reply\r\n\r\n"));
    server.answer("/to-ftp", HttpReply::redirect(302, "ftp://127.0.0.1/x"));
    server.answer("/to-file", HttpReply::redirect(302, "file:///etc/passwd"));
    // Following redirects is on here, yet one that leads to another scheme has to fail the send.
    for (const char* target : {"/garbage", "/to-ftp", "/to-file"}) {
        HttpGet request(server.url(target), {});
        EXPECT_FALSE(request.send()) << target;
        EXPECT_FALSE(request.error().empty());
    }
    // https speaks TLS, which the plain test server cannot answer.
    HttpOptions impatient;
    // Keeps the test short should the handshake get no answer at all.
    impatient.idleTimeoutMs = 300;
    HttpGet secure("https://127.0.0.1:" + std::to_string(server.port()) + "/garbage", impatient);
    EXPECT_FALSE(secure.send());
    // Only http and https are requested at all.
    HttpGet file("file:///etc/passwd", {});
    EXPECT_FALSE(file.send());

    // Read while the server still runs; after the stop the request goes to a port that was in use
    // a moment ago.
    uint16_t port = server.port();
    server.stop();
    HttpGet refused("http://127.0.0.1:" + std::to_string(port) + "/", {});
    EXPECT_FALSE(refused.send());
}

TEST(HttpGet, ABodyCutShortEndsInAFailedRead)
{
    HttpTestServer server;
    server.answer("/cut", HttpReply::cutOff("0123456789", 100));
    HttpGet request(server.url("/cut"), {});
    ASSERT_TRUE(request.send());
    long long end = 0;
    // The ten bytes that did arrive are handed out first, and the failure follows as a read of its
    // own.
    EXPECT_EQ(readAll(request, 4, &end), "0123456789");
    EXPECT_EQ(end, -1);
}

TEST(HttpGet, RefusesABodyOverTheCap)
{
    HttpTestServer server;
    server.answer("/declared", HttpReply::huge(100'000));
    // Without a length the cap is found while reading.
    server.answer("/undeclared",
                  HttpReply::malformed("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + std::string(5000, 'x')));
    HttpOptions options;
    options.maxBodyBytes = 1000;
    for (const char* target : {"/declared", "/undeclared"}) {
        SCOPED_TRACE(target);
        HttpGet request(server.url(target), options);
        // Refusing at once is as good as failing later, so a failed send ends this case.
        if (!request.send())
            continue;
        long long end = 0;
        // Blocks of 512 do not divide 1000, so the cap falls inside the second block. Ending in -1
        // rather than 0 keeps a caller from taking the capped part for the whole body.
        EXPECT_LE(readAll(request, 512, &end).size(), 1000u);
        EXPECT_EQ(end, -1);
    }
}

TEST(HttpGet, AStallingServerTimesOut)
{
    HttpTestServer server;
    server.answer("/slow", HttpReply::stalling(5000));
    HttpOptions options;
    options.idleTimeoutMs = 200;
    auto start = std::chrono::steady_clock::now();
    HttpGet request(server.url("/slow"), options);
    EXPECT_FALSE(request.send());
    // The limit lies between the 200 ms timeout and the 5000 ms stall, with room for a slow
    // machine.
    EXPECT_LT(elapsedMs(start), 2000);
}

TEST(HttpGet, CancelFromAnotherThreadEndsTheWait)
{
    HttpTestServer server;
    server.answer("/slow", HttpReply::stalling(5000));
    HttpGet request(server.url("/slow"), {});
    auto start = std::chrono::steady_clock::now();
    // The pause gives send time to be waiting already when cancel arrives.
    std::thread canceller([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        request.cancel();
    });
    // Has to be an EXPECT: leaving the test before the join would destroy a joinable thread, which
    // terminates the program.
    EXPECT_FALSE(request.send());
    canceller.join();
    EXPECT_LT(elapsedMs(start), 2000);
    EXPECT_EQ(request.error(), "cancelled");
}

TEST(HttpGet, AnAbortCheckEndsTheWait)
{
    HttpTestServer server;
    server.answer("/slow", HttpReply::stalling(5000));
    // Atomic because stopper writes it while the request's abort check reads it.
    std::atomic<bool> stop{false};
    HttpOptions options;
    options.abortCheck = [&] { return stop.load(); };
    HttpGet request(server.url("/slow"), options);
    auto start = std::chrono::steady_clock::now();
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        stop = true;
    });
    EXPECT_FALSE(request.send());
    stopper.join();
    EXPECT_LT(elapsedMs(start), 2000);
    // Stopping through the check gives the same error text as cancel, so callers need not tell the
    // two apart.
    EXPECT_EQ(request.error(), "cancelled");
}

TEST(HttpGet, SeekMovesBackAndForthWithinTheBody)
{
    HttpTestServer server;
    server.answer("/data", HttpReply::ok("abcdefgh"));
    HttpGet request(server.url("/data"), {});
    ASSERT_TRUE(request.send());
    ASSERT_TRUE(request.seek(5));
    EXPECT_EQ(readAll(request, 8), "fgh");
    // The body has been read to its end by now, so bytes already handed out must still be
    // available.
    ASSERT_TRUE(request.seek(0));
    EXPECT_EQ(readAll(request, 8), "abcdefgh");
    // The body has 8 bytes, so offset 9 lies beyond even its end.
    EXPECT_FALSE(request.seek(9));
}

} // namespace
