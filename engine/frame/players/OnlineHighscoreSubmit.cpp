#include "engine/frame/players/OnlineHighscoreSubmit.h"

#include "engine/frame/players/ScoreEncoding.h"
#include "engine/frame/players/URLConnection.h"

namespace Vantor {

OnlineHighscoreSubmit::OnlineHighscoreSubmit(int32_t mode, const std::string& game, const std::string& baseUrl,
                                             const HighScoreEntry& entry, Rand& generator)
    : OnlineHighscoreTask(game, mode, baseUrl, "nodup", kDefaultTimeoutMs)
{
    m_url.addParameter("score", encodeScore(entry.name().str(), game, mode, entry.score(), generator));
    m_url.addParameter("noresponse", "true");
    entry.addToRequest(m_url);
}

OnlineHighscoreSubmit::~OnlineHighscoreSubmit() { kill(); }

int OnlineHighscoreSubmit::request()
{
    URLConnection connection(m_url);
    return perform(connection) ? 0 : -1;
}

} // namespace Vantor
