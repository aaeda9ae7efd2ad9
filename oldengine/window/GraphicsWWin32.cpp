/*
 * Draws text, lines, shapes and bitmaps on a GDI device context. The drawing methods reach it
 * through context(), which lets the virtual acquireDC attach one late and answers null when there
 * is none; the GDI drawing is then left out. attach takes a reference and saves the context's
 * state, and detach restores that state before letting go, so the pens, brushes, fonts and clips
 * set here last no longer than the attachment.
 */
#include "oldengine/window/GraphicsWWin32.h"

#include "oldengine/lang/ObjectLock.h"
#include "oldengine/window/CDCWin32.h"
#include "oldengine/window/Font.h"
#include "oldengine/window/ImageBase.h"
#include "oldengine/window/Region.h"
#include "platform/gdi/BezierCurve.h"
#include "platform/gdi/Raster.h"

#include <string_view>
#include <vector>

namespace window {
namespace {

using platform::gdi::Brush;
using platform::gdi::Pen;
using platform::gdi::Point;
using platform::gdi::Rect;

// Serialises releasing device contexts across all GDI graphics.
lang::Object& gdiLock()
{
    static lang::Object lock;
    return lock;
}

std::vector<Point> translatedPoints(const Polygon& polygon, int32_t dx, int32_t dy)
{
    std::vector<Point> points;
    for (int32_t i = 0; i < polygon.npoints; ++i)
        points.push_back({polygon.xpoints[i] + dx, polygon.ypoints[i] + dy});
    return points;
}

// Left untranslated, since bezierCurve is given the scale and the offset itself.
std::vector<Point> controlPoints(const CurvePoint* points, int32_t count)
{
    std::vector<Point> controls;
    for (int32_t i = 0; i < count; ++i)
        controls.push_back({points[i].x, points[i].y});
    return controls;
}

} // namespace

GraphicsWWin32::GraphicsWWin32(CDCWin32* dc)
{
    if (dc)
        attach(dc);
}

GraphicsWWin32::~GraphicsWWin32() { detach(); }

bool GraphicsWWin32::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "GraphicsWWin32") || Graphics::isInstanceOf(className);
}

// Call with a non-null context and nothing attached: m_dc and m_savedState are overwritten without
// a detach. The reference keeps the context alive until detach.
void GraphicsWWin32::attach(CDCWin32* dc)
{
    dc->addRef();
    m_dc = dc;
    m_savedState = dc->context().save();
}

void GraphicsWWin32::detach()
{
    // dispose and then the destructor both come here, so the second call relies on lang::release
    // having left m_dc null. The state is restored first, while the reference still holds the
    // context.
    lang::ObjectLock guard(&gdiLock(), true);
    if (m_dc) {
        m_dc->context().restore(m_savedState);
        lang::release(m_dc);
    }
}

void GraphicsWWin32::dispose() { detach(); }

platform::gdi::DeviceContext* GraphicsWWin32::context()
{
    acquireDC();
    return m_dc ? &m_dc->context() : nullptr;
}

bool GraphicsWWin32::drawImage(ImageBase*, int32_t, int32_t, const util::RectangleNM&, double, double, double, int32_t)
{
    return false;
}

bool GraphicsWWin32::drawImage(ImageBase* image, int32_t x, int32_t y)
{
    platform::gdi::DeviceContext* dc = context();
    if (!image || !image->getData() || !dc)
        return false;
    // The section is asked for first so that getDIB has one to answer; if it is still null, false
    // tells the caller nothing was drawn.
    image->createDIBSection();
    const platform::gdi::Bitmap* dib = image->getDIB();
    if (!dib)
        return false;
    dc->bitBlt(x + translateX, y + translateY, image->width, image->height, *dib, 0, 0);
    return true;
}

void GraphicsWWin32::clipRect(int32_t x, int32_t y, int32_t width, int32_t height)
{
    if (platform::gdi::DeviceContext* dc = context())
        dc->intersectClip(Rect::fromSize(x + translateX, y + translateY, width, height));
}

void GraphicsWWin32::excludeClipRect(int32_t x, int32_t y, int32_t width, int32_t height)
{
    if (platform::gdi::DeviceContext* dc = context())
        dc->excludeClip(Rect::fromSize(x + translateX, y + translateY, width, height));
}

// A null region, or one without a handle, lifts the clip altogether. The region is taken in the
// context's coordinates, without the translation.
void GraphicsWWin32::setClip(util::Region* region)
{
    platform::gdi::DeviceContext* dc = context();
    if (!dc)
        return;
    if (region && region->getHandle())
        dc->selectClip(*region->getHandle());
    else
        dc->removeClip();
}

util::RectangleNM GraphicsWWin32::getClipBounds()
{
    platform::gdi::DeviceContext* dc = context();
    const Rect box = dc ? dc->clipBox() : Rect{};
    return util::RectangleNM(box.left, box.top, box.width(), box.height());
}

// Answers a new Region on all three paths, which the caller has to release: a default one without
// a context, a copy of the clip region, or the clip box when no region is set.
util::Region* GraphicsWWin32::getClip()
{
    platform::gdi::DeviceContext* dc = context();
    if (!dc)
        return new util::Region;
    if (dc->clipRegion())
        return new util::Region(*dc->clipRegion());
    return new util::Region(platform::gdi::Region(dc->clipBox()));
}

Graphics* GraphicsWWin32::create()
{
    // With no context attached yet, the constructor skips attach. Otherwise the new graphics takes
    // its own reference and saves the state as it is now.
    auto* g = new GraphicsWWin32(m_dc);
    g->translateX = translateX;
    g->translateY = translateY;
    g->frameReport = frameReport;
    return g;
}

void GraphicsWWin32::fillOval(int32_t x, int32_t y, int32_t width, int32_t height)
{
    platform::gdi::DeviceContext* dc = context();
    if (!dc)
        return;
    const Brush previous = dc->brush();
    dc->setBrush(Brush::solid(color.argb));
    dc->setPen(Pen::none());
    dc->ellipse(Rect{x, y, x + width, y + height});
    dc->setBrush(previous);
}

void GraphicsWWin32::fillRect(int32_t x, int32_t y, int32_t width, int32_t height)
{
    fillRect(x, y, width, height, color.argb);
}

void GraphicsWWin32::fillRect(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t colour)
{
    if (platform::gdi::DeviceContext* dc = context())
        dc->fillRect(Rect::fromSize(x + translateX, y + translateY, width, height), platform::gdi::opaque(colour));
}

void GraphicsWWin32::drawTextAt(const char* text, int32_t length, int32_t x, int32_t y)
{
    platform::gdi::DeviceContext* dc = context();
    if (!dc || !text || length <= 0)
        return;
    dc->setTextColor(color.argb);
    // With baseline alignment y is the line the letters stand on, not their top.
    dc->setTextAlign(platform::gdi::TextAlign::Baseline);
    dc->textOut(x + translateX, y + translateY, std::string_view(text, size_t(length)));
}

void GraphicsWWin32::drawString(const lang::String& text, int32_t x, int32_t y)
{
    drawTextAt(text.c_str(), text.length(), x, y);
}

void GraphicsWWin32::drawChars(const char* text, int32_t offset, int32_t length, int32_t x, int32_t y)
{
    // offset and length are not checked against the text, so the caller keeps them inside it.
    if (text)
        drawTextAt(text + offset, length, x, y);
}

void GraphicsWWin32::drawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t width)
{
    platform::gdi::DeviceContext* dc = context();
    // Thin lines go point by point through the virtual setPixel, which the image graphics can do
    // without a context; hence the null test comes after. The points go untranslated because that
    // setPixel adds the translation itself.
    if (width < 2) {
        platform::gdi::raster::linePoints(x1, y1, x2, y2, [this](int x, int y) { setPixel(x, y); });
        return;
    }
    if (!dc)
        return;
    const Pen previous = dc->pen();
    dc->setPen(Pen::solid(width, color.argb));
    dc->setBrush(Brush::none());
    dc->moveTo(x1 + translateX, y1 + translateY);
    dc->lineTo(x2 + translateX, y2 + translateY);
    dc->setPen(previous);
}

int32_t GraphicsWWin32::strokePolygon(const Polygon& polygon, int32_t width, bool closed)
{
    platform::gdi::DeviceContext* dc = context();
    if (!dc)
        return 0;
    dc->setPen(Pen::solid(width, color.argb));
    // No brush, so that a closed outline leaves its inside unpainted.
    dc->setBrush(Brush::none());
    const std::vector<Point> points = translatedPoints(polygon, translateX, translateY);
    if (closed)
        dc->polygon(points);
    else
        dc->polyline(points);
    return 1;
}

int32_t GraphicsWWin32::drawPolyline(const Polygon& polygon, int32_t width)
{
    return strokePolygon(polygon, width, false);
}

int32_t GraphicsWWin32::drawPolygon(const Polygon& polygon) { return strokePolygon(polygon, 1, true); }

void GraphicsWWin32::fillPolygon(const Polygon& polygon)
{
    platform::gdi::DeviceContext* dc = context();
    if (!dc)
        return;
    dc->setBrush(Brush::solid(color.argb));
    dc->setPen(Pen::none());
    dc->polygon(translatedPoints(polygon, translateX, translateY));
}

void GraphicsWWin32::drawText(const lang::String& text, const util::RectangleNM& rect)
{
    platform::gdi::DeviceContext* dc = context();
    if (!dc)
        return;
    dc->setTextColor(color.argb);
    dc->drawText(std::string_view(text.c_str(), size_t(text.length())),
                 Rect::fromSize(rect.x, rect.y, rect.width, rect.height));
}

void GraphicsWWin32::setFont(Font* newFont)
{
    // A font the platform could not make leaves the context's font selected.
    platform::gdi::DeviceContext* dc = context();
    if (dc && newFont && newFont->handle) {
        // The mark is set on the shared context object, where other graphics attached to it see it
        // too. m_dc is set whenever context() answers non-null.
        m_dc->fontSelected = true;
        dc->setFont(newFont->handle);
    }
    Graphics::setFont(newFont);
}

void GraphicsWWin32::drawCurve(const CurvePoint* points, int32_t count, int32_t x, int32_t y, double scale)
{
    platform::gdi::DeviceContext* dc = context();
    if (!dc || !points || count < 1)
        return;
    // The offset is scaled with the curve but the translation is not: with scale 2, x 5 and
    // translateX 10 the horizontal offset is 20.
    dc->polyline(platform::gdi::bezierCurve(controlPoints(points, count), scale, translateX + x * scale,
                                            translateY + y * scale));
}

void GraphicsWWin32::fillCurve(const CurvePoint* points, int32_t count, double scale)
{
    platform::gdi::DeviceContext* dc = context();
    if (!dc || !points || count < 1)
        return;
    dc->setBrush(Brush::solid(0xFF000000u));
    // Only the translation is passed as the offset; there is no point to scale as in drawCurve.
    dc->polygon(platform::gdi::bezierCurve(controlPoints(points, count), scale, translateX, translateY));
}

} // namespace window
