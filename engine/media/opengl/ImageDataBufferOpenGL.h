#pragma once
#include "engine/media/RenderTarget.h"
#include "engine/media/opengl/ImageDataOpenGL.h"

namespace Vantor {

class Renderer;

// Image data that drawing contexts draw into, through a frame buffer
// object over its texture. The texture keeps the rows in the order of the
// pixels (top row first), so drawing from it needs no flip. After a
// writable lock the pixels are the newest picture: the next pass starts
// from them and reads its result back into them; so they are kept.
class ImageDataBufferOpenGL : public ImageDataOpenGL, public iRenderTarget {
public:
    ImageDataBufferOpenGL(std::weak_ptr<Renderer> renderer, std::string name, int width, int height, int textureWidth,
                          int textureHeight, std::weak_ptr<ImageManager> imageManager,
                          std::weak_ptr<GlDeletionQueue> deletions, const void* context);
    ~ImageDataBufferOpenGL() override;

    // Makes the texture and its frame buffer; false when the driver cannot
    // draw into them (the reason is logged once).
    bool ensureSurface() override;
    void beginDraw() override;
    void endDraw() override;

protected:
    bool doUnlock() override;

private:
    std::uint32_t m_framebuffer = 0;
    bool m_pixelsNewer = false;
    bool m_readBack = false;
    bool m_failed = false;
};

} // namespace Vantor
