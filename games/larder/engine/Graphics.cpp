/*
 * Draws through a device context that a graphics borrows for its lifetime: useDC takes a reference
 * and saves the context's state, and dispose restores that state and gives the reference back. The
 * context-based methods ask getDC, which lets a subclass attach the context late through
 * acquireDC, and do nothing when it answers null. They add the translation to their coordinates
 * and set the pen, brush or text colour just before drawing, since the context is shared and keeps
 * what earlier calls selected. Lines take another path, going point by point through the virtual
 * setPixel.
 */
#include "games/larder/engine/Graphics.h"

#include "games/larder/engine/CDC.h"
#include "games/larder/engine/Font.h"
#include "platform/gdi/BezierCurve.h"
#include "platform/gdi/Color.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>

namespace larder {

namespace {

// Held while a device context is given back.
std::recursive_mutex& graphicsLock()
{
    static std::recursive_mutex lock;
    return lock;
}

} // namespace

// Inside a destructor the virtual call resolves to this class's dispose. A subclass that disposed
// already brings a second call here, which relies on lang::release leaving the pointers null.
Graphics::~Graphics() { dispose(); }

bool Graphics::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "Graphics") || Object::isInstanceOf(className);
}

// The context must not be null. A second call without dispose in between would overwrite m_dc and
// m_savedDC, losing the first reference and its saved state.
void Graphics::useDC(CDC* dc)
{
    m_dc = dc;
    m_dc->addRef();
    m_savedDC = m_dc->context().save();
}

void Graphics::dispose()
{
    std::lock_guard guard(graphicsLock());
    if (m_dc) {
        // The state goes back before the reference does, because releasing may destroy the
        // context.
        m_dc->context().restore(m_savedDC);
        lang::release(m_dc);
    }
    lang::release(m_font);
}

int32_t Graphics::setDrawMode(int32_t mode)
{
    const int32_t old = m_drawMode;
    m_drawMode = mode;
    return old;
}

CDC* Graphics::getDC()
{
    // The base acquireDC is empty, so a graphics given its context at construction just answers
    // it; GraphicsI attaches its own here on the first call.
    acquireDC();
    return m_dc;
}

void Graphics::clipRect(int32_t x, int32_t y, int32_t w, int32_t h)
{
    if (CDC* dc = getDC())
        dc->context().intersectClip(platform::gdi::Rect::fromSize(x + m_translateX, y + m_translateY, w, h));
}

void Graphics::excludeClipRect(int32_t x, int32_t y, int32_t w, int32_t h)
{
    if (CDC* dc = getDC())
        dc->context().excludeClip(platform::gdi::Rect::fromSize(x + m_translateX, y + m_translateY, w, h));
}

void Graphics::setClip(const util::Region& region)
{
    CDC* dc = getDC();
    if (!dc)
        return;
    // A copy is moved, so the caller's region keeps its own coordinates. A region without a handle
    // selects a default-constructed one.
    platform::gdi::Region clip = region.getHandle() ? *region.getHandle() : platform::gdi::Region();
    clip.offset(m_translateX, m_translateY);
    dc->context().selectClip(clip);
}

util::Region* Graphics::getClipRegion()
{
    CDC* dc = getDC();
    if (!dc)
        return new util::Region();
    // Without a clip region the clip box stands in for it. The result is in context coordinates:
    // setClip adds the translation, but it is not taken off here.
    const auto& clip = dc->context().clipRegion();
    return new util::Region(clip ? *clip : platform::gdi::Region(dc->context().clipBox()));
}

util::RectangleNM Graphics::getClipBounds()
{
    CDC* dc = getDC();
    if (!dc)
        return {};
    const platform::gdi::Rect box = dc->context().clipBox();
    return {box.left, box.top, box.width(), box.height()};
}

void Graphics::fillOval(int32_t x, int32_t y, int32_t w, int32_t h)
{
    CDC* dc = getDC();
    if (!dc)
        return;
    auto& context = dc->context();
    context.setBrush(platform::gdi::Brush::solid(platform::gdi::opaque(m_colour.value)));
    // The pen has to be cleared, or an outline would appear in whatever pen an earlier call such
    // as drawPolygon left selected.
    context.setPen(platform::gdi::Pen::none());
    context.ellipse(platform::gdi::Rect::fromSize(x + m_translateX, y + m_translateY, w, h));
}

void Graphics::fillRect(int32_t x, int32_t y, int32_t w, int32_t h) { fillRect(x, y, w, h, m_colour.value); }

void Graphics::fillRect(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour)
{
    if (CDC* dc = getDC())
        dc->context().fillRect(platform::gdi::Rect::fromSize(x + m_translateX, y + m_translateY, w, h),
                               platform::gdi::opaque(colour));
}

void Graphics::drawString(const lang::String& text, int32_t x, int32_t y)
{
    CDC* dc = getDC();
    if (!dc)
        return;
    auto& context = dc->context();
    context.setTextColor(platform::gdi::opaque(m_colour.value));
    // With this alignment y is the baseline of the text, not its top.
    context.setTextAlign(platform::gdi::TextAlign::Baseline);
    context.textOut(x + m_translateX, y + m_translateY, text.c_str());
}

void Graphics::drawLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    // One point per step along the longer axis, each through setPixel.
    const int32_t steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    // The end point is left out: (0, 0) to (4, 2) takes 4 steps and sets (0, 0), (1, 0), (2, 1)
    // and (3, 1). Equal end points give 0 steps, so nothing is drawn and the division by steps is
    // never reached. The translation is left to setPixel.
    for (int32_t i = 0; i < steps; ++i)
        setPixel(x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps);
}

void Graphics::drawPolygon(const std::vector<platform::gdi::Point>& points)
{
    CDC* dc = getDC();
    if (!dc)
        return;
    std::vector<platform::gdi::Point> moved(points);
    for (auto& p : moved)
        p = {p.x + m_translateX, p.y + m_translateY};
    auto& context = dc->context();
    context.setPen(platform::gdi::Pen::solid(1, platform::gdi::opaque(m_colour.value)));
    // An empty brush keeps the interior untouched.
    context.setBrush(platform::gdi::Brush::none());
    context.polygon(moved);
}

void Graphics::fillPolygon(const std::vector<platform::gdi::Point>& points)
{
    CDC* dc = getDC();
    if (!dc)
        return;
    std::vector<platform::gdi::Point> moved(points);
    for (auto& p : moved)
        p = {p.x + m_translateX, p.y + m_translateY};
    auto& context = dc->context();
    context.setPen(platform::gdi::Pen::none());
    context.setBrush(platform::gdi::Brush::solid(platform::gdi::opaque(m_colour.value)));
    context.polygon(moved);
}

void Graphics::drawText(const lang::String& text, const util::RectangleNM& box)
{
    CDC* dc = getDC();
    if (!dc)
        return;
    auto& context = dc->context();
    context.setTextColor(platform::gdi::opaque(m_colour.value));
    context.drawText(text.c_str(), platform::gdi::Rect::fromSize(box.x, box.y, box.width, box.height));
}

void Graphics::drawCurve(const std::vector<platform::gdi::Point>& points, double x, double y, double scale)
{
    CDC* dc = getDC();
    if (!dc || points.empty())
        return;
    // The translation is added after scaling and is not scaled itself: x = 10, scale = 2 and a
    // translation of 5 give an offset of 25.
    const auto line = platform::gdi::bezierCurve(points, scale, x * scale + m_translateX, y * scale + m_translateY);
    auto& context = dc->context();
    context.setPen(platform::gdi::Pen::solid(1, platform::gdi::opaque(m_colour.value)));
    context.polyline(line);
}

void Graphics::fillCurve(const std::vector<platform::gdi::Point>& points, double scale)
{
    CDC* dc = getDC();
    if (!dc || points.empty())
        return;
    const auto outline = platform::gdi::bezierCurve(points, scale, m_translateX, m_translateY);
    auto& context = dc->context();
    context.setPen(platform::gdi::Pen::none());
    context.setBrush(platform::gdi::Brush::solid(0xFF000000u));
    context.polygon(outline);
}

void Graphics::setFont(Font* font)
{
    if (font == m_font)
        return;
    // The new font is counted before the old one is let go, and m_font changes only after that, so
    // it does not point at a font without a reference.
    if (font)
        font->addRef();
    lang::release(m_font);
    m_font = font;
    if (CDC* dc = getDC()) {
        dc->context().setFont(font ? font->handle() : nullptr);
        dc->fontSelected = true;
    }
}

} // namespace larder
