// Feeds arbitrary bytes to the resource archive reader, as a plain archive
// and as a packed one.
#include "oldengine/lang/ResourceArchiveFormat.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    std::string bytes(reinterpret_cast<const char*>(data), size);
    if (std::optional<std::string> plain = lang::unpackResourceArchive(bytes)) {
        lang::MemoryArchiveSource unpacked(std::move(*plain));
        lang::readResourceArchiveIndex(unpacked);
    }
    lang::MemoryArchiveSource source(std::move(bytes));
    if (std::optional<lang::ResourceArchiveIndex> index = lang::readResourceArchiveIndex(source)) {
        for (const lang::ResourceArchiveEntry& entry : index->entries) {
            std::string item(entry.size, '\0');
            source.readAt(entry.offset, item.data(), item.size());
        }
    }
    return 0;
}
