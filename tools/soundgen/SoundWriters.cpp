/*
 * Turns a Pcm into the bytes of a WAV or Ogg Vorbis file, and writes such bytes to disk. Both
 * encoders build the whole file in one byte vector, so nothing reaches the disk until writeFile
 * gets the result. The WAV path is a fixed header followed by the samples, laid down through small
 * byte helpers. The Ogg path drives libvorbis and libogg: samples become blocks, blocks become
 * packets, and packets are gathered into pages.
 */
#include "tools/soundgen/SoundWriters.h"

#include <cstdlib>
#include <fstream>
#include <vorbis/vorbisenc.h>

namespace soundgen {
namespace {

// Shifts put the lowest byte first, as RIFF needs, whatever the host's byte order: 16 comes out as
// 10 00 00 00 in hex.
void put32(std::vector<unsigned char>& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

void put16(std::vector<unsigned char>& out, std::uint16_t v)
{
    out.push_back(static_cast<unsigned char>(v));
    out.push_back(static_cast<unsigned char>(v >> 8));
}

// A chunk tag's characters, without the literal's terminating zero.
template <std::size_t N>
void putTag(std::vector<unsigned char>& out, const char (&tag)[N])
{
    for (std::size_t i = 0; i + 1 < N; ++i)
        out.push_back(static_cast<unsigned char>(tag[i]));
}

void append(std::vector<unsigned char>& out, const unsigned char* bytes, long count)
{
    out.insert(out.end(), bytes, bytes + count);
}

} // namespace

std::vector<unsigned char> encodeWav(const Pcm& pcm)
{
    const auto dataBytes = static_cast<std::uint32_t>(pcm.samples.size() * 2);
    std::vector<unsigned char> out;
    out.reserve(44 + dataBytes);
    putTag(out, "RIFF");
    // Counts what follows this field: the 44 header bytes less the 8 already covered by tag and
    // size, plus the data. 88200 data bytes give 88236.
    put32(out, 36 + dataBytes);
    putTag(out, "WAVEfmt ");
    put32(out, 16);
    put16(out, 1); // PCM
    put16(out, 1); // mono
    put32(out, static_cast<std::uint32_t>(pcm.rate));
    // Bytes per second, for one channel of two bytes a sample; the next two fields are bytes per
    // frame and bits per sample.
    put32(out, static_cast<std::uint32_t>(pcm.rate) * 2);
    put16(out, 2);
    put16(out, 16);
    putTag(out, "data");
    put32(out, dataBytes);
    for (std::int16_t s : pcm.samples)
        put16(out, static_cast<std::uint16_t>(s));
    return out;
}

std::vector<unsigned char> encodeOgg(const Pcm& pcm, float quality)
{
    std::vector<unsigned char> out;
    vorbis_info info;
    vorbis_info_init(&info);
    // On refusal only info has been set up, so it alone is cleared.
    if (vorbis_encode_init_vbr(&info, 1, pcm.rate, quality) != 0) {
        vorbis_info_clear(&info);
        return out;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "ENCODER", "soundgen");
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 0x51534e44); // fixed serial: the same input gives the same file
    ogg_packet header;
    ogg_packet headerComment;
    ogg_packet headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    ogg_page page;
    // Flushing forces the headers out on pages of their own, since Vorbis audio must begin on a
    // fresh page.
    while (ogg_stream_flush(&stream, &page) != 0) {
        append(out, page.header, page.header_len);
        append(out, page.body, page.body_len);
    }
    constexpr std::size_t kChunk = 4096;
    std::size_t done = 0;
    bool ended = false;
    while (!ended) {
        // 10000 samples go in as 4096, 4096 and 1808; the next pass gets 0, which tells the
        // encoder that the input has ended.
        const std::size_t count = std::min(kChunk, pcm.samples.size() - done);
        if (count == 0) {
            vorbis_analysis_wrote(&dsp, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
            for (std::size_t i = 0; i < count; ++i)
                buffer[0][i] = pcm.samples[done + i] / 32768.0f;
            vorbis_analysis_wrote(&dsp, static_cast<int>(count));
            done += count;
        }
        // A chunk may complete no block or several, so each stage is drained before more samples
        // go in.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    append(out, page.header, page.header_len);
                    append(out, page.body, page.body_len);
                    if (ogg_page_eos(&page))
                        ended = true;
                }
            }
        }
        // Stops after the end-of-input pass even if no page carried the end mark; the flush below
        // collects what is left.
        if (count == 0)
            ended = true;
    }
    while (ogg_stream_flush(&stream, &page) != 0) {
        append(out, page.header, page.header_len);
        append(out, page.body, page.body_len);
    }
    // The block and the dsp state go before info, which the dsp state still points to.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

// Replaces any existing file. A failed open leaves the stream in a failed state, so the single
// check at the end covers that too.
bool writeFile(const std::string& path, const std::vector<unsigned char>& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

} // namespace soundgen
