// The PNG path of the picture loader: every input starts with the
// PNG signature, so all of it reaches the decoder.
#include "engine/media/fuzz/PictureTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    loadPicture(std::string_view("\x89PNG\r\n\x1a\n", 8), data, size);
    return 0;
}
