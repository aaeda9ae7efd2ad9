#pragma once
#include <cstddef>
#include <cstdint>

namespace Vantor {

// The fixed seed of the scrambling key. Scrambled files only keep casual
// eyes off saved data and data files; anyone with the program can read them,
// so this is no protection and must never be treated as one.
constexpr uint32_t kScrambleSeed = 0x51C0A7E5;

// Scrambles or descrambles bytes in place: the step is its own inverse. The
// key byte depends only on a byte's offset in the file, so any part of a file
// can be descrambled on its own; offset is that of data[0].
void scrambleBytes(unsigned char* data, std::size_t size, std::size_t offset = 0);

} // namespace Vantor
