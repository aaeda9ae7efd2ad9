#pragma once
#include "oldengine/lang/String.h"

#include <cstdint>

namespace lang {

// The engine's texts are 8-bit text in the Western ANSI code page,
// Windows-1252: Latin-1 plus typographic characters in 0x80-0x9F.

// The lower-case form of a byte under the code page's rules.
char ansiToLower(char c);

// UTF-8 bytes (up to the first 0 byte or the count) as code-page text; a
// character the code page lacks, or a malformed sequence, becomes ".".
String utf8ToAnsi(const char* bytes, int32_t count);

} // namespace lang
