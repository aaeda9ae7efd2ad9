#include "engine/media/opengl/ImageDataOpenGL.h"

#include "engine/media/opengl/GlDeletionQueue.h"

#include <GL/glew.h>

namespace Vantor {

ImageDataOpenGL::ImageDataOpenGL(std::string name, int width, int height, int textureWidth, int textureHeight,
                                 std::weak_ptr<ImageManager> imageManager, std::weak_ptr<GlDeletionQueue> deletions)
    : ImageData(std::move(name), width, height, textureWidth, textureHeight, std::move(imageManager)),
      m_pixels(static_cast<std::size_t>(textureWidth) * static_cast<std::size_t>(textureHeight)),
      m_deletions(std::move(deletions))
{
    setPitch(textureWidth * kBytesPerPixel);
}

ImageDataOpenGL::~ImageDataOpenGL()
{
    // Without a renderer its context, and every texture with it, is gone.
    if (m_texture != 0) {
        if (auto deletions = m_deletions.lock())
            deletions->deleteTexture(m_texture);
    }
}

std::uint8_t* ImageDataOpenGL::pixels() { return isLocked() ? memory() : nullptr; }

bool ImageDataOpenGL::doLock(bool readOnly)
{
    if (!readOnly)
        m_dirty = true;
    return true;
}

void ImageDataOpenGL::bindTexture()
{
    if (m_texture == 0) {
        glGenTextures(1, &m_texture);
        glBindTexture(GL_TEXTURE_RECTANGLE, m_texture);
        glTexImage2D(GL_TEXTURE_RECTANGLE, 0, GL_RGBA8, textureWidth(), textureHeight(), 0, GL_BGRA,
                     GL_UNSIGNED_INT_8_8_8_8_REV, m_pixels.data());
        m_dirty = false;
        return;
    }
    glBindTexture(GL_TEXTURE_RECTANGLE, m_texture);
    if (m_dirty) {
        glTexSubImage2D(GL_TEXTURE_RECTANGLE, 0, 0, 0, textureWidth(), textureHeight(), GL_BGRA,
                        GL_UNSIGNED_INT_8_8_8_8_REV, m_pixels.data());
        m_dirty = false;
    }
}

void ImageDataOpenGL::setNearest(bool nearest)
{
    if (nearest == m_nearest || m_texture == 0)
        return;
    m_nearest = nearest;
    const GLint filter = nearest ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_RECTANGLE, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_RECTANGLE, GL_TEXTURE_MAG_FILTER, filter);
}

} // namespace Vantor
