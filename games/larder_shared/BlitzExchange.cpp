/*
 * Builds the request addresses, sends them through the given fetch function and files accepted
 * replies under their shop as raw text. A body is kept only after readReply has accepted it, and
 * list parses the newest one again on each call. fetchList and submit share the pending
 * submission: submit leaves one behind when it gets no answer, and the next fetchList sends it
 * before its own request.
 */
#include "games/larder_shared/BlitzExchange.h"

#include "games/larder_shared/GameTable.h"
#include "oldengine/lang/AnsiCodePage.h"
#include "oldengine/lang/TextFunctions.h"
#include "platform/inet/Url.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

namespace larder_shared {

namespace {

struct DocFree {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
struct TextFree {
    void operator()(xmlChar* text) const { xmlFree(text); }
};
using Text = std::unique_ptr<xmlChar, TextFree>;

const char* chars(const xmlChar* text) { return reinterpret_cast<const char*>(text); }

// Takes attributes as well as elements: in libxml an xmlAttr begins with the same fields as an
// xmlNode, the name among them. Case does not matter.
bool named(const xmlNode* node, const char* name)
{
    return node->name && xmlStrcasecmp(node->name, reinterpret_cast<const xmlChar*>(name)) == 0;
}

bool blankText(const xmlNode* node)
{
    if (node->type != XML_TEXT_NODE)
        return false;
    for (const xmlChar* c = node->content; c && *c; ++c)
        if (*c != ' ' && *c != '\t' && *c != '\r' && *c != '\n')
            return false;
    return true;
}

// A decimal from the reply, saturated to 32 bits: the server's numbers are
// checked against their ranges, never trusted to fit.
int32_t decimal(const char* text) { return lang::parseLong(text); }

// One "entry": false when it is dropped.
bool readEntry(xmlDoc* doc, const xmlNode* entry, int32_t rank, const BlitzTable& table, BlitzScore& score)
{
    score = BlitzScore{};
    // The running rank stands unless the entry carries a rank attribute of its own.
    score.rank = rank;
    // Attributes may come in any order and unknown ones are passed over. An entry without a score
    // keeps the time -1 and is still listed, only without a time.
    for (const xmlAttr* a = entry->properties; a; a = a->next) {
        // A copy allocated by libxml, freed at the end of each turn; null reads as an empty value.
        const Text value(xmlNodeListGetString(doc, a->children, 1));
        const char* v = value ? chars(value.get()) : "";
        if (named(reinterpret_cast<const xmlNode*>(a), "name")) {
            if (!*v)
                return false;
            score.name = BlitzScore::shownName(lang::utf8ToAnsi(v, int32_t(std::strlen(v))));
        } else if (named(reinterpret_cast<const xmlNode*>(a), "score")) {
            // A score of 299000 gives 1000 tenths and is kept; 299400 gives 600, one short of the
            // shortest time, and drops the entry. The subtraction needs 64 bits because a large
            // negative score would overflow 32.
            const int64_t time = int64_t{BlitzExchange::kScoreBase} - decimal(v);
            if (time < BlitzExchange::kShortestTime || time > BlitzExchange::kLongestTime)
                return false;
            score.time = int32_t(time);
        } else if (named(reinterpret_cast<const xmlNode*>(a), "level")) {
            score.level = decimal(v);
            if (table.checksEntryLevel && (score.level < 1 || score.level > table.shops))
                return false;
        } else if (named(reinterpret_cast<const xmlNode*>(a), "rank")) {
            score.rank = decimal(v);
        }
    }
    return true;
}

} // namespace

BlitzExchange::BlitzExchange(const BlitzTable& table, std::string listUrl, std::string submitUrl, Fetch fetch)
    : m_table(table), m_listUrl(std::move(listUrl)), m_submitUrl(std::move(submitUrl)), m_fetch(std::move(fetch))
{
}

std::optional<BlitzExchange::List> BlitzExchange::readReply(const std::string& text, const BlitzTable& table)
{
    // The size is bounded before parsing, which also makes the cast to int lossless.
    if (text.empty() || text.size() > kMaxReplyBytes)
        return std::nullopt;
    // No network, no DTD and no entity substitution: a reply is plain data.
    const std::unique_ptr<xmlDoc, DocFree> doc(xmlReadMemory(
        text.data(), int(text.size()), nullptr, nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    // A reply that declares a document type is refused whole, even when it is well formed.
    if (!doc || doc->intSubset || doc->extSubset)
        return std::nullopt;
    const xmlNode* root = xmlDocGetRootElement(doc.get());
    if (!root)
        return std::nullopt;
    List list;
    int32_t rank = 1;
    for (const xmlNode* node = root->children; node; node = node->next) {
        if (blankText(node) || node->type != XML_ELEMENT_NODE)
            continue;
        if (named(node, "entry")) {
            // The loop goes on past the limit instead of ending, since a highlight may still
            // follow the entries.
            if (list.entries.size() >= kMaxEntries)
                continue;
            BlitzScore score;
            if (readEntry(doc.get(), node, rank, table, score)) {
                list.entries.push_back(score);
                // Only kept entries advance the rank, so a dropped one leaves no gap in the
                // numbering.
                ++rank;
            }
        } else if (named(node, "highlight")) {
            const Text content(xmlNodeGetContent(node));
            list.highlightRank = content ? decimal(chars(content.get())) : 0;
            // Puts the highlighted rank fifth from the top: rank 12 of 40 gives row 7, counted
            // from 0, which shows rank 8 first. Rank 3 gives -2, raised to 0. The count covers the
            // entries read so far.
            const int64_t last = int64_t(list.entries.size()) - 1;
            list.firstRow = int32_t(std::max<int64_t>(std::min(int64_t{list.highlightRank} - 5, last), 0));
        }
    }
    return list;
}

std::optional<std::string> BlitzExchange::request(const std::string& url, uint32_t timeoutMs) const
{
    // Without a fetch function a request fails like one that got no answer.
    std::optional<std::string> body = m_fetch ? m_fetch(url, timeoutMs) : std::nullopt;
    // An error page or anything else that is no list does not count.
    if (!body || !readReply(*body, m_table))
        return std::nullopt;
    return body;
}

bool BlitzExchange::fetchList(int32_t shop, bool connected)
{
    if (!connected)
        return false;
    // A good reply becomes the shop's newest; a failed request drops the newest, so that an older
    // one, if there is any, shows again.
    auto file = [this](int32_t s, std::optional<std::string> reply) {
        std::vector<std::string>& replies = m_replies[s];
        if (reply)
            replies.push_back(std::move(*reply));
        else if (!replies.empty())
            replies.pop_back();
        // Moving the text out leaves the optional engaged, so this still tells whether a reply
        // came.
        return reply.has_value();
    };
    if (!pendingSubmitUrl.empty()) {
        const std::string url = pendingSubmitUrl;
        const int32_t pending = pendingShop;
        // A submission that fails again stays pending, and the wanted list is not asked for in
        // this call.
        if (!file(pending, request(url, submitTimeoutMs)))
            return false;
        pendingSubmitUrl.clear();
        lastSubmittedScore = m_pendingScore;
        lastSubmittedShop = pending;
        // With shop 3 pending, asking for shop 3 takes one request and asking for shop 5 takes
        // two.
        if (pending == shop)
            return true;
    }
    return file(shop, request(m_listUrl + std::to_string(shop), listTimeoutMs));
}

void BlitzExchange::submit(const lang::String& player, int32_t shop, int32_t score, int32_t digits)
{
    if (score == lastSubmittedScore && shop == lastSubmittedShop)
        return;
    // A new submission replaces an earlier pending one, so at most one waits.
    pendingSubmitUrl.clear();
    // Only the name needs encoding: the token consists of digits, minus signs and the letter K.
    const std::string url = m_submitUrl + std::to_string(shop)
        + "&name=" + platform::percentEncodeComponent(player.c_str())
        + "&score=" + scoreToken(player, m_table.tokenTag, shop, score, digits) + "&s=" + std::to_string(score);
    std::optional<std::string> reply = request(url, submitTimeoutMs);
    std::vector<std::string>& replies = m_replies[shop];
    if (reply) {
        replies.push_back(std::move(*reply));
        lastSubmittedScore = score;
        lastSubmittedShop = shop;
        return;
    }
    // This can leave the shop without a reply, and then the dialog asks for its list, which sends
    // the submission again.
    if (!replies.empty())
        replies.pop_back();
    pendingSubmitUrl = url;
    pendingShop = shop;
    m_pendingScore = score;
}

bool BlitzExchange::hasReply(int32_t shop) const
{
    const auto found = m_replies.find(shop);
    return found != m_replies.end() && !found->second.empty();
}

BlitzExchange::List BlitzExchange::list(int32_t shop) const
{
    if (!hasReply(shop))
        return {};
    return readReply(m_replies.at(shop).back(), m_table).value_or(List{});
}

// A unit of 0.5 gives 499.5, cut to 499, and so 500. The clamp holds a unit of exactly 1 at 999.
int32_t BlitzExchange::tokenDigits(double unit) { return 1 + std::clamp(int32_t(unit * 999), 0, 998); }

std::string BlitzExchange::scoreToken(const lang::String& player, const char* tag, int32_t shop, int32_t score,
                                      int32_t digits)
{
    // A rolling value over the name's bytes and the game's tag, mixed once
    // with the digits and the shop and once with the score and the digits.
    uint32_t rolling = 2166136261u;
    auto roll = [&rolling](const char* text) {
        for (const char* c = text; c && *c; ++c)
            rolling = (rolling ^ static_cast<unsigned char>(*c)) * 16777619u;
    };
    roll(player.c_str());
    roll(tag);
    // The arithmetic is unsigned because it is meant to wrap; signed overflow would be undefined.
    // The results may be negative once cast.
    const auto first = int32_t(rolling ^ (uint32_t(digits) * 40503u) ^ (uint32_t(shop) << 8));
    const auto second = int32_t((rolling + uint32_t(score)) * 2654435761u ^ uint32_t(digits));
    char token[48];
    // Digits 7 print as 007. With three digits and two numbers of up to 11 characters the token
    // stays well within the buffer.
    std::snprintf(token, sizeof token, "%03dK%dK%d", digits, first, second);
    return token;
}

} // namespace larder_shared
