#pragma once
#include "engine/media/ImageData.h"
#include "platform/d3d9/Resources.h"

#include <memory>

namespace Vantor {

// Image data in a managed texture: its pixels survive a lost device.
class ImageDataD3D : public ImageData {
public:
    ImageDataD3D(std::shared_ptr<platform::d3d9::Texture> texture, std::string name, int width, int height,
                 int textureWidth, int textureHeight, std::weak_ptr<ImageManager> imageManager);

    void release() override;
    std::uint8_t* pixels() override { return m_pixels; }
    // None after release; an image buffer makes its texture again.
    virtual std::shared_ptr<platform::d3d9::Texture> texture() { return m_texture; }

protected:
    bool doLock(bool readOnly) override;
    bool doUnlock() override;
    // Where a lock put the pixels, and their pitch.
    void setLocked(std::uint8_t* pixels, int pitch);
    void setTexture(std::shared_ptr<platform::d3d9::Texture> texture) { m_texture = std::move(texture); }
    const std::shared_ptr<platform::d3d9::Texture>& currentTexture() const { return m_texture; }

private:
    std::uint8_t* m_pixels = nullptr;
    std::shared_ptr<platform::d3d9::Texture> m_texture;
};

} // namespace Vantor
