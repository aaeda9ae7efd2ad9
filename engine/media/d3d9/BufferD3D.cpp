/*
 * Holds the device surface of a render target and asks for it to be restored when it is needed
 * after a release.
 */
#include "engine/media/d3d9/BufferD3D.h"

namespace Vantor {

BufferD3D::BufferD3D(int width, int height, std::weak_ptr<Renderer> renderer,
                     std::shared_ptr<platform::d3d9::Surface> surface, int offsetX, int offsetY)
    : iRenderTarget(width, height, std::move(renderer), offsetX, offsetY), m_surface(std::move(surface))
{
}

bool BufferD3D::ensureSurface()
{
    if (!m_surface)
        restoreSurface();
    // Restoring may fail, so the pointer itself decides the result.
    return m_surface != nullptr;
}

} // namespace Vantor
