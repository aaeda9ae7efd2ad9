/*
 * Pairs a texture that can be drawn into with a copy of its pixels that can be locked. After
 * drawing, the pixels go from the surface to the copy; after a writing lock, they go from the copy
 * to the surface. When the texture is gone, markRestored makes a new one and fills it from the
 * copy. The renderer is held weakly, so each device step first checks that it still exists.
 */
#include "engine/media/d3d9/ImageDataBufferD3D.h"

#include "engine/media/d3d9/RendererD3D.h"

namespace Vantor {

using namespace platform::d3d9;

ImageDataBufferD3D::ImageDataBufferD3D(std::weak_ptr<RendererD3D> renderer, std::string name,
                                       std::shared_ptr<Surface> surface, std::shared_ptr<Texture> texture,
                                       std::shared_ptr<Surface> copy, int width, int height, int textureWidth,
                                       int textureHeight, Format format, std::weak_ptr<ImageManager> imageManager)
    : BufferD3D(textureWidth, textureHeight, renderer, std::move(surface)),
      ImageDataD3D(std::move(texture), std::move(name), width, height, textureWidth, textureHeight,
                   std::move(imageManager)),
      m_renderer(std::move(renderer)), m_copy(std::move(copy)), m_format(format)
{
}

void ImageDataBufferD3D::endDraw()
{
    if (const std::shared_ptr<Texture>& texture = currentTexture())
        texture->addDirtyRect(nullptr);
    copyToSystemMemory();
}

void ImageDataBufferD3D::copyToSystemMemory()
{
    if (!surface())
        restoreSurface();
    std::shared_ptr<RendererD3D> renderer = m_renderer.lock();
    if (renderer && renderer->device() && surface() && m_copy)
        renderer->device()->getRenderTargetData(*surface(), *m_copy);
}

void ImageDataBufferD3D::release()
{
    ImageDataD3D::release();
    releaseSurface();
}

void ImageDataBufferD3D::markRestored()
{
    // Drops the pixel address but keeps the pitch.
    setLocked(nullptr, pitch());
    std::shared_ptr<RendererD3D> renderer = m_renderer.lock();
    if (!renderer || !renderer->device() || !m_copy)
        return;
    int width = this->ImageData::width(), height = this->ImageData::height();
    renderer->adjustTextureSize(width, height);
    std::shared_ptr<Texture> texture;
    if (!succeeded(
            renderer->device()->createTexture(width, height, 1, kUsageRenderTarget, m_format, Pool::Default, texture))
        || !texture)
        return;
    std::shared_ptr<Surface> level;
    if (!succeeded(texture->getSurfaceLevel(0, level)))
        return;
    setTexture(texture);
    setSurface(level);
    // The base counts as restored only once the old pixels are in the new texture.
    if (succeeded(renderer->device()->updateSurface(*m_copy, *level)))
        ImageDataD3D::markRestored();
}

std::shared_ptr<Texture> ImageDataBufferD3D::texture()
{
    // A released texture is rebuilt on first use; the result is still null if that fails.
    if (!currentTexture())
        markRestored();
    return currentTexture();
}

bool ImageDataBufferD3D::doLock(bool readOnly)
{
    // Remembered for doUnlock, which uploads nothing after a read-only lock.
    m_readOnly = readOnly;
    LockedRect locked;
    if (!m_copy || !succeeded(m_copy->lockRect(locked, nullptr, readOnly ? kLockReadOnly : 0u)))
        return false;
    setLocked(static_cast<std::uint8_t*>(locked.bits), locked.pitch);
    return true;
}

bool ImageDataBufferD3D::doUnlock()
{
    if (!m_copy || !succeeded(m_copy->unlockRect()))
        return false;
    setLocked(nullptr, pitch());
    std::shared_ptr<RendererD3D> renderer = m_renderer.lock();
    // With nothing written or no device to write to, releasing the copy's lock is already success.
    if (!renderer || !renderer->device() || m_readOnly)
        return true;
    if (!surface())
        restoreSurface();
    return surface() && succeeded(renderer->device()->updateSurface(*m_copy, *surface()));
}

} // namespace Vantor
