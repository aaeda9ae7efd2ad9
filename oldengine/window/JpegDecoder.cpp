// JPEG pictures through libjpeg, read from memory.
#include "oldengine/window/ImageDecoding.h"

#include "platform/system/DebugLog.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <string>

#include <jerror.h>
#include <jpeglib.h>

namespace window {
namespace {

// The library's default error exit ends the process; ours writes a trace
// line and jumps back so the decode fails instead.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

void outputMessage(j_common_ptr cinfo)
{
    char text[JMSG_LENGTH_MAX];
    cinfo->err->format_message(cinfo, text);
    platform::debugLog(std::string("JPEG decoder: ") + text);
}

[[noreturn]] void errorExit(j_common_ptr cinfo)
{
    cinfo->err->output_message(cinfo);
    std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1);
}

// Hands the decompressor the data in pieces of at most 4096 bytes; a stream
// that ends early gets an end-of-picture marker after a warning.
constexpr size_t pieceSize = 4096;
const JOCTET endOfImage[2] = {0xFF, JPEG_EOI};

struct MemorySource {
    jpeg_source_mgr base;
    const uint8_t* data;
    size_t length;
    size_t position;
};

void initSource(j_decompress_ptr) {}
void termSource(j_decompress_ptr) {}

boolean fillInputBuffer(j_decompress_ptr cinfo)
{
    auto* src = reinterpret_cast<MemorySource*>(cinfo->src);
    if (src->position >= src->length) {
        if (src->position == 0)
            ERREXIT(cinfo, JERR_INPUT_EMPTY);
        WARNMS(cinfo, JWRN_JPEG_EOF);
        src->base.next_input_byte = endOfImage;
        src->base.bytes_in_buffer = 2;
        return TRUE;
    }
    const size_t n = std::min(pieceSize, src->length - src->position);
    src->base.next_input_byte = src->data + src->position;
    src->base.bytes_in_buffer = n;
    src->position += n;
    return TRUE;
}

void skipInputData(j_decompress_ptr cinfo, long count)
{
    auto* src = reinterpret_cast<MemorySource*>(cinfo->src);
    while (count > 0) {
        if (src->base.bytes_in_buffer == 0)
            fillInputBuffer(cinfo);
        const size_t step = std::min(size_t(count), src->base.bytes_in_buffer);
        src->base.next_input_byte += step;
        src->base.bytes_in_buffer -= step;
        count -= long(step);
    }
}

// The library calls between setjmp and the end; what must survive a long jump
// lives in `out`, which the caller owns.
bool readJpeg(jpeg_decompress_struct& cinfo, ErrorManager& err, bool sizeOnly, DecodedImage& out)
{
    if (setjmp(err.jump))
        return false;
    jpeg_read_header(&cinfo, TRUE);
    if (sizeOnly) {
        jpeg_calc_output_dimensions(&cinfo);
    } else {
        jpeg_start_decompress(&cinfo);
    }
    const size_t w = cinfo.output_width, h = cinfo.output_height;
    if (!isImageSizeAccepted(w, h))
        ERREXIT(&cinfo, JERR_IMAGE_TOO_BIG);
    out.width = int(w);
    out.height = int(h);
    if (sizeOnly)
        return true;
    const int components = cinfo.output_components;
    if (components != 1 && components != 3)
        ERREXIT(&cinfo, JERR_CONVERSION_NOTIMPL);

    JSAMPARRAY row =
        (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE, JDIMENSION(w * components), 1);
    out.pixels.resize(w * h);
    while (cinfo.output_scanline < cinfo.output_height) {
        const size_t y = cinfo.output_scanline;
        jpeg_read_scanlines(&cinfo, row, 1);
        uint32_t* px = out.pixels.data() + y * w;
        const JSAMPLE* in = row[0];
        for (size_t x = 0; x < w; ++x, in += components) {
            px[x] = components == 1 ? 0xFF000000u | in[0] * 0x010101u
                                    : 0xFF000000u | uint32_t(in[0]) << 16 | uint32_t(in[1]) << 8 | in[2];
        }
    }
    jpeg_finish_decompress(&cinfo);
    return true;
}

} // namespace

DecodedImage::Result decodeJpeg(const uint8_t* data, size_t length, bool sizeOnly, DecodedImage& out)
{
    out = DecodedImage();
    jpeg_decompress_struct cinfo{};
    ErrorManager err{};
    cinfo.err = jpeg_std_error(&err.base);
    err.base.error_exit = errorExit;
    err.base.output_message = outputMessage;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return DecodedImage::Failed;
    }
    jpeg_create_decompress(&cinfo);

    MemorySource source{};
    source.base.init_source = initSource;
    source.base.fill_input_buffer = fillInputBuffer;
    source.base.skip_input_data = skipInputData;
    source.base.resync_to_restart = jpeg_resync_to_restart;
    source.base.term_source = termSource;
    source.data = data;
    source.length = data ? length : 0;
    cinfo.src = &source.base;

    const bool ok = readJpeg(cinfo, err, sizeOnly, out);
    jpeg_destroy_decompress(&cinfo);
    if (!ok) {
        out = DecodedImage();
        return DecodedImage::Failed;
    }
    return sizeOnly ? DecodedImage::SizeOnly : DecodedImage::Decoded;
}

} // namespace window
