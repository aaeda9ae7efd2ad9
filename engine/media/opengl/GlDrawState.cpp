#include "engine/media/opengl/GlDrawState.h"

#include "engine/media/Vertex.h"
#include "engine/media/VertexBufferSlice.h"
#include "engine/media/opengl/ImageDataOpenGL.h"

#include <GL/glew.h>

namespace Vantor {

namespace {

constexpr std::uint32_t kOpaqueWhite = 0xFFFFFFFFu;

bool allOpaqueWhite(std::span<const Vertex> vertices)
{
    std::uint32_t all = kOpaqueWhite;
    for (const Vertex& vertex : vertices)
        all &= vertex.colour;
    return all == kOpaqueWhite;
}

} // namespace

void GlDrawState::reset()
{
    m_blend = kUnknownBlend;
    m_combine = Combine::kUnknown;
    m_scaleWidth = m_scaleHeight = 0;
}

void GlDrawState::setBlend(bool on, int mode, bool separateAlpha)
{
    const int blend = on ? mode : kNoBlend;
    if (blend == m_blend)
        return;
    m_blend = blend;
    if (!on) {
        glDisable(GL_BLEND);
        return;
    }
    glEnable(GL_BLEND);
    switch (mode) {
    case kBlendAlpha:
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glBlendEquation(GL_FUNC_ADD);
        break;
    case kBlendAdditive:
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        glBlendEquation(GL_FUNC_ADD);
        break;
    case kBlendMultiply:
        glBlendFunc(GL_ONE, GL_ONE);
        glBlendEquation(GL_FUNC_ADD);
        break;
    case kBlendCopy:
        glBlendFunc(GL_DST_COLOR, GL_ZERO);
        glBlendEquation(GL_FUNC_ADD);
        break;
    case kBlendCopyColor:
    case kBlendBuffer:
        glBlendFunc(GL_ONE, GL_ZERO);
        glBlendEquation(GL_FUNC_ADD);
        break;
    case kBlendAlphaMax:
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        if (separateAlpha)
            glBlendEquationSeparate(GL_FUNC_ADD, GL_MAX);
        else
            glBlendEquation(GL_FUNC_ADD);
        break;
    case kBlendKeepColour:
        glBlendFuncSeparate(GL_ZERO, GL_ONE, GL_ONE, GL_ZERO);
        glBlendEquation(GL_FUNC_ADD);
        break;
    default: break;
    }
}

void GlDrawState::setTexture(ImageDataOpenGL* image, std::span<const Vertex> vertices)
{
    if (!image) {
        setCombine(Combine::kNone);
        return;
    }
    image->bindTexture();
    // Rectangle textures take coordinates in texels.
    if (image->textureWidth() != m_scaleWidth || image->textureHeight() != m_scaleHeight) {
        m_scaleWidth = image->textureWidth();
        m_scaleHeight = image->textureHeight();
        glMatrixMode(GL_TEXTURE);
        glLoadIdentity();
        glScalef(static_cast<float>(m_scaleWidth), static_cast<float>(m_scaleHeight), 1.0f);
        glMatrixMode(GL_MODELVIEW);
    }
    if (image->alphaOnly())
        setCombine(Combine::kAlphaOnly);
    else
        setCombine(allOpaqueWhite(vertices) ? Combine::kReplace : Combine::kModulate);
}

void GlDrawState::setCombine(Combine combine)
{
    if (combine == m_combine)
        return;
    const bool textured = m_combine != Combine::kNone && m_combine != Combine::kUnknown;
    m_combine = combine;
    if (combine == Combine::kNone) {
        glDisable(GL_TEXTURE_RECTANGLE);
        return;
    }
    if (!textured)
        glEnable(GL_TEXTURE_RECTANGLE);
    switch (combine) {
    case Combine::kAlphaOnly:
        // Colour from the vertex, alpha from texture and vertex together.
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
        glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_REPLACE);
        glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB, GL_PRIMARY_COLOR);
        glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_MODULATE);
        glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA, GL_TEXTURE);
        glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_ALPHA, GL_PREVIOUS);
        break;
    case Combine::kReplace: glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE); break;
    default: glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE); break;
    }
}

} // namespace Vantor
