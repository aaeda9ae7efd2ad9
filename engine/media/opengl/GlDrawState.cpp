/*
 * Remembers the blending, combine mode and coordinate scale last set, and calls OpenGL only for
 * what differs. For each batch setBlend and setTexture choose the state; setTexture hands its
 * choice to setCombine, which uses the batch programs or the fixed function. Other code that
 * changes the same OpenGL state must be followed by reset, or the remembered values no longer
 * hold.
 */
#include "engine/media/opengl/GlDrawState.h"

#include "engine/media/Vertex.h"
#include "engine/media/VertexBufferSlice.h"
#include "engine/media/opengl/ImageDataOpenGL.h"

#include <GL/glew.h>

namespace Vantor {

namespace {

constexpr std::uint32_t kOpaqueWhite = 0xFFFFFFFFu;

// ANDing keeps a bit only if every vertex has it: one colour of 0x80FFFFFF makes the result differ
// from white. An empty span counts as white.
bool allOpaqueWhite(std::span<const Vertex> vertices)
{
    std::uint32_t all = kOpaqueWhite;
    for (const Vertex& vertex : vertices)
        all &= vertex.colour;
    return all == kOpaqueWhite;
}

} // namespace

// m_combine may keep its old value, because it is not trusted until m_combineKnown is true again.
// The zero scales make the first textured batch load its own factors.
void GlDrawState::reset()
{
    m_blend = kUnknownBlend;
    m_combineKnown = false;
    m_scaleX = m_scaleY = 0.0f;
}

void GlDrawState::setBlend(bool on, int mode, bool separateAlpha)
{
    // On and mode fold into one value for the comparison, so the mode passed with blending off
    // does not matter. Modes must not be -1 or -2, which stand for off and unknown.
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
        // Each case sets the equation as well as the factors, because kBlendAlphaMax may have left
        // a separate one for alpha.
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
        // GL_MAX ignores the blend factors: source alpha 0.25 over 0.5 leaves 0.5. Without a
        // separate equation this draws as kBlendAlpha does.
        if (separateAlpha)
            glBlendEquationSeparate(GL_FUNC_ADD, GL_MAX);
        else
            glBlendEquation(GL_FUNC_ADD);
        break;
    case kBlendKeepColour:
        // Colour takes zero of the source and all of the target, so it stays; alpha is replaced by
        // the source's.
        glBlendFuncSeparate(GL_ZERO, GL_ONE, GL_ONE, GL_ZERO);
        glBlendEquation(GL_FUNC_ADD);
        break;
    default: break;
    }
}

void GlDrawState::setTexture(ImageDataOpenGL* image, std::span<const Vertex> vertices, bool nearest)
{
    if (!image) {
        // Passing the present scales back keeps them on record, so a later batch of the same
        // picture need not reload the texture matrix.
        setCombine(Combine::kNone, m_scaleX, m_scaleY);
        return;
    }
    image->bindTexture();
    image->setNearest(nearest);
    Combine combine = Combine::kAlphaOnly;
    if (!image->alphaOnly())
        combine = allOpaqueWhite(vertices) ? Combine::kReplace : Combine::kModulate;
    setCombine(combine, image->coordinateScaleX(), image->coordinateScaleY());
}

void GlDrawState::setCombine(Combine combine, float scaleX, float scaleY)
{
    const bool sameScale = scaleX == m_scaleX && scaleY == m_scaleY;
    if (m_combineKnown && combine == m_combine && sameScale)
        return;
    if (m_programs) {
        m_programs->use(combine, scaleX, scaleY);
    } else {
        if (!sameScale) {
            glMatrixMode(GL_TEXTURE);
            // Starting from identity keeps factors from piling up: 0.5 set after 0.5 would
            // otherwise scale by 0.25. The matrix mode then goes back to modelview for later
            // matrix calls.
            glLoadIdentity();
            glScalef(scaleX, scaleY, 1.0f);
            glMatrixMode(GL_MODELVIEW);
        }
        if (!m_combineKnown || combine != m_combine)
            setFixedFunctionCombine(combine);
    }
    m_combineKnown = true;
    m_combine = combine;
    m_scaleX = scaleX;
    m_scaleY = scaleY;
}

void GlDrawState::setFixedFunctionCombine(Combine combine)
{
    // This reads the state of the batch before, so setCombine must record the new one only after
    // this call.
    const bool textured = m_combineKnown && m_combine != Combine::kNone;
    if (combine == Combine::kNone) {
        glDisable(GL_TEXTURE_2D);
        return;
    }
    if (!textured)
        glEnable(GL_TEXTURE_2D);
    switch (combine) {
    case Combine::kAlphaOnly:
        // Colour from the vertex, alpha from texture and vertex together.
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
        glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_REPLACE);
        glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB, GL_PRIMARY_COLOR);
        // Texture alpha 0.5 with vertex alpha 0.5 gives 0.25; on the first texture unit
        // GL_PREVIOUS is the vertex colour.
        glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_MODULATE);
        glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA, GL_TEXTURE);
        glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_ALPHA, GL_PREVIOUS);
        break;
    case Combine::kReplace: glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE); break;
    default: glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE); break;
    }
}

} // namespace Vantor
