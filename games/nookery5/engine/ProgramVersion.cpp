/*
 * Keeps the two version words once the program has set them and formats them on request; until
 * then the version text is empty.
 */
#include "games/nookery5/engine/ProgramVersion.h"

#include <optional>
#include <utility>

namespace Vantor {
namespace {

// Made on first use, so the words can be set even from another file's start-up initialiser.
std::optional<std::pair<std::uint32_t, std::uint32_t>>& programVersion()
{
    static std::optional<std::pair<std::uint32_t, std::uint32_t>> words;
    return words;
}

} // namespace

void setProgramVersionWords(std::uint32_t mostSignificant, std::uint32_t leastSignificant)
{
    programVersion() = std::pair{mostSignificant, leastSignificant};
}

std::string versionText(std::uint32_t mostSignificant, std::uint32_t leastSignificant)
{
    return std::to_string(mostSignificant >> 16) + "." + std::to_string(mostSignificant & 0xFFFFu) + "."
        + std::to_string(leastSignificant >> 16) + "." + std::to_string(leastSignificant & 0xFFFFu);
}

std::string getProgramVersion()
{
    const auto& words = programVersion();
    return words ? versionText(words->first, words->second) : std::string();
}

} // namespace Vantor
