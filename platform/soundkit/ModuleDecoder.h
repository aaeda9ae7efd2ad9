#pragma once
#include "platform/soundkit/PcmDecoder.h"

namespace platform {

// Tracker modules (MOD, S3M, XM, IT and the other formats libxmp knows),
// rendered at 44100 Hz stereo. A song ends at the end of its first pass
// through the order list, so a song that loops on itself still ends.
class ModuleDecoder : public PcmDecoder {
public:
    static constexpr int kRenderRate = 44100;

    static bool recognises(const std::vector<unsigned char>& bytes);
    static std::unique_ptr<ModuleDecoder> create(const SoundBytes& bytes, std::string& error);
    ~ModuleDecoder() override;

    long read(std::int16_t* out, long frames) override;
    bool seek(std::uint64_t frame) override;
    std::int64_t length() const override { return m_length; }

private:
    ModuleDecoder() = default;

    void* m_context = nullptr;
    bool m_loaded = false;
    bool m_ended = false;
    std::int64_t m_length = -1;
};

} // namespace platform
