#pragma once
#include "oldengine/lang/String.h"

#include <cstdint>
#include <string>

namespace lang {

// The engine's texts are 8-bit text in the Western ANSI code page,
// Windows-1252: Latin-1 plus typographic characters in 0x80-0x9F.

// The lower-case form of a byte under the code page's rules.
char ansiToLower(char c);

// UTF-8 bytes (up to the first 0 byte or the count) as code-page text; a
// character the code page lacks, or a malformed sequence, becomes ".".
String utf8ToAnsi(const char* bytes, int32_t count);

// The code-page text as UTF-8; bytes the code page leaves undefined keep
// the C1 control of the same number, so the text reads back unchanged.
std::string ansiToUtf8(const String& text);

} // namespace lang
