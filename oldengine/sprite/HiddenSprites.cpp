#include "oldengine/sprite/HiddenSprites.h"

#include "oldengine/sprite/SpriteBase.h"
#include "oldengine/util/Vector.h"

namespace sprite {

namespace {

platform::OpaqueCovers::Box boxOf(const util::RectangleNM& r)
{
    return {float(r.x), float(r.y), float(r.x) + float(r.width), float(r.y) + float(r.height)};
}

} // namespace

void HiddenSprites::mark(const util::Vector& sprites)
{
    const int32_t count = sprites.count();
    if (m_hidden.size() < size_t(count))
        m_hidden.resize(size_t(count));
    m_covers.clear();
    m_hiddenSprites = 0;
    m_hiddenPixels = 0.0;
    util::RectangleNM area;
    for (int32_t i = count; i-- > 0;) {
        auto* each = static_cast<SpriteBase*>(sprites.get(i));
        m_hidden[size_t(i)] = false;
        if (!m_enabled || !each || !each->isVisible())
            continue;
        if (each->boundsOfDrawing(area) && m_covers.hides(boxOf(area))) {
            m_hidden[size_t(i)] = true;
            ++m_hiddenSprites;
            m_hiddenPixels += double(area.width) * double(area.height);
        } else if (each->opaqueArea(area)) {
            m_covers.add(boxOf(area));
        }
    }
}

bool HiddenSprites::hidden(int32_t index) const { return index >= 0 && size_t(index) < m_hidden.size() && m_hidden[size_t(index)]; }

} // namespace sprite
