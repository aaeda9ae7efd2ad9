// Decodes arbitrary bytes as a whole sample and as a stream: every format
// reader must end with frames or an error, never a crash or a hang. The
// stream is read from its middle for at most as long as the kit would load
// whole: a tracker module entered in its middle may play on for ever, as
// a looping song does in the game.
#include "platform/soundkit/SoundKit.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto bytes = std::make_shared<const std::vector<unsigned char>>(data, data + size);
    std::string error;
    platform::SoundSample::decode(bytes, error);
    std::unique_ptr<platform::PcmDecoder> decoder = platform::PcmDecoder::open(bytes, error);
    if (decoder) {
        std::vector<std::int16_t> frames(4096 * 2);
        decoder->seek(decoder->length() > 0 ? static_cast<std::uint64_t>(decoder->length()) / 2 : 0);
        const std::uint64_t most = std::uint64_t(decoder->rate()) * platform::SoundSample::kMaxSeconds;
        for (std::uint64_t read = 0; read < most;) {
            const long got = decoder->read(frames.data(), 4096);
            if (got <= 0)
                break;
            read += std::uint64_t(got);
        }
    }
    return 0;
}
