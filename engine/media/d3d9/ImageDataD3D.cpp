/*
 * Lets the CPU reach a texture's pixels: a lock stores their address and pitch, an unlock drops
 * the address, and release gives up the texture, after which locks and unlocks fail.
 */
#include "engine/media/d3d9/ImageDataD3D.h"

namespace Vantor {

using namespace platform::d3d9;

ImageDataD3D::ImageDataD3D(std::shared_ptr<Texture> texture, std::string name, int width, int height, int textureWidth,
                           int textureHeight, std::weak_ptr<ImageManager> imageManager)
    : ImageData(std::move(name), width, height, textureWidth, textureHeight, std::move(imageManager)),
      m_texture(std::move(texture))
{
}

void ImageDataD3D::release()
{
    // A second release stops here, so the base class is not released twice for one texture.
    if (!m_texture)
        return;
    m_texture.reset();
    m_pixels = nullptr;
    ImageData::release();
}

void ImageDataD3D::setLocked(std::uint8_t* pixels, int pitch)
{
    m_pixels = pixels;
    if (pixels) {
        // A null address leaves the pitch and the modified mark as they were.
        setPitch(pitch);
        setModified(true);
    }
}

bool ImageDataD3D::doLock(bool readOnly)
{
    LockedRect locked;
    if (!m_texture || !succeeded(m_texture->lockRect(0, locked, nullptr, readOnly ? kLockReadOnly : 0u)))
        return false;
    setLocked(static_cast<std::uint8_t*>(locked.bits), locked.pitch);
    return true;
}

bool ImageDataD3D::doUnlock()
{
    if (!m_texture || !succeeded(m_texture->unlockRect(0)))
        return false;
    m_pixels = nullptr;
    return true;
}

} // namespace Vantor
