#include "platform/soundkit/PcmDecoder.h"

#include "platform/soundkit/ModuleDecoder.h"
#include "platform/soundkit/MpegDecoder.h"
#include "platform/soundkit/VorbisDecoder.h"
#include "platform/soundkit/WavDecoder.h"

namespace platform {

std::unique_ptr<PcmDecoder> PcmDecoder::open(const SoundBytes& bytes, std::string& error)
{
    if (!bytes || bytes->empty()) {
        error = "empty file";
        return nullptr;
    }
    // The formats with a signature first; modules before MPEG, whose loose
    // frame header test would take many module files.
    if (WavDecoder::recognises(*bytes))
        return WavDecoder::create(bytes, error);
    if (VorbisDecoder::recognises(*bytes))
        return VorbisDecoder::create(bytes, error);
    if (ModuleDecoder::recognises(*bytes))
        return ModuleDecoder::create(bytes, error);
    if (MpegDecoder::recognises(*bytes))
        return MpegDecoder::create(bytes, error);
    error = "unknown sound format";
    return nullptr;
}

} // namespace platform
