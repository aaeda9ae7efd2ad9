// An image pack of arbitrary bytes: its entries read and their pictures
// decoded.
#include "oldengine/io/ByteArrayInputStream.h"
#include "oldengine/sprite/ImagePack.h"
#include "oldengine/window/ImageWin32.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    auto* stream = new io::ByteArrayInputStream(reinterpret_cast<const char*>(data), int32_t(size));
    sprite::ImagePack::read(*stream, [](const std::string&, std::vector<uint8_t>& bytes) {
        auto* image = new window::ImageWin32(bytes.data(), int32_t(bytes.size()));
        image->getData();
        image->release();
    });
    stream->release();
    return 0;
}
