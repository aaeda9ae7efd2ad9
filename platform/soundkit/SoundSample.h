#pragma once
#include "platform/soundkit/PcmDecoder.h"
#include "platform/soundkit/SampleBudget.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// A sound decoded whole into memory: 16-bit frames of one or two
// interleaved channels at the file's own rate. Immutable once made, so any
// number of voices and threads may share it.
class SoundSample {
public:
    // Longest sample decoded whole; longer sounds are for streams.
    static constexpr int kMaxSeconds = 600;

    // Decodes the bytes; null with the reason in error when they are not a
    // sound, are damaged before the first frame, or would take the samples
    // decoded so far past SampleBudget (the sample holds its share of it).
    static std::shared_ptr<const SoundSample> decode(const SoundBytes& bytes, std::string& error);
    // Made from frames directly (tests, generated sounds).
    SoundSample(int rate, int channels, std::vector<std::int16_t> data);

    int rate() const { return m_rate; }
    int channels() const { return m_channels; }
    std::uint32_t frames() const { return m_frames; }
    const std::int16_t* data() const { return m_data.data(); }

private:
    SoundSample(int rate, int channels, std::vector<std::int16_t> data, SampleBudget::Charge charge);

    int m_rate;
    int m_channels;
    std::uint32_t m_frames;
    std::vector<std::int16_t> m_data;
    SampleBudget::Charge m_charge;
};

} // namespace platform
