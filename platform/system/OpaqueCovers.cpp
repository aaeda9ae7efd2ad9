#include "platform/system/OpaqueCovers.h"

#include <algorithm>

namespace platform {

namespace {

bool overlaps(const OpaqueCovers::Box& a, const OpaqueCovers::Box& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The union of two covers when it is itself a rectangle: same rows and
// meeting across, or same columns and meeting down.
bool joined(const OpaqueCovers::Box& a, const OpaqueCovers::Box& b, OpaqueCovers::Box& out)
{
    const bool rows = a.top == b.top && a.bottom == b.bottom && a.left <= b.right && b.left <= a.right;
    const bool columns = a.left == b.left && a.right == b.right && a.top <= b.bottom && b.top <= a.bottom;
    if (!rows && !columns)
        return false;
    out = a.bounding(b);
    return true;
}

// Box less cover, which overlaps it: the rows above and below the cover
// whole, the columns beside it within the cover's rows.
std::size_t cut(const OpaqueCovers::Box& box, const OpaqueCovers::Box& cover, OpaqueCovers::Box* out)
{
    std::size_t n = 0;
    const float top = std::max(box.top, cover.top), bottom = std::min(box.bottom, cover.bottom);
    if (box.top < cover.top)
        out[n++] = {box.left, box.top, box.right, cover.top};
    if (cover.bottom < box.bottom)
        out[n++] = {box.left, cover.bottom, box.right, box.bottom};
    if (box.left < cover.left)
        out[n++] = {box.left, top, cover.left, bottom};
    if (cover.right < box.right)
        out[n++] = {cover.right, top, box.right, bottom};
    return n;
}

} // namespace

bool OpaqueCovers::hides(const Box& box) const
{
    for (std::size_t i = 0; i < m_count; ++i) {
        const Box& c = m_covers[i];
        if (box.left >= c.left && box.top >= c.top && box.right <= c.right && box.bottom <= c.bottom)
            return true;
    }
    return false;
}

void OpaqueCovers::add(const Box& cover)
{
    if (!(cover.right > cover.left && cover.bottom > cover.top))
        return;
    // A joined cover may meet another kept one in turn.
    Box grown = cover;
    for (std::size_t i = 0; i < m_count;) {
        Box both;
        if (joined(m_covers[i], grown, both)) {
            grown = both;
            m_covers[i] = m_covers[--m_count];
            i = 0;
        } else {
            ++i;
        }
    }
    keep(grown);
}

void OpaqueCovers::keep(const Box& cover)
{
    if (m_count < kKept) {
        m_covers[m_count++] = cover;
        return;
    }
    std::size_t smallest = 0;
    for (std::size_t i = 1; i < kKept; ++i) {
        if (m_covers[i].area() < m_covers[smallest].area())
            smallest = i;
    }
    if (m_covers[smallest].area() < cover.area())
        m_covers[smallest] = cover;
}

std::size_t OpaqueCovers::visibleParts(const Box& box, std::span<Box> parts) const
{
    const std::size_t room = std::min(parts.size(), kMaxParts);
    if (room == 0)
        return 0;
    // Each cover cuts the parts left by the ones before it; a part cut
    // leaves at most four.
    std::array<Box, kMaxParts> now, next;
    now[0] = box;
    std::size_t count = 1;
    // The largest covers cut first: a small one passed over costs little.
    std::array<const Box*, kKept> order;
    for (std::size_t c = 0; c < m_count; ++c)
        order[c] = &m_covers[c];
    std::sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(m_count),
              [](const Box* a, const Box* b) { return a->area() > b->area(); });
    for (std::size_t c = 0; c < m_count && count > 0; ++c) {
        const Box& cover = *order[c];
        std::size_t n = 0;
        bool fits = true;
        for (std::size_t i = 0; i < count && fits; ++i) {
            std::array<Box, 4> pieces{now[i]};
            const std::size_t kept = overlaps(now[i], cover) ? cut(now[i], cover, pieces.data()) : 1;
            fits = n + kept <= room;
            for (std::size_t k = 0; k < kept && fits; ++k)
                next[n++] = pieces[k];
        }
        if (!fits)
            continue;
        now = next;
        count = n;
    }
    std::copy_n(now.begin(), count, parts.begin());
    return count;
}

} // namespace platform
