#include "platform/soundkit/SoundSample.h"

#include <algorithm>

namespace platform {

SoundSample::SoundSample(int rate, int channels, std::vector<std::int16_t> data)
    : m_rate(rate), m_channels(channels), m_frames(static_cast<std::uint32_t>(data.size() / channels)),
      m_data(std::move(data))
{
}

std::shared_ptr<const SoundSample> SoundSample::decode(const SoundBytes& bytes, std::string& error,
                                                       std::uint64_t maxBytes)
{
    std::unique_ptr<PcmDecoder> decoder = PcmDecoder::open(bytes, error);
    if (!decoder)
        return nullptr;
    const int channels = decoder->channels();
    const std::uint64_t limit = std::min(static_cast<std::uint64_t>(decoder->rate()) * kMaxSeconds,
                                         maxBytes / (sizeof(std::int16_t) * static_cast<std::uint64_t>(channels)));
    // A sound that says it is longer is refused before it is decoded: a
    // tracker module of two kilobytes can play for hours, and decoding the
    // limit's worth of it first costs seconds and hundreds of megabytes.
    if (decoder->length() > 0 && static_cast<std::uint64_t>(decoder->length()) > limit) {
        error = "too long to load whole";
        return nullptr;
    }
    std::vector<std::int16_t> data;
    if (decoder->length() > 0)
        data.reserve(static_cast<std::size_t>(decoder->length()) * channels);
    constexpr long kChunk = 4096;
    std::vector<std::int16_t> chunk(kChunk * channels);
    for (;;) {
        const long got = decoder->read(chunk.data(), kChunk);
        if (got < 0 && data.empty()) {
            error = "damaged sound data";
            return nullptr;
        }
        if (got <= 0)
            break;
        data.insert(data.end(), chunk.begin(), chunk.begin() + got * channels);
        if (data.size() / channels > limit) {
            error = "too long to load whole";
            return nullptr;
        }
    }
    if (data.empty()) {
        error = "no sound frames";
        return nullptr;
    }
    return std::make_shared<SoundSample>(decoder->rate(), channels, std::move(data));
}

} // namespace platform
