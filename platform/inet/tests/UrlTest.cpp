/*
 * Checks the URL helpers by comparing strings, without any network. crackUrl is held to a strict
 * parse that fills in defaults or refuses the text, splitUrl to a plain cut that accepts loose
 * text, and createUrl and percentEncodeComponent to the exact bytes they escape. The tests share
 * no state, and in the table tests a trace names the row that failed.
 */
#include "platform/inet/Url.h"

#include <gtest/gtest.h>

namespace {

using platform::crackUrl;
using platform::UrlParts;

TEST(CrackUrl, SplitsIntoSchemeHostPortAndPathWithQuery)
{
    struct Case {
        const char* text;
        const char* scheme;
        const char* host;
        uint16_t port;
        const char* path;
    };
    const Case cases[] = {
        {"http://scores.example.com:8080/larder/get.php?game=4&mode=1", "http", "scores.example.com", 8080,
         "/larder/get.php?game=4&mode=1"},
        {"http://scores.example.com/get", "http", "scores.example.com", 80, "/get"},
        {"https://scores.example.com/get", "https", "scores.example.com", 443, "/get"},
        {"http://scores.example.com", "http", "scores.example.com", 80, "/"},
        {"HTTP://user:pw@h:81/a?b=1#top", "http", "h", 81, "/a?b=1"},
        {"http://h?b=/1", "http", "h", 80, "/?b=/1"},
        {"http://[::1]:8080/x", "http", "[::1]", 8080, "/x"},
        {"http://h:/x", "http", "h", 80, "/x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::optional<UrlParts> parts = crackUrl(c.text);
        ASSERT_TRUE(parts);
        EXPECT_EQ(parts->scheme, c.scheme);
        EXPECT_EQ(parts->host, c.host);
        EXPECT_EQ(parts->port, c.port);
        EXPECT_EQ(parts->path, c.path);
    }
}

TEST(CrackUrl, RefusesTextsThatAreNoUrl)
{
    // Port 99999 exceeds 16 bits, and an explicit 0 is refused although UrlParts uses 0 for a
    // scheme without a default.
    for (const char* text :
         {"", "scores", "/get.php?x=1", "http://", "://h/x", "1http://h/", "http://h:99999/", "http://h:8o/",
          "http://[::1/", "http://a b/", "http://h\r\nX: y/", "http://@/", "http://h::80/", "http://h:0/"})
        EXPECT_FALSE(crackUrl(text)) << text;
}

TEST(SplitUrl, CutsLooseTextAsWritten)
{
    struct Case {
        const char* text;
        const char* scheme;
        const char* authority;
        const char* rest;
    };
    const Case cases[] = {
        {"https://h:8080/get.php?x=1", "https://", "h:8080", "/get.php?x=1"},
        {"scores.example.com/get.php", "", "scores.example.com", "/get.php"},
        {"http:///h/p", "http:///", "h", "/p"},
        {"http://h", "http://", "h", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        platform::UrlText cut = platform::splitUrl(c.text);
        EXPECT_EQ(cut.scheme, c.scheme);
        EXPECT_EQ(cut.authority, c.authority);
        EXPECT_EQ(cut.rest, c.rest);
    }
}

TEST(CreateUrl, WritesOnlyAPortThatIsNotTheDefaultAndEscapesUnsafeBytes)
{
    // The marks that structure the query, "?", "=" and "&", stay as they are; only the space and
    // the angle brackets are escaped.
    EXPECT_EQ(platform::createUrl({"http", "h", 80, "/a b?x=1&y=<2>"}), "http://h/a%20b?x=1&y=%3C2%3E");
    EXPECT_EQ(platform::createUrl({"https", "h", 8443, "/x"}), "https://h:8443/x");
    // A long path is written whole, whatever its escaped length.
    std::string path = "/" + std::string(3000, ' ');
    EXPECT_EQ(platform::createUrl({"http", "h", 80, path}).size(), 8 + 1 + 3 * 3000);
}

TEST(PercentEncodeComponent, EncodesEverythingButUnreservedBytes)
{
    EXPECT_EQ(platform::percentEncodeComponent("az-AZ_09.~"), "az-AZ_09.~");
    // Characters that would end the value or add parameters are encoded.
    EXPECT_EQ(platform::percentEncodeComponent("Bo b&mode=9?#+%/"), "Bo%20b%26mode%3D9%3F%23%2B%25%2F");
    // Encoding goes byte by byte, so the same letter gives two escapes in UTF-8 and one in
    // Latin-1, and text that is not valid UTF-8 is still accepted.
    EXPECT_EQ(platform::percentEncodeComponent("Caf\xC3\xA9"), "Caf%C3%A9");
    EXPECT_EQ(platform::percentEncodeComponent("Caf\xE9"), "Caf%E9");
    // Fewer marks kept: every other one is encoded.
    EXPECT_EQ(platform::percentEncodeComponent("a-b~c_d.e", "_."), "a%2Db%7Ec_d.e");
}

} // namespace
