#include "engine/media/HiddenBatches.h"

#include <algorithm>

namespace Vantor {

void HiddenBatches::open(std::uint32_t index)
{
    if (index >= m_entries.size())
        m_entries.resize(std::max<std::size_t>(index + 1, m_entries.size() * 2));
    m_entries[index] = Entry();
}

void HiddenBatches::note(std::uint32_t index, std::span<const VertexPoint> points, const Inset* cover, bool blends)
{
    if (points.empty())
        return;
    Entry& entry = m_entries[index];
    entry.blends = blends;
    const RectF b = shape::bounds(points);
    entry.box = {b.left(), b.top(), b.right(), b.bottom()};
    entry.noted = true;
    if (cover && shape::isAxisAlignedRect(points) && shape::allFullAlpha(points)) {
        entry.cover = {entry.box.left + cover->x, entry.box.top + cover->y, entry.box.right - cover->x,
                       entry.box.bottom - cover->y};
        entry.covers = entry.cover.right > entry.cover.left && entry.cover.bottom > entry.cover.top;
    }
}

void HiddenBatches::mark(std::uint32_t count, const Box& view)
{
    m_covers.clear();
    for (std::uint32_t i = count; i-- > 0;) {
        Entry& entry = m_entries[i];
        entry.partCount = 0;
        entry.shownCount = 0;
        entry.shownKnown = m_enabled && entry.noted;
        Box inside{std::max(entry.box.left, view.left), std::max(entry.box.top, view.top),
                   std::min(entry.box.right, view.right), std::min(entry.box.bottom, view.bottom)};
        // A batch wholly outside is drawn as it stands.
        if (inside.right <= inside.left || inside.bottom <= inside.top)
            inside = entry.box;
        entry.hidden = m_enabled && entry.noted && (m_covers.hides(inside) || !cut(entry, inside));
        if (entry.hidden) {
            ++m_hiddenBatches;
            m_hiddenPixels += entry.box.area();
        } else if (m_enabled && entry.covers) {
            m_covers.add(entry.cover);
        }
    }
}

bool HiddenBatches::cut(Entry& entry, const Box& inside)
{
    std::size_t count = m_covers.visibleParts(inside, entry.parts);
    if (count == 0)
        return false;
    entry.shownCount = static_cast<std::uint8_t>(count);
    float shown = 0.0f;
    if (entry.blends) {
        entry.bound = entry.parts[0];
        for (std::size_t k = 1; k < count; ++k)
            entry.bound = entry.bound.bounding(entry.parts[k]);
        shown = entry.bound.area();
        count = 1;
    } else {
        for (std::size_t k = 0; k < count; ++k)
            shown += entry.parts[k].area();
    }
    if (shown <= kCutShare * inside.area()) {
        entry.partCount = static_cast<std::uint8_t>(count);
        m_hiddenPixels += inside.area() - shown;
    }
    return true;
}

void HiddenBatches::resetCounts()
{
    m_hiddenBatches = 0;
    m_hiddenPixels = 0.0;
}

} // namespace Vantor
