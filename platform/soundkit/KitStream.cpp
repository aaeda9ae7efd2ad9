/*
 * Ties the lifetime of an open stream to a handle: callbacks and sync points are passed on to the
 * shared source, and destroying the handle detaches the callbacks and stops the stream.
 */
#include "platform/soundkit/KitStream.h"

#include "platform/soundkit/SoundKit.h"
#include "platform/soundkit/StreamSource.h"

namespace platform {

KitStream::KitStream(std::weak_ptr<SoundKit> kit, std::shared_ptr<StreamSource> source)
    : m_kit(std::move(kit)), m_source(std::move(source))
{
}

// Callbacks are cleared first, under the source's lock, so they are gone before the stream is
// stopped. The kit is held weakly and may already be destroyed; then there is nothing to stop.
KitStream::~KitStream()
{
    setEndCallback(nullptr);
    setSyncCallback(nullptr);
    if (std::shared_ptr<SoundKit> kit = m_kit.lock())
        kit->stopStream(*this);
}

void KitStream::setEndCallback(std::function<void()> callback)
{
    std::lock_guard<std::mutex> hold(m_source->callbackLock);
    m_source->endCallback = std::move(callback);
}

void KitStream::setSyncCallback(std::function<void(std::uint32_t)> callback)
{
    std::lock_guard<std::mutex> hold(m_source->callbackLock);
    m_source->syncCallback = std::move(callback);
}

void KitStream::addSyncPoints(const std::vector<std::uint32_t>& frames) { m_source->addSyncPoints(frames); }

} // namespace platform
