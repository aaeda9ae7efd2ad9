/*
 * Reads RIFF WAVE bytes held in memory and hands them out as interleaved 16-bit samples. create()
 * walks the chunks once and settles the data offset, sample width and frame count. After that
 * read() and seek() move m_position, which counts frames, and sampleAt() converts one sample
 * straight from the shared bytes, so nothing is decoded ahead. read() has no bounds check against
 * the buffer: it relies on create() having cut m_frames to the bytes present.
 */
#include "platform/soundkit/WavDecoder.h"

#include <cmath>
#include <cstring>

namespace platform {
namespace {

std::uint32_t le32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24); }
std::uint16_t le16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

} // namespace

bool WavDecoder::recognises(const std::vector<unsigned char>& bytes)
{
    return bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0
        && std::memcmp(bytes.data() + 8, "WAVE", 4) == 0;
}

std::unique_ptr<WavDecoder> WavDecoder::create(const SoundBytes& bytes, std::string& error)
{
    const std::vector<unsigned char>& data = *bytes;
    if (!recognises(data)) {
        error = "not a RIFF WAVE file";
        return nullptr;
    }
    std::unique_ptr<WavDecoder> decoder(new WavDecoder(bytes));
    bool haveFormat = false;
    std::uint16_t format = 0;
    std::uint16_t bits = 0;
    std::size_t pos = 12;
    // pos never passes the end, so this unsigned subtraction cannot wrap: recognises() ensured 12
    // bytes, and a chunk reaching past the end leaves the loop below.
    while (data.size() - pos >= 8) {
        const unsigned char* chunk = data.data() + pos;
        const std::uint64_t size = le32(chunk + 4);
        const std::size_t body = pos + 8;
        const std::size_t available = data.size() - body;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16 || available < 16) {
                error = "format chunk too short";
                return nullptr;
            }
            const unsigned char* f = data.data() + body;
            format = le16(f);
            decoder->m_channels = le16(f + 2);
            // Capped so that the cast stays positive; a rate that large is then refused by the
            // range check.
            decoder->m_rate = static_cast<int>(std::min<std::uint32_t>(le32(f + 4), 0x7fffffff));
            const std::uint16_t blockAlign = le16(f + 12);
            bits = le16(f + 14);
            // The extensible layout keeps the real format code in the first two bytes of its
            // sub-format, at offset 24, hence the 26 bytes needed.
            if (format == kFormatExtensible && size >= 26 && available >= 26)
                format = le16(f + 24);
            // read() steps by channels times sample bytes, so the header must agree: 16-bit stereo
            // has to state 2 * 2 = 4.
            if (blockAlign != decoder->m_channels * (bits / 8)) {
                error = "block size does not match the sample size";
                return nullptr;
            }
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) {
                error = "data before the format chunk";
                return nullptr;
            }
            decoder->m_dataOffset = body;
            decoder->m_bytesPerSample = bits / 8;
            decoder->m_float = format == kFormatFloat;
            const bool integer = format == kFormatPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
            const bool floating = format == kFormatFloat && bits == 32;
            if (!integer && !floating) {
                error = "unsupported sample format";
                return nullptr;
            }
            if (decoder->m_channels < 1 || decoder->m_channels > 2) {
                error = "only one or two channels are supported";
                return nullptr;
            }
            if (decoder->m_rate < kMinSampleRate || decoder->m_rate > kMaxSampleRate) {
                error = "sample rate out of range";
                return nullptr;
            }
            // At least 1 here, since the checks above leave one or two channels of one to four
            // bytes; the division below depends on it.
            const std::uint64_t frameBytes =
                static_cast<std::uint64_t>(decoder->m_channels) * decoder->m_bytesPerSample;
            // The division drops a partial last frame: 1003 bytes of 16-bit stereo give 250
            // frames.
            decoder->m_frames = std::min<std::uint64_t>(size, available) / frameBytes;
            return decoder;
        }
        // Chunks are padded to even sizes.
        const std::uint64_t next = body + size + (size & 1);
        if (next > data.size())
            break;
        pos = static_cast<std::size_t>(next);
    }
    error = haveFormat ? "no data chunk" : "no format chunk";
    return nullptr;
}

std::int16_t WavDecoder::sampleAt(std::size_t offset) const
{
    const unsigned char* p = m_bytes->data() + offset;
    if (m_float) {
        float value;
        std::memcpy(&value, p, 4);
        // Only NaN differs from itself. Without this test fmin() would pick the 1.0 and NaN would
        // play at full scale.
        if (!(value == value))
            return 0;
        return static_cast<std::int16_t>(std::lround(std::fmax(-1.0f, std::fmin(1.0f, value)) * 32767.0f));
    }
    switch (m_bytesPerSample) {
    // 8-bit samples are unsigned around 128: 0 becomes -32768, 128 becomes 0 and 255 becomes
    // 32512.
    case 1: return static_cast<std::int16_t>((p[0] - 128) << 8);
    case 2: return static_cast<std::int16_t>(le16(p));
    default:
        // 24 and 32 bits: the two most significant bytes.
        return static_cast<std::int16_t>(le16(p + m_bytesPerSample - 2));
    }
}

long WavDecoder::read(std::int16_t* out, long frames)
{
    long count = 0;
    const std::size_t frameBytes = static_cast<std::size_t>(m_channels) * m_bytesPerSample;
    while (count < frames && m_position < m_frames) {
        std::size_t offset = m_dataOffset + m_position * frameBytes;
        for (int c = 0; c < m_channels; ++c, offset += m_bytesPerSample)
            *out++ = sampleAt(offset);
        ++m_position;
        ++count;
    }
    return count;
}

bool WavDecoder::seek(std::uint64_t frame)
{
    // The end itself is a valid position, from which read() returns 0.
    if (frame > m_frames)
        return false;
    m_position = frame;
    return true;
}

} // namespace platform
