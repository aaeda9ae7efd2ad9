/*
 * Spreads a whole-number distance over a number of frames, carrying the division's remainder from
 * step to step so that none of it is lost.
 */
#include "oldengine/sprite/IntTween.h"

#include <algorithm>
#include <cstdlib>

namespace sprite {

void IntTween::start(int32_t from, int32_t to, int32_t frameCount)
{
    negative = to < from;
    const int32_t distance = std::abs(to - from);
    frames = std::max(frameCount, 1);
    step = distance / frames;
    remainder = distance % frames;
    error = 0;
}

int32_t IntTween::next(int32_t current)
{
    int32_t amount = step;
    if (remainder != 0) {
        // From 0 to 10 in 4 frames, step and remainder are both 2: the changes are 2, 3, 2, 3.
        error += remainder;
        if (error >= frames) {
            ++amount;
            error -= frames;
        }
    }
    return negative ? current - amount : current + amount;
}

} // namespace sprite
