#include "platform/gdi/Region.h"

#include <algorithm>

namespace platform::gdi {
namespace {

struct Span {
    int left;
    int right;
    bool operator==(const Span&) const = default;
};

// The columns of a canonical rectangle list inside the band [top, bottom):
// since every band edge of the list is one of the edges the caller splits
// at, a rectangle either spans the whole band or misses it.
std::vector<Span> spansIn(const std::vector<Rect>& rects, int top, int bottom)
{
    std::vector<Span> spans;
    for (const Rect& r : rects)
        if (r.top <= top && r.bottom >= bottom)
            spans.push_back({r.left, r.right});
    return spans;
}

// The distinct ends of every item of both lists, in order.
template <class Item, class Ends>
std::vector<int> edgesOf(const std::vector<Item>& a, const std::vector<Item>& b, Ends ends)
{
    std::vector<int> edges;
    for (const auto* list : {&a, &b})
        for (const Item& item : *list) {
            const auto [low, high] = ends(item);
            edges.push_back(low);
            edges.push_back(high);
        }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    return edges;
}

bool covers(const std::vector<Span>& spans, int x)
{
    for (const Span& s : spans)
        if (x >= s.left && x < s.right)
            return true;
    return false;
}

} // namespace

Region::Region(const Rect& r)
{
    const Rect n = r.normalized();
    if (!n.isEmpty())
        rects_.push_back(n);
}

Rect Region::bounds() const
{
    if (rects_.empty())
        return {};
    Rect b = rects_.front();
    for (const Rect& r : rects_) {
        b.left = std::min(b.left, r.left);
        b.right = std::max(b.right, r.right);
    }
    b.bottom = rects_.back().bottom;
    return b;
}

void Region::unite(const Region& other) { rects_ = combine(rects_, other.rects_, Op::Union); }
void Region::intersect(const Region& other) { rects_ = combine(rects_, other.rects_, Op::Intersection); }
void Region::subtract(const Region& other) { rects_ = combine(rects_, other.rects_, Op::Difference); }

void Region::offset(int dx, int dy)
{
    for (Rect& r : rects_)
        r = r.offset(dx, dy);
}

bool Region::contains(int x, int y) const
{
    return std::any_of(rects_.begin(), rects_.end(), [&](const Rect& r) { return r.contains(x, y); });
}

bool Region::intersects(const Rect& r) const
{
    if (r.isEmpty())
        return false;
    return std::any_of(rects_.begin(), rects_.end(), [&](const Rect& own) { return !own.intersected(r).isEmpty(); });
}

// Splits the plane at every top and bottom edge of both lists; inside one
// band each list is a row of columns, which are combined by sweeping over
// their left and right edges. Bands with the same columns as the band just
// above are merged into it.
std::vector<Rect> Region::combine(const std::vector<Rect>& a, const std::vector<Rect>& b, Op op)
{
    const std::vector<int> ys = edgesOf(a, b, [](const Rect& r) { return std::pair(r.top, r.bottom); });

    std::vector<Rect> out;
    std::vector<Span> previous;
    int previousBottom = 0;
    size_t previousStart = 0;
    for (size_t i = 0; i + 1 < ys.size(); ++i) {
        const int top = ys[i], bottom = ys[i + 1];
        const std::vector<Span> sa = spansIn(a, top, bottom);
        const std::vector<Span> sb = spansIn(b, top, bottom);
        const std::vector<int> xs = edgesOf(sa, sb, [](const Span& s) { return std::pair(s.left, s.right); });

        std::vector<Span> band;
        for (size_t j = 0; j + 1 < xs.size(); ++j) {
            const bool inA = covers(sa, xs[j]), inB = covers(sb, xs[j]);
            const bool in = op == Op::Union ? (inA || inB) : op == Op::Intersection ? (inA && inB) : (inA && !inB);
            if (!in)
                continue;
            if (!band.empty() && band.back().right == xs[j])
                band.back().right = xs[j + 1];
            else
                band.push_back({xs[j], xs[j + 1]});
        }
        if (band.empty())
            continue;
        if (band == previous && previousBottom == top) {
            for (size_t k = previousStart; k < out.size(); ++k)
                out[k].bottom = bottom;
        } else {
            previousStart = out.size();
            for (const Span& s : band)
                out.push_back({s.left, top, s.right, bottom});
            previous = std::move(band);
        }
        previousBottom = bottom;
    }
    return out;
}

} // namespace platform::gdi
