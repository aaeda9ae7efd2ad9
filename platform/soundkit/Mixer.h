#pragma once
#include "platform/soundkit/SoundSample.h"
#include "platform/soundkit/StreamSource.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

// What the mixer reports for the event thread: a stream reached the end of
// its data (or of one pass when it loops), or passed a sync point.
struct MixerEvent {
    enum Kind { kEnd, kSync } kind;
    std::shared_ptr<StreamSource> stream;
    std::uint32_t syncPoint = 0;
};

// The voices and their mixing into 16-bit stereo output. Voices are named
// by channel handles that carry the voice's generation: a handle whose
// voice has since started another sound is stale and every call with it
// fails. Not thread-safe: the kit holds its lock around every call.
class Mixer {
public:
    static constexpr int kInvalidChannel = -1;
    static constexpr int kMinFrequency = 100;
    static constexpr int kMaxFrequency = 705600;
    // Output frames mixed per pass; streams are read ahead by at most the
    // highest frequency ratio times this.
    static constexpr int kBlockFrames = 512;

    Mixer(int outputRate, int voices);

    int outputRate() const { return m_rate; }
    int activeVoices() const;

    // A free voice for the sample at its own rate, full volume, centre;
    // kInvalidChannel when every voice is busy.
    int play(std::shared_ptr<const SoundSample> sample, bool looped, bool paused);
    int playStream(std::shared_ptr<StreamSource> stream, bool paused);
    bool stop(int channel);
    // Stops every voice that plays a sample; streams play on.
    void stopSamples();
    bool setVolume(int channel, int volume);
    bool setPan(int channel, int pan);
    bool setFrequency(int channel, int hertz);
    // Channel settings worked out in floating point from factors that data
    // files and scripts may set to anything, held to their range before they
    // become ints: a rate to kMinFrequency..kMaxFrequency (NaN the lowest),
    // a volume fraction 0..1 to 0..255 (NaN silent), a side -1..1 to the pan
    // 0..255 (NaN the centre, 128).
    static int frequencyOf(double hertz);
    static int volumeOf(double fraction);
    static int panOf(double side);
    bool setPaused(int channel, bool paused);
    // Whether a sample voice starts again at its end; a stream's loop mode
    // belongs to the stream. False for a stream voice or a stale channel.
    bool setLooped(int channel, bool looped);
    bool isPlaying(int channel) const;
    // The volume of sample voices (0..255); streams are not affected.
    void setMasterVolume(int volume) { m_master = std::clamp(volume, 0, 255); }
    // The voice that plays the stream; kInvalidChannel when none.
    int channelOf(const StreamSource* stream) const;

    // Adds frames of stereo output; events found go to events.
    void mix(std::int16_t* out, int frames, std::vector<MixerEvent>& events);

private:
    struct Voice {
        std::uint32_t generation = 0;
        bool active = false;
        bool paused = false;
        bool looped = false;
        std::shared_ptr<const SoundSample> sample;
        std::shared_ptr<StreamSource> stream;
        // Sample position in 32.32 fixed point.
        std::uint64_t position = 0;
        std::uint64_t step = 0;
        int volume = 255;
        int pan = 128;
        // Stream playback: two frames around the fractional position.
        float previous[2] = {0, 0};
        float next[2] = {0, 0};
        double fraction = 2.0;
    };

    Voice* voiceFor(int channel);
    const Voice* voiceFor(int channel) const;
    int start(Voice*& voice);
    void release(Voice& voice);
    void gains(const Voice& voice, float& left, float& right) const;
    template <int Channels>
    bool mixSample(Voice& voice, float* accumulator, int frames, float left, float right);
    bool mixStream(Voice& voice, float* accumulator, int frames, float left, float right,
                   std::vector<MixerEvent>& events);

    int m_rate;
    int m_master = 255;
    std::vector<Voice> m_voices;
    std::vector<float> m_accumulator;
};

} // namespace platform
