/*
 * Decodes MPEG audio held in memory through libmpg123. The library reads its input through two
 * callbacks that move an offset within the shared bytes. create opens the data and fixes the
 * output format to that of the first frames, after which read and seek work in frames of that
 * format.
 */
#include "platform/soundkit/MpegDecoder.h"

#include <cstring>
#include <mpg123.h>
#include <mutex>

namespace platform {
namespace {

void initLibrary()
{
    static std::once_flag once;
    std::call_once(once, [] { mpg123_init(); });
}

} // namespace

// Accepts a leading ID3 tag or the eleven set bits that start an MPEG frame. It looks only at the
// first bytes, so create can still fail on data that passes.
bool MpegDecoder::recognises(const std::vector<unsigned char>& bytes)
{
    if (bytes.size() >= 3 && std::memcmp(bytes.data(), "ID3", 3) == 0)
        return true;
    return bytes.size() >= 2 && bytes[0] == 0xFF && (bytes[1] & 0xE0) == 0xE0;
}

ssize_t MpegDecoder::readCallback(void* source, void* buffer, size_t count)
{
    auto* self = static_cast<MpegDecoder*>(source);
    // The offset never exceeds the size, which seekCallback also ensures, so the subtraction can't
    // wrap. At the end n is 0, which the library takes as end of file.
    const std::size_t n = std::min(count, self->m_bytes->size() - self->m_offset);
    std::memcpy(buffer, self->m_bytes->data() + self->m_offset, n);
    self->m_offset += n;
    return static_cast<ssize_t>(n);
}

off_t MpegDecoder::seekCallback(void* source, off_t offset, int whence)
{
    auto* self = static_cast<MpegDecoder*>(source);
    const auto size = static_cast<off_t>(self->m_bytes->size());
    off_t target = offset;
    if (whence == SEEK_CUR)
        target += static_cast<off_t>(self->m_offset);
    else if (whence == SEEK_END)
        target += size;
    if (target < 0 || target > size)
        return -1;
    self->m_offset = static_cast<std::size_t>(target);
    return target;
}

std::unique_ptr<MpegDecoder> MpegDecoder::create(const SoundBytes& bytes, std::string& error)
{
    initLibrary();
    std::unique_ptr<MpegDecoder> decoder(new MpegDecoder(bytes));
    int status = MPG123_OK;
    decoder->m_handle = mpg123_new(nullptr, &status);
    mpg123_handle* handle = decoder->m_handle;
    if (!handle) {
        error = "cannot start the MPEG decoder";
        return nullptr;
    }
    mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    // Every rate, 16-bit signed, mono or stereo as the file has it.
    mpg123_format_none(handle);
    const long* rates = nullptr;
    size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    for (size_t i = 0; i < rateCount; ++i)
        mpg123_format(handle, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    // The library keeps the raw decoder pointer for its callbacks. That works because the decoder
    // stays at one heap address when its unique_ptr is returned.
    if (mpg123_replace_reader_handle(handle, &readCallback, &seekCallback, nullptr) != MPG123_OK
        || mpg123_open_handle(handle, decoder.get()) != MPG123_OK) {
        error = "cannot open the MPEG data";
        return nullptr;
    }
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    if (mpg123_getformat(handle, &rate, &channels, &encoding) != MPG123_OK || rate < kMinSampleRate
        || rate > kMaxSampleRate || channels < 1 || channels > 2) {
        error = "no MPEG audio frames found";
        return nullptr;
    }
    // The format stays fixed from here on.
    mpg123_format_none(handle);
    mpg123_format(handle, rate, channels, encoding);
    decoder->m_rate = static_cast<int>(rate);
    decoder->m_channels = channels;
    const off_t length = mpg123_length(handle);
    // A negative result means the length could not be determined, and is passed on as -1.
    decoder->m_length = length >= 0 ? static_cast<std::int64_t>(length) : -1;
    return decoder;
}

MpegDecoder::~MpegDecoder()
{
    if (m_handle) {
        mpg123_close(m_handle);
        mpg123_delete(m_handle);
    }
}

// Loops because one mpg123_read may deliver less than was asked for. Returns whole frames, 0 at
// the end, or -1 for an error that came before any data.
long MpegDecoder::read(std::int16_t* out, long frames)
{
    const std::size_t frameBytes = sizeof(std::int16_t) * static_cast<std::size_t>(m_channels);
    std::size_t filled = 0;
    const std::size_t wanted = static_cast<std::size_t>(frames) * frameBytes;
    while (filled < wanted && !m_ended) {
        size_t done = 0;
        const int status =
            mpg123_read(m_handle, reinterpret_cast<unsigned char*>(out) + filled, wanted - filled, &done);
        filled += done;
        if (status == MPG123_NEW_FORMAT || status == MPG123_OK) {
            // A format notice may come without data and is worth another try; success without data
            // is not, and would loop forever.
            if (done == 0 && status == MPG123_OK)
                break;
            continue;
        }
        m_ended = true;
        // If an error follows some decoded data, that data is returned first; m_ended then makes
        // the next call return 0.
        if (status != MPG123_DONE && filled == 0)
            return -1;
    }
    return static_cast<long>(filled / frameBytes);
}

bool MpegDecoder::seek(std::uint64_t frame)
{
    if (mpg123_seek(m_handle, static_cast<off_t>(frame), SEEK_SET) < 0)
        return false;
    // Lets read go on after the end was reached; a failed seek leaves the flag as it was.
    m_ended = false;
    return true;
}

} // namespace platform
