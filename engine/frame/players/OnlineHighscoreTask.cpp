/*
 * Carries what the online requests have in common: building the address, running on a thread,
 * timing out and being cancelled. run() calls request(), which by default fetches the body and
 * passes it to readReply; subclasses override either step. The outcome reaches the owner through
 * the failed and finished flags.
 */
#include "engine/frame/players/OnlineHighscoreTask.h"

#include "engine/frame/ApplicationCore.h"
#include "engine/frame/data/BasicProperties.h"
#include "engine/frame/players/BufferDataWriter.h"
#include "engine/frame/players/URLConnection.h"

#include <algorithm>

namespace Vantor {

namespace {

bool nookery5Form() { return engineVariant() == EngineVariant::Nookery5; }

} // namespace

// The Nookery5 form takes its address and the game's online name from the
// game's texts and waits longer for every request.
OnlineHighscoreTask::OnlineHighscoreTask(const std::string& game, int32_t mode, const std::string& baseUrl,
                                         const std::string& action, int32_t timeoutMs)
    : m_game(nookery5Form() ? gameText("GAME_HIGHSCORE_NAME") : game),
      m_timeout(nookery5Form() ? kNookery5TimeoutMs : timeoutMs)
{
    const char* addressKey = action == "submit" ? "HIGHSCORE_SUBMIT_URL" : "HIGHSCORE_REQUEST_URL";
    m_url.parse(nookery5Form() ? gameText(addressKey) : baseUrl);
    m_url.addParameter("game", m_game);
    m_url.addParameter("mode", mode);
    m_url.addParameter("action", action);
}

void OnlineHighscoreTask::kill()
{
    // Asking the transfer to stop first keeps the wait in VtThread::kill() short.
    cancel();
    VtThread::kill();
}

void OnlineHighscoreTask::cancel()
{
    // Failure is set before completion, so whoever sees the request finished also finds it failed.
    // run() never clears the flag, so a late success cannot undo a cancel.
    m_failed = true;
    m_finished = true;
    requestStop();
}

int OnlineHighscoreTask::request()
{
    std::string reply;
    return fetch(reply) ? readReply(reply) : -1;
}

int OnlineHighscoreTask::run()
{
    if (request() != 0)
        m_failed = true;
    m_finished = true;
    return 0;
}

bool OnlineHighscoreTask::perform(URLConnection& connection)
{
    // The total is at least 1 ms, and the connect time-out is capped by it: with a total of 3000,
    // connecting gets 3000 or the default, whichever is smaller.
    long total = std::max<long>(m_timeout, 1);
    connection.setTimeouts(std::min(URLConnection::kDefaultConnectTimeoutMs, total), total);
    // This is how requestStop() reaches a transfer already under way.
    connection.setAbortCheck([this] { return stopRequested(); });
    return connection.perform();
}

bool OnlineHighscoreTask::fetch(std::string& reply)
{
    // Declared before the connection, so it outlives the connection that holds its address.
    BufferDataWriter body;
    URLConnection connection(m_url);
    connection.setDataWriter(&body);
    if (!perform(connection) || body.empty())
        return false;
    reply = body.text();
    // Cuts the text at the first NUL, so "ab", NUL, "cd" becomes "ab"; without one it keeps its
    // length.
    reply.resize(reply.find('\0') == std::string::npos ? reply.size() : reply.find('\0'));
    return true;
}

} // namespace Vantor
