#pragma once
#include "oldengine/lang/Object.h"

#include <cstdint>

namespace util {

// Positions and sizes that data or scripts set stay within this distance of
// the origin, so that the sums of a sprite's edges, and of an edge and a
// step towards another place, cannot overflow 32 bits.
constexpr int32_t kPlaneLimit = 1 << 24;
int32_t keptOnPlane(int64_t value);
// A position worked out in floating point (a turned or scaled corner, a
// point brought back through a tiny scale), truncated towards zero and kept
// on the plane before it becomes an int; NaN gives 0.
int32_t truncatedOntoPlane(double value);

// The columns, and the rows, of a picture's grid of frame cells are at most
// this many: their product, the frame count, stays within the plane.
constexpr int32_t kMaxGridSide = 1 << 12;
int32_t keptInGrid(int32_t cells);

// An integer rectangle; the engine knows it as "Rectangle".
class RectangleNM : public lang::Object {
public:
    RectangleNM() = default;
    RectangleNM(int32_t px, int32_t py, int32_t w, int32_t h) : x(px), y(py), width(w), height(h) {}

    void setBounds(const RectangleNM& other);
    // x <= px < x + width and y <= py < y + height.
    bool contains(int32_t px, int32_t py) const;
    // Grows to the union (empty rectangles count like any other).
    void add(const RectangleNM& other);
    // Becomes the overlap, or all zero when the two do not overlap.
    void intersect(const RectangleNM& other);
    RectangleNM intersection(const RectangleNM& other) const;

    int32_t hashCode() const override;
    using Object::equals; // an Object argument still compares identity
    virtual bool equals(const RectangleNM* other) const;
    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "Rectangle"; }

    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
};

} // namespace util
