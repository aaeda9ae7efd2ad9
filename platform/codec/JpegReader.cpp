#include "platform/codec/JpegReader.h"

#include "platform/codec/PixelRows.h"

#include "platform/system/DebugLog.h"

// jpeglib.h needs FILE and size_t declared first.
#include <cstdio>
#include <jpeglib.h>

#include <csetjmp>
#include <string>
#include <vector>

namespace platform {
namespace {

// The library's default fatal-error routine ends the process; ours writes a
// log line and jumps back, so the call fails instead.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    bool logWarnings;
};

void logMessage(j_common_ptr info, const char* kind)
{
    char text[JMSG_LENGTH_MAX];
    (*info->err->format_message)(info, text);
    debugLog(std::string("JPEG decoder: ") + kind + text);
}

[[noreturn]] void onError(j_common_ptr info)
{
    logMessage(info, "");
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

void onWarning(j_common_ptr info)
{
    if (reinterpret_cast<ErrorManager*>(info->err)->logWarnings)
        logMessage(info, "warning: ");
}

} // namespace

struct JpegReader::State {
    jpeg_decompress_struct info{};
    ErrorManager error{};
    bool created = false;
};

JpegReader::JpegReader(const std::uint8_t* bytes, std::size_t size, bool logWarnings)
    : m_bytes(bytes), m_size(bytes ? size : 0), m_state(std::make_unique<State>())
{
    m_state->info.err = jpeg_std_error(&m_state->error.base);
    m_state->error.base.error_exit = &onError;
    m_state->error.base.output_message = &onWarning;
    m_state->error.logWarnings = logWarnings;
}

JpegReader::~JpegReader()
{
    if (m_state->created)
        jpeg_destroy_decompress(&m_state->info);
}

bool JpegReader::readHeader()
{
    jpeg_decompress_struct& info = m_state->info;
    if (m_state->created)
        return false;
    if (setjmp(m_state->error.jump))
        return false;
    jpeg_create_decompress(&info);
    m_state->created = true;
    // An empty source is an error; one that ends early is given an
    // end-of-picture marker after a warning.
    jpeg_mem_src(&info, m_bytes, static_cast<unsigned long>(m_size));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK)
        return false;
    m_cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = m_cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_calc_output_dimensions(&info);
    if (!isDecodableSize("JPEG decoder", info.output_width, info.output_height))
        return false;
    m_width = static_cast<int>(info.output_width);
    m_height = static_cast<int>(info.output_height);
    return info.output_components == (m_cmyk ? 4 : 3);
}

bool JpegReader::readRows(std::uint8_t* out)
{
    jpeg_decompress_struct& info = m_state->info;
    if (!m_state->created || m_width == 0)
        return false;
    std::vector<JSAMPLE> cmykRow(m_cmyk ? static_cast<std::size_t>(m_width) * 4 : 0);
    if (setjmp(m_state->error.jump))
        return false;
    jpeg_start_decompress(&info);
    if (static_cast<int>(info.output_width) != m_width || static_cast<int>(info.output_height) != m_height)
        return false;
    while (info.output_scanline < info.output_height) {
        std::uint8_t* row = out + static_cast<std::size_t>(info.output_scanline) * m_width * 3;
        JSAMPROW target = m_cmyk ? cmykRow.data() : row;
        if (jpeg_read_scanlines(&info, &target, 1) != 1)
            return false;
        if (m_cmyk)
            cmykToRgb(cmykRow.data(), row);
    }
    jpeg_finish_decompress(&info);
    return true;
}

void JpegReader::cmykToRgb(const std::uint8_t* in, std::uint8_t* out) const
{
    const bool inverted = m_state->info.saw_Adobe_marker;
    for (int x = 0; x < m_width; ++x, in += 4, out += 3) {
        const int k = inverted ? in[3] : 255 - in[3];
        for (int c = 0; c < 3; ++c) {
            const int paper = inverted ? in[c] : 255 - in[c];
            out[c] = static_cast<std::uint8_t>(paper * k / 255);
        }
    }
}

} // namespace platform
