#include "oldengine/window/AudioClip.h"

#include "oldengine/io/LooseFile.h"
#include "oldengine/lang/ObjectLock.h"
#include "oldengine/lang/ResourceFile.h"
#include "platform/soundkit/Mixer.h"
#include "platform/soundkit/ModuleDecoder.h"
#include "platform/system/SharedByBytes.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace window {
namespace {

constexpr int32_t kFullVolume = 255;

// The one lock every clip's kit calls share; re-entrant, so load, stop and
// isPlaying may run inside operations that already hold it. Never freed, so
// clips destroyed at exit can still take it.
lang::Object* soundLock()
{
    static lang::Object* const lock = new lang::Object();
    return lock;
}

std::shared_ptr<platform::SoundKit>& kitSlot()
{
    static std::shared_ptr<platform::SoundKit> kit;
    return kit;
}

platform::SoundBytes readFile(const lang::String& name)
{
    const std::optional<std::filesystem::path> path = io::looseFilePath(name);
    // A folder would open and then throw from its first read.
    std::error_code error;
    if (!path || !std::filesystem::is_regular_file(*path, error))
        return nullptr;
    std::ifstream in(*path, std::ios::binary);
    if (!in)
        return nullptr;
    return std::make_shared<const std::vector<unsigned char>>(std::istreambuf_iterator<char>(in),
                                                              std::istreambuf_iterator<char>());
}

platform::SoundBytes readArchiveItem(const lang::String& name)
{
    lang::ResourceFile* archive = lang::ResourceFile::getGlobal();
    lang::ResourceItem* item = archive ? archive->getItem(name, false) : nullptr;
    if (!item)
        return nullptr;
    const auto* data = reinterpret_cast<const unsigned char*>(item->getData());
    auto bytes = std::make_shared<const std::vector<unsigned char>>(data, data + std::max(item->getSize(), 0));
    item->release();
    return bytes;
}

// What clips hold of one sound's bytes (the bytes a stream plays from, the
// sample decoded from them) is shared by every clip that loads the same
// bytes while any of them holds it: a manifest naming one file for many
// sounds would otherwise hold a copy, or a decoding of hundreds of MB from a
// short compressed file, once per sound. The bytes are known by their size
// and hash, not kept for a full compare: a plain sound file is as large as
// its sample. Only the data's own author could make two sounds meet, and
// would hear one of them twice.
std::string identityOf(const platform::SoundBytes& bytes)
{
    const std::string_view view(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    const size_t identity[] = {view.size(), std::hash<std::string_view>()(view)};
    return std::string(reinterpret_cast<const char*>(identity), sizeof identity);
}

platform::SoundBytes sharedBytes(const platform::SoundBytes& bytes)
{
    static platform::SharedByBytes<std::vector<unsigned char>> held;
    return held.get(identityOf(bytes), [&bytes] { return bytes; });
}

// Samples of other bytes, each decoding large, are held between them to the
// kit's budget of decoded samples (platform::SampleBudget): past it a sample
// fails to load like bytes the kit cannot read.
std::shared_ptr<const platform::SoundSample> sharedSample(const platform::SoundBytes& bytes)
{
    static platform::SharedByBytes<platform::SoundSample> held;
    return held.get(identityOf(bytes), [&bytes] {
        std::string error;
        return platform::SoundSample::decode(bytes, error);
    });
}

} // namespace

AudioClip::~AudioClip() { freeSound(); }

bool AudioClip::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "AudioClip") || lang::Object::isInstanceOf(className);
}

bool AudioClip::initSound(void* /*window*/, int32_t bufferSize, bool /*useWinMM*/)
{
    platform::SoundKit::Options options;
    if (bufferSize > 0)
        options.deviceFrames = std::max(64, static_cast<int>(int64_t(bufferSize) * kMixRate / 1000));
    return initSound(options);
}

bool AudioClip::initSound(const platform::SoundKit::Options& options)
{
    lang::ObjectLock guard(soundLock());
    if (kitSlot())
        return true;
    platform::SoundKit::Options fixed = options;
    fixed.rate = kMixRate;
    fixed.voices = kChannels;
    kitSlot() = platform::SoundKit::open(fixed);
    return kitSlot() != nullptr;
}

void AudioClip::closeSoundSystem()
{
    lang::ObjectLock guard(soundLock());
    kitSlot().reset();
}

void AudioClip::setSfxMasterVolume(int32_t volume)
{
    lang::ObjectLock guard(soundLock());
    if (kitSlot())
        kitSlot()->setMasterVolume(volume);
}

std::shared_ptr<platform::SoundKit> AudioClip::soundKit()
{
    lang::ObjectLock guard(soundLock());
    return kitSlot();
}

void AudioClip::setSource(const lang::String& name, int32_t kind)
{
    m_source = name;
    m_kind = kind;
    m_loadFailed = false;
}

bool AudioClip::ensureLoaded()
{
    if (hasSound() || m_source.isEmpty() || m_loadFailed)
        return false;
    return load(m_kind, m_source);
}

bool AudioClip::load(int32_t kind, const lang::String& name)
{
    if (!m_source.equals(name))
        m_source = name;
    lang::ObjectLock guard(soundLock());
    if (!kitSlot())
        return false;
    stop();
    freeSound();
    m_kind = kind;
    const platform::SoundBytes bytes = name.startsWith("+") ? readArchiveItem(name.substring(1)) : readFile(name);
    if (bytes)
        loadFromMemory(kind, sharedBytes(bytes));
    m_loadFailed = !hasSound();
    return hasSound();
}

bool AudioClip::loadFromMemory(int32_t kind, const platform::SoundBytes& bytes)
{
    m_kind = kind;
    if (kind == kSample) {
        m_sample = sharedSample(bytes);
        if (m_sample)
            m_baseFrequency = m_sample->rate();
    } else if (kind == kStream || (kind == kSong && platform::ModuleDecoder::recognises(*bytes))) {
        // A song is a tracker module; the kit would play other sounds too.
        m_bytes = bytes;
        if (!openStream(false))
            m_bytes.reset();
        else
            m_baseFrequency = kind == kStream ? m_stream->source()->rate() : 0;
    }
    return hasSound();
}

// The kit fixes a stream's loop mode when it opens, so a change of mode
// opens the stream again over the same bytes.
bool AudioClip::openStream(bool looped)
{
    if (m_stream && m_streamLooped == looped)
        return true;
    std::string error;
    std::shared_ptr<platform::KitStream> stream = kitSlot()->openStream(m_bytes, looped, error);
    if (!stream)
        return false;
    m_stream = std::move(stream);
    m_streamLooped = looped;
    return true;
}

void AudioClip::freeSound()
{
    if (!hasSound())
        return;
    lang::ObjectLock guard(soundLock());
    m_sample.reset();
    m_stream.reset();
    m_bytes.reset();
}

bool AudioClip::isPlaying()
{
    lang::ObjectLock guard(soundLock());
    if (!kitSlot())
        return false;
    if (m_kind == kSong)
        return songChannel() != -1;
    return m_channel != -1 && kitSlot()->isPlaying(m_channel);
}

int AudioClip::songChannel() const
{
    if (!m_stream)
        return -1;
    const int channel = kitSlot()->streamChannel(*m_stream);
    return channel == platform::Mixer::kInvalidChannel ? -1 : channel;
}

// The stored volume and pitch on a sample's or stream's channel after it
// starts or resumes.
void AudioClip::applyChannelSettings()
{
    platform::SoundKit& kit = *kitSlot();
    if (m_volume != -1)
        kit.setVolume(m_channel, m_volume);
    if (m_pitch != 1.0f)
        kit.setFrequency(m_channel, platform::Mixer::frequencyOf(double(m_baseFrequency) * m_pitch));
}

void AudioClip::doPlay()
{
    lang::ObjectLock guard(soundLock());
    if (!kitSlot())
        return;
    if (hasSound())
        stop();
    else if (!m_source.isEmpty() && !m_loadFailed)
        load(m_kind, m_source);
    if (!hasSound())
        return;
    platform::SoundKit& kit = *kitSlot();
    m_paused = false;
    if (m_kind == kSample) {
        m_channel = kit.play(m_sample, false, false);
    } else {
        if (!openStream(false))
            return;
        kit.setStreamPosition(*m_stream, 0);
        const int channel = kit.playStream(*m_stream);
        if (m_kind == kSong) {
            if (channel != platform::Mixer::kInvalidChannel && m_volume != -1)
                kit.setVolume(channel, m_volume);
            return;
        }
        m_channel = channel;
    }
    if (m_channel == platform::Mixer::kInvalidChannel) {
        m_channel = -1;
        return;
    }
    applyChannelSettings();
}

void AudioClip::doLoop()
{
    lang::ObjectLock guard(soundLock());
    if (!kitSlot())
        return;
    if (!hasSound() && !m_source.isEmpty() && !m_loadFailed)
        load(m_kind, m_source);
    if (!hasSound())
        return;
    platform::SoundKit& kit = *kitSlot();
    if (m_kind == kSong) {
        int channel = songChannel();
        if (channel != -1 && m_paused) {
            kit.setPaused(channel, false);
        } else {
            kit.stopStream(*m_stream);
            kit.setStreamPosition(*m_stream, 0);
            channel = kit.playStream(*m_stream);
        }
        m_paused = false;
        if (channel != platform::Mixer::kInvalidChannel && m_volume != -1)
            kit.setVolume(channel, m_volume);
        return;
    }
    // Loop mode belongs to the sample, so a start made by play, running or
    // paused, loops from here on.
    if (m_kind == kSample && m_channel != -1)
        kit.setLooped(m_channel, true);
    if (m_channel != -1 && m_paused && kit.isPlaying(m_channel)) {
        kit.setPaused(m_channel, false);
    } else if (!isPlaying()) {
        if (m_kind == kStream) {
            m_channel = openStream(true) ? kit.playStream(*m_stream) : -1;
        } else if (m_channel != -1) {
            // A sample channel that ended by itself is only forgotten here;
            // the next loop starts the sample again.
            kit.stop(m_channel);
            m_channel = -1;
        } else {
            m_channel = kit.play(m_sample, true, false);
        }
        if (m_channel == platform::Mixer::kInvalidChannel)
            m_channel = -1;
    }
    m_paused = false;
    if (m_channel != -1)
        applyChannelSettings();
}

void AudioClip::doStop()
{
    lang::ObjectLock guard(soundLock());
    if (!kitSlot())
        return;
    m_paused = false;
    if (m_kind == kSong) {
        if (isPlaying())
            kitSlot()->stopStream(*m_stream);
        return;
    }
    if (m_channel == -1)
        return;
    if (m_kind == kStream && m_stream)
        kitSlot()->stopStream(*m_stream);
    kitSlot()->stop(m_channel);
    m_channel = -1;
}

void AudioClip::doPause()
{
    lang::ObjectLock guard(soundLock());
    if (!kitSlot())
        return;
    const int channel = m_kind == kSong ? songChannel() : m_channel;
    if (channel == -1)
        return;
    kitSlot()->setPaused(channel, true);
    m_paused = true;
}

void AudioClip::setVolume(int32_t volume)
{
    m_volume = volume;
    lang::ObjectLock guard(soundLock());
    if (!kitSlot())
        return;
    const int channel = m_kind == kSong ? songChannel() : m_channel;
    if (channel != -1)
        kitSlot()->setVolume(channel, volume);
}

void AudioClip::setPitch(float factor)
{
    m_pitch = factor;
    lang::ObjectLock guard(soundLock());
    if (kitSlot() && m_channel != -1)
        kitSlot()->setFrequency(m_channel, platform::Mixer::frequencyOf(double(factor) * m_baseFrequency));
}

void AudioClip::fadeTo(int32_t target, int32_t steps, bool pauseAtEnd)
{
    if (steps <= 0) {
        setVolume(target);
        m_fadeStepsLeft = 0;
        return;
    }
    // A volume never set is the kit's default, full volume.
    if (m_volume == -1)
        m_volume = kFullVolume;
    m_fadeTarget = target;
    m_fadeAccumulator = 0.0;
    m_fadeStepsLeft = steps;
    m_pauseAtEnd = pauseAtEnd;
    // Both ends may be any int from a script: the difference is taken in
    // double, where it cannot overflow.
    m_fadeStep = (double(target) - m_volume) / steps;
}

void AudioClip::bendPitchTo(float target, int32_t steps)
{
    if (steps <= 0) {
        setPitch(target);
        m_bendStepsLeft = 0;
        return;
    }
    m_bendTarget = target;
    m_bendStepsLeft = steps;
    m_bendStep = (target - m_pitch) / steps;
}

bool AudioClip::updateEffects(int32_t /*frame*/)
{
    bool running = false;
    if (m_fadeStepsLeft >= 1) {
        --m_fadeStepsLeft;
        if (m_fadeStepsLeft == 0) {
            setVolume(m_fadeTarget);
            if (m_pauseAtEnd)
                pause();
        } else {
            m_fadeAccumulator += m_fadeStep;
            const int32_t whole = static_cast<int32_t>(m_fadeAccumulator);
            // The volume may have been set anywhere since the fade began, so
            // the step is taken wide and held to the int range.
            setVolume(static_cast<int32_t>(std::clamp<int64_t>(int64_t(m_volume) + whole, INT32_MIN, INT32_MAX)));
            m_fadeAccumulator -= whole;
            running = true;
        }
    }
    if (m_bendStepsLeft > 0) {
        --m_bendStepsLeft;
        if (m_bendStepsLeft == 0) {
            setPitch(m_bendTarget);
            return running;
        }
        setPitch(m_pitch + m_bendStep);
        return true;
    }
    return running;
}

} // namespace window
