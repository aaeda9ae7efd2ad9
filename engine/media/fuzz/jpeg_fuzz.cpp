// The JPEG path of the picture loader: every input starts with the
// JPEG start and JFIF marker, so all of it reaches the decoder.
#include "engine/media/fuzz/PictureTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    loadPicture(std::string_view("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00", 11), data, size);
    return 0;
}
