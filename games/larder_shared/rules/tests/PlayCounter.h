#pragma once
// Counts the plays of one of a game's sounds in place of the sound.
#include "oldengine/lang/Object.h"

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace larder_shared {

// A clip of the game's clip class that notes the logic step of every play
// and plays nothing.
template <class Clip>
class PlayCounter : public Clip {
public:
    explicit PlayCounter(std::function<int32_t()> step) : m_step(std::move(step)) {}
    void play() override { playedAt.push_back(m_step()); }

    std::vector<int32_t> playedAt;

private:
    std::function<int32_t()> m_step;
};

// Puts a counter in the canvas's sound list at the index, in place of the
// sound there; the canvas owns it from then on. A threaded canvas must be
// held by the caller.
template <class Clip, class Canvas>
PlayCounter<Clip>* countPlays(Canvas* canvas, int32_t index, std::function<int32_t()> step)
{
    auto* counter = new PlayCounter<Clip>(std::move(step));
    lang::release(canvas->sounds[index]);
    canvas->sounds[index] = counter;
    return counter;
}

} // namespace larder_shared
