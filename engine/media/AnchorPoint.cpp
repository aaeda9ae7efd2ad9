/*
 * Turns an anchor kind into a point within a box of a given size, and converts kinds to and from
 * their names. The names are listed row by row, three to a row, so an index in the list is also
 * the kind's number; place() relies on that order.
 */
#include "engine/media/AnchorPoint.h"

#include <array>
#include <cmath>

namespace Vantor {

namespace {
constexpr std::array<std::string_view, 9> kNames = {"topleft", "top",        "topright", "left",       "center",
                                                    "right",   "bottomleft", "bottom",   "bottomright"};
}

void AnchorPoint::place(float width, float height)
{
    if (kind == kExplicit)
        return;
    // A kind number past the names keeps its coordinates, though rounded
    // down like a named one.
    if (kind < kExplicit) {
        // For "right", kind 5, this gives column 2 and row 1: in a box of 100 x 40 the point is
        // (100, 20).
        const std::uint32_t column = kind % 3;
        const std::uint32_t row = kind / 3;
        x = column == 0 ? 0.0f : (column == 1 ? width / 2.0f : width);
        y = row == 0 ? 0.0f : (row == 1 ? height / 2.0f : height);
    }
    if (roundDown) {
        x = std::floor(x);
        y = std::floor(y);
    }
}

bool AnchorPoint::sameAs(const AnchorPoint& other) const
{
    // Named kinds compare by number alone, because their coordinates depend on the size last
    // passed to place().
    return kind == other.kind && (kind != kExplicit || (x == other.x && y == other.y));
}

int AnchorPoint::kindOf(std::string_view name)
{
    for (size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name)
            return static_cast<int>(i);
    }
    // Kinds are unsigned elsewhere, so callers must test for -1 before storing it as one.
    return -1;
}

std::string_view AnchorPoint::nameOf(std::uint32_t kind)
{
    return kind < kNames.size() ? kNames[kind] : std::string_view();
}

} // namespace Vantor
