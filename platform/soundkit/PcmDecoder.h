#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

using SoundBytes = std::shared_ptr<const std::vector<unsigned char>>;

// Turns an encoded sound file held in memory into 16-bit PCM frames, one or
// two channels interleaved. A decoder is used by one thread at a time.
class PcmDecoder {
public:
    virtual ~PcmDecoder() = default;

    int rate() const { return m_rate; }
    int channels() const { return m_channels; }
    // Reads up to `frames` frames; the count read, 0 at the end of the data,
    // -1 when the data is damaged (the decoder is then at its end).
    virtual long read(std::int16_t* out, long frames) = 0;
    // Moves to a frame; false when the decoder cannot go there.
    virtual bool seek(std::uint64_t frame) = 0;
    // Frames in the whole file; -1 when unknown.
    virtual std::int64_t length() const = 0;

    // The decoder for the bytes, chosen by their content (WAV, Ogg Vorbis,
    // tracker modules, MPEG audio); null with a reason in error when none
    // reads them.
    static std::unique_ptr<PcmDecoder> open(const SoundBytes& bytes, std::string& error);

protected:
    int m_rate = 0;
    int m_channels = 0;
};

// Format limits every decoder enforces, so that damaged headers cannot ask
// for absurd rates.
constexpr int kMinSampleRate = 1000;
constexpr int kMaxSampleRate = 384000;

} // namespace platform
