#pragma once
#include "engine/frame/ApplicationCore.h"

#include <array>

namespace nookery_shared {

// What the thermometer and the camera do in one game's rounds; one row per
// game.
struct ToolRules {
    Vantor::EngineVariant game;
    // A point farther than heatLimits[i] from the wanted item's centre
    // shows heat level i (0 coldest); nearer than the last, level 7; on
    // the item, level 8.
    std::array<float, 7> heatLimits;
    // The white flash lasts this long and starts at this alpha; the copies
    // of the wanted items fade out over its last copyFadeMs.
    int flashMs;
    float flashAlpha;
    int copyFadeMs;
    // The flash starts this long after the camera is clicked.
    int flashDelayMs;
    // Whether the flash stands still while the round is paused (a dialog
    // is up).
    bool flashHoldsWhilePaused;
    // Played when the thermometer is used, and when the camera is (an
    // empty name plays nothing).
    const char* thermometerSound;
    std::array<const char*, 2> cameraSounds;
};

// The rows of the two games.
extern const ToolRules kNookery6Tools;
extern const ToolRules kNookery5Tools;

// The running game's row; null (logged) for a game without one.
const ToolRules* toolRules();

} // namespace nookery_shared
