/*
 * Lets drawing go into an image's texture through a frame buffer object and keeps the pixels in
 * memory in step when they were written. ensureSurface must have succeeded before beginDraw, and
 * endDraw closes the pass. An unlock marks the pixels as newer, beginDraw turns that mark into a
 * decision to read back, and endDraw carries it out and clears both flags.
 */
#include "engine/media/opengl/ImageDataBufferOpenGL.h"

#include "engine/frame/core/Log.h"
#include "engine/media/opengl/GlDeletionQueue.h"

#include <GL/glew.h>

namespace Vantor {

ImageDataBufferOpenGL::ImageDataBufferOpenGL(std::weak_ptr<Renderer> renderer, std::string name, int width, int height,
                                             int textureWidth, int textureHeight,
                                             std::weak_ptr<ImageManager> imageManager,
                                             std::weak_ptr<GlDeletionQueue> deletions, const void* context)
    : ImageDataOpenGL(std::move(name), width, height, textureWidth, textureHeight, std::move(imageManager),
                      std::move(deletions), context, true),
      iRenderTarget(textureWidth, textureHeight, std::move(renderer))
{
}

ImageDataBufferOpenGL::~ImageDataBufferOpenGL()
{
    // The name is queued instead of deleted here, since this may run on a thread without a
    // context.
    if (m_framebuffer != 0) {
        if (auto queue = deletions().lock())
            queue->deleteFramebuffer(m_framebuffer);
    }
}

bool ImageDataBufferOpenGL::doUnlock()
{
    m_pixelsNewer = true;
    return true;
}

bool ImageDataBufferOpenGL::ensureSurface()
{
    if (m_framebuffer != 0)
        return true;
    // A failure is remembered, so later calls neither try again nor log again.
    if (m_failed)
        return false;
    // The texture has to exist before its name can be attached below.
    bindTexture();
    glGenFramebuffers(1, &m_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, textureName(), 0);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status == GL_FRAMEBUFFER_COMPLETE)
        return true;
    log("RendererOpenGL: cannot draw into image \"%s\" (frame buffer status 0x%x).", name().c_str(), status);
    glDeleteFramebuffers(1, &m_framebuffer);
    m_framebuffer = 0;
    m_failed = true;
    return false;
}

void ImageDataBufferOpenGL::beginDraw()
{
    // Pixels written since the last pass are the picture to draw over.
    if (dirty())
        bindTexture();
    m_readBack = m_pixelsNewer;
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
}

void ImageDataBufferOpenGL::endDraw()
{
    // Reading back must come before frame buffer 0 is bound, or the pixels would come from the
    // default one. Passes with no unlock since the last read-back skip this transfer.
    if (m_readBack) {
        // Whoever wrote the pixels reads them again: keep them current.
        glReadPixels(0, 0, storedWidth(), storedHeight(), GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, memory());
        m_pixelsNewer = false;
        m_readBack = false;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

} // namespace Vantor
