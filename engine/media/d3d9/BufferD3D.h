#pragma once
#include "engine/media/RenderTarget.h"
#include "platform/d3d9/Resources.h"

#include <memory>

namespace Vantor {

// A render target around a device surface: the back buffer (the main
// target, offset by the letter-box bars) or, through ImageDataBufferD3D,
// the level of a texture.
class BufferD3D : public iRenderTarget {
public:
    BufferD3D(int width, int height, std::weak_ptr<Renderer> renderer, std::shared_ptr<platform::d3d9::Surface> surface,
              int offsetX = 0, int offsetY = 0);

    void releaseSurface() override { m_surface.reset(); }
    bool ensureSurface() override;

    const std::shared_ptr<platform::d3d9::Surface>& surface() const { return m_surface; }

protected:
    void setSurface(std::shared_ptr<platform::d3d9::Surface> surface) { m_surface = std::move(surface); }

private:
    std::shared_ptr<platform::d3d9::Surface> m_surface;
};

} // namespace Vantor
