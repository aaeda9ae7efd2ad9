#pragma once
#include "engine/media/ImageData.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Vantor {

class GlDeletionQueue;

// Image data of the OpenGL renderer: the pixels live in system memory and
// reach a rectangle texture (coordinates in texels) when it is first drawn
// from, and again after every writable lock. It may be made and filled on
// any thread; its texture is touched on the renderer's thread only.
class ImageDataOpenGL : public ImageData {
public:
    ImageDataOpenGL(std::string name, int width, int height, int textureWidth, int textureHeight,
                    std::weak_ptr<ImageManager> imageManager, std::weak_ptr<GlDeletionQueue> deletions);
    ~ImageDataOpenGL() override;

    std::uint8_t* pixels() override;
    // Binds the texture to the texture target, made or brought up to date
    // from the pixels first. Renderer's thread.
    void bindTexture();
    // Samples the bound texture's nearest texel, or filters between texels
    // (as a new texture does). Renderer's thread, texture bound.
    void setNearest(bool nearest);
    std::uint32_t textureName() const { return m_texture; }

protected:
    bool doLock(bool readOnly) override;
    bool doUnlock() override { return true; }
    bool dirty() const { return m_dirty; }
    void setDirty(bool value) { m_dirty = value; }
    // The pixels, whatever the lock state.
    std::uint8_t* memory() { return reinterpret_cast<std::uint8_t*>(m_pixels.data()); }
    const std::weak_ptr<GlDeletionQueue>& deletions() const { return m_deletions; }

private:
    std::vector<std::uint32_t> m_pixels;
    std::uint32_t m_texture = 0;
    // The pixels may differ from the texture.
    bool m_dirty = true;
    bool m_nearest = false;
    std::weak_ptr<GlDeletionQueue> m_deletions;
};

} // namespace Vantor
