/*
 * Checks URL parsing and the HTTP GET behind it against small servers run inside the test. A test
 * tells the server how to answer a path, opens the address through fetch or a connection of its
 * own, then compares the stream's results with the reply and, where it matters, with the requests
 * the server recorded. Connections, streams and texts are reference counted, so a test releases
 * what it was handed. Tests about waiting also measure elapsed time, with limits loose enough for
 * a slow machine.
 */
#include "oldengine/net/URL.h"
#include "oldengine/net/URLConnection.h"

#include "oldengine/io/BufferedReader.h"
#include "oldengine/io/InputStreamReader.h"
#include "testing/HttpTestServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using testing_support::HttpReply;
using testing_support::HttpTestServer;

TEST(URL, SplitsTextWithDefaultPorts)
{
    struct Case {
        const char* text;
        const char* scheme;
        const char* host;
        int32_t port;
        const char* path;
    };
    // The first row has a port of its own and a query, which stays part of the path; the other two
    // leave the port out and must get 80 and 443 from their scheme.
    const Case cases[] = {
        {"http://best.example.com:8080/larder4/get.php?mode=1&n=10", "http", "best.example.com", 8080,
         "/larder4/get.php?mode=1&n=10"},
        {"http://best.example.com/get.php", "http", "best.example.com", 80, "/get.php"},
        {"https://best.example.com/get.php", "https", "best.example.com", 443, "/get.php"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        net::URL url{lang::String(c.text)};
        ASSERT_TRUE(url.isValid());
        EXPECT_STREQ(url.getScheme().c_str(), c.scheme);
        EXPECT_STREQ(url.getHost().c_str(), c.host);
        EXPECT_EQ(url.getPort(), c.port);
        EXPECT_STREQ(url.getPath().c_str(), c.path);
        // The copy has to give the same five answers as the URL it was made from.
        net::URL copy(url);
        EXPECT_TRUE(copy.isValid());
        EXPECT_STREQ(copy.getScheme().c_str(), c.scheme);
        EXPECT_STREQ(copy.getHost().c_str(), c.host);
        EXPECT_EQ(copy.getPort(), c.port);
        EXPECT_STREQ(copy.getPath().c_str(), c.path);
    }
    // Text without a scheme makes an invalid URL, and its openConnection gives null, the case
    // fetch tests for before it touches the connection.
    net::URL invalid{lang::String("best times")};
    EXPECT_FALSE(invalid.isValid());
    EXPECT_EQ(invalid.openConnection(), nullptr);
}

TEST(URL, WritesItselfOutWithoutALengthLimit)
{
    // The port 81 differs from the default for http, so it has to reappear in the text. toString
    // hands over a reference, hence the release.
    net::URL url{lang::String("http://h:81/put.php?name=A&time=12")};
    lang::String* text = url.toString();
    EXPECT_STREQ(text->c_str(), "http://h:81/put.php?name=A&time=12");
    text->release();

    // 22 characters before the name and 3000 in it make 3022, so a fixed buffer of a few hundred
    // or a thousand characters would show up as a shorter length.
    std::string longQuery = "http://h/put.php?name=" + std::string(3000, 'a');
    net::URL longUrl{lang::String(longQuery.c_str())};
    text = longUrl.toString();
    EXPECT_EQ(text->length(), static_cast<int32_t>(longQuery.size()));
    text->release();
}

// Opens the URL with the given time-out: the reply stream, or null.
io::InputStream* fetch(const std::string& address, int32_t timeoutMs = 0)
{
    net::URL url{lang::String(address.c_str())};
    net::URLConnection* connection = url.openConnection();
    if (!connection)
        return nullptr;
    // Must come before getInputStream, which connects; 0 leaves the default limits in force.
    connection->timeout = timeoutMs;
    io::InputStream* stream = connection->getInputStream();
    // The stream came with a reference for the caller, so it outlives the connection dropped here.
    connection->release();
    return stream;
}

TEST(URLConnection, ARedirectIsAFailedRequestAndIsNotFollowed)
{
    // The place a redirect names: on the same server, and on another port.
    HttpTestServer server;
    HttpTestServer elsewhere;
    // Both targets would answer with a 200, so a redirect that was followed would yield a stream
    // instead of null.
    server.answer("/target", HttpReply::ok("times"));
    elsewhere.answer("/target", HttpReply::ok("times"));
    for (int status : {301, 302, 303, 307, 308}) {
        for (const std::string& location : {server.url("/target"), elsewhere.url("/target"), std::string("/target")}) {
            SCOPED_TRACE(std::to_string(status) + " to " + location);
            const std::string path = "/moved" + std::to_string(status);
            server.answer(path, HttpReply::redirect(status, location));
            // Taken before the fetch: one more request afterwards, for the path asked, means that
            // the reply alone ended the matter. Following it on this server would add a second
            // request, for /target.
            const size_t asked = server.requests().size();
            EXPECT_EQ(fetch(server.url(path)), nullptr);
            const auto requests = server.requests();
            ASSERT_EQ(requests.size(), asked + 1);
            EXPECT_EQ(requests.back().path, path);
        }
    }
    // Covers the redirects to the other port, which the count on the first server cannot see.
    EXPECT_TRUE(elsewhere.requests().empty());
}

TEST(URLConnection, ACancelEndsTheRequestFromAnotherThread)
{
    HttpTestServer server;
    server.answer("/silent", HttpReply::stalling(15000));
    server.answer("/slow", HttpReply::trickling(std::string(200, 'x'), 50));

    // Waiting for the reply, and reading a body that is still coming.
    for (const char* target : {"/silent", "/slow"}) {
        SCOPED_TRACE(target);
        net::URL url{lang::String(server.url(target).c_str())};
        net::URLConnection* connection = url.openConnection();
        // Far above the 3 seconds allowed below, so a time-out cannot pass for a successful
        // cancel.
        connection->timeout = 15000;
        // The thread holds a plain pointer without a reference, so it has to be joined before the
        // connection is released. The delay of 300 ms lets the request get under way first.
        std::thread canceller([connection] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            connection->cancel();
        });
        const auto start = std::chrono::steady_clock::now();
        int32_t last = 0;
        if (io::InputStream* stream = connection->getInputStream()) {
            char buffer[16];
            // Ends on 0 as well as on -1. A 0 would mean that the body came to its regular end, so
            // the check of last tells a cancelled read from a finished one.
            while ((last = stream->read(buffer, 0, 16)) > 0) {
            }
            stream->release();
        } else {
            // No stream at all is the expected outcome while the reply is still awaited; it is
            // noted as -1 so that both targets share one check.
            last = -1;
        }
        canceller.join();
        EXPECT_EQ(last, -1);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
        connection->release();
    }

    // Cancelled before it connects, it sends nothing.
    const int before = server.connectionCount();
    net::URL url{lang::String(server.url("/silent").c_str())};
    net::URLConnection* connection = url.openConnection();
    connection->cancel();
    // A cancel is remembered by the connection: connect fails, and getInputStream, which tries to
    // connect again, gives null.
    EXPECT_FALSE(connection->connect());
    EXPECT_EQ(connection->getInputStream(), nullptr);
    connection->release();
    EXPECT_EQ(server.connectionCount(), before);
}

TEST(URLConnection, ReadsAReplyAsTheGamesDo)
{
    HttpTestServer server;
    // 21 + 6 + 2500 + 7 = 2534 characters, more than two blocks of 1023, so the text has to be put
    // together from several reads.
    std::string reply = "<?xml version=\"1.0\"?><list>" + std::string(2500, 'e') + "</list>";
    server.answer("/get.php", HttpReply::ok(reply, "text/xml"));
    io::InputStream* stream = fetch(server.url("/get.php?mode=1"));
    ASSERT_NE(stream, nullptr);
    auto* streamReader = new io::InputStreamReader(stream);
    auto* reader = new io::BufferedReader(streamReader);
    // Each reader keeps its own reference to what it wraps, so the test can give up its references
    // here and the chain lives until the outer reader is released.
    streamReader->release();
    stream->release();
    std::string got;
    char block[1024];
    for (int32_t n; (n = reader->read(block, 0, 1023)) > 0;)
        got.append(block, static_cast<std::size_t>(n));
    reader->release();
    EXPECT_EQ(got, reply);

    auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    // The answer was set for /get.php alone; the query reaches the server but takes no part in
    // choosing the reply.
    EXPECT_EQ(requests[0].query, "mode=1");
    EXPECT_EQ(requests[0].header("user-agent"), "QUILLMARCH.NET.URL");
    EXPECT_EQ(requests[0].header("referer"), "QM");
}

TEST(URLConnection, OnlyA200ReplyGivesAStream)
{
    HttpTestServer server;
    server.answer("/error", HttpReply::withStatus(500, "error page"));
    server.answer("/garbage", HttpReply::malformed("not http at all\r\n\r\n"));
    // No answer was set for /missing, /error has a body but the wrong status, and /garbage has no
    // status line to read. All three must look the same to the caller: null.
    for (const char* target : {"/missing", "/error", "/garbage"})
        EXPECT_EQ(fetch(server.url(target)), nullptr) << target;
    // An https address is requested over TLS, which this server cannot speak.
    EXPECT_EQ(fetch("https://127.0.0.1:" + std::to_string(server.port()) + "/error", 300), nullptr);
}

TEST(URLConnection, AnEmptyBodyEndsAtOnce)
{
    HttpTestServer server;
    server.answer("/empty", HttpReply::ok(""));
    io::InputStream* stream = fetch(server.url("/empty"));
    ASSERT_NE(stream, nullptr);
    char buffer[16];
    EXPECT_EQ(stream->read(buffer, 0, 16), 0);
    // A single byte cannot use 0 for the end, since 0 is a valid byte value, so here the end is -1
    // while the block read above gives 0.
    EXPECT_EQ(stream->read(), -1);
    // Closing ends the transfer but leaves the object usable: later calls answer -1 until the last
    // reference goes.
    stream->close();
    EXPECT_EQ(stream->read(buffer, 0, 16), -1);
    EXPECT_EQ(stream->skip(1), -1);
    stream->release();
}

// A byte read alone is 0-255, so a 0xFF in the body never reads as the end.
TEST(URLConnection, AByteReadAloneIsNeverNegative)
{
    HttpTestServer server;
    // The length 3 is needed because the first byte is zero; as a plain C string the body would be
    // empty.
    server.answer("/bytes", HttpReply::ok(std::string("\x00\x80\xff", 3)));
    io::InputStream* stream = fetch(server.url("/bytes"));
    ASSERT_NE(stream, nullptr);
    // Taken as signed chars, 0x80 would come out as -128 and 0xFF as -1, the mark of the end. The
    // fourth read is the real end.
    for (int32_t expected : {0, 128, 255, -1})
        EXPECT_EQ(stream->read(), expected);
    stream->release();
}

TEST(URLConnection, ConnectingTwiceSendsOneRequest)
{
    HttpTestServer server;
    server.answer("/once", HttpReply::ok("x"));
    net::URL url{lang::String(server.url("/once").c_str())};
    net::URLConnection* connection = url.openConnection();
    EXPECT_TRUE(connection->connect());
    // The second call reports the reply already open, and getInputStream connects through the same
    // path, so three tries lead to one request and the body is still unread.
    EXPECT_TRUE(connection->connect());
    io::InputStream* stream = connection->getInputStream();
    EXPECT_EQ(stream->read(), 'x');
    stream->release();
    connection->release();
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST(URLConnection, AStallingServerTimesOut)
{
    HttpTestServer server;
    server.answer("/slow", HttpReply::stalling(5000));
    auto start = std::chrono::steady_clock::now();
    // The wait of 200 ms runs out long before the server's 5000, and no stream is made because no
    // status arrived.
    EXPECT_EQ(fetch(server.url("/slow"), 200), nullptr);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

TEST(URLConnection, ATricklingServerIsBoundedByTheWholeTimeOut)
{
    HttpTestServer server;
    server.answer("/trickle", HttpReply::trickling(std::string(40, 'x'), 100));
    auto start = std::chrono::steady_clock::now();
    io::InputStream* stream = fetch(server.url("/trickle"), 300);
    ASSERT_NE(stream, nullptr);
    int received = 0;
    char buffer[64];
    // The loop does not tell a failed end from a regular one; the byte count below shows that the
    // body stopped early.
    for (int got; (got = stream->read(buffer, 0, 64)) > 0;)
        received += got;
    stream->release();
    // Never silent for 300 ms, the server still has to be done within them.
    EXPECT_LT(received, 40);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

TEST(URLConnection, AReplyCutShortEndsInAFailedRead)
{
    HttpTestServer server;
    server.answer("/cut", HttpReply::cutOff("<list><entry", 500));
    io::InputStream* stream = fetch(server.url("/cut"));
    ASSERT_NE(stream, nullptr);
    char buffer[64];
    // The 12 bytes that did arrive are delivered first. The failure comes with the next read, as
    // -1 and not 0, so that a truncated text is not taken for a whole one.
    EXPECT_EQ(stream->read(buffer, 0, 64), 12);
    EXPECT_EQ(stream->read(buffer, 0, 64), -1);
    stream->release();
}

TEST(URLConnection, SkipAndSeekMoveWithinTheBody)
{
    HttpTestServer server;
    server.answer("/data", HttpReply::ok("0123456789"));
    io::InputStream* stream = fetch(server.url("/data"));
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->skip(3), 3);
    EXPECT_EQ(stream->read(), '3');
    // Seek counts from the start of the body, not from the current position: after the read above
    // that is 4, and 8 is the target and the result.
    EXPECT_EQ(stream->seek(8), 8);
    EXPECT_EQ(stream->read(), '8');
    // Goes back to the first byte although it has been passed; from there only nine bytes follow
    // the one read, so a skip of 50 fails.
    stream->reset();
    EXPECT_EQ(stream->read(), '0');
    EXPECT_EQ(stream->skip(50), -1);
    stream->release();
}

} // namespace
