#include "engine/frame/players/OnlineHighscoreTask.h"

#include "engine/frame/players/BufferDataWriter.h"
#include "engine/frame/players/URLConnection.h"

#include <algorithm>

namespace Vantor {

OnlineHighscoreTask::OnlineHighscoreTask(const std::string& game, int32_t mode, const std::string& baseUrl,
                                         const std::string& action, int32_t timeoutMs)
    : m_game(game), m_timeout(timeoutMs)
{
    m_url.parse(baseUrl);
    m_url.addParameter("game", game);
    m_url.addParameter("mode", mode);
    m_url.addParameter("action", action);
}

void OnlineHighscoreTask::kill()
{
    cancel();
    VtThread::kill();
}

void OnlineHighscoreTask::cancel()
{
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
    long total = std::max<long>(m_timeout, 1);
    connection.setTimeouts(std::min(URLConnection::kDefaultConnectTimeoutMs, total), total);
    connection.setAbortCheck([this] { return stopRequested(); });
    return connection.perform();
}

bool OnlineHighscoreTask::fetch(std::string& reply)
{
    BufferDataWriter body;
    URLConnection connection(m_url);
    connection.setDataWriter(&body);
    if (!perform(connection) || body.empty())
        return false;
    reply = body.text();
    reply.resize(reply.find('\0') == std::string::npos ? reply.size() : reply.find('\0'));
    return true;
}

} // namespace Vantor
