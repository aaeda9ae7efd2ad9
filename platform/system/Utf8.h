#pragma once

namespace platform {

// Bytes in the UTF-8 sequence a lead byte starts: 2 for C2-DF, 3 for E0-EF,
// 4 for F0-F4, 1 for every other byte. The same count TinyXML steps by.
constexpr int utf8SequenceLength(unsigned char lead)
{
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 1;
}

} // namespace platform
