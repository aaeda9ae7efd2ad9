#include "engine/media/HiddenBatches.h"

#include <algorithm>

namespace Vantor {

void HiddenBatches::open(std::uint32_t index)
{
    if (index >= m_entries.size())
        m_entries.resize(std::max<std::size_t>(index + 1, m_entries.size() * 2));
    m_entries[index] = Entry();
}

void HiddenBatches::note(std::uint32_t index, std::span<const VertexPoint> points, const Inset* cover)
{
    if (points.empty())
        return;
    Entry& entry = m_entries[index];
    const RectF b = shape::bounds(points);
    entry.box = {b.left(), b.top(), b.right(), b.bottom()};
    entry.noted = true;
    if (cover && shape::isAxisAlignedRect(points) && shape::allFullAlpha(points)) {
        entry.cover = {entry.box.left + cover->x, entry.box.top + cover->y, entry.box.right - cover->x,
                       entry.box.bottom - cover->y};
        entry.covers = entry.cover.right > entry.cover.left && entry.cover.bottom > entry.cover.top;
    }
}

void HiddenBatches::mark(std::uint32_t count)
{
    m_covers.clear();
    for (std::uint32_t i = count; i-- > 0;) {
        Entry& entry = m_entries[i];
        entry.hidden = m_enabled && entry.noted && m_covers.hides(entry.box);
        if (entry.hidden) {
            ++m_hiddenBatches;
            m_hiddenPixels += entry.box.area();
        } else if (m_enabled && entry.covers) {
            m_covers.add(entry.cover);
        }
    }
}

void HiddenBatches::resetCounts()
{
    m_hiddenBatches = 0;
    m_hiddenPixels = 0.0;
}

} // namespace Vantor
