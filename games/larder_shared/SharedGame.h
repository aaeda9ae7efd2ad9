#pragma once
#include "games/larder_shared/GameTable.h"

#include <cstdint>

namespace sprite {
class GameCanvas3;
}

namespace larder_shared {

// The running game as the shared dialogs see it: its table (installed by
// the program's SharedClasses) and its canvas (set by the game's canvas for
// its lifetime), through which they play their sounds.
class SharedGame {
public:
    static const GameTable& table();
    // The game's shop rules, Larder4's where the game names none.
    static const ShopTable& shopTable();
    static void install(const GameTable& table);
    // Null clears it; the canvas is not counted.
    static void setCanvas(sprite::GameCanvas3* canvas);
    static sprite::GameCanvas3* canvas();
    // Nothing without a canvas.
    static void playSound(int32_t index);
};

} // namespace larder_shared
