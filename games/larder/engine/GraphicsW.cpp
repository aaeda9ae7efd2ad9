/*
 * Draws on a device context held from construction on, so the inherited methods need no late
 * acquiring. Pictures are copied to it from their DIB section, whatever the draw mode. A
 * sub-graphics shares the context and translation but saves the state again for itself.
 */
#include "games/larder/engine/GraphicsW.h"

#include "games/larder/engine/CDC.h"
#include "games/larder/engine/Component.h"
#include "games/larder/engine/Image.h"
#include "platform/gdi/Bitmap.h"

namespace larder {

GraphicsW::GraphicsW(Component* window)
{
    auto* dc = new CDC(window);
    useDC(dc);
    // useDC took its own reference, so the one from new is given back.
    dc->release();
    const platform::gdi::Point origin = window->surfaceOrigin();
    m_translateX = origin.x;
    m_translateY = origin.y;
    const util::Dimension& size = window->getSize();
    // The clip is set after useDC saved the state, so dispose undoes it.
    m_dc->context().intersectClip(platform::gdi::Rect::fromSize(origin.x, origin.y, size.width, size.height));
}

GraphicsW::GraphicsW(CDC* dc) { useDC(dc); }

GraphicsW::~GraphicsW() = default;

bool GraphicsW::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "GraphicsW") || Graphics::isInstanceOf(className);
}

bool GraphicsW::drawImage(Image* image, int32_t x, int32_t y)
{
    if (!image || !image->pixels())
        return false;
    image->createDIBSection();
    m_dc->context().bitBlt(x + m_translateX, y + m_translateY, image->width, image->height, *image->getDIB(), 0, 0);
    return true;
}

Graphics* GraphicsW::create()
{
    auto* sub = new GraphicsW(m_dc);
    sub->m_translateX = m_translateX;
    sub->m_translateY = m_translateY;
    return sub;
}

} // namespace larder
