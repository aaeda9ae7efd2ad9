#include "engine/frame/files/Scramble.h"

#include "engine/frame/core/Rand.h"

namespace Vantor {
namespace {

struct KeyTable {
    unsigned char bytes[256];
    KeyTable()
    {
        Rand generator(kScrambleSeed, 0);
        generator.fillBytes(bytes);
    }
};

} // namespace

void scrambleBytes(unsigned char* data, std::size_t size, std::size_t offset)
{
    static const KeyTable table;
    for (std::size_t i = 0; i < size; ++i) {
        std::size_t position = offset + i;
        // Each 256-byte block starts one table entry further on, so the key
        // does not repeat every 256 bytes.
        data[i] ^= table.bytes[(position + (position >> 8)) & 0xFF];
    }
}

} // namespace Vantor
