/*
 * Requests one page of scores and turns the reply into entries keyed by place. The constructor
 * adds the start and page size to the URL; readReply then parses the body on the request's thread
 * and fills m_results under a lock, from which results() copies. Places are not read from the
 * reply but counted up from m_start.
 */
#include "engine/frame/players/OnlineHighscoreRange.h"

#include "engine/frame/ApplicationCore.h"

#include "engine/frame/core/TextUtils.h"
#include "engine/frame/data/ObjectFactory.h"
#include "engine/frame/data/PropertyStore.h"
#include "engine/frame/data/PropertyVector.h"

#include <limits>

namespace Vantor {

namespace {

// Entries asked for per page; the Nookery5 form asks for fewer.
int32_t pageSize()
{
    return engineVariant() == EngineVariant::Nookery5 ? OnlineHighscoreRange::kNookery5PageSize
                                                      : OnlineHighscoreRange::kPageSize;
}

} // namespace

OnlineHighscoreRange::OnlineHighscoreRange(const std::string& game, int32_t mode, const std::string& baseUrl,
                                           int32_t start, int32_t timeoutMs,
                                           std::shared_ptr<SharedFactory> entryFactory)
    : OnlineHighscoreTask(game, mode, baseUrl, "range", timeoutMs), m_start(start),
      m_entryFactory(std::move(entryFactory))
{
    m_url.addParameter("start", start);
    m_url.addParameter("count", pageSize());
}

// Ends the thread while the mutex, the map and the factory it uses still exist.
OnlineHighscoreRange::~OnlineHighscoreRange() { kill(); }

std::map<int32_t, HighScoreEntryPtr> OnlineHighscoreRange::results() const
{
    // The lock covers copying the map, but the copied pointers still refer to the same entries.
    std::lock_guard<std::mutex> hold(m_resultsLock);
    return m_results;
}

int OnlineHighscoreRange::readReply(const std::string& body)
{
    std::string reply = body;
    // The server's list element becomes a vector, so that the entries keep
    // their order as elements of one list.
    replaceAll("<highscores>", reply, "<root><Vector id=\"scores\">\n");
    // A reply without the list tags is not rewritten, so unless it has a "scores" vector of its
    // own, the lookup below fails the request.
    replaceAll("</highscores>", reply, "</Vector></root>");
    PropertyStore store;
    store.setOtherElementsAsNodes(false);
    if (!store.parseBuffer(reply))
        return -1;
    PropertyVectorPtr scores = store.getVector("scores");
    if (!scores || !m_entryFactory)
        return -1;
    // Held for the whole loop, so results() cannot see a page while it is being filled. A failure
    // partway keeps the entries stored so far, hence the need to check for failure.
    std::lock_guard<std::mutex> hold(m_resultsLock);
    int32_t place = m_start;
    for (const PropertyPtr& element : scores->elements()) {
        if (!asPropertyNode(element))
            return -1;
        auto entry = std::dynamic_pointer_cast<HighScoreEntry>(m_entryFactory->createFromProperty(element));
        if (!entry)
            return -1;
        if (entry->name().length() > kMaxNameLength)
            entry->setName(entry->name().substr(0, kMaxNameLength));
        // A place of 0 or more also switches the entry's compare() from score to place.
        entry->setPlace(place);
        m_results[place] = entry;
        // Checked after storing and before counting on: from place 1 with 16 per page, the loop
        // ends after storing place 16. The second test keeps ++place from overflowing.
        if (static_cast<int32_t>(m_results.size()) == pageSize() || place == std::numeric_limits<int32_t>::max())
            break;
        ++place;
    }
    return 0;
}

} // namespace Vantor
