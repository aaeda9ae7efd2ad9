// Rendering to a texture, copying it into an image and reading the back
// buffer.
#include "oldengine/window/GraphicsWWinDX.h"
#include "oldengine/window/ImageWinDX.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace window {

using namespace platform::d3d9;

// Draws into a texture and copies pixels from the device to memory. beginRenderToTexture remembers
// the current target and sends drawing into a new texture of a size the device takes.
// endRenderToTexture must follow it, to close the bracket, put the old target back and copy the
// texture into an image. getBackBuffer reads the finished picture after drawing what is still
// held. Both copies go row by row, because a row of a locked surface may be longer in memory than
// its pixels.
void GraphicsWWinDX::textureSize(int32_t& width, int32_t& height) const
{
    textureSize(width, height, m_powerOfTwo, m_squareOnly, m_maxTextureWidth, m_maxTextureHeight);
}

void GraphicsWWinDX::textureSize(int32_t& width, int32_t& height, bool powerOfTwo, bool squareOnly, int32_t maxWidth,
                                 int32_t maxHeight)
{
    const auto roundUp = [](int32_t side, int32_t maximum) {
        // The search starts at 2, so a side of 1 becomes 2 and 100 becomes 128. When the next
        // power passes the maximum, the side stays as it was: 1500 with a maximum of 2000 remains
        // 1500.
        int32_t p = 2;
        while (p < side)
            p *= 2;
        return p > maximum ? side : p;
    };
    if (powerOfTwo) {
        width = roundUp(width, maxWidth);
        height = roundUp(height, maxHeight);
    }
    // This comes after the rounding, so the larger side is used in its rounded form: 100 by 50
    // becomes 128 by 64 and then 128 by 128.
    if (squareOnly && width != height)
        width = height = std::max(width, height);
}

Graphics* GraphicsWWinDX::beginRenderToTexture(int32_t& width, int32_t& height)
{
    // Within a paint, what it holds goes to the back buffer first; a bracket
    // of its own draws only into the texture.
    const bool ownBracket = m_drawingDepth == 0;
    if (!beginDrawing())
        return nullptr;
    // Turning the hold off makes submitQuad issue each quad at once, while the texture is the
    // target.
    if (ownBracket)
        m_holding = false;
    else
        drawNow();
    savedStates = saveState(savedStates);
    m_matrices.push();
    addRef();
    if (!m_device)
        return this;
    // The old target must be fetched before the new one is set, or endRenderToTexture would have
    // nothing to go back to.
    m_device->getRenderTarget(0, m_savedTarget);
    // Both sizes are references, so the caller gets back the size really used, which may be larger
    // than the one asked for.
    textureSize(width, height);
    std::shared_ptr<Texture> texture;
    // If the texture cannot be made, m_targetTexture is not set and the target stays the same.
    if (succeeded(
            m_device->createTexture(width, height, 1, kUsageRenderTarget, Format::A8R8G8B8, Pool::Default, texture))) {
        m_targetTexture = texture;
        m_targetWidth = width;
        m_targetHeight = height;
        std::shared_ptr<Surface> surface;
        if (succeeded(texture->getSurfaceLevel(0, surface)))
            m_device->setRenderTarget(0, surface);
    }
    renderingToTexture = true;
    return this;
}

void GraphicsWWinDX::endRenderToTexture(ImageBase* image, int32_t width, int32_t height)
{
    // The bracket is closed first, while the texture is still the target; only then does the old
    // target come back.
    dispose();
    if (m_device && m_savedTarget)
        m_device->setRenderTarget(0, m_savedTarget);
    m_savedTarget.reset();
    copyTextureToImage(image, width, height);
    renderingToTexture = false;
}

void GraphicsWWinDX::copyTextureToImage(ImageBase* image, int32_t width, int32_t height)
{
    // Moving the texture out empties the member on every path, so a copy that fails does not leave
    // the texture behind for the next one.
    std::shared_ptr<Texture> texture = std::move(m_targetTexture);
    if (!texture || !m_device || !image)
        return;
    std::shared_ptr<Surface> plain, level;
    int hr = m_device->createOffscreenPlainSurface(width, height, Format::A8R8G8B8, Pool::SystemMemory, plain);
    if (!succeeded(hr)) {
        log("Failed to create offscreen plain surface, hr = " + std::to_string(hr));
        return;
    }
    if (!succeeded(texture->getSurfaceLevel(0, level)))
        return;
    // A render target in the default pool cannot be locked for reading, so its pixels go through a
    // surface in system memory.
    m_device->getRenderTargetData(*level, *plain);
    LockedRect locked;
    hr = plain->lockRect(locked, nullptr, kLockReadOnly | kLockNoSysLock | kLockNoDirtyUpdate);
    if (!succeeded(hr)) {
        log("Failed to lock rect, Graphics::copyTextureToImage, hr = " + std::to_string(hr));
        return;
    }
    // getData may load the image and change its size, so the width and height are read after it.
    // Null skips the copy, but the surface is still unlocked below.
    uint32_t* pixels = image->getData();
    if (pixels) {
        // Only the part that the texture, the surface and the image share.
        const int32_t columns = std::min({m_targetWidth, plain->width(), image->width});
        const int32_t rows = std::min({m_targetHeight, plain->height(), image->height});
        for (int32_t row = 0; row < rows; ++row)
            std::memcpy(pixels + size_t(row) * size_t(image->width),
                        static_cast<const uint8_t*>(locked.bits) + size_t(row) * size_t(locked.pitch),
                        size_t(columns) * 4);
        image->markChanged();
    }
    plain->unlockRect();
    // An ImageWinDX takes over the texture itself. For another kind of image the local reference
    // ends here and the texture goes with it.
    if (auto* dx = dynamic_cast<ImageWinDX*>(image))
        dx->adoptTexture(std::move(texture));
}

void GraphicsWWinDX::getBackBuffer(int32_t, int32_t, int32_t width, int32_t height, uint32_t* pixels)
{
    if (!m_device || !pixels)
        return;
    // Held quads are not in the back buffer yet and would be missing from the pixels read.
    drawNow();
    std::shared_ptr<Surface> surface;
    int hr = m_device->getBackBuffer(surface);
    if (!succeeded(hr)) {
        log("Failed to get back buffer, hr = " + std::to_string(hr));
        return;
    }
    LockedRect locked;
    hr = surface->lockRect(locked, nullptr, kLockReadOnly | kLockNoSysLock | kLockNoDirtyUpdate);
    if (!succeeded(hr)) {
        log("Failed to lock rect, Graphics::getBackBuffer, hr = " + std::to_string(hr));
        return;
    }
    // The caller's rows are width pixels; only the part the back buffer has
    // is copied.
    const int32_t columns = std::min(width, surface->width());
    const int32_t rows = std::min(height, surface->height());
    // With a width of 800 over a back buffer of 640, each row gets 640 pixels and its last 160 are
    // left untouched. A negative width counts as no columns, since the cast to size_t would turn
    // it into a huge length.
    for (int32_t row = 0; row < rows; ++row)
        std::memcpy(pixels + size_t(row) * size_t(width),
                    static_cast<const uint8_t*>(locked.bits) + size_t(row) * size_t(locked.pitch),
                    size_t(std::max(columns, 0)) * 4);
    surface->unlockRect();
}

} // namespace window
