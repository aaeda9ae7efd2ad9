#pragma once
#include "platform/soundkit/KitStream.h"
#include "platform/soundkit/Mixer.h"
#include "platform/soundkit/SoundSample.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform {

// The sound kit both engines play through: samples on voices with volume,
// pan, frequency and pause, and streams decoded ahead of the mixer. With a
// device, SDL's audio thread mixes and a thread of the kit decodes streams
// and runs their callbacks; in pull mode nothing runs by itself and render()
// does all three on the caller's thread, so tests hear exactly what they
// render. Every call is thread-safe.
class SoundKit : public std::enable_shared_from_this<SoundKit> {
public:
    struct Options {
        int rate = 44100;
        int voices = 32;
        bool pull = false;
        // Output frames per device callback.
        int deviceFrames = 1024;
    };

    // The kit on the default audio device (or, pulled, on none); null with
    // the reason in error when no device opens.
    static std::shared_ptr<SoundKit> open(const Options& options, std::string* error = nullptr);
    ~SoundKit();
    SoundKit(const SoundKit&) = delete;
    SoundKit& operator=(const SoundKit&) = delete;

    int outputRate() const { return m_rate; }
    int activeVoices() const;

    // Channel operations; a stale or invalid channel is ignored (false).
    int play(std::shared_ptr<const SoundSample> sample, bool looped, bool paused);
    bool stop(int channel);
    // Every sound effect at once; the streams (music) play on.
    void stopSamples();
    bool setVolume(int channel, int volume);
    bool setPan(int channel, int pan);
    bool setFrequency(int channel, int hertz);
    bool setPaused(int channel, bool paused);
    // A sample voice only: streams keep the mode they were opened with.
    bool setLooped(int channel, bool looped);
    bool isPlaying(int channel) const;
    void setMasterVolume(int volume);

    // A stream over the file's bytes; null with the reason when they do not
    // decode. Looped streams start over at their end.
    std::shared_ptr<KitStream> openStream(const SoundBytes& bytes, bool looped, std::string& error);
    // Starts the stream from its position on a free voice (stopping a voice
    // that already plays it); the channel or Mixer::kInvalidChannel.
    int playStream(KitStream& stream, bool paused = false);
    // Stops the stream's voice and rewinds it; false when it was not playing.
    bool stopStream(KitStream& stream);
    int streamChannel(const KitStream& stream) const;
    bool setStreamPosition(KitStream& stream, std::uint64_t frame);
    std::uint64_t streamPosition(const KitStream& stream) const;

    // Pull mode: decodes, mixes frames of 16-bit stereo and runs the
    // callbacks due. Does nothing with a device.
    void render(std::int16_t* out, int frames);

private:
    explicit SoundKit(const Options& options);
    bool openDevice(std::string& error);
    static void deviceCallback(void* self, std::uint8_t* stream, int bytes);
    void feederLoop();
    void feedStreams();
    void dispatch(std::vector<MixerEvent>& events);

    const int m_rate;
    const bool m_pull;
    const int m_deviceFrames;
    mutable std::mutex m_lock;
    Mixer m_mixer;
    std::vector<MixerEvent> m_events;
    std::vector<std::shared_ptr<StreamSource>> m_feedList;
    std::uint32_t m_device = 0;
    bool m_audioStarted = false;
    std::thread m_feeder;
    std::mutex m_wakeLock;
    std::condition_variable m_wake;
    bool m_stopping = false;
};

} // namespace platform
