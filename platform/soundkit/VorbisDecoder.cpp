/*
 * Decodes Ogg Vorbis held in memory through libvorbisfile, whose callbacks treat m_bytes as a file
 * with m_offset as its position. create() opens the stream and fixes the rate, channel count and
 * length; read() then decodes the source channels into m_wide and copies out the first one or two.
 * m_ended latches the end of the data or damage, and a successful seek() clears it, so a finished
 * stream can be played again.
 */
#include "platform/soundkit/VorbisDecoder.h"

#include <cstring>

namespace platform {
namespace {

// Holes (lost pages) in a row after which a stream counts as damaged.
constexpr int kMaxHoles = 64;

} // namespace

bool VorbisDecoder::recognises(const std::vector<unsigned char>& bytes)
{
    return bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0;
}

size_t VorbisDecoder::readCallback(void* buffer, size_t size, size_t count, void* source)
{
    auto* self = static_cast<VorbisDecoder*>(source);
    if (size == 0)
        return 0;
    // Cannot wrap below zero, since reads and seeks keep m_offset within the size. Only whole
    // items are copied: with 10 bytes left and a size of 4, 2 items.
    const std::size_t left = self->m_bytes->size() - self->m_offset;
    const std::size_t items = std::min(count, left / size);
    std::memcpy(buffer, self->m_bytes->data() + self->m_offset, items * size);
    self->m_offset += items * size;
    return items;
}

int VorbisDecoder::seekCallback(void* source, ogg_int64_t offset, int whence)
{
    auto* self = static_cast<VorbisDecoder*>(source);
    const auto size = static_cast<ogg_int64_t>(self->m_bytes->size());
    ogg_int64_t target = offset;
    if (whence == SEEK_CUR)
        target += static_cast<ogg_int64_t>(self->m_offset);
    else if (whence == SEEK_END)
        target += size;
    // The end itself is a valid target, as in a file; a refused seek leaves m_offset where it was.
    if (target < 0 || target > size)
        return -1;
    self->m_offset = static_cast<std::size_t>(target);
    return 0;
}

long VorbisDecoder::tellCallback(void* source)
{
    return static_cast<long>(static_cast<VorbisDecoder*>(source)->m_offset);
}

std::unique_ptr<VorbisDecoder> VorbisDecoder::create(const SoundBytes& bytes, std::string& error)
{
    std::unique_ptr<VorbisDecoder> decoder(new VorbisDecoder(bytes));
    // No close callback, as m_bytes owns the data. The decoder's address is the callbacks' source,
    // so the object must stay where it is while the stream is open.
    const ov_callbacks callbacks{&readCallback, &seekCallback, nullptr, &tellCallback};
    if (ov_open_callbacks(decoder.get(), &decoder->m_file, nullptr, 0, callbacks) != 0) {
        error = "not a readable Ogg Vorbis stream";
        return nullptr;
    }
    decoder->m_open = true;
    const vorbis_info* info = ov_info(&decoder->m_file, -1);
    if (!info || info->channels < 1 || info->rate < kMinSampleRate || info->rate > kMaxSampleRate) {
        error = "Ogg Vorbis stream with an unusable format";
        return nullptr;
    }
    decoder->m_sourceChannels = info->channels;
    // Streams with more than two channels are cut to their first two, not mixed down.
    decoder->m_channels = info->channels >= 2 ? 2 : 1;
    decoder->m_rate = static_cast<int>(info->rate);
    const ogg_int64_t total = ov_pcm_total(&decoder->m_file, -1);
    decoder->m_length = total >= 0 ? total : -1;
    return decoder;
}

VorbisDecoder::~VorbisDecoder()
{
    if (m_open)
        ov_clear(&m_file);
}

long VorbisDecoder::read(std::int16_t* out, long frames)
{
    long count = 0;
    int holes = 0;
    while (count < frames && !m_ended) {
        const long wanted = frames - count;
        m_wide.resize(static_cast<std::size_t>(wanted) * m_sourceChannels);
        int link = 0;
        const long got = ov_read(&m_file, reinterpret_cast<char*>(m_wide.data()),
                                 static_cast<int>(m_wide.size() * sizeof(std::int16_t)), 0, 2, 1, &link);
        // Up to 63 holes in a row are skipped; the 64th falls through and ends the stream as
        // damaged.
        if (got == OV_HOLE && ++holes < kMaxHoles)
            continue;
        if (got < 0) {
            m_ended = true;
            // Frames already copied are still handed over; -1 is for a read that got none.
            return count > 0 ? count : -1;
        }
        if (got == 0) {
            m_ended = true;
            break;
        }
        const vorbis_info* info = ov_info(&m_file, link);
        // A chained stream may change its channel count between links; the output layout is fixed,
        // so decoding ends there.
        if (!info || info->channels != m_sourceChannels) {
            m_ended = true;
            break;
        }
        holes = 0;
        // ov_read counts bytes: 4096 bytes of stereo are 4096 / (2 * 2) = 1024 frames.
        const long got_frames = got / static_cast<long>(sizeof(std::int16_t) * m_sourceChannels);
        for (long i = 0; i < got_frames; ++i)
            for (int c = 0; c < m_channels; ++c)
                *out++ = m_wide[static_cast<std::size_t>(i) * m_sourceChannels + c];
        count += got_frames;
    }
    return count;
}

bool VorbisDecoder::seek(std::uint64_t frame)
{
    if (ov_pcm_seek(&m_file, static_cast<ogg_int64_t>(frame)) != 0)
        return false;
    // Without this, read() would go on returning 0 after a rewind, and a looped stream would stop
    // after one pass.
    m_ended = false;
    return true;
}

} // namespace platform
