#pragma once
#include "engine/frame/ApplicationCore.h"

#include <optional>

namespace nookery_shared {

// The medal a round's score (customers served) earns in the newer-engine
// games: below 10 none, 10-12 bronze, 13-14 silver, 15 gold.
enum class Medal { None, Bronze, Silver, Gold };

// The medal of a score; empty above 15, a score no band covers (callers
// then leave what they show unchanged).
std::optional<Medal> medalForScore(int score);

// The frames of one game's medal picture. A negative frame means the
// picture is hidden for that medal.
struct MedalFrames {
    Vantor::EngineVariant game;
    int none;
    int bronze;
    int silver;
    int gold;

    int frameOf(Medal medal) const;
};

// The running game's frames; null (logged) for a game without a row.
const MedalFrames* medalFrames();
// The row of that game; null when it has none.
const MedalFrames* medalFramesOf(Vantor::EngineVariant game);

} // namespace nookery_shared
