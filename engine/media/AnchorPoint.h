#pragma once
#include "engine/frame/core/Point.h"

#include <cstdint>
#include <string_view>

namespace Vantor {

// A point of an image: one of nine named positions placed on a size, or
// explicit coordinates (kind 9).
struct AnchorPoint {
    enum Kind : std::uint32_t {
        kTopLeft = 0,
        kTop = 1,
        kTopRight = 2,
        kLeft = 3,
        kCenter = 4,
        kRight = 5,
        kBottomLeft = 6,
        kBottom = 7,
        kBottomRight = 8,
        kExplicit = 9,
    };

    AnchorPoint() = default;
    // Explicit coordinates at the point.
    explicit AnchorPoint(const Point_t<float>& point) : kind(kExplicit), x(point.x), y(point.y) {}

    std::uint32_t kind = kTopLeft;
    float x = 0.0f;
    float y = 0.0f;
    // Named positions land on whole units.
    bool roundDown = true;

    // Puts a named kind on an image of this size; explicit points stay.
    // Other kinds above 9 keep their coordinates, rounded down with roundDown.
    void place(float width, float height);
    // Same kind, and for explicit points the same coordinates.
    bool sameAs(const AnchorPoint& other) const;
    bool isExplicitAt(float px, float py) const { return kind == kExplicit && x == px && y == py; }

    // The names of kinds 0 to 8 ("topleft" ... "bottomright"); -1 for another word.
    static int kindOf(std::string_view name);
    static std::string_view nameOf(std::uint32_t kind);
};

} // namespace Vantor
