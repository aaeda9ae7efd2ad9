/*
 * Gathers character places and their running maxima; a pen pulled back by negative kerning never
 * lowers these, and only reset returns them to 0.
 */
#include "engine/media/font/FontCharPositions.h"

#include <algorithm>

namespace Vantor {

void FontCharPositions::add(const FontCharPosition& position)
{
    push_back(position);
    right = std::max(right, position.right);
    nextPen = std::max(nextPen, position.nextPen);
    inkRight = std::max(inkRight, position.inkRight);
}

void FontCharPositions::reset()
{
    clear();
    right = nextPen = inkRight = 0.0f;
}

} // namespace Vantor
