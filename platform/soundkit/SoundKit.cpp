/*
 * Plays samples and streams through one mixer, run either by SDL's audio callback or by the caller
 * of render(). The feeder decodes into the streams' rings, the mixer takes frames out and leaves
 * events in m_events, and dispatch then runs the callbacks with no lock of the kit held. m_lock
 * guards the mixer, the event list and the feed list. Decoding and seeking stay outside it, so a
 * slow decoder does not hold up the audio callback.
 */
#include "platform/soundkit/SoundKit.h"

#include <SDL.h>
#include <algorithm>
#include <chrono>

namespace platform {
namespace {

// How often the feeder tops up the streams: well inside their second of
// decoded frames.
constexpr auto kFeedPeriod = std::chrono::milliseconds(10);

} // namespace

// Options out of range are pulled to the nearest bound: a rate of 0 becomes 8000. m_mixer is built
// from m_rate, which works because m_rate is declared before it.
SoundKit::SoundKit(const Options& options)
    : m_rate(std::clamp(options.rate, 8000, 192000)), m_pull(options.pull),
      m_deviceFrames(std::clamp(options.deviceFrames, 64, 8192)), m_mixer(m_rate, options.voices)
{
    // Room for 64 events up front spares the audio callback from allocating while it adds them, up
    // to that number.
    m_events.reserve(64);
}

std::shared_ptr<SoundKit> SoundKit::open(const Options& options, std::string* error)
{
    // The constructor is private, so make_shared cannot reach it. On a failure below, the kit's
    // destructor undoes what openDevice had started.
    std::shared_ptr<SoundKit> kit(new SoundKit(options));
    if (kit->m_pull)
        return kit;
    std::string reason;
    if (!kit->openDevice(reason)) {
        if (error)
            *error = reason;
        return nullptr;
    }
    // The thread gets a raw pointer; a shared one would keep the kit alive, and the destructor
    // that stops the thread would never run. SDL opens the device paused, and it is started last,
    // once the feeder exists.
    kit->m_feeder = std::thread([raw = kit.get()] { raw->feederLoop(); });
    SDL_PauseAudioDevice(kit->m_device, 0);
    return kit;
}

bool SoundKit::openDevice(std::string& error)
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return false;
    }
    // Set as soon as SDL's audio is up, so that the destructor balances it even when no device
    // opens.
    m_audioStarted = true;
    SDL_AudioSpec wanted{};
    wanted.freq = m_rate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = static_cast<Uint16>(m_deviceFrames);
    wanted.callback = &SoundKit::deviceCallback;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    // SDL converts to whatever the device takes.
    m_device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (m_device == 0) {
        error = SDL_GetError();
        return false;
    }
    return true;
}

SoundKit::~SoundKit()
{
    // Closing the device first ends the callbacks, so nothing mixes while the rest is taken down.
    if (m_device != 0)
        SDL_CloseAudioDevice(m_device);
    if (m_feeder.joinable()) {
        {
            std::lock_guard<std::mutex> hold(m_wakeLock);
            // Changed under the lock of the wait, so the feeder cannot test the flag and then miss
            // the notification.
            m_stopping = true;
        }
        m_wake.notify_all();
        m_feeder.join();
    }
    if (m_audioStarted)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SoundKit::deviceCallback(void* self, std::uint8_t* stream, int bytes)
{
    auto* kit = static_cast<SoundKit*>(self);
    std::lock_guard<std::mutex> hold(kit->m_lock);
    // A stereo 16-bit frame takes 4 bytes, so 4096 bytes are 1024 frames.
    kit->m_mixer.mix(reinterpret_cast<std::int16_t*>(stream), bytes / 4, kit->m_events);
}

void SoundKit::feederLoop()
{
    std::vector<MixerEvent> events;
    events.reserve(64);
    for (;;) {
        {
            std::unique_lock<std::mutex> hold(m_wakeLock);
            // True only when stopping; a timeout gives false, and the loop goes on to feed and
            // dispatch.
            if (m_wake.wait_for(hold, kFeedPeriod, [this] { return m_stopping; }))
                return;
        }
        feedStreams();
        {
            std::lock_guard<std::mutex> hold(m_lock);
            // dispatch leaves events empty, so the swap takes what is pending and gives the mixer
            // an empty list with its storage kept. The callbacks then run without m_lock.
            events.swap(m_events);
        }
        dispatch(events);
    }
}

void SoundKit::feedStreams()
{
    {
        std::lock_guard<std::mutex> hold(m_lock);
        // Streams stay listed until their handle or the kit goes; the list
        // holds the last reference of a closed one for one pass.
        m_feedList.erase(std::remove_if(m_feedList.begin(), m_feedList.end(),
                                        [](const std::shared_ptr<StreamSource>& s) { return s.use_count() == 1; }),
                         m_feedList.end());
    }
    std::vector<std::shared_ptr<StreamSource>> streams;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        // The copy holds references, so a stream closed during the pass lives until its fill is
        // done, and m_lock is free while decoding.
        streams = m_feedList;
    }
    for (const std::shared_ptr<StreamSource>& stream : streams)
        stream->fill();
}

void SoundKit::dispatch(std::vector<MixerEvent>& events)
{
    for (const MixerEvent& event : events) {
        std::function<void()> end;
        std::function<void(std::uint32_t)> sync;
        {
            // The callbacks are copied here and run after the lock is released, so one may call
            // the kit or take this lock itself without deadlock.
            std::lock_guard<std::mutex> hold(event.stream->callbackLock);
            if (event.kind == MixerEvent::kEnd)
                end = event.stream->endCallback;
            else
                sync = event.stream->syncCallback;
        }
        if (end)
            end();
        if (sync)
            sync(event.syncPoint);
    }
    events.clear();
}

void SoundKit::render(std::int16_t* out, int frames)
{
    if (!m_pull)
        return;
    std::vector<MixerEvent> events;
    while (frames > 0) {
        // Streams are topped up often enough that a pull never outruns them.
        const int block = std::min(frames, Mixer::kBlockFrames);
        feedStreams();
        {
            std::lock_guard<std::mutex> hold(m_lock);
            m_mixer.mix(out, block, m_events);
            events.swap(m_events);
        }
        dispatch(events);
        // Two values per frame: a block of 100 frames moves out on by 200.
        out += block * 2;
        frames -= block;
    }
}

int SoundKit::activeVoices() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_mixer.activeVoices();
}

int SoundKit::play(std::shared_ptr<const SoundSample> sample, bool looped, bool paused)
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_mixer.play(std::move(sample), looped, paused);
}

bool SoundKit::stop(int channel)
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_mixer.stop(channel);
}

void SoundKit::stopSamples()
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_mixer.stopSamples();
}

bool SoundKit::setVolume(int channel, int volume)
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_mixer.setVolume(channel, volume);
}

bool SoundKit::setPan(int channel, int pan)
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_mixer.setPan(channel, pan);
}

bool SoundKit::setFrequency(int channel, int hertz)
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_mixer.setFrequency(channel, hertz);
}

bool SoundKit::setPaused(int channel, bool paused)
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_mixer.setPaused(channel, paused);
}

bool SoundKit::setLooped(int channel, bool looped)
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_mixer.setLooped(channel, looped);
}

bool SoundKit::isPlaying(int channel) const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_mixer.isPlaying(channel);
}

void SoundKit::setMasterVolume(int volume)
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_mixer.setMasterVolume(volume);
}

std::shared_ptr<KitStream> SoundKit::openStream(const SoundBytes& bytes, bool looped, std::string& error)
{
    std::unique_ptr<PcmDecoder> decoder = PcmDecoder::open(bytes, error);
    if (!decoder)
        return nullptr;
    std::shared_ptr<StreamSource> source = StreamSource::open(std::move(decoder), looped, error);
    if (!source)
        return nullptr;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        // The list takes its copy before source is moved into the handle below. The local
        // reference keeps the use count above 1, so the feeder does not drop the new stream in
        // between.
        m_feedList.push_back(source);
    }
    return std::make_shared<KitStream>(weak_from_this(), std::move(source));
}

int SoundKit::playStream(KitStream& stream, bool paused)
{
    std::lock_guard<std::mutex> hold(m_lock);
    // The stop and the start share one hold of the lock, so no block is mixed between them and the
    // stream never has two voices.
    m_mixer.stop(m_mixer.channelOf(stream.source().get()));
    return m_mixer.playStream(stream.source(), paused);
}

bool SoundKit::stopStream(KitStream& stream)
{
    bool stopped;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        stopped = m_mixer.stop(m_mixer.channelOf(stream.source().get()));
    }
    // Done after m_lock is released: seek takes the decode lock, which comes before the kit's lock
    // in the lock order. Under m_lock it would also make the audio callback wait for a decode in
    // progress.
    stream.source()->seek(0);
    return stopped;
}

int SoundKit::streamChannel(const KitStream& stream) const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_mixer.channelOf(stream.source().get());
}

// Takes no kit lock, for the same reason as the rewind in stopStream; a playing voice goes on from
// the new frame.
bool SoundKit::setStreamPosition(KitStream& stream, std::uint64_t frame) { return stream.source()->seek(frame); }

std::uint64_t SoundKit::streamPosition(const KitStream& stream) const { return stream.source()->position(); }

} // namespace platform
