#pragma once
#include "platform/gdi/Geometry.h"

#include <vector>

namespace platform::gdi {

// An area made of rectangles, the clip and dirty areas of drawing. It is kept
// in one canonical form: horizontal bands from top to bottom, each band a row
// of rectangles of the band's height from left to right that neither overlap
// nor touch, and no two touching bands with the same columns. So two regions
// cover the same pixels exactly when their rectangle lists are equal.
class Region {
public:
    Region() = default;
    explicit Region(const Rect& r);

    bool isEmpty() const { return rects_.empty(); }
    const std::vector<Rect>& rects() const { return rects_; }
    // The smallest rectangle around the region; empty for an empty region.
    Rect bounds() const;

    void unite(const Region& other);
    void intersect(const Region& other);
    void subtract(const Region& other);
    void offset(int dx, int dy);
    void clear() { rects_.clear(); }

    bool contains(int x, int y) const;
    bool intersects(const Rect& r) const;

    bool operator==(const Region&) const = default;

private:
    enum class Op { Union, Intersection, Difference };
    static std::vector<Rect> combine(const std::vector<Rect>& a, const std::vector<Rect>& b, Op op);

    std::vector<Rect> rects_;
};

} // namespace platform::gdi
