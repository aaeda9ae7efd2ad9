#pragma once
#include "engine/media/ImageData.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Vantor {

class GlDeletionQueue;

// Image data of the OpenGL renderer: the pixels live in system memory and
// reach a 2D texture when it is first drawn from, and again after every writable lock. It may be made and filled on
// any thread; its texture is touched on the renderer's thread only.
//
// The driver keeps its own copy of every texture, in process memory on a
// software rasteriser, so two copies of each picture would stay for as long
// as it lives. Most pictures are never touched again once drawn: their
// pixels go with the first upload, and a later lock reads them back from
// the texture, which takes the renderer's thread (its context current); on
// any other thread such a lock fails. Pixels locked again after they came
// back stay from then on, since whoever locks a picture once tends to do it
// again. Image buffers always keep theirs (see ImageDataBufferOpenGL).
//
// Texture coordinates run over a square texture, but nothing ever reads or
// writes past the picture and the one row and column of transparent pixels
// beyond it: only that part is stored, here and in the driver, and a batch's
// coordinates are scaled to it. Reads past it are held to its edge.
class ImageDataOpenGL : public ImageData {
public:
    ImageDataOpenGL(std::string name, int width, int height, int textureWidth, int textureHeight,
                    std::weak_ptr<ImageManager> imageManager, std::weak_ptr<GlDeletionQueue> deletions,
                    const void* context, bool keepsPixels = false);
    ~ImageDataOpenGL() override;

    std::uint8_t* pixels() override;
    // Binds the texture to the texture target, made or brought up to date
    // from the pixels first. Renderer's thread.
    void bindTexture();
    // Samples the bound texture's nearest texel, or filters between texels
    // (as a new texture does). Renderer's thread, texture bound.
    void setNearest(bool nearest);
    std::uint32_t textureName() const { return m_texture; }
    // The factors from texture coordinates over the square texture to
    // coordinates over the stored part.
    float coordinateScaleX() const { return static_cast<float>(textureWidth()) / static_cast<float>(m_storedWidth); }
    float coordinateScaleY() const { return static_cast<float>(textureHeight()) / static_cast<float>(m_storedHeight); }
    // Whether the pixels are in system memory now.
    bool holdsPixels() const { return !m_pixels.empty(); }

protected:
    bool doLock(bool readOnly) override;
    bool doUnlock() override { return true; }
    bool dirty() const { return m_dirty; }
    void setDirty(bool value) { m_dirty = value; }
    // The pixels, whatever the lock state.
    std::uint8_t* memory() { return reinterpret_cast<std::uint8_t*>(m_pixels.data()); }
    const std::weak_ptr<GlDeletionQueue>& deletions() const { return m_deletions; }
    // The stored part of the texture, from its top-left corner.
    int storedWidth() const { return m_storedWidth; }
    int storedHeight() const { return m_storedHeight; }

private:
    // The pixels back from the texture; false without a context here.
    bool readBack();

    int m_storedWidth;
    int m_storedHeight;
    std::vector<std::uint32_t> m_pixels;
    std::uint32_t m_texture = 0;
    // The pixels may differ from the texture.
    bool m_dirty = true;
    bool m_nearest = false;
    // The pixels stay in system memory after an upload.
    bool m_keepsPixels;
    std::weak_ptr<GlDeletionQueue> m_deletions;
    // The renderer's context (its SDL handle), which holds the texture.
    const void* m_context;
};

} // namespace Vantor
