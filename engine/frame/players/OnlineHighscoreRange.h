#pragma once
#include "engine/frame/players/HighScoreEntry.h"
#include "engine/frame/players/OnlineHighscoreTask.h"

#include <map>
#include <memory>
#include <mutex>

namespace Vantor {

class SharedFactory;

// Fetches one page of a table ("range"): "count" entries from the place
// "start" on. The game's entry factory makes each entry from the reply; the
// entries get their places in reply order.
class OnlineHighscoreRange final : public OnlineHighscoreTask {
public:
    static constexpr int32_t kPageSize = 16;
    static constexpr int32_t kNookery5PageSize = 12;
    // A page keeps at most the entries it asked for, and a name from the
    // server at most this many characters: the reply is outside input.
    static constexpr int kMaxNameLength = 64;

    OnlineHighscoreRange(const std::string& game, int32_t mode, const std::string& baseUrl, int32_t start,
                         int32_t timeoutMs, std::shared_ptr<SharedFactory> entryFactory);
    ~OnlineHighscoreRange() override;

    // The place of the first entry asked for.
    int32_t startPlace() const { return m_start; }
    // The entries by place; complete once the request finished without failing.
    std::map<int32_t, HighScoreEntryPtr> results() const;

    int readReply(const std::string& reply) override;

private:
    int32_t m_start;
    std::shared_ptr<SharedFactory> m_entryFactory;
    mutable std::mutex m_resultsLock;
    std::map<int32_t, HighScoreEntryPtr> m_results;
};

} // namespace Vantor
