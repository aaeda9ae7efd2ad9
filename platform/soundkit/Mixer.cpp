/*
 * Mixes samples and streams into 16-bit stereo. Starting a sound claims a free voice and returns a
 * handle, which the setters resolve back to that voice or reject as stale. mix works in blocks: it
 * clears a float accumulator, lets each active, unpaused voice add its share, then clamps the sum
 * to 16 bits. Voices that run out are released there, and stream ends and sync points are
 * collected as events for the caller instead of being called back from inside the mixing.
 */
#include "platform/soundkit/Mixer.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// A handle is the generation shifted left by six bits, with the voice index below it: generation 3
// of voice 5 is 3 * 64 + 5 = 197. Six bits allow 64 voices, and limiting the generation to the
// remaining 25 bits keeps the handle a non-negative int.
constexpr int kIndexBits = 6;
constexpr std::uint32_t kGenerationLimit = 1u << (31 - kIndexBits);
constexpr float kFromFixed = 1.0f / 4294967296.0f;
constexpr float kFromPcm = 1.0f / 32768.0f;

} // namespace

// The voice count is held to 1..64 so that each index fits the handle. outputRate must be
// positive, since every step is divided by it.
Mixer::Mixer(int outputRate, int voices)
    : m_rate(outputRate), m_voices(static_cast<std::size_t>(std::clamp(voices, 1, 1 << kIndexBits))),
      m_accumulator(static_cast<std::size_t>(kBlockFrames) * 2)
{
}

int Mixer::activeVoices() const
{
    return static_cast<int>(std::count_if(m_voices.begin(), m_voices.end(), [](const Voice& v) { return v.active; }));
}

Mixer::Voice* Mixer::voiceFor(int channel)
{
    return const_cast<Voice*>(static_cast<const Mixer*>(this)->voiceFor(channel));
}

const Mixer::Voice* Mixer::voiceFor(int channel) const
{
    if (channel < 0)
        return nullptr;
    const auto index = static_cast<std::size_t>(channel & ((1 << kIndexBits) - 1));
    const auto generation = static_cast<std::uint32_t>(channel) >> kIndexBits;
    if (index >= m_voices.size())
        return nullptr;
    const Voice& voice = m_voices[index];
    // A released voice keeps its generation, so the active flag is what makes its old handle fail
    // until the voice is started again; from then on the generation differs.
    return voice.active && voice.generation == generation ? &voice : nullptr;
}

int Mixer::start(Voice*& chosen)
{
    for (std::size_t i = 0; i < m_voices.size(); ++i) {
        Voice& voice = m_voices[i];
        if (voice.active)
            continue;
        // Wraps to 1, not 0, so a started voice never has generation 0. Read before the reset
        // below, which would clear it.
        const std::uint32_t generation = voice.generation + 1 < kGenerationLimit ? voice.generation + 1 : 1;
        voice = Voice();
        voice.generation = generation;
        voice.active = true;
        chosen = &voice;
        return static_cast<int>((generation << kIndexBits) | i);
    }
    return kInvalidChannel;
}

void Mixer::release(Voice& voice)
{
    voice.active = false;
    voice.sample.reset();
    voice.stream.reset();
}

int Mixer::play(std::shared_ptr<const SoundSample> sample, bool looped, bool paused)
{
    // An empty sample must not get a voice: looping it would make mixSample take a remainder by
    // zero.
    if (!sample || sample->frames() == 0)
        return kInvalidChannel;
    Voice* voice = nullptr;
    const int channel = start(voice);
    if (voice) {
        // Source frames per output frame in 32.32 fixed point: a 22050 Hz sample at 44100 Hz
        // output steps by 0.5, stored as 0x80000000. The rate has to be read before the sample is
        // moved away.
        voice->step = (static_cast<std::uint64_t>(sample->rate()) << 32) / static_cast<std::uint64_t>(m_rate);
        voice->sample = std::move(sample);
        voice->looped = looped;
        voice->paused = paused;
    }
    return channel;
}

// stream must not be null; its rate is read as soon as a voice is found.
int Mixer::playStream(std::shared_ptr<StreamSource> stream, bool paused)
{
    Voice* voice = nullptr;
    const int channel = start(voice);
    if (voice) {
        voice->step = (static_cast<std::uint64_t>(stream->rate()) << 32) / static_cast<std::uint64_t>(m_rate);
        voice->stream = std::move(stream);
        voice->paused = paused;
    }
    return channel;
}

bool Mixer::stop(int channel)
{
    Voice* voice = voiceFor(channel);
    if (voice)
        release(*voice);
    return voice != nullptr;
}

void Mixer::stopSamples()
{
    for (Voice& voice : m_voices)
        if (voice.active && !voice.stream)
            release(voice);
}

bool Mixer::setVolume(int channel, int volume)
{
    Voice* voice = voiceFor(channel);
    if (voice)
        voice->volume = std::clamp(volume, 0, 255);
    return voice != nullptr;
}

bool Mixer::setPan(int channel, int pan)
{
    Voice* voice = voiceFor(channel);
    if (voice)
        voice->pan = std::clamp(pan, 0, 255);
    return voice != nullptr;
}

bool Mixer::setFrequency(int channel, int hertz)
{
    Voice* voice = voiceFor(channel);
    // Only the step changes, so the sound goes on from where it is at the new speed. The lower
    // clamp also matters to mixSample, which divides by the step.
    if (voice)
        voice->step = (static_cast<std::uint64_t>(std::clamp(hertz, kMinFrequency, kMaxFrequency)) << 32)
            / static_cast<std::uint64_t>(m_rate);
    return voice != nullptr;
}

int Mixer::frequencyOf(double hertz)
{
    // Written as a negated comparison so that NaN, which fails every comparison, lands here too.
    // The range is settled before the cast because converting an out-of-range double to int is
    // undefined.
    if (!(hertz >= kMinFrequency))
        return kMinFrequency;
    return hertz >= kMaxFrequency ? kMaxFrequency : static_cast<int>(hertz);
}

int Mixer::volumeOf(double fraction)
{
    return fraction > 0.0 ? static_cast<int>(std::min(fraction, 1.0) * 255.0) : 0;
}

int Mixer::panOf(double side)
{
    // clamp would let NaN through to the int conversion, so it is caught first. Otherwise -1, 0
    // and 1 become 1, 128 and 255.
    if (std::isnan(side))
        return 128;
    return static_cast<int>(std::clamp(side, -1.0, 1.0) * 127.0 + 128.0);
}

bool Mixer::setPaused(int channel, bool paused)
{
    Voice* voice = voiceFor(channel);
    if (voice)
        voice->paused = paused;
    return voice != nullptr;
}

bool Mixer::setLooped(int channel, bool looped)
{
    Voice* voice = voiceFor(channel);
    if (!voice || !voice->sample)
        return false;
    voice->looped = looped;
    return true;
}

bool Mixer::isPlaying(int channel) const { return voiceFor(channel) != nullptr; }

int Mixer::channelOf(const StreamSource* stream) const
{
    for (std::size_t i = 0; i < m_voices.size(); ++i)
        if (m_voices[i].active && m_voices[i].stream.get() == stream)
            return static_cast<int>((m_voices[i].generation << kIndexBits) | i);
    return kInvalidChannel;
}

void Mixer::gains(const Voice& voice, float& left, float& right) const
{
    // Centre plays both sides at full volume; a side fades out towards the
    // opposite end.
    float volume = static_cast<float>(voice.volume) / 255.0f * kFromPcm;
    if (voice.sample)
        volume *= static_cast<float>(m_master) / 255.0f;
    // The two halves have different divisors because 128 is the centre: 127 steps lie above it and
    // 128 below. Pan 64 gives left 1.0 and right 0.5; pan 255 silences the left.
    left = volume * (voice.pan <= 128 ? 1.0f : static_cast<float>(255 - voice.pan) / 127.0f);
    right = volume * (voice.pan >= 128 ? 1.0f : static_cast<float>(voice.pan) / 128.0f);
}

// Adds up to frames output frames by linear interpolation between neighbouring source frames.
// Returns false when an unlooped sample runs out; what was added before that stays in the
// accumulator, so the tail is still heard.
template <int Channels>
bool Mixer::mixSample(Voice& voice, float* accumulator, int frames, float left, float right)
{
    const std::int16_t* data = voice.sample->data();
    const std::uint64_t length = voice.sample->frames();
    const std::uint64_t step = voice.step;
    std::uint64_t position = voice.position;
    int done = 0;
    while (done < frames) {
        std::uint64_t index = position >> 32;
        if (index >= length) {
            if (!voice.looped)
                return false;
            // The remainder keeps the overshoot, so a loop has no timing jump: with 4 frames,
            // position 4.5 goes on at 0.5.
            position %= length << 32;
            continue;
        }
        float* out = accumulator + done * 2;
        if (index + 1 < length) {
            // Frames until the interpolation would need the frame past the end.
            const std::uint64_t limit = (length - 1) << 32;
            // Rounds up the number of steps left before the last frame, so the inner loop needs no
            // bounds check. With 10 frames the limit is 9.0; from 7.5 at step 1.0 the count is 2,
            // for 7.5 and 8.5, and 9.5 is left to the other branch.
            const std::uint64_t count = std::min<std::uint64_t>((limit - position + step - 1) / step,
                                                                static_cast<std::uint64_t>(frames - done));
            for (std::uint64_t k = 0; k < count; ++k, out += 2, position += step) {
                const std::size_t at = static_cast<std::size_t>(position >> 32) * Channels;
                const float f = static_cast<float>(position & 0xFFFFFFFFu) * kFromFixed;
                if constexpr (Channels == 1) {
                    const float s = data[at] + (data[at + 1] - data[at]) * f;
                    out[0] += s * left;
                    out[1] += s * right;
                } else {
                    out[0] += (data[at] + (data[at + 2] - data[at]) * f) * left;
                    out[1] += (data[at + 1] + (data[at + 3] - data[at + 1]) * f) * right;
                }
            }
            done += static_cast<int>(count);
        } else {
            // The last frame leans towards the first when looping.
            const std::size_t at = static_cast<std::size_t>(index) * Channels;
            // Without looping the last frame is interpolated with itself, which holds its value
            // and avoids reading past the data.
            const std::size_t after = voice.looped ? 0 : at;
            const float f = static_cast<float>(position & 0xFFFFFFFFu) * kFromFixed;
            const float l = data[at] + (data[after] - data[at]) * f;
            const float r = Channels == 1 ? l : data[at + 1] + (data[after + 1] - data[at + 1]) * f;
            out[0] += l * left;
            out[1] += r * right;
            position += step;
            ++done;
        }
    }
    voice.position = position;
    return true;
}

// Keeps two popped frames and interpolates between them. A new voice has fraction 2.0, so its
// first output frame pops twice and fills both. Returns false only when the stream has nothing
// more to give.
bool Mixer::mixStream(Voice& voice, float* accumulator, int frames, float left, float right,
                      std::vector<MixerEvent>& events)
{
    StreamSource& stream = *voice.stream;
    const double step = static_cast<double>(voice.step) / 4294967296.0;
    std::lock_guard<std::mutex> ring(stream.ringLock());
    for (int i = 0; i < frames; ++i) {
        while (voice.fraction >= 1.0) {
            voice.previous[0] = voice.next[0];
            voice.previous[1] = voice.next[1];
            bool passEnded = false;
            std::int64_t syncPoint = -1;
            // On an early return fraction is still 1 or more, so the next block tries the pop
            // again. The rest of this block gets nothing from the stream.
            if (!stream.pop(voice.next[0], voice.next[1], passEnded, syncPoint))
                // Not decoded yet: silence until the feeder catches up, or the end.
                return !stream.exhausted();
            if (passEnded)
                events.push_back({MixerEvent::kEnd, voice.stream});
            if (syncPoint >= 0)
                events.push_back({MixerEvent::kSync, voice.stream, static_cast<std::uint32_t>(syncPoint)});
            voice.fraction -= 1.0;
        }
        // Two frames have been popped but are still held here, so the one being heard lies two
        // behind the stream's next frame. Right after the start this is held at 0 instead of
        // wrapping.
        const std::uint64_t next = stream.nextFrame();
        stream.setPlayedFrame(next >= 2 ? next - 2 : 0);
        const auto f = static_cast<float>(voice.fraction);
        accumulator[i * 2] += (voice.previous[0] + (voice.next[0] - voice.previous[0]) * f) * left;
        accumulator[i * 2 + 1] += (voice.previous[1] + (voice.next[1] - voice.previous[1]) * f) * right;
        voice.fraction += step;
    }
    return true;
}

// Fills out with frames stereo frames, replacing what was there, and appends to events without
// clearing it.
void Mixer::mix(std::int16_t* out, int frames, std::vector<MixerEvent>& events)
{
    while (frames > 0) {
        const int block = std::min(frames, kBlockFrames);
        std::fill(m_accumulator.begin(), m_accumulator.begin() + block * 2, 0.0f);
        for (Voice& voice : m_voices) {
            if (!voice.active || voice.paused)
                continue;
            float left;
            float right;
            gains(voice, left, right);
            bool playing;
            if (voice.stream)
                playing = mixStream(voice, m_accumulator.data(), block, left, right, events);
            else if (voice.sample->channels() == 1)
                playing = mixSample<1>(voice, m_accumulator.data(), block, left, right);
            else
                playing = mixSample<2>(voice, m_accumulator.data(), block, left, right);
            if (!playing) {
                // Must come before release, which drops the voice's reference; the event's own
                // reference keeps the source alive until it is handled.
                if (voice.stream)
                    events.push_back({MixerEvent::kEnd, voice.stream});
                release(voice);
            }
        }
        // Voices are summed without a limit, so loud ones can exceed full scale: a sum of 1.5
        // becomes 49152 and is clamped to 32767 instead of wrapping to a negative value.
        for (int i = 0; i < block * 2; ++i)
            out[i] =
                static_cast<std::int16_t>(std::lrintf(std::clamp(m_accumulator[i] * 32768.0f, -32768.0f, 32767.0f)));
        out += block * 2;
        frames -= block;
    }
}

} // namespace platform
