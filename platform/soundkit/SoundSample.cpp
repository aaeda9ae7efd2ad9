#include "platform/soundkit/SoundSample.h"

namespace platform {
namespace {

std::int64_t bytesOf(std::size_t values) { return static_cast<std::int64_t>(values * sizeof(std::int16_t)); }

} // namespace

SoundSample::SoundSample(int rate, int channels, std::vector<std::int16_t> data)
    : SoundSample(rate, channels, std::move(data), SampleBudget::Charge())
{
}

SoundSample::SoundSample(int rate, int channels, std::vector<std::int16_t> data, SampleBudget::Charge charge)
    : m_rate(rate), m_channels(channels), m_frames(static_cast<std::uint32_t>(data.size() / channels)),
      m_data(std::move(data)), m_charge(std::move(charge))
{
}

std::shared_ptr<const SoundSample> SoundSample::decode(const SoundBytes& bytes, std::string& error)
{
    std::unique_ptr<PcmDecoder> decoder = PcmDecoder::open(bytes, error);
    if (!decoder)
        return nullptr;
    const int channels = decoder->channels();
    const std::uint64_t limit = static_cast<std::uint64_t>(decoder->rate()) * kMaxSeconds;
    // A sound that says it is longer is refused before it is decoded: a
    // tracker module of two kilobytes can play for hours, and decoding the
    // limit's worth of it first costs seconds and hundreds of megabytes.
    if (decoder->length() > 0 && static_cast<std::uint64_t>(decoder->length()) > limit) {
        error = "too long to load whole";
        return nullptr;
    }
    // What the frames take is charged before it is allocated where the
    // length is known, and as they are decoded past it where it is not.
    SampleBudget::Charge charge;
    std::vector<std::int16_t> data;
    if (decoder->length() > 0) {
        const std::size_t values = static_cast<std::size_t>(decoder->length()) * channels;
        if (!charge.holdAtLeast(bytesOf(values))) {
            error = SampleBudget::kRefusal;
            return nullptr;
        }
        data.reserve(values);
    }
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
        if (!charge.holdAtLeast(bytesOf(data.size()))) {
            error = SampleBudget::kRefusal;
            return nullptr;
        }
    }
    if (data.empty()) {
        error = "no sound frames";
        return nullptr;
    }
    // A length that was not known, or said more than the sound holds, leaves
    // room that is given back rather than held for the sample's life.
    data.shrink_to_fit();
    charge.trimTo(bytesOf(data.size()));
    return std::shared_ptr<const SoundSample>(
        new SoundSample(decoder->rate(), channels, std::move(data), std::move(charge)));
}

} // namespace platform
