#pragma once
#include <cstdint>

namespace platform::gdi {

// The Unicode character of one byte of text in the Western Windows code page
// (1252), the 8-bit text the engines hand to the drawing layer.
char32_t unicodeOfAnsi(unsigned char byte);

} // namespace platform::gdi
