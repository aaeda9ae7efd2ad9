#pragma once
#include "oldengine/lang/Object.h"
#include "oldengine/lang/String.h"
#include "platform/soundkit/SoundKit.h"

#include <cstdint>
#include <memory>

namespace window {

// One sound effect, streamed piece of music or tracker song of the game,
// from a loose file or an archive item ("+name"). Every call that reaches
// the sound kit holds the one process-wide sound lock and does nothing while
// the kit is not started; stored values (volume, pitch, fades, bends) change
// all the same. Channel numbers come from the kit with a generation tag, so a
// channel the clip remembers after its sound ended can never reach the sound
// another clip started on the same voice.
class AudioClip : public lang::Object {
public:
    enum Kind { kSample = 0, kStream = 1, kSong = 2 };

    AudioClip() = default;
    ~AudioClip() override;

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "AudioClip"; }

    virtual void pause() { doPause(); }
    virtual void play() { doPlay(); }
    virtual void loop() { doLoop(); }
    virtual void stop() { doStop(); }
    // Starts or resumes the clip looping.
    virtual void doLoop();
    virtual void doPause();
    // Starts the clip from the beginning, once.
    virtual void doPlay();
    virtual void doStop();
    // 0-255: a channel's volume, or a song's own volume.
    virtual void setVolume(int32_t volume);
    // A factor on the sound's own frequency.
    virtual void setPitch(float factor);
    // Moves the volume to target over steps calls of updateEffects; pauses
    // at the end when asked. A clip whose volume was never set fades from full.
    virtual void fadeTo(int32_t target, int32_t steps, bool pauseAtEnd);
    virtual void bendPitchTo(float target, int32_t steps);
    // One step of the running fade and bend; true while either goes on.
    virtual bool updateEffects(int32_t frame);

    // Names what to load later; loads and frees nothing.
    void setSource(const lang::String& name, int32_t kind);
    // Loads the source unless loaded already or failed before.
    bool ensureLoaded();
    // Loads name (a file, or "+" and an archive item) as kind; true when a
    // sound was made.
    bool load(int32_t kind, const lang::String& name);
    void freeSound();
    bool isPlaying();

    int32_t getVolume() const { return m_volume; }
    float getPitch() const { return m_pitch; }
    int32_t getKind() const { return m_kind; }
    int32_t getBaseFrequency() const { return m_baseFrequency; }
    bool hasSound() const { return m_sample || m_stream; }
    // The decoded sample of a sample clip; clips of the same bytes share one.
    const platform::SoundSample* decodedSample() const { return m_sample.get(); }
    // The bytes a stream or song plays from; clips of the same bytes share them.
    const void* playedBytes() const { return m_bytes.get(); }
    // The kit channel of the last start of a sample or stream; -1 for none.
    int32_t getChannel() const { return m_channel; }

    // Starts the kit once, at 22050 Hz with 32 channels; bufferSize is the
    // mixing buffer in milliseconds (-1: the kit's default). The window and
    // the choice of output driver are the audio device's business here.
    static bool initSound(void* window, int32_t bufferSize, bool useWinMM);
    // The same with the kit's options as they stand (tests start it pulled).
    static bool initSound(const platform::SoundKit::Options& options);
    static void closeSoundSystem();
    // 0-255, for samples; streams and songs keep their own volume.
    static void setSfxMasterVolume(int32_t volume);
    // The running kit; null when not started.
    static std::shared_ptr<platform::SoundKit> soundKit();

    static constexpr int kMixRate = 22050;
    static constexpr int kChannels = 32;

private:
    bool loadFromMemory(int32_t kind, const platform::SoundBytes& bytes);
    bool openStream(bool looped);
    void applyChannelSettings();
    int songChannel() const;

    std::shared_ptr<const platform::SoundSample> m_sample;
    // Bytes a stream or song plays from, and the stream over them.
    platform::SoundBytes m_bytes;
    std::shared_ptr<platform::KitStream> m_stream;
    bool m_streamLooped = false;
    bool m_paused = false;
    int32_t m_channel = -1;
    int32_t m_volume = -1;
    int32_t m_fadeTarget = -1;
    double m_fadeAccumulator = 0.0;
    double m_fadeStep = 0.0;
    int32_t m_fadeStepsLeft = 0;
    bool m_pauseAtEnd = false;
    int32_t m_kind = kSample;
    int32_t m_baseFrequency = 0;
    float m_pitch = 1.0f;
    float m_bendTarget = 1.0f;
    float m_bendStep = 0.0f;
    int32_t m_bendStepsLeft = 0;
    lang::String m_source;
    bool m_loadFailed = false;
};

} // namespace window
