/*
 * Renders tracker modules to PCM through libxmp. create loads the module and starts the player,
 * read pulls rendered frames until the song ends, and seek restarts the player before jumping.
 */
#include "platform/soundkit/ModuleDecoder.h"

#include <xmp.h>

namespace platform {

bool ModuleDecoder::recognises(const std::vector<unsigned char>& bytes)
{
    return !bytes.empty() && xmp_test_module_from_memory(bytes.data(), static_cast<long>(bytes.size()), nullptr) == 0;
}

// On failure error is set and null returned; the destructor then undoes just the steps that were
// reached.
std::unique_ptr<ModuleDecoder> ModuleDecoder::create(const SoundBytes& bytes, std::string& error)
{
    std::unique_ptr<ModuleDecoder> decoder(new ModuleDecoder());
    decoder->m_context = xmp_create_context();
    auto context = static_cast<xmp_context>(decoder->m_context);
    if (!context) {
        error = "cannot start the module player";
        return nullptr;
    }
    if (xmp_load_module_from_memory(context, bytes->data(), static_cast<long>(bytes->size())) != 0) {
        error = "not a readable tracker module";
        return nullptr;
    }
    // Set before the player starts, so that a failed start still releases the module.
    decoder->m_loaded = true;
    if (xmp_start_player(context, kRenderRate, 0) != 0) {
        error = "cannot play the module";
        return nullptr;
    }
    decoder->m_rate = kRenderRate;
    decoder->m_channels = 2;
    xmp_frame_info info{};
    xmp_get_frame_info(context, &info);
    // total_time is in milliseconds: 2000 gives 88200 frames. Otherwise the length stays -1.
    if (info.total_time > 0)
        decoder->m_length = static_cast<std::int64_t>(info.total_time) * kRenderRate / 1000;
    return decoder;
}

ModuleDecoder::~ModuleDecoder()
{
    auto context = static_cast<xmp_context>(m_context);
    if (!context)
        return;
    if (m_loaded) {
        xmp_end_player(context);
        xmp_release_module(context);
    }
    xmp_free_context(context);
}

long ModuleDecoder::read(std::int16_t* out, long frames)
{
    if (m_ended || frames <= 0)
        return 0;
    // The size is in bytes, four for each stereo frame. The last argument ends playback once the
    // song has looped once.
    const int status = xmp_play_buffer(static_cast<xmp_context>(m_context), out,
                                       static_cast<int>(frames * 2 * sizeof(std::int16_t)), 1);
    if (status != 0) {
        m_ended = true;
        return 0;
    }
    return frames;
}

bool ModuleDecoder::seek(std::uint64_t frame)
{
    // libxmp seeks by milliseconds, so the target is rounded down, and capped to fit an int.
    const auto ms = static_cast<int>(std::min<std::uint64_t>(frame * 1000 / kRenderRate, 0x7fffffff));
    auto context = static_cast<xmp_context>(m_context);
    // A new start of the player clears the loop count that ended the song;
    // a restart alone keeps it.
    xmp_end_player(context);
    if (xmp_start_player(context, kRenderRate, 0) != 0)
        return false;
    // A null buffer makes libxmp discard the rendered remainder that an earlier read left behind.
    xmp_play_buffer(context, nullptr, 0, 0);
    if (ms > 0 && xmp_seek_time(context, ms) < 0)
        return false;
    m_ended = false;
    return true;
}

} // namespace platform
