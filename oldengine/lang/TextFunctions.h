#pragma once
#include "oldengine/lang/String.h"

#include <cstdint>

namespace lang {

// A duration in tenths of a second (its magnitude) as minutes, seconds and
// tenths: 0:00.0, 2:03.4; hours come straight in front of the two minute
// digits (37234 gives 102:03.4).
String formatTime(int32_t tenths);

// Whether a typed character may go into a player name: letters and digits,
// space, "-", "." and the accented letters 192-255. The name prompts pass a
// flag as well; the characters allowed are the same whatever it says.
bool isNameChar(int32_t code, int32_t flag = 0);

// The number at the start of the text as the C library's atol reads it:
// leading blanks, an optional sign, digits up to the first other character;
// 0 when there are none. Values beyond 32 bits saturate.
int32_t parseLong(const char* text);

// A number read from data as a 32-bit integer: truncated toward zero,
// saturating at the ends of the range; NaN gives 0.
int32_t truncateToInt32(double value);

} // namespace lang
