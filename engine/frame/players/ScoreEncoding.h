#pragma once
#include <cstdint>
#include <string>

namespace Vantor {

class Rand;

// The values that the score server checks a submitted score against. They
// are built into every copy of the game, so the encoding is obfuscation: it
// keeps a hand-typed score URL from being obvious, and protects nothing.
// They must match the server in use.
struct ScoreEncodingKey {
    int32_t bound; // the random part is drawn from [0, bound)
    int32_t zeroStandIn; // sent in place of a draw of 0
    int width; // digits of the random part, leading zeros kept
    char separator; // between the three numbers
};

inline constexpr ScoreEncodingKey kScoreEncodingKey{999983, 4711, 6, 'q'};

// The "score" text of a submission: the random part, the random part mixed
// with the folded names and the mode, and the fold mixed with the score.
// The random part is drawn from the engine's generator.
std::string encodeScore(const std::string& playerName, const std::string& gameName, int32_t mode, int32_t score,
                        Rand& generator, const ScoreEncodingKey& key = kScoreEncodingKey);

} // namespace Vantor
