#include "oldengine/window/Region.h"

namespace util {

using platform::gdi::Rect;

namespace {

// The drawing layer sums a rectangle's edges in int. An area placed by data
// out towards either end of int (a hot area keeps its manifest numbers as
// they stand) is cut to the plane the sprites live on, so that no edge,
// width or later offset overflows; nothing beyond it is ever shown.
Rect onPlane(int32_t x, int32_t y, int32_t width, int32_t height)
{
    return {keptOnPlane(x), keptOnPlane(y), keptOnPlane(int64_t(x) + width), keptOnPlane(int64_t(y) + height)};
}

} // namespace

Region::Region(platform::gdi::Region region) : m_handle(std::make_unique<platform::gdi::Region>(std::move(region))) {}

bool Region::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "Region") || Object::isInstanceOf(className);
}

void Region::add(int32_t x, int32_t y, int32_t width, int32_t height)
{
    const platform::gdi::Region rect(onPlane(x, y, width, height));
    if (!m_handle)
        m_handle = std::make_unique<platform::gdi::Region>(rect);
    else
        m_handle->unite(rect);
}

void Region::add(const RectangleNM& rect) { add(rect.x, rect.y, rect.width, rect.height); }

void Region::translate(int32_t dx, int32_t dy)
{
    if (m_handle)
        m_handle->offset(dx, dy);
}

void Region::clear() { m_handle.reset(); }

bool Region::intersects(const RectangleNM& rect) const
{
    if (rect.width <= 0 || rect.height <= 0 || !m_handle)
        return false;
    return m_handle->intersects(onPlane(rect.x, rect.y, rect.width, rect.height));
}

void Region::intersect(int32_t x, int32_t y, int32_t width, int32_t height)
{
    if (!m_handle)
        return;
    if (width <= 0 || height <= 0) {
        clear();
        return;
    }
    m_handle->intersect(platform::gdi::Region(onPlane(x, y, width, height)));
}

void Region::add(const Region& other)
{
    if (!other.m_handle)
        return;
    if (!m_handle)
        m_handle = std::make_unique<platform::gdi::Region>();
    m_handle->unite(*other.m_handle);
}

} // namespace util
