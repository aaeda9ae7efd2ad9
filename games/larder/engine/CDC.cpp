/*
 * Wraps a device context and undoes its setup on destruction: the font first, then the window's
 * drawing, then the context itself if owned.
 */
#include "games/larder/engine/CDC.h"

#include "games/larder/engine/Component.h"

namespace larder {

CDC::CDC(platform::gdi::Bitmap* target) : m_context(new platform::gdi::DeviceContext(target)) {}

CDC::CDC(Component* window) : m_window(window), m_context(new platform::gdi::DeviceContext(window->surface()))
{
    m_window->addRef();
}

CDC::CDC(platform::gdi::DeviceContext* borrowed) : m_owned(false), m_context(borrowed) {}

CDC::~CDC()
{
    // A borrowed context outlives this wrapper, so its font must be put back here.
    if (fontSelected)
        m_context->setFont(nullptr);
    releaseWindowDC();
    if (m_owned)
        delete m_context;
}

void CDC::releaseWindowDC()
{
    if (!m_window)
        return;
    m_window->presentSurface();
    lang::release(m_window);
}

bool CDC::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "CDC") || Object::isInstanceOf(className);
}

} // namespace larder
