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
    for (const char* text : {"", "scores", "/get.php?x=1", "http://"})
        EXPECT_FALSE(crackUrl(text)) << text;
}

TEST(CreateUrl, WritesOnlyAPortThatIsNotTheDefaultAndEscapesUnsafeBytes)
{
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
    EXPECT_EQ(platform::percentEncodeComponent("Caf\xC3\xA9"), "Caf%C3%A9");
    EXPECT_EQ(platform::percentEncodeComponent("Caf\xE9"), "Caf%E9");
}

} // namespace
