/*
 * Holds one decoded sample and plays it on a channel of the shared sound kit, scaling the caller's
 * volume, pan and pitch by the sound's own defaults. Loading and playing are independent: a sample
 * can be decoded while no kit is set, and play() and length() look the kit up on each call.
 */
#include "engine/sound/Sound.h"

#include "engine/frame/core/Log.h"
#include "engine/frame/core/TextUtils.h"
#include "engine/frame/files/FileLoading.h"
#include "engine/sound/SoundSystem.h"
#include "platform/soundkit/Mixer.h"
#include "platform/soundkit/SoundKit.h"

#include <algorithm>
#include <cmath>

namespace Vantor {
namespace {

// Products of floats rarely hit 1 or 0 exactly, so 0.9995 still counts as 1.
bool near(float value, float target) { return std::fabs(value - target) < 0.001f; }

} // namespace

Sound::Sound(float volume, float panning, float pitch) : m_volume(volume), m_panning(panning), m_pitch(pitch) {}

Sound::~Sound() = default;

int Sound::load(const std::string& file, int archiveMode)
{
    auto bytes = std::make_shared<MemoryBuffer_t>();
    if (!loadFile(file, *bytes, archiveMode)) {
        log("Sound: cannot read \"%s\"\n", file.c_str());
        return -1;
    }
    return loadBytes(bytes);
}

int Sound::loadBytes(const std::shared_ptr<const MemoryBuffer_t>& bytes)
{
    // The sample is decoded whether or not output runs, so that a sound
    // loaded before the kit started plays once it runs.
    std::string error;
    // This pointer shares ownership of the whole buffer but points at its data member, so the
    // bytes are not copied and live as long as the decoder needs them.
    auto data = std::shared_ptr<const std::vector<unsigned char>>(bytes, &bytes->data);
    // The result replaces any earlier sample even when decoding fails, so a failed reload leaves
    // the sound empty.
    m_sample = platform::SoundSample::decode(data, error);
    if (!m_sample) {
        log("Sound: no sample: %s\n", error.c_str());
        return -1;
    }
    return 0;
}

std::int64_t Sound::decodedBytes() const
{
    if (!m_sample)
        return 0;
    // Samples are 16 bit: 22050 stereo frames take 22050 * 2 * 2 = 88200 bytes.
    return static_cast<std::int64_t>(m_sample->frames()) * m_sample->channels() * sizeof(std::int16_t);
}

int Sound::defaultFrequency() const { return m_sample ? m_sample->rate() : 0; }

int Sound::frequencyFor(float pitch) const
{
    return platform::Mixer::frequencyOf(static_cast<double>(defaultFrequency()) * pitch);
}

int Sound::play(float volume, float pan, float pitch, bool looped) const
{
    std::shared_ptr<platform::SoundKit> kit = soundKit();
    if (!kit || !m_sample)
        return -1;
    const float vol = std::clamp(m_volume * volume, 0.0f, 1.0f);
    const float panning = std::clamp(m_panning * pan, -1.0f, 1.0f);
    const float pit = m_pitch * pitch;
    // The clamped volume is used here, so a product of 1.5 also takes the plain start. Pan is a
    // product too: a caller's 0 gives the centre whatever the default is.
    if (near(vol, 1.0f) && near(panning, 0.0f) && near(pit, 1.0f))
        return kit->play(m_sample, looped, false);
    // Starting paused keeps the sample from being heard with the wrong settings before the calls
    // below are done.
    const int channel = kit->play(m_sample, looped, true);
    if (channel >= 0) {
        kit->setVolume(channel, platform::Mixer::volumeOf(double(m_volume) * volume));
        kit->setPan(channel, platform::Mixer::panOf(double(m_panning) * pan));
        kit->setFrequency(channel, frequencyFor(pit));
        kit->setPaused(channel, false);
    }
    return channel;
}

int Sound::length() const
{
    // 11025 frames at 22050 Hz give 500 ms. The product is formed in 64 bits because in 32 it
    // would overflow at about 4.3 million frames, some 97 seconds at 44100 Hz.
    if (!soundKit() || !m_sample)
        return 0;
    // At the sample's own rate: a 22 kHz sample lasts as long as it sounds.
    return static_cast<int>(static_cast<std::uint64_t>(m_sample->frames()) * 1000
                            / static_cast<std::uint64_t>(m_sample->rate()));
}

std::string Sound::toString() const
{
    return formatString("Sound: %d ms; Volume: %.1f", length(), static_cast<double>(m_volume));
}

} // namespace Vantor
