#pragma once
#include "engine/media/d3d9/BufferD3D.h"
#include "engine/media/d3d9/ImageDataD3D.h"

namespace Vantor {

class RendererD3D;

// Image data that is drawn into: a render-target texture, which a lost
// device takes along, and a copy of its pixels in system memory, which is
// always the latest picture. Pixel locks go to the copy; a released
// texture is made again from the copy when next drawn from or into.
class ImageDataBufferD3D : public BufferD3D, public ImageDataD3D {
public:
    // texture none: a snapshot of the back buffer (surface), readable only.
    ImageDataBufferD3D(std::weak_ptr<RendererD3D> renderer, std::string name,
                       std::shared_ptr<platform::d3d9::Surface> surface,
                       std::shared_ptr<platform::d3d9::Texture> texture, std::shared_ptr<platform::d3d9::Surface> copy,
                       int width, int height, int textureWidth, int textureHeight, platform::d3d9::Format format,
                       std::weak_ptr<ImageManager> imageManager);

    void endDraw() override;
    void restoreSurface() override { markRestored(); }

    void release() override;
    // Makes the texture and its surface again and refills them from the
    // copy; the data stays lost when the device refuses.
    void markRestored() override;
    std::shared_ptr<platform::d3d9::Texture> texture() override;
    // The picture drawn into the surface, into the copy.
    void copyToSystemMemory();

protected:
    bool doLock(bool readOnly) override;
    bool doUnlock() override;

private:
    std::weak_ptr<RendererD3D> m_renderer;
    std::shared_ptr<platform::d3d9::Surface> m_copy;
    platform::d3d9::Format m_format;
    bool m_readOnly = false;
};

} // namespace Vantor
