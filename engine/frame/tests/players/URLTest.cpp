/*
 * Pins down how URL splits a text, joins parameters to it and escapes them. parse sets scheme,
 * host and path, addParameter adds to the parameters kept beside them, and toString puts the whole
 * together again. A query already in the parsed text stays part of the path, which is why joining
 * has to look at how the base ends.
 */
#include "engine/frame/players/URL.h"

#include <gtest/gtest.h>

namespace Vantor {
namespace {

TEST(URL, SplitsSchemeHostAndPath)
{
    struct Case {
        const char* text;
        const char* scheme;
        const char* host;
        const char* path;
    };
    const Case cases[] = {
        {"http://scores.example.com/games/get.php", "http://", "scores.example.com", "games/get.php"},
        {"https://h:8080/get.php?x=1", "https://", "h:8080", "get.php?x=1"},
        {"scores.example.com/get.php", "http://", "scores.example.com", "get.php"},
        {"http:///h/p", "http:///", "h", "p"},
        {"http://h", "http://", "h", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        URL url;
        url.parse(c.text);
        EXPECT_EQ(url.scheme(), c.scheme);
        EXPECT_EQ(url.host(), c.host);
        EXPECT_EQ(url.path(), c.path);
    }
}

TEST(URL, WritesTheQueryEscapedAndInOrder)
{
    URL url;
    url.parse("http://scores.example.com/games/get.php");
    EXPECT_EQ(url.toString(), "http://scores.example.com/games/get.php");

    url.addParameter("start", 10);
    url.addParameter("name", "Ann Lee");
    EXPECT_EQ(url.toString(), "http://scores.example.com/games/get.php?start=10&name=Ann%20Lee");

    // A name added again takes the new value and moves to the end.
    url.addParameter("start", 11);
    EXPECT_EQ(url.getQuery(), "name=Ann%20Lee&start=11");
}

TEST(URL, AppendsToAQueryAlreadyInTheBase)
{
    struct Case {
        const char* base;
        const char* expected;
    };
    // What joins them depends on the end of the base: & after site=2, but nothing after a final ?
    // or &, so no empty parameter arises.
    const Case cases[] = {
        {"http://h/get.php?site=2", "http://h/get.php?site=2&a=1"},
        {"http://h/get.php?", "http://h/get.php?a=1"},
        {"http://h/get.php?site=2&", "http://h/get.php?site=2&a=1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base);
        URL url;
        url.parse(c.base);
        url.addParameter("a", 1);
        EXPECT_EQ(url.toString(), c.expected);
    }
}

TEST(URL, EscapesEveryByteThatCouldChangeTheRequest)
{
    struct Case {
        const char* text;
        const char* encoded;
    };
    // Letters, digits, underscore and dot pass unchanged; the other bytes here become % and two
    // upper-case hex digits, even - and ~. Escaping goes byte by byte: the last letter of the name
    // is C3 AB in UTF-8 and gives %C3%AB.
    const Case cases[] = {
        {"Ann_B.2", "Ann_B.2"},     {"a-b~c", "a%2Db%7Ec"},
        {"x&uid=1", "x%26uid%3D1"}, {"a/../b?c#d", "a%2F..%2Fb%3Fc%23d"},
        {"100% +", "100%25%20%2B"}, {"Zo\xC3\xAB", "Zo%C3%AB"},
        {"\r\n", "%0D%0A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(urlEncode(c.text), c.encoded);
    }
    // The length is given because a string built from the literal alone would end before the zero
    // byte.
    EXPECT_EQ(urlEncode(std::string("a\0b", 3)), "a%00b");
}

TEST(URL, CopiesShareParametersUntilChanged)
{
    URL original;
    original.parse("https://h/p");
    original.addParameter("game", "g");
    URL copy(original);
    // The copy must get parameters of its own here, or mode=2 would show in the first URL too.
    copy.addParameter("mode", 2);
    EXPECT_EQ(original.toString(), "https://h/p?game=g");
    EXPECT_EQ(copy.toString(), "https://h/p?game=g&mode=2");

    URL other;
    other.parse("http://elsewhere/q");
    // Only the parameters come over; scheme, host and path stay those of the target.
    other.copyParameters(copy);
    EXPECT_EQ(other.toString(), "http://elsewhere/q?game=g&mode=2");
}

} // namespace
} // namespace Vantor
