/*
 * Runs URLConnection against a test server and checks which replies count as a success and what
 * ends a request early. The server is given an answer for each path, a URL is built from its
 * address, and perform blocks until the request has ended; state, response code and the
 * BufferDataWriter then tell the outcome. The writer is passed as a plain pointer, so it is
 * declared before the connection and outlives it.
 */
#include "engine/frame/players/URLConnection.h"

#include "engine/frame/players/BufferDataWriter.h"
#include "testing/HttpTestServer.h"
#include "testing/LogCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace Vantor {
namespace {

using testing_support::HttpReply;
using testing_support::HttpTestServer;

URL urlOf(const std::string& text)
{
    URL url;
    url.parse(text);
    return url;
}

TEST(URLConnection, FetchesTheBodyOfASuccessfulReply)
{
    HttpTestServer server;
    server.answer("/get.php", HttpReply::ok("<root><count>3</count></root>"));
    URL url = urlOf(server.url("/get.php"));
    url.addParameter("name", "A B");
    BufferDataWriter body;
    URLConnection connection(url);
    connection.setDataWriter(&body);

    EXPECT_TRUE(connection.perform());
    EXPECT_EQ(connection.state(), URLConnection::Done);
    EXPECT_EQ(connection.responseCode(), 200);
    EXPECT_EQ(body.text(), "<root><count>3</count></root>");
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].method, "GET");
    // The space is sent as %20, not as a plus sign.
    EXPECT_EQ(server.requests()[0].query, "name=A%20B");

    // A connection is used once.
    EXPECT_FALSE(connection.perform());
    EXPECT_EQ(connection.state(), URLConnection::Failed);
    // Still one request: the second perform failed before anything reached the server.
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST(URLConnection, FailsOnEverythingButACompleteSuccessfulReply)
{
    testing_support::LogCapture log;
    HttpTestServer server;
    server.answer("/error", HttpReply::withStatus(500, "<root><count>1</count></root>"));
    server.answer("/moved", HttpReply::redirect(302, "/elsewhere"));
    server.answer("/elsewhere", HttpReply::ok("followed"));
    // 4096 bytes over the limit, so size alone must fail it; the check on body.size() below holds
    // what was stored to the limit.
    server.answer("/huge", HttpReply::huge(URLConnection::kMaxReplyBytes + 4096));
    server.answer("/cut", HttpReply::cutOff("<root>", 100));
    server.answer("/garbage", HttpReply::malformed("not http at all\r\n\r\n"));
    // No answer is set for /missing, so a path the server does not know is tried as well.
    const char* paths[] = {"/error", "/moved", "/missing", "/huge", "/cut", "/garbage"};
    for (const char* path : paths) {
        SCOPED_TRACE(path);
        BufferDataWriter body;
        URLConnection connection(urlOf(server.url(path)));
        connection.setDataWriter(&body);
        EXPECT_FALSE(connection.perform());
        EXPECT_EQ(connection.state(), URLConnection::Failed);
        EXPECT_LE(body.size(), URLConnection::kMaxReplyBytes);
    }
    // A redirect is a failure and is not followed: its target must not turn up among the requests.
    for (const auto& request : server.requests())
        EXPECT_NE(request.path, "/elsewhere");
}

TEST(URLConnection, RefusesSchemesOtherThanHttp)
{
    testing_support::LogCapture log;
    for (const char* text : {"file:///etc/passwd", "ftp://h/x", "gopher://h/x"}) {
        SCOPED_TRACE(text);
        URLConnection connection(urlOf(text));
        EXPECT_FALSE(connection.perform());
        EXPECT_EQ(connection.state(), URLConnection::Failed);
    }
    EXPECT_TRUE(log.contains("only http and https"));
}

TEST(URLConnection, StopsAtItsTimeOutAndWhenAborted)
{
    HttpTestServer server;
    server.answer("/slow", HttpReply::stalling(10000));
    // Started once for both requests, so the five seconds below bound their sum.
    auto begin = std::chrono::steady_clock::now();

    URLConnection late(urlOf(server.url("/slow")));
    late.setTimeouts(1000, 200);
    EXPECT_FALSE(late.perform());

    std::atomic<bool> stop{false};
    URLConnection aborted(urlOf(server.url("/slow")));
    // perform blocks this thread, so the flag is set from another one and has to be atomic.
    aborted.setAbortCheck([&] { return stop.load(); });
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        stop = true;
    });
    EXPECT_FALSE(aborted.perform());
    // Destroying a thread that was not joined would end the program.
    stopper.join();
    // Both ended long before the server would have answered.
    EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(5));
}

} // namespace
} // namespace Vantor
