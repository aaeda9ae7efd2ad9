// The best-times exchange against a scripted server: replies read, the
// cache, pending submissions and their retries, the score token and the
// limits on what a reply may hold.
#include "games/larder_shared/BlitzExchange.h"
#include "games/larder_shared/GameTable.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

using larder_shared::BlitzExchange;
using larder_shared::BlitzScore;
using larder_shared::BlitzTable;

namespace {

constexpr BlitzTable kTable{.shops = 16,
                            .fallbackShop = 2,
                            .clickSound = 55,
                            .shopPictures = true,
                            .pictureSound = 63,
                            .roadSound = 64,
                            .menuUpdatesShopFlags = true,
                            .checksEntryLevel = false,
                            .tokenTag = "TEST"};
constexpr BlitzTable kLevelsChecked{.shops = 12,
                                    .fallbackShop = 11,
                                    .clickSound = 51,
                                    .shopPictures = false,
                                    .pictureSound = -1,
                                    .roadSound = -1,
                                    .menuUpdatesShopFlags = false,
                                    .checksEntryLevel = true,
                                    .tokenTag = "TEST"};

std::string list(const std::string& body) { return "<list>" + body + "</list>"; }

// A server that answers from a queue (an empty answer: the request fails)
// and notes every URL asked.
struct Server {
    std::deque<std::optional<std::string>> answers;
    std::vector<std::string> asked;

    BlitzExchange::Fetch fetch()
    {
        return [this](const std::string& url, uint32_t) -> std::optional<std::string> {
            asked.push_back(url);
            if (answers.empty())
                return std::nullopt;
            auto answer = answers.front();
            answers.pop_front();
            return answer;
        };
    }
};

std::vector<std::string> names(const BlitzExchange::List& l)
{
    std::vector<std::string> out;
    for (const BlitzScore& e : l.entries)
        out.push_back(e.name.c_str());
    return out;
}

} // namespace

TEST(BlitzExchange, RepliesReadTheirEntries)
{
    const auto l = BlitzExchange::readReply(list(R"(<entry name="a" score="299400"/>
        <entry name="b" score="0"/>
        <ENTRY Name="c" score="299399" level="4"/>
        <entry name="" score="290000"/>
        <entry/>
        <entry name="d" rank="3" score="250000"/>
        <other name="x"/>)"),
                                            kTable);
    ASSERT_TRUE(l);
    // 600 and 300000 tenths lie outside the exchange's range; an empty
    // name drops its entry; an entry without attributes has no time.
    EXPECT_EQ(names(*l), (std::vector<std::string>{"c", "", "d"}));
    EXPECT_EQ(l->entries[0].time, 601);
    EXPECT_EQ(l->entries[0].rank, 1);
    EXPECT_EQ(l->entries[1].time, -1);
    EXPECT_EQ(l->entries[1].rank, 2);
    EXPECT_EQ(l->entries[2].rank, 3);
    EXPECT_EQ(l->entries[2].time, 50000);
    EXPECT_EQ(l->highlightRank, -1);

    // Where a level is checked, one outside the shops drops its entry.
    const auto checked = BlitzExchange::readReply(
        list(R"(<entry name="a" level="13"/><entry name="b" level="12"/><entry name="c" level="0"/>)"), kLevelsChecked);
    EXPECT_EQ(names(*checked), (std::vector<std::string>{"b"}));
}

// A number beyond 32 bits is out of range, however its low bits read:
// 4294967896 is 600 in 32 bits, a time of 299400 tenths.
TEST(BlitzExchange, NumbersBeyondThirtyTwoBitsAreOutOfRange)
{
    const auto l = BlitzExchange::readReply(list(R"(<entry name="a" score="4294967896"/>
        <entry name="b" score="-2147483648"/>
        <entry name="c" score="2147483648"/>
        <entry name="d" score="-99999999999999999999"/>
        <entry name="e" score="299399"/>)"),
                                            kTable);
    ASSERT_TRUE(l);
    EXPECT_EQ(names(*l), (std::vector<std::string>{"e"}));

    const auto checked = BlitzExchange::readReply(
        list(R"(<entry name="a" level="4294967297"/><entry name="b" level="-4294967295"/>)"), kLevelsChecked);
    EXPECT_TRUE(checked->entries.empty());
}

TEST(BlitzExchange, HighlightPicksTheFirstRow)
{
    std::string thirty;
    for (int i = 0; i < 30; ++i)
        thirty += R"(<entry name="p" score="200000"/>)";
    struct Case {
        std::string body;
        int32_t rank;
        int32_t firstRow;
    };
    for (const Case& c : std::vector<Case>{{"<highlight>12</highlight>" + thirty, 12, 0},
                                           {thirty + "<highlight> 12 </highlight>", 12, 7},
                                           {thirty + "<highlight>40</highlight>", 40, 29},
                                           {thirty + "<highlight>2</highlight>", 2, 0},
                                           // Beyond 32 bits: the nearest rank a row can show.
                                           {thirty + "<highlight>-2147483648</highlight>", INT32_MIN, 0},
                                           {thirty + "<highlight>2147483648</highlight>", INT32_MAX, 29}}) {
        const auto l = BlitzExchange::readReply(list(c.body), kTable);
        ASSERT_TRUE(l);
        EXPECT_EQ(l->highlightRank, c.rank);
        EXPECT_EQ(l->firstRow, c.firstRow);
    }
}

TEST(BlitzExchange, WhatIsNoReply)
{
    std::string tooLong = list(std::string(BlitzExchange::kMaxReplyBytes, ' '));
    for (const std::string& text :
         std::vector<std::string>{"", "<html><body>Error 500", "just text", "<?xml version=\"1.0\"?>", tooLong,
                                  // A document type could declare entities that grow without end.
                                  R"(<!DOCTYPE l [<!ENTITY a "aaaaaaaa">]><l><entry name="&a;"/></l>)"})
        EXPECT_FALSE(BlitzExchange::readReply(text, kTable)) << text.substr(0, 40);
}

TEST(BlitzExchange, RepliesAreCutToSize)
{
    std::string many;
    for (int i = 0; i < 201; ++i)
        many += R"(<entry name="p"/>)";
    const auto l = BlitzExchange::readReply(
        list(R"(<entry name=")" + std::string(300, 'x') + R"(" /><entry name="a&#9;b&#10;c"/>)" + many), kTable);
    ASSERT_TRUE(l);
    EXPECT_EQ(l->entries.size(), BlitzExchange::kMaxEntries);
    EXPECT_EQ(l->entries[0].name.length(), BlitzScore::kNameLength);
    EXPECT_STREQ(l->entries[1].name.c_str(), "a b c");
}

TEST(BlitzExchange, ListsAreCachedAndFailuresDropTheNewest)
{
    Server server;
    BlitzExchange exchange(kTable, "http://s/get?shop=", "http://s/put?shop=", server.fetch());
    EXPECT_FALSE(exchange.fetchList(3, false));
    EXPECT_TRUE(server.asked.empty());

    server.answers = {list(R"(<entry name="a"/>)"), list(R"(<entry name="b"/>)"), std::nullopt};
    EXPECT_TRUE(exchange.fetchList(3, true));
    EXPECT_EQ(server.asked.back(), "http://s/get?shop=3");
    EXPECT_TRUE(exchange.fetchList(3, true));
    EXPECT_EQ(names(exchange.list(3)), (std::vector<std::string>{"b"}));
    EXPECT_FALSE(exchange.fetchList(3, true));
    EXPECT_EQ(names(exchange.list(3)), (std::vector<std::string>{"a"}));

    // An error page is no reply: nothing is cached.
    server.answers = {std::string("<html>Service unavailable")};
    EXPECT_FALSE(exchange.fetchList(4, true));
    EXPECT_FALSE(exchange.hasReply(4));
}

TEST(BlitzExchange, SubmissionsAndTheirRetries)
{
    Server server;
    BlitzExchange exchange(kTable, "http://s/get?shop=", "http://s/put?shop=", server.fetch());

    // A failed submission is kept; an error page does not clear it.
    server.answers = {std::nullopt, std::string("<html><body>502 Bad gateway")};
    exchange.submit("a&b=c", 2, 290000, 7);
    const std::string url = server.asked.back();
    EXPECT_EQ(url.rfind("http://s/put?shop=2&name=a%26b%3Dc&score=007K", 0), 0u) << url;
    EXPECT_NE(url.find("&s=290000"), std::string::npos);
    EXPECT_EQ(exchange.pendingSubmitUrl, url);
    EXPECT_FALSE(exchange.fetchList(5, true));
    EXPECT_EQ(server.asked.back(), url);
    EXPECT_EQ(exchange.pendingSubmitUrl, url);

    // The retry rides the next list request, filed under its own shop;
    // then the selected shop's list is asked.
    server.answers = {list(R"(<entry name="mine"/>)"), list(R"(<entry name="five"/>)")};
    EXPECT_TRUE(exchange.fetchList(5, true));
    EXPECT_EQ(server.asked[server.asked.size() - 2], url);
    EXPECT_EQ(server.asked.back(), "http://s/get?shop=5");
    EXPECT_TRUE(exchange.pendingSubmitUrl.empty());
    EXPECT_EQ(names(exchange.list(2)), (std::vector<std::string>{"mine"}));
    EXPECT_EQ(names(exchange.list(5)), (std::vector<std::string>{"five"}));

    // The same score again for the same shop is not sent; for another shop
    // it is.
    const size_t before = server.asked.size();
    exchange.submit("a&b=c", 2, 290000, 7);
    EXPECT_EQ(server.asked.size(), before);
    server.answers = {list("")};
    exchange.submit("a&b=c", 6, 290000, 7);
    EXPECT_EQ(server.asked.size(), before + 1);
}

TEST(BlitzExchange, TheScoreToken)
{
    EXPECT_EQ(BlitzExchange::tokenDigits(0.0), 1);
    EXPECT_EQ(BlitzExchange::tokenDigits(32767.0 / 32768.0), 999);
    const std::string token = BlitzExchange::scoreToken("Ann", "TEST", 2, 290000, 42);
    // Digits, letter, number, letter, number; the same input, the same token.
    long long first = 0, second = 0;
    int used = 0;
    ASSERT_EQ(std::sscanf(token.c_str(), "042K%lldK%lld%n", &first, &second, &used), 2) << token;
    EXPECT_EQ(size_t(used), token.size()) << token;
    EXPECT_EQ(token, BlitzExchange::scoreToken("Ann", "TEST", 2, 290000, 42));
    for (const std::string& other : {BlitzExchange::scoreToken("Ann", "TEST", 3, 290000, 42),
                                     BlitzExchange::scoreToken("Ann", "TEST", 2, 290001, 42),
                                     BlitzExchange::scoreToken("Bo", "TEST", 2, 290000, 42),
                                     BlitzExchange::scoreToken("Ann", "XXXX", 2, 290000, 42)})
        EXPECT_NE(token, other);
}
