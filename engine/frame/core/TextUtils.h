#pragma once
#include "engine/frame/core/VtVector.h"

#include <cstdint>
#include <string>

// The engine's byte-string helpers. All engine text is UTF-8 in std::string.
namespace Vantor {

// printf-style formatting of any length.
std::string formatString(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Reads an int: "#ff" and "0x1A"/"0X1A" are hexadecimal (taken as 32 bits,
// so "#ffffffff" is -1, as colour values expect), anything else decimal with
// leading blanks and a sign allowed. Empty or unreadable text gives 0; a
// decimal value outside the int range is clamped to it.
int stringToInt(const std::string& text);
// Reads a double; 0 for empty or unreadable text.
double stringToDouble(const std::string& text);
// A number from data or a script as an int, truncated: outside int's range
// it saturates instead of being an undefined conversion; not-a-number is 0.
int saturatedInt(double value);
// The same for 64 bits, where a number may stand for an unsigned 32-bit value
// (a packed colour such as 0xFF000000).
std::int64_t saturatedInt64(double value);

std::string intToString(int value);
std::string uintToString(unsigned int value);
// Upper-case hexadecimal, zero-padded to width digits when width is above 0.
std::string intToHexString(int width, unsigned int value);
std::string doubleToStringShort(double value);
// Fixed-point with that many decimals; six for a negative count.
std::string doubleToString(double value, int decimals);
// "0x" and the address in upper-case hexadecimal, at least eight digits.
std::string pointerToString(const void* address);
// "h:m:ss" with the hours only when there are any ("1:05", "1:5:07").
std::string formatTime(int64_t milliseconds);

// Appends the pieces between separators; empty pieces are skipped.
void splitString(const std::string& text, VtVector<std::string>& list, const std::string& separator);
// Each byte through std::tolower: the letters A-Z in lower case, every other
// byte (UTF-8 sequences among them) as it is.
std::string lowerCaseASCII(std::string text);
// Replaces every occurrence of what in text; true when anything changed.
bool replaceAll(const std::string& what, std::string& text, const std::string& with);

bool isDashCharacter(uint32_t codePoint);
// The byte at index; index may be the length (the terminating zero). Past
// that, the misuse is logged and 0 returned.
char charAt(const std::string& text, std::size_t index);
// UTF-8 bytes of the code point (up to U+1FFFFF); empty above that.
std::string encodeUTF8(uint32_t codePoint);
// Bytes in the UTF-8 sequence a lead byte starts: 2 for C2-DF, 3 for E0-EF,
// 4 for F0-F4, 1 for every other byte.
int utf8SequenceLength(unsigned char lead);
// The code point of a sequence of count bytes (1 to 4), continuation bytes
// taken as they are; the caller makes sure the bytes are there.
uint32_t utf8Combine(const unsigned char* bytes, int count);

} // namespace Vantor
