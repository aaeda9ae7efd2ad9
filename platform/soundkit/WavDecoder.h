#pragma once
#include "platform/soundkit/PcmDecoder.h"

namespace platform {

// RIFF WAVE: integer PCM of 8, 16, 24 or 32 bits and 32-bit float, one or
// two channels. A data chunk longer than the file is cut to the whole
// frames present.
class WavDecoder : public PcmDecoder {
public:
    static bool recognises(const std::vector<unsigned char>& bytes);
    // Null with the reason when the header does not describe playable PCM.
    static std::unique_ptr<WavDecoder> create(const SoundBytes& bytes, std::string& error);

    long read(std::int16_t* out, long frames) override;
    bool seek(std::uint64_t frame) override;
    std::int64_t length() const override { return static_cast<std::int64_t>(m_frames); }

private:
    explicit WavDecoder(SoundBytes bytes) : m_bytes(std::move(bytes)) {}
    std::int16_t sampleAt(std::size_t offset) const;

    SoundBytes m_bytes;
    std::size_t m_dataOffset = 0;
    std::uint64_t m_frames = 0;
    std::uint64_t m_position = 0;
    int m_bytesPerSample = 0;
    bool m_float = false;
};

} // namespace platform
