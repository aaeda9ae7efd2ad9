#pragma once
#include "engine/frame/core/BaseObject.h"
#include "engine/frame/core/MemoryBuffer.h"
#include "engine/frame/core/ToStringable.h"

#include <cstdint>
#include <memory>
#include <string>

namespace platform {
class SoundSample;
} // namespace platform

namespace Vantor {

// One sound effect decoded whole, with the default volume, pan and pitch
// its resource gives; played on a free kit channel.
class Sound : public BaseObject, public ToStringable {
public:
    Sound(float volume = 1.0f, float panning = 1.0f, float pitch = 1.0f);
    ~Sound() override;

    // Reads the file (through the data archive unless mode is 0) and decodes
    // it: 0 on success, -1 when no sample was made.
    int load(const std::string& file, int archiveMode);
    int loadBytes(const std::shared_ptr<const MemoryBuffer_t>& bytes);
    // The channel, or -1 without sound output or sample. Volume 1, pan 0 and
    // pitch 1 start the sample as it is; anything else starts it paused, sets
    // it up and lets it go.
    int play(float volume, float pan, float pitch, bool looped) const;
    // Milliseconds of the sample at its own rate; 0 without sound output.
    int length() const;

    bool hasSample() const { return m_sample != nullptr; }
    // What the decoded frames hold; 0 without a sample.
    std::int64_t decodedBytes() const;
    // The sample's own rate in hertz; 0 without a sample.
    int defaultFrequency() const;
    float defaultVolume() const { return m_volume; }
    float defaultPan() const { return m_panning; }
    float defaultPitch() const { return m_pitch; }
    std::string toString() const override;

    // The frequency a pitch factor gives, held to what the kit plays.
    int frequencyFor(float pitch) const;

private:
    std::shared_ptr<const platform::SoundSample> m_sample;
    float m_volume;
    float m_panning;
    float m_pitch;
};

} // namespace Vantor
