#pragma once
#include "games/larder_shared/rules/ShopRhythm.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace larder_shared {

// The random ambient sounds of a shop day: each of the game's sounds plays
// once before any plays again; the first comes 20 to 40 clock seconds into
// the day, the next ones a game's gap apart. Times are the day's clock
// (seconds left), counting down.
class AmbientCycle {
public:
    // random(max): uniform in 0..max.
    using Draw = std::function<int32_t(int32_t max)>;

    AmbientCycle(const ShopRhythm& rhythm, Draw draw);

    // A day starts with timeLeft seconds on its clock.
    void start(int32_t timeLeft);
    // A clock second: the sound to play now, or -1.
    int32_t second(int32_t timeLeft);

    int32_t nextAt() const { return m_nextAt; }
    int32_t left() const { return int32_t(m_left.size()); }

private:
    void refill();

    const ShopRhythm& m_rhythm;
    Draw m_draw;
    std::vector<int32_t> m_left;
    int32_t m_nextAt = 0;
};

} // namespace larder_shared
