#include "engine/media/opengl/ImageDataOpenGL.h"

#include "engine/frame/core/Log.h"
#include "engine/media/opengl/GlDeletionQueue.h"
#include "platform/gl/GlContext.h"

#include <GL/glew.h>
#include <algorithm>

namespace Vantor {

namespace {

std::size_t pixelCount(int width, int height) { return static_cast<std::size_t>(width) * static_cast<std::size_t>(height); }

} // namespace

ImageDataOpenGL::ImageDataOpenGL(std::string name, int width, int height, int textureWidth, int textureHeight,
                                 std::weak_ptr<ImageManager> imageManager, std::weak_ptr<GlDeletionQueue> deletions,
                                 const void* context, bool keepsPixels)
    : ImageData(std::move(name), width, height, textureWidth, textureHeight, std::move(imageManager)),
      m_storedWidth(std::min(width + 1, textureWidth)), m_storedHeight(std::min(height + 1, textureHeight)),
      m_pixels(pixelCount(m_storedWidth, m_storedHeight)), m_keepsPixels(keepsPixels),
      m_deletions(std::move(deletions)), m_context(context)
{
    setPitch(m_storedWidth * kBytesPerPixel);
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
    if (m_pixels.size() != pixelCount(m_storedWidth, m_storedHeight) && !readBack())
        return false;
    if (!readOnly)
        m_dirty = true;
    return true;
}

bool ImageDataOpenGL::readBack()
{
    if (!platform::GlContext::isCurrentHere(m_context)) {
        log("RendererOpenGL: the pixels of \"%s\" are in its texture only, out of reach of this thread.",
            name().c_str());
        return false;
    }
    m_pixels.resize(pixelCount(m_storedWidth, m_storedHeight));
    platform::readTexture(GL_TEXTURE_2D, m_texture, m_pixels.data());
    m_keepsPixels = true;
    return true;
}

void ImageDataOpenGL::bindTexture()
{
    if (m_texture == 0) {
        glGenTextures(1, &m_texture);
        glBindTexture(GL_TEXTURE_2D, m_texture);
        // Filtered between texels of one level, held to the edge. The format
        // is left to the driver (GL_RGBA, not GL_RGBA8), which then keeps
        // the pixels in the order they come, blue first: a software driver
        // fills flat pictures by its cheap path only from textures of that
        // order, and draws into them by it only in that order.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, m_storedWidth, m_storedHeight, 0, GL_BGRA,
                     GL_UNSIGNED_INT_8_8_8_8_REV, m_pixels.data());
    } else {
        glBindTexture(GL_TEXTURE_2D, m_texture);
        if (!m_dirty)
            return;
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, m_storedWidth, m_storedHeight, GL_BGRA,
                        GL_UNSIGNED_INT_8_8_8_8_REV, m_pixels.data());
    }
    m_dirty = false;
    // A lock held across the upload still addresses the pixels.
    if (!m_keepsPixels && !isLocked())
        std::vector<std::uint32_t>().swap(m_pixels);
}

void ImageDataOpenGL::setNearest(bool nearest)
{
    if (nearest == m_nearest || m_texture == 0)
        return;
    m_nearest = nearest;
    const GLint filter = nearest ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
}

} // namespace Vantor
