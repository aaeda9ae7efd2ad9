/*
 * Reads and builds packs of named pictures. A pack opens with two big-endian numbers, the count of
 * entries and the size of the whole, and each entry holds its data length, a name length, the name
 * with its zero, and the data XORed with kScramble. read checks every length against the stated
 * size before it uses it and passes the entries to visit one by one; build writes the same layout.
 */
#include "oldengine/sprite/ImagePack.h"

#include <algorithm>

namespace sprite::ImagePack {
namespace {

// Reads exactly count bytes; false at the end of the stream.
bool readFully(io::InputStream& stream, uint8_t* buffer, uint32_t count)
{
    // A stream may give fewer bytes than asked for, so the reading goes on from done. A count of 0
    // succeeds without touching the stream.
    uint32_t done = 0;
    while (done < count) {
        const int32_t got = stream.read(reinterpret_cast<char*>(buffer), int32_t(done), int32_t(count - done));
        if (got <= 0)
            return false;
        done += uint32_t(got);
    }
    return true;
}

bool readBigEndian32(io::InputStream& stream, uint32_t& value)
{
    uint8_t bytes[4];
    if (!readFully(stream, bytes, 4))
        return false;
    // The bytes 0, 0, 1, 2 give 258.
    value = uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3];
    return true;
}

void putBigEndian32(std::string& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out += char((value >> shift) & 0xFF);
}

} // namespace

// Reports no error: at the first entry that does not fit or is cut short it just stops, and the
// entries visited before that stand. The data vector is reused for the next entry, so visit must
// copy or move out what it wants to keep.
void read(io::InputStream& stream,
          const std::function<void(const std::string& name, std::vector<uint8_t>& data)>& visit)
{
    uint32_t count = 0, size = 0;
    if (!readBigEndian32(stream, count) || !readBigEndian32(stream, size))
        return;
    // An entry takes at least 5 bytes, so a count above a quarter of the size cannot be right: 100
    // entries in 399 bytes fail, as 399 / 4 is 99.
    if (count == 0 || size > kLargestPack || size / 4 < count)
        return;
    // The stated size includes the 8 bytes of the header.
    uint64_t position = 8;
    std::vector<uint8_t> data;
    for (uint32_t entry = 0; entry < count; ++entry) {
        uint32_t length = 0;
        uint8_t nameLength = 0;
        if (!readBigEndian32(stream, length) || !readFully(stream, &nameLength, 1))
            return;
        // One byte holds the name length, so 255 is the most it can ask for.
        uint8_t nameBytes[255];
        if (!readFully(stream, nameBytes, nameLength))
            return;
        position += 5 + uint64_t(nameLength);
        // Tested before the resize, so a huge length does not lead to a huge allocation. The sum
        // is made in 64 bits and cannot wrap.
        if (position + length > size)
            return;
        position += length;
        data.resize(length);
        if (!readFully(stream, data.data(), length))
            return;
        if (length == 0)
            continue;
        // XOR undoes itself, so this is the same step as in build.
        for (uint8_t& byte : data)
            byte ^= kScramble;
        // The last byte of the name field is its terminating zero.
        const std::string name(reinterpret_cast<const char*>(nameBytes), nameLength > 0 ? nameLength - 1u : 0u);
        visit(name, data);
    }
}

std::string build(const std::vector<std::pair<std::string, std::string>>& pictures)
{
    std::string entries;
    for (const auto& [name, bytes] : pictures) {
        // 254 bytes and the zero make 255, the largest length the single byte can hold. Longer
        // names lose their end.
        const std::string cut = name.substr(0, 254);
        putBigEndian32(entries, uint32_t(bytes.size()));
        entries += char(cut.size() + 1);
        entries += cut;
        entries += '\0';
        for (char byte : bytes)
            entries += char(uint8_t(byte) ^ kScramble);
    }
    std::string pack;
    putBigEndian32(pack, uint32_t(pictures.size()));
    putBigEndian32(pack, uint32_t(entries.size() + 8));
    return pack + entries;
}

} // namespace sprite::ImagePack
