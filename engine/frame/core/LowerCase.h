#pragma once
#include <cstdint>
#include <string>

namespace Vantor {

// The UTF-8 text of one code point after the engine's lower-case table
// (U+0130 gives two code points); a code point without an entry stays as
// it is, and 0 gives the empty text. Key strokes use it, so that "A" and
// "a" have the same text.
std::string mapCharToUTF8(std::uint32_t code);
// Every code point of a UTF-8 text through mapCharToUTF8.
std::string toLowerUTF8(const std::string& text);

} // namespace Vantor
