/*
 * Sends one score, with everything about it put into the URL during construction. request() is
 * overridden to skip the base class's fetch and readReply, so the outcome rests on the connection
 * alone.
 */
#include "engine/frame/players/OnlineHighscoreSubmit.h"

#include "engine/frame/ApplicationCore.h"
#include "engine/frame/core/Rand.h"
#include "engine/frame/players/ScoreEncoding.h"
#include "engine/frame/players/URLConnection.h"
#include "platform/system/Clock.h"

namespace Vantor {
namespace {

// Returning a shared pointer lets a generator made just for this call live until encodeScore has
// returned.
std::shared_ptr<Rand> scoreGenerator()
{
    if (gApplication && gApplication->random())
        return gApplication->random();
    return std::make_shared<Random>(static_cast<uint32_t>(platform::timeGetTime()));
}

const char* submitAction() { return engineVariant() == EngineVariant::Nookery5 ? "submit" : "nodup"; }

} // namespace

OnlineHighscoreSubmit::OnlineHighscoreSubmit(int32_t mode, const std::string& game, const std::string& baseUrl,
                                             const HighScoreEntry& entry)
    : OnlineHighscoreTask(game, mode, baseUrl, submitAction(), kDefaultTimeoutMs)
{
    // this->game() is used because the base class may have replaced the name passed in; the
    // encoded score has to match the "game" parameter sent beside it.
    m_url.addParameter("score", encodeScore(entry.name().str(), this->game(), mode, entry.score(), *scoreGenerator()));
    // The Nookery5 form's server answers every submission.
    if (engineVariant() != EngineVariant::Nookery5)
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
