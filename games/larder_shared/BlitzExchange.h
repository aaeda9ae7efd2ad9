#pragma once
#include "games/larder_shared/BlitzScore.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace larder_shared {

struct BlitzTable;

// The exchange of blitz times with the best-times server: one list per
// shop, fetched at most once while a reply is cached, and submissions of the
// player's times, a failed one kept and sent again with the next list
// request. A reply counts only when it is an XML document with a root
// element; the server answers a submission with the shop's list.
//
// Scores are 300000 minus the time in tenths; times exchanged lie in
// 601..299999.
//
// One thread at a time uses it: the best-times dialog hands it to its
// exchange thread for each request, and the requests wait on the network.
class BlitzExchange {
public:
    // One GET of the URL within the time-out: the body, or nothing when the
    // request failed, timed out, answered other than 200 or was too long.
    using Fetch = std::function<std::optional<std::string>(const std::string& url, uint32_t timeoutMs)>;

    static constexpr int32_t kScoreBase = 300000;
    static constexpr int32_t kShortestTime = 601;
    static constexpr int32_t kLongestTime = 299999;
    static constexpr uint32_t kListTimeoutMs = 12000;
    static constexpr uint32_t kSubmitTimeoutMs = 20000;
    static constexpr size_t kMaxReplyBytes = 256 * 1024;
    static constexpr size_t kMaxEntries = 200;

    // A reply read: the entries in the reply's order, the highlighted rank
    // (-1 none) and the first row to show.
    struct List {
        std::vector<BlitzScore> entries;
        int32_t highlightRank = -1;
        int32_t firstRow = 0;
    };

    // The list and submit addresses end where the shop number follows.
    BlitzExchange(const BlitzTable& table, std::string listUrl, std::string submitUrl, Fetch fetch);

    // Asks for the shop's list, first sending a pending submission (filed
    // under its own shop). False, and nothing sent, without a connection;
    // otherwise whether the shop's list came.
    bool fetchList(int32_t shop, bool connected);
    // Sends the score for the shop, unless the last answered submission was
    // the same score for the same shop. Without an answer the submission is
    // kept for the next list request.
    void submit(const lang::String& player, int32_t shop, int32_t score, int32_t digits);
    bool hasReply(int32_t shop) const;
    // The shop's cached reply read; an empty list without one.
    List list(int32_t shop) const;

    // The value the server checks a submission by: the three digits, the
    // letter, a number from the name, tag and shop, the letter, a number
    // from the name, tag and score.
    static std::string scoreToken(const lang::String& player, const char* tag, int32_t shop, int32_t score,
                                  int32_t digits);
    // The token's digits from a random value in [0, 1): 1-999.
    static int32_t tokenDigits(double unit);
    // Nothing when the text is no XML document with a root element.
    static std::optional<List> readReply(const std::string& text, const BlitzTable& table);

    // Each request ends within its time-out.
    uint32_t listTimeoutMs = kListTimeoutMs;
    uint32_t submitTimeoutMs = kSubmitTimeoutMs;
    std::string pendingSubmitUrl;
    int32_t pendingShop = 0;
    int32_t lastSubmittedScore = 0;
    int32_t lastSubmittedShop = 0;

private:
    // The reply, when it counts.
    std::optional<std::string> request(const std::string& url, uint32_t timeoutMs) const;

    int32_t m_pendingScore = 0;
    const BlitzTable& m_table;
    std::string m_listUrl;
    std::string m_submitUrl;
    Fetch m_fetch;
    // Per shop, the replies in arrival order: the newest is shown, a failed
    // request drops only it.
    std::map<int32_t, std::vector<std::string>> m_replies;
};

} // namespace larder_shared
