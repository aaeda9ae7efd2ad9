#pragma once
#include "platform/soundkit/PcmDecoder.h"

#include <sys/types.h>

struct mpg123_handle_struct;

namespace platform {

// MPEG audio (layers 1 to 3) through libmpg123, read from memory.
class MpegDecoder : public PcmDecoder {
public:
    // An ID3 tag or an MPEG frame header at the start.
    static bool recognises(const std::vector<unsigned char>& bytes);
    static std::unique_ptr<MpegDecoder> create(const SoundBytes& bytes, std::string& error);
    ~MpegDecoder() override;

    long read(std::int16_t* out, long frames) override;
    bool seek(std::uint64_t frame) override;
    std::int64_t length() const override { return m_length; }

private:
    explicit MpegDecoder(SoundBytes bytes) : m_bytes(std::move(bytes)) {}
    static ssize_t readCallback(void* source, void* buffer, size_t count);
    static off_t seekCallback(void* source, off_t offset, int whence);

    SoundBytes m_bytes;
    std::size_t m_offset = 0;
    mpg123_handle_struct* m_handle = nullptr;
    std::int64_t m_length = -1;
    bool m_ended = false;
};

} // namespace platform
