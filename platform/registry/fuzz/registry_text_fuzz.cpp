// Feeds arbitrary bytes to the registry text reader; whatever it accepts must
// come back the same through the writer.
#include "platform/registry/RegistryText.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto parsed = platform::parseRegistryText(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!parsed)
        return 0;
    auto again = platform::parseRegistryText(platform::formatRegistryText(*parsed));
    if (!again || !(*again == *parsed))
        std::abort();
    return 0;
}
