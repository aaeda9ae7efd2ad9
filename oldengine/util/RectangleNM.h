#pragma once
#include "oldengine/lang/Object.h"

#include <cstdint>

namespace util {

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
