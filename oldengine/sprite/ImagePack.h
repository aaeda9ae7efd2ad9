#pragma once
#include "oldengine/io/InputStream.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace sprite {

// The image pack of the older games: many pictures in one loose file. All
// integers are 32-bit unsigned, most significant byte first:
//
//   count, size (of the whole pack in bytes), then count entries of
//   length, a name field (one length byte n, then n bytes: the name and a
//   terminating zero) and length bytes of a picture file, each byte
//   combined by exclusive-or with kScramble.
//
// A pack is read when 0 < count, size <= kLargestPack and size >= 4 x
// count. The scrambling only keeps the pictures from being opened as
// files; it protects nothing.
namespace ImagePack {

constexpr uint8_t kScramble = 0x5A;
constexpr uint32_t kLargestPack = 10'000'000;

// Reads the pack from the stream and hands every complete entry of
// non-zero length to visit, its data un-scrambled. An invalid header reads
// nothing; an entry reaching beyond size, or cut short by the end of the
// stream, ends the reading (the entries before it were handed over).
void read(io::InputStream& stream,
          const std::function<void(const std::string& name, std::vector<uint8_t>& data)>& visit);

// A pack of the (name, picture file bytes) pairs; names of 255 bytes or
// more are cut to 254.
std::string build(const std::vector<std::pair<std::string, std::string>>& pictures);

} // namespace ImagePack
} // namespace sprite
