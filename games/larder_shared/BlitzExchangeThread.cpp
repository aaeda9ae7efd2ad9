/*
 * Runs one job at a time on its own thread and gives that job a download that can be cancelled.
 * startJob and finish bracket the job on the canvas thread, while fetch publishes its connection
 * under the monitor so that cancel can reach it from another thread. The cancelled flag stays set
 * until the next startJob, which makes later fetches of the same job fail.
 */
#include "games/larder_shared/BlitzExchangeThread.h"

#include "oldengine/io/InputStream.h"
#include "oldengine/lang/ObjectLock.h"
#include "oldengine/net/URL.h"
#include "oldengine/net/URLConnection.h"

#include <algorithm>

namespace larder_shared {

bool BlitzExchangeThread::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "BlitzExchangeThread") || Thread::isInstanceOf(className);
}

bool BlitzExchangeThread::startJob(Job job)
{
    if (m_started)
        return false;
    {
        // Cleared before the thread starts; cleared later, it could wipe out a cancel meant for
        // this job.
        lang::ObjectLock hold(this, true);
        m_cancelled = false;
    }
    m_job = std::move(job);
    m_started = start();
    if (!m_started)
        m_job = nullptr;
    return m_started;
}

void BlitzExchangeThread::finish()
{
    if (!m_started)
        return;
    // The job may be destroyed only after the thread has ended, since run is executing it until
    // then.
    join(0);
    m_job = nullptr;
    m_started = false;
}

void BlitzExchangeThread::cancel()
{
    lang::ObjectLock hold(this, true);
    m_cancelled = true;
    if (m_connection)
        m_connection->cancel();
}

void BlitzExchangeThread::stop()
{
    cancel();
    finish();
}

void BlitzExchangeThread::run()
{
    if (m_job)
        m_job();
}

std::optional<std::string> BlitzExchangeThread::fetch(const std::string& url, uint32_t timeoutMs, std::size_t maxBytes)
{
    net::URL address{lang::String(url.c_str())};
    net::URLConnection* connection = address.openConnection();
    if (!connection)
        return std::nullopt;
    connection->timeout = static_cast<int32_t>(timeoutMs);
    {
        // Check and publication share one lock: a cancel either comes earlier and is seen here, or
        // comes later and finds the connection.
        lang::ObjectLock hold(this, true);
        if (m_cancelled) {
            connection->release();
            return std::nullopt;
        }
        m_connection = connection;
    }
    std::optional<std::string> body;
    if (io::InputStream* stream = connection->getInputStream()) {
        body.emplace();
        char chunk[1023];
        int32_t got = 0;
        std::size_t received = 0;
        // Reading ends with the first chunk that passes the limit, so the body never exceeds
        // maxBytes by more than one chunk.
        while (received <= maxBytes && (got = stream->read(chunk, 0, sizeof chunk)) > 0) {
            received += static_cast<std::size_t>(got);
            // Each chunk is taken as a C string: it ends at its first zero
            // byte, so a reply sent with its terminator reads as its text.
            body->append(chunk, static_cast<std::size_t>(std::find(chunk, chunk + got, '\0') - chunk));
        }
        // A transfer that failed or was cut off midway brought no reply.
        if (got < 0 || received > maxBytes)
            body.reset();
        stream->close();
        stream->release();
    }
    {
        // Withdrawn before the release below, so that cancel cannot reach a released connection.
        lang::ObjectLock hold(this, true);
        m_connection = nullptr;
    }
    connection->release();
    return body;
}

} // namespace larder_shared
