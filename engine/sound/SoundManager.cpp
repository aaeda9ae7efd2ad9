/*
 * Owns the music streams, the named effect loops and the volumes, and lends its sound kit to the
 * rest of the engine while it lives. Music runs through two slots: m_current is what plays,
 * m_incoming is either queued behind it or being cross-faded in. Callers only set targets and
 * flags; update() must run every frame to move the fades, finish a cross-fade or pause, and handle
 * stream ends noted by the kit's thread. Without a kit the music calls do nothing.
 */
#include "engine/sound/SoundManager.h"

#include "engine/frame/core/Log.h"
#include "engine/frame/files/FileLoading.h"
#include "engine/frame/lua/LuaBinding.h"
#include "engine/frame/lua/LuaState.h"
#include "engine/frame/lua/LuaTableRef.h"
#include "engine/frame/lua/LuaVar.h"
#include "engine/frame/resources/SoundStream.h"
#include "engine/frame/runtime/Message.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundLookup.h"
#include "engine/sound/SoundSystem.h"
#include "engine/sound/iStreamEndListener.h"
#include "platform/soundkit/Mixer.h"
#include "platform/soundkit/SoundKit.h"

#include <algorithm>

namespace Vantor {
namespace {

// Bit of the stream mode that asks for looping: modes 2 and 3 loop, 0 and 1 do not.
constexpr int kLoopBit = 2;
const char* const kLuaFunctions[] = {"loopSound", "stopLoop", "stopAllLoops"};

} // namespace

// A kit passed in is used as it is; otherwise one is opened here. Failing to open is not fatal, so
// m_kit may stay empty and each method has to check it.
SoundManager::SoundManager(std::shared_ptr<LuaState> lua, std::shared_ptr<platform::SoundKit> kit)
    : m_kit(std::move(kit)), m_lua(lua)
{
    if (!m_kit) {
        std::string error;
        m_kit = platform::SoundKit::open(platform::SoundKit::Options(), &error);
        if (!m_kit)
            log("SoundManager: no sound output (%s); the game runs silently\n", error.c_str());
    }
    setSoundKit(m_kit);
    bindLua(true);
}

// Scripts are unbound first so that none can call into a half-destroyed manager. The streams are
// closed while the kit is still held.
SoundManager::~SoundManager()
{
    bindLua(false);
    stopStreams();
    setSoundKit(nullptr);
}

void SoundManager::bindLua(bool bind)
{
    // The Lua state is held weakly and may be gone by the time the destructor unbinds.
    auto lua = m_lua.lock();
    if (!lua || !lua->interpreter())
        return;
    if (!bind) {
        lua->unbindVtxFunctions(kLuaFunctions, this);
        return;
    }
    LuaVar table = lua->vtxTable().get();
    table.field("loopSound").bindMember(&SoundManager::loopSound, this);
    table.field("stopLoop").bindMember(&SoundManager::stopLoop, this);
    table.field("stopAllLoops").bindMember(&SoundManager::stopAllLoops, this);
}

void SoundManager::onMessage(const Message& message)
{
    const int type = message.type();
    if (type != kMsgMinimizedChanged && type != kMsgActivationChanged)
        return;
    auto flag = Message::boolData(message);
    const bool value = flag && flag->value;
    // The two messages have opposite senses: minimized true means inactive, activated true means
    // active. A message without a flag reads as false.
    m_inactive = type == kMsgMinimizedChanged ? value : !value;
    applyVolumes();
}

void SoundManager::setSoundVolume(float volume)
{
    m_effectsVolume = std::clamp(volume, 0.0f, 1.0f);
    // While silenced only the value is stored; applyVolumes() sends it to the kit when sound
    // returns.
    if (m_kit && !isSilenced())
        m_kit->setMasterVolume(platform::Mixer::volumeOf(m_effectsVolume));
}

// Nothing is sent to the kit here, because update() sets the stream volumes again each frame.
void SoundManager::setMusicVolume(float volume) { m_musicVolume = std::clamp(volume, 0.0f, 1.0f); }

void SoundManager::applyVolumes()
{
    if (!m_kit)
        return;
    if (!isSilenced()) {
        setSoundVolume(m_effectsVolume);
        for (const auto& stream : {m_current, m_incoming})
            if (stream)
                setStreamVolume(stream, stream->fadeVolume);
        return;
    }
    // Silencing changes only the kit's volumes. The fade values stay and go on moving in update(),
    // so the music comes back at the level it would have reached.
    m_kit->setMasterVolume(0);
    for (const auto& stream : {m_current, m_incoming})
        if (stream && stream->isOpen())
            m_kit->setVolume(stream->channel, 0);
}

void SoundManager::setStreamVolume(const std::shared_ptr<SoundStream>& stream, float volume)
{
    if (!stream)
        return;
    stream->fadeVolume = std::clamp(volume, 0.0f, 1.0f);
    // Three factors multiply: a fade of 0.5, a base volume of 0.8 and a music volume of 0.5 give
    // 0.2.
    if (m_kit && !isSilenced() && stream->isOpen())
        m_kit->setVolume(stream->channel, platform::Mixer::volumeOf(double(stream->fadeVolume) * stream->baseVolume
                                                                    * m_musicVolume));
}

bool SoundManager::openStream(SoundStream& stream, int mode)
{
    MemoryBuffer_t buffer;
    if (!loadFile(stream.file, buffer, stream.archiveMode)) {
        log("SoundManager: cannot read the stream \"%s\"\n", stream.file.c_str());
        return false;
    }
    // The stream reads from these bytes while it plays, so they are moved into shared ownership
    // rather than left in the local buffer.
    auto bytes = std::make_shared<const std::vector<unsigned char>>(std::move(buffer.data));
    std::string error;
    stream.handle = m_kit->openStream(bytes, (mode & kLoopBit) != 0, error);
    if (!stream.handle) {
        log("SoundManager: cannot open the stream \"%s\": %s\n", stream.file.c_str(), error.c_str());
        return false;
    }
    if (stream.syncPoints)
        stream.handle->addSyncPoints(*stream.syncPoints);
    return true;
}

void SoundManager::closeStream(const std::shared_ptr<SoundStream>& stream)
{
    if (!stream)
        return;
    if (stream->handle && m_kit)
        m_kit->stopStream(*stream->handle);
    stream->handle.reset();
    // The channel number is dropped with the handle, so a later call cannot reach a channel that
    // something else has taken.
    stream->channel = -1;
}

// Makes the stream the current one, except during a cross-fade, where the current one has to keep
// sounding and only the incoming stream is restarted. A stream that is still open, such as a
// paused one, is not loaded again and continues from its saved position if seeking is on.
bool SoundManager::startStream(const std::shared_ptr<SoundStream>& stream, int mode)
{
    if (!m_kit || !stream)
        return false;
    m_musicPaused = false;
    m_fadeToPause = false;
    if (stream != m_current) {
        if (m_crossfading) {
            closeStream(stream);
        } else {
            closeStream(m_current);
            m_current = stream;
        }
    }
    if (!stream->isOpen() && !openStream(*stream, mode))
        return false;
    if (stream->savedPosition != 0) {
        if (m_seek)
            m_kit->setStreamPosition(*stream->handle, stream->savedPosition);
        stream->savedPosition = 0;
    }
    stream->channel = m_kit->playStream(*stream->handle);
    setStreamVolume(stream, stream->fadeVolume);
    return stream->channel >= 0;
}

bool SoundManager::playStream(const std::shared_ptr<SoundStream>& stream, bool queue, int mode)
{
    if (!m_kit)
        return false;
    // Asking for the music that is already current does not restart it.
    if (stream && stream == m_current)
        return true;
    if (m_crossfading) {
        stopStreams();
        m_crossfading = false;
    }
    // Queueing needs a current stream that has moved past its start; otherwise the new one starts
    // right away.
    if (queue && stream && m_current && m_current->isOpen() && m_kit->streamPosition(*m_current->handle) != 0) {
        m_queued = true;
        // The callback holds the mailbox weakly and not the manager, so one that fires after the
        // manager is gone finds nothing and returns.
        std::weak_ptr<EndMailbox> mailbox = m_mailbox;
        m_current->handle->setEndCallback([mailbox] {
            // The kit's thread: only the note that the end came.
            if (auto box = mailbox.lock()) {
                std::lock_guard<std::mutex> hold(box->lock);
                ++box->ends;
            }
        });
        m_incoming = stream;
        // The queued stream is opened now, so that the load does not fall into the gap between the
        // two pieces.
        if (!m_incoming->isOpen() && !openStream(*m_incoming, mode)) {
            m_incoming.reset();
            return false;
        }
        return true;
    }
    // An end still to come from the old stream must not start a queued one any more. An empty
    // stream means the current one, which is how paused music is resumed.
    m_queued = false;
    return startStream(stream ? stream : m_current, mode);
}

void SoundManager::deliverStreamEnds()
{
    int ends;
    {
        // The count is taken and cleared under the lock, which is released before any stream is
        // opened, so the kit's thread is not held up by loading.
        std::lock_guard<std::mutex> hold(m_mailbox->lock);
        ends = std::exchange(m_mailbox->ends, 0);
    }
    if (ends == 0)
        return;
    if (m_queued) {
        closeStream(m_current);
        // The slot is emptied before playStream() runs, which then takes the stream over as the
        // current one. The listener below is therefore told about the new stream.
        std::shared_ptr<SoundStream> next = std::move(m_incoming);
        m_queued = false;
        playStream(next, false, kStreamLooped);
    }
    if (m_binding)
        m_binding->streamEnded(m_current);
}

void SoundManager::crossfadeTo(const std::shared_ptr<SoundStream>& stream, int fadeOutMs, float target, int fadeInMs,
                               int delayMs, int mode)
{
    if (!m_kit || !stream)
        return;
    // A cross-fade still running is cut short: its incoming stream becomes the current one and is
    // what fades out now. If the same file is already playing, it only fades to the new target and
    // nothing is reloaded.
    if (m_crossfading) {
        finishCrossfade();
        m_crossfading = false;
    } else if (m_current && m_current->file == stream->file) {
        m_current->fade(m_current->fadeVolume, target, fadeOutMs);
        playStream(nullptr, false, mode);
        return;
    }
    m_crossfading = true;
    m_incoming = stream;
    m_startDelay = delayMs;
    if (m_current)
        m_current->fade(m_current->fadeVolume, 0.0f, fadeOutMs);
    // The new stream starts playing at once but at volume 0; the delay only holds back its fade.
    m_incoming->fade(0.0f, target, fadeInMs);
    startStream(m_incoming, mode);
}

void SoundManager::fadeMusicTo(float target, int fadeMs)
{
    if (const std::shared_ptr<SoundStream>& stream = m_crossfading ? m_incoming : m_current)
        fadeMusic(stream->fadeVolume, target, fadeMs);
}

void SoundManager::fadeMusic(float from, float to, int fadeMs)
{
    const std::shared_ptr<SoundStream>& stream = m_crossfading ? m_incoming : m_current;
    if (stream)
        stream->fade(from, to, fadeMs);
}

void SoundManager::finishCrossfade()
{
    // The old stream must be closed before the swap, which afterwards leaves it, closed, in the
    // incoming slot.
    closeStream(m_current);
    std::swap(m_current, m_incoming);
}

// Moves the volume towards its target without passing it: at a speed of 0.002 per ms a 16 ms frame
// adds 0.032, and 0.99 on the way to 1 ends at exactly 1.
void SoundManager::advanceFade(SoundStream& stream, int ms)
{
    const float step = static_cast<float>(ms) * stream.fadeSpeed;
    if (stream.fadeVolume < stream.targetVolume)
        stream.fadeVolume = std::min(stream.fadeVolume + step, stream.targetVolume);
    else
        stream.fadeVolume = std::max(stream.fadeVolume - step, stream.targetVolume);
}

void SoundManager::update(int ms)
{
    deliverStreamEnds();
    // A cross-fade from silence has an incoming stream and no current one:
    // it still runs, or the new music would never be heard.
    if (!m_kit || (!m_current && !(m_crossfading && m_incoming)))
        return;
    // The list holds copies of both pointers, so the streams stay alive through the loop.
    for (const std::shared_ptr<SoundStream>& stream : {m_current, m_incoming}) {
        if (!stream)
            continue;
        if (stream == m_incoming && m_crossfading && m_startDelay > 0) {
            m_startDelay -= ms;
            // A delay that runs out exactly on a frame counts as run out too.
            if (m_startDelay <= 0) {
                // The stream has been running silently during the delay, so it is set back to its
                // beginning before it becomes audible. A delay of 100 ms at 16 ms a frame runs out
                // on the seventh frame, and the fade starts on the next.
                if (m_seek && stream->isOpen())
                    m_kit->setStreamPosition(*stream->handle, 0);
                m_startDelay = 0;
            }
        } else {
            advanceFade(*stream, ms);
        }
        setStreamVolume(stream, stream->fadeVolume);
    }
    // Both the pause and the end of a cross-fade wait until the current stream has reached its
    // target volume.
    if (m_current && !m_current->reachedTarget())
        return;
    if (m_fadeToPause) {
        // Cleared first, because pauseMusic() refuses to act while a fade to pause is pending.
        m_fadeToPause = false;
        pauseMusic(0);
    }
    if (m_crossfading && m_incoming && m_incoming->reachedTarget() && m_startDelay == 0) {
        finishCrossfade();
        m_crossfading = false;
    }
}

// True only when the music has stopped within this call. With a fade time it returns false and
// update() does the actual pause once the volume has reached 0.
bool SoundManager::pauseMusic(int fadeMs)
{
    if (!m_kit || !m_current || m_musicPaused || m_fadeToPause)
        return false;
    if (fadeMs > 0) {
        m_fadeToPause = true;
        m_current->fade(m_current->fadeVolume, 0.0f, fadeMs);
        if (m_crossfading && m_incoming) {
            m_incoming->fade(m_incoming->fadeVolume, 0.0f, fadeMs);
            // A start delay still running would keep the incoming stream from taking part in this
            // fade.
            m_startDelay = 0;
        }
        return false;
    }
    if (!m_current->isOpen())
        return false;
    // A pause in the middle of a cross-fade drops the old stream and keeps the incoming one, which
    // is then the one to be resumed.
    if (m_crossfading) {
        m_kit->stopStream(*m_current->handle);
        finishCrossfade();
        m_crossfading = false;
        if (!m_current || !m_current->isOpen())
            return false;
    }
    // The position is read before the stream is stopped; startStream() goes back to it. The handle
    // stays open.
    m_current->savedPosition = m_kit->streamPosition(*m_current->handle);
    m_musicPaused = m_kit->stopStream(*m_current->handle);
    return m_musicPaused;
}

void SoundManager::stopStreams()
{
    closeStream(m_current);
    closeStream(m_incoming);
}

void SoundManager::loopSound(const std::string& name)
{
    std::string section;
    std::string sound;
    splitSoundName(name, section, sound);
    std::shared_ptr<Sound> found = getSound(section, sound);
    if (!found) {
        log("SoundManager: no sound \"%s\" to loop\n", name.c_str());
        return;
    }
    // A second loop of the same name replaces the first, which stops: left
    // running it could never be stopped again.
    auto old = m_loops.find(name);
    if (old != m_loops.end() && m_kit)
        m_kit->stop(old->second);
    // The key is the text as given: "boom" and "boom:boom" find the same sound but are two loops,
    // so stopLoop() needs the same spelling.
    m_loops[name] = found->play(1.0f, 0.0f, 1.0f, true);
}

void SoundManager::stopLoop(const std::string& name)
{
    auto entry = m_loops.find(name);
    if (entry == m_loops.end())
        return;
    if (m_kit)
        m_kit->stop(entry->second);
    m_loops.erase(entry);
}

void SoundManager::stopAllLoops()
{
    if (m_kit)
        for (const auto& [name, channel] : m_loops)
            m_kit->stop(channel);
    // Kept entries would let a later stopLoop reach a channel that another
    // sound has since taken.
    m_loops.clear();
}

// Ends the kit's samples, loops included; the two music slots are not touched here.
void SoundManager::stopAllSounds()
{
    if (!m_kit)
        return;
    m_kit->stopSamples();
    // The looping effects have stopped with the rest.
    m_loops.clear();
}

} // namespace Vantor
