#include "platform/system/OpaqueCovers.h"

namespace platform {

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

} // namespace platform
