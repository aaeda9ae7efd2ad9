#pragma once
#include "platform/soundkit/PcmDecoder.h"

#include <vorbis/vorbisfile.h>

namespace platform {

// Ogg Vorbis through libvorbisfile, read from memory. Streams of more than
// two channels play their first two; a chained file whose channel count
// changes ends where it changes.
class VorbisDecoder : public PcmDecoder {
public:
    static bool recognises(const std::vector<unsigned char>& bytes);
    static std::unique_ptr<VorbisDecoder> create(const SoundBytes& bytes, std::string& error);
    ~VorbisDecoder() override;

    long read(std::int16_t* out, long frames) override;
    bool seek(std::uint64_t frame) override;
    std::int64_t length() const override { return m_length; }

private:
    explicit VorbisDecoder(SoundBytes bytes) : m_bytes(std::move(bytes)) {}
    static size_t readCallback(void* buffer, size_t size, size_t count, void* source);
    static int seekCallback(void* source, ogg_int64_t offset, int whence);
    static long tellCallback(void* source);

    SoundBytes m_bytes;
    std::size_t m_offset = 0;
    OggVorbis_File m_file{};
    bool m_open = false;
    bool m_ended = false;
    int m_sourceChannels = 0;
    std::int64_t m_length = -1;
    std::vector<std::int16_t> m_wide;
};

} // namespace platform
