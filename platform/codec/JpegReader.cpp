#include "platform/codec/JpegReader.h"

#include "platform/codec/PixelRows.h"

#include "platform/system/DebugLog.h"

// jpeglib.h needs FILE and size_t declared first.
#include <cstdio>
#include <jpeglib.h>

#include <algorithm>
#include <bit>
#include <csetjmp>
#include <string>
#include <vector>

#ifndef JCS_EXTENSIONS
#error "the JPEG reader needs libjpeg-turbo's colour spaces with alpha"
#endif

namespace platform {

// The library's default fatal-error routine ends the process; ours writes a
// log line and jumps back, so the call fails instead. Named outside the
// anonymous namespace, as JpegReader::State holds one.
struct JpegErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    bool logWarnings;
};

namespace {

// The colour space whose four bytes a pixel lays in memory as a 0xAARRGGBB
// word does; libjpeg-turbo fills the alpha byte with 0xFF.
constexpr J_COLOR_SPACE kArgbWords = std::endian::native == std::endian::little ? JCS_EXT_BGRA : JCS_EXT_ARGB;
// Rows handed to the library at a time: as many as it makes in one go.
constexpr int kRowsAtOnce = 16;
// Every scan of a progressive picture is a pass over its blocks, and the
// library takes any number of them, even scans that repeat one another (with
// only a warning): a file of 99 KB whose last scan of 33 bytes stood there a
// thousand times held the decoder for 13 seconds. Encoders write six scans
// for a grey picture, ten for a colour one and eighteen for CMYK inks.
constexpr int kMaxScans = 100;

void logMessage(j_common_ptr info, const char* kind)
{
    char text[JMSG_LENGTH_MAX];
    (*info->err->format_message)(info, text);
    debugLog(std::string("JPEG decoder: ") + kind + text);
}

[[noreturn]] void onError(j_common_ptr info)
{
    logMessage(info, "");
    std::longjmp(reinterpret_cast<JpegErrorManager*>(info->err)->jump, 1);
}

void onWarning(j_common_ptr info)
{
    if (reinterpret_cast<JpegErrorManager*>(info->err)->logWarnings)
        logMessage(info, "warning: ");
}

// Called while the library reads the scans, at least once per row of blocks.
void onProgress(j_common_ptr common)
{
    const int scans = reinterpret_cast<j_decompress_ptr>(common)->input_scan_number;
    if (scans <= kMaxScans)
        return;
    debugLog("JPEG decoder: more than " + std::to_string(kMaxScans) + " scans; refused");
    std::longjmp(reinterpret_cast<JpegErrorManager*>(common->err)->jump, 1);
}

} // namespace

struct JpegReader::State {
    jpeg_decompress_struct info{};
    JpegErrorManager error{};
    jpeg_progress_mgr progress{};
    bool created = false;
};

JpegReader::JpegReader(const std::uint8_t* bytes, std::size_t size, bool logWarnings)
    : m_bytes(bytes), m_size(bytes ? size : 0), m_state(std::make_unique<State>())
{
    m_state->info.err = jpeg_std_error(&m_state->error.base);
    m_state->error.base.error_exit = &onError;
    m_state->error.base.output_message = &onWarning;
    m_state->error.logWarnings = logWarnings;
    m_state->progress.progress_monitor = &onProgress;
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
    info.progress = &m_state->progress;
    // An empty source is an error; one that ends early is given an
    // end-of-picture marker after a warning.
    jpeg_mem_src(&info, m_bytes, static_cast<unsigned long>(m_size));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK)
        return false;
    m_cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = m_cmyk ? JCS_CMYK : kArgbWords;
    jpeg_calc_output_dimensions(&info);
    if (!isDecodableSize("JPEG decoder", info.output_width, info.output_height))
        return false;
    m_width = static_cast<int>(info.output_width);
    m_height = static_cast<int>(info.output_height);
    return info.output_components == 4;
}

bool JpegReader::readRows(const PixelRows& out)
{
    jpeg_decompress_struct& info = m_state->info;
    if (!m_state->created || m_width == 0 || !out.top || out.stride < static_cast<std::size_t>(m_width))
        return false;
    std::vector<JSAMPLE> cmykRows(m_cmyk ? static_cast<std::size_t>(m_width) * 4 * kRowsAtOnce : 0);
    if (setjmp(m_state->error.jump))
        return false;
    jpeg_start_decompress(&info);
    if (static_cast<int>(info.output_width) != m_width || static_cast<int>(info.output_height) != m_height)
        return false;
    JSAMPROW rows[kRowsAtOnce];
    while (info.output_scanline < info.output_height) {
        const int first = static_cast<int>(info.output_scanline);
        const int count = std::min(kRowsAtOnce, m_height - first);
        for (int i = 0; i < count; ++i) {
            rows[i] = m_cmyk ? cmykRows.data() + static_cast<std::size_t>(i) * m_width * 4
                             : reinterpret_cast<JSAMPROW>(out.row(first + i));
        }
        const auto got = static_cast<int>(jpeg_read_scanlines(&info, rows, static_cast<JDIMENSION>(count)));
        if (got == 0)
            return false;
        if (m_cmyk)
            for (int i = 0; i < got; ++i)
                cmykToArgb(rows[i], out.row(first + i));
    }
    jpeg_finish_decompress(&info);
    return true;
}

void JpegReader::cmykToArgb(const std::uint8_t* in, std::uint32_t* out) const
{
    const bool inverted = m_state->info.saw_Adobe_marker;
    for (int x = 0; x < m_width; ++x, in += 4) {
        const int k = inverted ? in[3] : 255 - in[3];
        std::uint32_t pixel = 0xFF000000u;
        for (int c = 0; c < 3; ++c) {
            const int paper = inverted ? in[c] : 255 - in[c];
            pixel |= static_cast<std::uint32_t>(paper * k / 255) << (16 - 8 * c);
        }
        out[x] = pixel;
    }
}

} // namespace platform
