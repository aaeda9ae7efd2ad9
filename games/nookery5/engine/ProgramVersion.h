#pragma once
#include <cstdint>
#include <string>

namespace Vantor {

// The program's version, as the program states it in its two version
// words: the most significant word holds the first two numbers (high and
// low 16 bits), the least significant one the last two.
void setProgramVersionWords(std::uint32_t mostSignificant, std::uint32_t leastSignificant);

// "1.0.0.54"; empty when the program stated no version.
std::string getProgramVersion();

// The four numbers of the two words joined by ".".
std::string versionText(std::uint32_t mostSignificant, std::uint32_t leastSignificant);

} // namespace Vantor
