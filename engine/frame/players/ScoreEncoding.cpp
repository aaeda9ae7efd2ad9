#include "engine/frame/players/ScoreEncoding.h"

#include "engine/frame/core/Rand.h"
#include "engine/frame/core/TextUtils.h"

namespace Vantor {
namespace {

uint32_t rotateLeft8(uint32_t value) { return (value << 8) | (value >> 24); }

// The player's bytes are taken as unsigned and the game's as signed (a byte
// of 128 or more sets the upper bits too): the server folds them the same way.
int32_t foldNames(const std::string& playerName, const std::string& gameName)
{
    uint32_t fold = 0;
    for (char c : playerName)
        fold = rotateLeft8(fold) | static_cast<unsigned char>(c);
    for (char c : gameName)
        fold = rotateLeft8(fold) | static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(c)));
    return static_cast<int32_t>(fold);
}

} // namespace

std::string encodeScore(const std::string& playerName, const std::string& gameName, int32_t mode, int32_t score,
                        Rand& generator, const ScoreEncodingKey& key)
{
    int32_t r = generator.nextInt(0, key.bound);
    if (r == 0)
        r = key.zeroStandIn;
    int32_t fold = foldNames(playerName, gameName);
    int32_t mixed = r ^ (fold % key.bound) ^ mode;
    uint32_t square = static_cast<uint32_t>(r) * static_cast<uint32_t>(r);
    auto scored = static_cast<int32_t>(static_cast<uint32_t>(fold) ^ (static_cast<uint32_t>(score) + square));
    return formatString("%0*d", key.width, r) + key.separator + intToString(mixed) + key.separator
        + intToString(scored);
}

} // namespace Vantor
