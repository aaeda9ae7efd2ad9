#pragma once
#include "engine/frame/players/OnlineHighscoreTask.h"

#include <atomic>

namespace Vantor {

// Asks the server how many entries a table has and where the player stands
// ("info"). The reply's root holds "count" (required) and "place".
class OnlineHighscoreInfo final : public OnlineHighscoreTask {
public:
    OnlineHighscoreInfo(const std::string& game, int32_t mode, const std::string& baseUrl,
                        const std::string& playerName, int32_t uid);
    // The anonymous form, in either game's form: the query names no player
    // ("name" and "uid" are left out), for a player who has not agreed to
    // share. The reply still gives the count; the place is then unknown.
    OnlineHighscoreInfo(const std::string& game, int32_t mode, const std::string& baseUrl);
    ~OnlineHighscoreInfo() override;

    // -1 until known.
    int32_t count() const { return m_count.load(); }
    int32_t place() const { return m_place.load(); }

    int readReply(const std::string& reply) override;

private:
    std::atomic<int32_t> m_count{-1};
    std::atomic<int32_t> m_place{-1};
};

} // namespace Vantor
