// The device's render, stage and sampler states and transforms, kept as
// set, and how they are applied to GL before a draw.
#include "platform/d3d9/GlDevice.h"

#include <GL/glew.h>
#include <algorithm>
#include <cstring>

namespace platform::d3d9 {

namespace {

constexpr std::size_t index(RenderState state) { return static_cast<std::size_t>(state); }
constexpr std::size_t index(StageState state) { return static_cast<std::size_t>(state); }
constexpr std::size_t index(SamplerState state) { return static_cast<std::size_t>(state); }

// Unknown factors fall back to GL_ONE.
GLenum glBlend(std::uint32_t blend)
{
    switch (blend) {
    case kBlendZero: return GL_ZERO;
    case kBlendOne: return GL_ONE;
    case kBlendSrcColor: return GL_SRC_COLOR;
    case kBlendInvSrcColor: return GL_ONE_MINUS_SRC_COLOR;
    case kBlendSrcAlpha: return GL_SRC_ALPHA;
    case kBlendInvSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
    case kBlendDestAlpha: return GL_DST_ALPHA;
    case kBlendInvDestAlpha: return GL_ONE_MINUS_DST_ALPHA;
    case kBlendDestColor: return GL_DST_COLOR;
    case kBlendInvDestColor: return GL_ONE_MINUS_DST_COLOR;
    default: return GL_ONE;
    }
}

GLenum glBlendOp(std::uint32_t op)
{
    switch (op) {
    case kOpSubtract: return GL_FUNC_SUBTRACT;
    case kOpRevSubtract: return GL_FUNC_REVERSE_SUBTRACT;
    case kOpMin: return GL_MIN;
    case kOpMax: return GL_MAX;
    default: return GL_FUNC_ADD;
    }
}

GLenum glCompare(std::uint32_t compare)
{
    // The table is indexed by distance from kCmpNever, so it must keep the order of the kCmp
    // constants: kCmpNever gives entry 0. Values outside the range would read past it and are
    // answered with GL_ALWAYS, which lets everything pass.
    static const GLenum kFunctions[] = {GL_NEVER,   GL_LESS,     GL_EQUAL,  GL_LEQUAL,
                                        GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
    return compare >= kCmpNever && compare <= kCmpAlways ? kFunctions[compare - kCmpNever] : GL_ALWAYS;
}

GLenum glStencilOperation(std::uint32_t op)
{
    // Operations not listed here act as keep, leaving the stencil value unchanged.
    switch (op) {
    case kStencilZero: return GL_ZERO;
    case kStencilReplace: return GL_REPLACE;
    default: return GL_KEEP;
    }
}

// With a single stage there is no earlier result, so an argument other than the texture means the
// interpolated vertex colour.
GLenum glSource(std::uint32_t arg) { return arg == kArgTexture ? GL_TEXTURE : GL_PRIMARY_COLOR; }

// One half of the texture stage: colour or alpha.
void applyCombine(GLenum combine, GLenum source0, GLenum source1, GLenum scale, std::uint32_t op, std::uint32_t arg1,
                  std::uint32_t arg2)
{
    // Modulate multiplies both sources, while GL_REPLACE reads source 0 alone. That is why
    // selecting the second argument moves it into first.
    GLenum mode = GL_MODULATE;
    GLenum first = glSource(arg1), second = glSource(arg2);
    float factor = 1.0f;
    switch (op) {
    case kOpSelectArg1: mode = GL_REPLACE; break;
    case kOpSelectArg2:
        mode = GL_REPLACE;
        first = second;
        break;
    // The doubling is done by GL's output scale: 0.5 * 0.5 * 2 gives 0.5. The scale is set on each
    // call, so a factor of 2 does not linger into a later plain modulate.
    case kOpModulate2x: factor = 2.0f; break;
    case kOpModulate: break;
    // Other operations, a disabled stage among them, pass the vertex colour through and leave the
    // texture out.
    default:
        mode = GL_REPLACE;
        first = GL_PRIMARY_COLOR;
        break;
    }
    glTexEnvi(GL_TEXTURE_ENV, combine, static_cast<GLint>(mode));
    glTexEnvi(GL_TEXTURE_ENV, source0, static_cast<GLint>(first));
    glTexEnvi(GL_TEXTURE_ENV, source1, static_cast<GLint>(second));
    glTexEnvf(GL_TEXTURE_ENV, scale, factor);
}

// Plain row-major product. With row vectors the result applies a first and then b, so the argument
// order matters. The sums go into a separate matrix, which lets a caller assign the result back to
// one of the arguments.
Matrix multiply(const Matrix& a, const Matrix& b)
{
    Matrix result{};
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += a[static_cast<std::size_t>(row * 4 + k)] * b[static_cast<std::size_t>(k * 4 + column)];
            result[static_cast<std::size_t>(row * 4 + column)] = sum;
        }
    return result;
}

} // namespace

// Puts the device back to its starting states and lets go of the bound texture, stream and
// indices, so it holds no reference to them. The back buffer must exist already, because the
// scissor takes its size.
void GlDevice::setDefaultStates()
{
    // Zero is the start value of whatever is not set below, which leaves blending, alpha test,
    // scissor test and stencil off.
    m_renderStates.fill(0);
    m_renderStates[index(RenderState::ZEnable)] = m_parameters.enableAutoDepthStencil ? 1 : 0;
    m_renderStates[index(RenderState::ZWriteEnable)] = 1;
    m_renderStates[index(RenderState::Lighting)] = 1;
    m_renderStates[index(RenderState::CullMode)] = kCullCounterClockwise;
    m_renderStates[index(RenderState::ColorVertex)] = 1;
    m_renderStates[index(RenderState::SrcBlend)] = kBlendOne;
    // Source one and destination zero simply overwrite the target, even if blending is switched on
    // before the factors are set.
    m_renderStates[index(RenderState::DestBlend)] = kBlendZero;
    m_renderStates[index(RenderState::BlendOp)] = kOpAdd;
    m_renderStates[index(RenderState::SrcBlendAlpha)] = kBlendOne;
    m_renderStates[index(RenderState::DestBlendAlpha)] = kBlendZero;
    m_renderStates[index(RenderState::BlendOpAlpha)] = kOpAdd;
    m_renderStates[index(RenderState::AlphaFunc)] = kCmpAlways;
    m_renderStates[index(RenderState::StencilFunc)] = kCmpAlways;
    m_renderStates[index(RenderState::StencilMask)] = 0xFFFFFFFFu;
    m_renderStates[index(RenderState::StencilFail)] = kStencilKeep;
    m_renderStates[index(RenderState::StencilZFail)] = kStencilKeep;
    m_renderStates[index(RenderState::StencilPass)] = kStencilKeep;
    const float pointSize = 1.0f;
    // The state array holds integers, so the float is stored by its bits: 1.0f becomes 0x3F800000.
    // applyBlending reads it back the same way.
    std::memcpy(&m_renderStates[index(RenderState::PointSize)], &pointSize, sizeof pointSize);
    m_stageStates[index(StageState::ColorOp)] = kOpModulate;
    m_stageStates[index(StageState::ColorArg1)] = kArgTexture;
    m_stageStates[index(StageState::ColorArg2)] = kArgCurrent;
    // By default colour is texture times vertex colour, while alpha comes from the texture alone.
    m_stageStates[index(StageState::AlphaOp)] = kOpSelectArg1;
    m_stageStates[index(StageState::AlphaArg1)] = kArgTexture;
    m_stageStates[index(StageState::AlphaArg2)] = kArgCurrent;
    m_samplerStates[index(SamplerState::MagFilter)] = kFilterPoint;
    m_samplerStates[index(SamplerState::MinFilter)] = kFilterPoint;
    m_samplerStates[index(SamplerState::MipFilter)] = kFilterNone;
    m_samplerStates[index(SamplerState::AddressU)] = kAddressWrap;
    m_samplerStates[index(SamplerState::AddressV)] = kAddressWrap;
    m_world = m_view = m_projection = kIdentity;
    m_scissor = {0, 0, m_backBuffer->width(), m_backBuffer->height()};
    m_texture.reset();
    m_stream.reset();
    m_indices.reset();
    // GL may still hold the earlier states, so the next draw has to send them all again.
    m_blendDirty = true;
}

int GlDevice::setRenderState(RenderState state, std::uint32_t value)
{
    if (state >= RenderState::Count)
        return kInvalidCall;
    // Setting a state to the value it already has keeps the flag down and spares the next draw the
    // whole block of GL calls in applyBlending.
    if (m_renderStates[index(state)] != value) {
        m_renderStates[index(state)] = value;
        m_blendDirty = true;
    }
    return kOk;
}

std::uint32_t GlDevice::renderState(RenderState state) const
{
    return state < RenderState::Count ? m_renderStates[index(state)] : 0u;
}

int GlDevice::setTextureStageState(int stage, StageState state, std::uint32_t value)
{
    // Only stage 0 exists, so the array needs no stage index. No flag is raised, because
    // applyTexture sends these values at each draw with a texture bound.
    if (stage != 0 || state >= StageState::Count)
        return kInvalidCall;
    m_stageStates[index(state)] = value;
    return kOk;
}

int GlDevice::setSamplerState(int sampler, SamplerState state, std::uint32_t value)
{
    if (sampler != 0 || state >= SamplerState::Count)
        return kInvalidCall;
    m_samplerStates[index(state)] = value;
    return kOk;
}

// The matrices are only stored; applyTransform multiplies them at each draw. A kind other than
// world or view is taken as the projection.
int GlDevice::setTransform(TransformKind kind, const Matrix& matrix)
{
    switch (kind) {
    case TransformKind::World: m_world = matrix; break;
    case TransformKind::View: m_view = matrix; break;
    default: m_projection = matrix; break;
    }
    return kOk;
}

int GlDevice::setScissorRect(const Rect& area)
{
    m_scissor = area;
    // The scissor is sent by applyBlending, so it shares that flag despite the name.
    m_blendDirty = true;
    return kOk;
}

int GlDevice::setTexture(int stage, const std::shared_ptr<Texture>& texture)
{
    // The class is checked here once so that applyTexture can use a plain static cast. A null
    // texture is allowed and unbinds the stage.
    if (stage != 0 || (texture && !dynamic_cast<GlTexture*>(texture.get())))
        return kInvalidCall;
    m_texture = texture;
    return kOk;
}

// The same check serves the static casts in the draw calls. A null buffer or a stride of 0 is
// accepted here, but prepareDraw then refuses to draw.
int GlDevice::setStreamSource(int stream, const std::shared_ptr<VertexBuffer>& buffer, int offset, int stride)
{
    if (stream != 0 || offset < 0 || stride < 0 || (buffer && !dynamic_cast<GlVertexBuffer*>(buffer.get())))
        return kInvalidCall;
    m_stream = buffer;
    m_streamOffset = offset;
    m_streamStride = stride;
    return kOk;
}

int GlDevice::setIndices(const std::shared_ptr<IndexBuffer>& buffer)
{
    if (buffer && !dynamic_cast<GlIndexBuffer*>(buffer.get()))
        return kInvalidCall;
    m_indices = buffer;
    return kOk;
}

int GlDevice::setVertexDeclaration(const std::shared_ptr<VertexDeclaration>& declaration)
{
    m_declaration = declaration;
    return kOk;
}

// Sends blending, culling, scissor, alpha test, stencil and point states to GL, all behind one
// flag. The flag is cleared at the start, so the context must already be current or the changes
// would be lost.
void GlDevice::applyBlending()
{
    if (!m_blendDirty)
        return;
    m_blendDirty = false;
    const auto state = [this](RenderState which) { return m_renderStates[index(which)]; };
    if (state(RenderState::AlphaBlendEnable)) {
        glEnable(GL_BLEND);
        // If the driver lacks separate blending, the colour factors and operation serve for alpha
        // as well.
        if (state(RenderState::SeparateAlphaBlendEnable) && m_caps.separateAlphaBlend) {
            glBlendFuncSeparate(glBlend(state(RenderState::SrcBlend)), glBlend(state(RenderState::DestBlend)),
                                glBlend(state(RenderState::SrcBlendAlpha)),
                                glBlend(state(RenderState::DestBlendAlpha)));
            glBlendEquationSeparate(glBlendOp(state(RenderState::BlendOp)),
                                    glBlendOp(state(RenderState::BlendOpAlpha)));
        } else {
            glBlendFunc(glBlend(state(RenderState::SrcBlend)), glBlend(state(RenderState::DestBlend)));
            glBlendEquation(glBlendOp(state(RenderState::BlendOp)));
        }
    } else {
        glDisable(GL_BLEND);
    }
    const std::uint32_t cull = state(RenderState::CullMode);
    if (cull == kCullNone) {
        glDisable(GL_CULL_FACE);
    } else {
        // The device's windings are seen with y down, as OpenGL sees them
        // in frame buffers drawn upside down.
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        // Culling counter-clockwise keeps clockwise triangles. Drawing upside down turns those
        // into counter-clockwise ones for GL, so GL_CCW is the front and GL_BACK removes the
        // others.
        glFrontFace(cull == kCullCounterClockwise ? GL_CCW : GL_CW);
    }
    if (state(RenderState::ScissorTestEnable)) {
        glEnable(GL_SCISSOR_TEST);
        // The top goes in unflipped where GL expects the bottom edge, because row 0 of an
        // upside-down target is GL's lowest row. GL rejects a negative size, so an inverted
        // rectangle becomes an empty one.
        glScissor(m_scissor.left, m_scissor.top, std::max(0, m_scissor.right - m_scissor.left),
                  std::max(0, m_scissor.bottom - m_scissor.top));
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    if (state(RenderState::AlphaTestEnable)) {
        glEnable(GL_ALPHA_TEST);
        // The reference is a byte and GL wants 0 to 1: 0x80 becomes 128 / 255, about 0.502. Higher
        // bits are ignored.
        glAlphaFunc(glCompare(state(RenderState::AlphaFunc)),
                    static_cast<float>(state(RenderState::AlphaRef) & 0xFFu) / 255.0f);
    } else {
        glDisable(GL_ALPHA_TEST);
    }
    if (state(RenderState::StencilEnable)) {
        glEnable(GL_STENCIL_TEST);
        glStencilFunc(glCompare(state(RenderState::StencilFunc)), static_cast<GLint>(state(RenderState::StencilRef)),
                      state(RenderState::StencilMask));
        glStencilOp(glStencilOperation(state(RenderState::StencilFail)),
                    glStencilOperation(state(RenderState::StencilZFail)),
                    glStencilOperation(state(RenderState::StencilPass)));
    } else {
        glDisable(GL_STENCIL_TEST);
    }
    // Both stay off here whatever ZEnable and Lighting hold.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    float pointSize = 1.0f;
    // Converting the integer instead of copying its bits would turn a stored 1.0f into 1065353216.
    std::memcpy(&pointSize, &m_renderStates[index(RenderState::PointSize)], sizeof pointSize);
    glPointSize(pointSize);
    if (state(RenderState::PointSpriteEnable)) {
        glEnable(GL_POINT_SPRITE);
        glTexEnvi(GL_POINT_SPRITE, GL_COORD_REPLACE, GL_TRUE);
    } else {
        glDisable(GL_POINT_SPRITE);
    }
}

void GlDevice::applyTransform(int width, int height)
{
    // One PositionT element marks the vertices as given in pixels, and the three transforms are
    // then left out.
    const bool pretransformed = m_declaration
        && std::any_of(m_declaration->elements().begin(), m_declaration->elements().end(),
                       [](const VertexElement& e) { return e.usage == DeclUsage::PositionT; });
    Matrix matrix;
    if (pretransformed) {
        matrix = kIdentity;
        // Maps pixels to clip space with y down: at 640x480, x = 0 gives -1 and x = 640 gives 1,
        // while y = 0 gives 1 and y = 480 gives -1.
        matrix[0] = 2.0f / static_cast<float>(width);
        matrix[5] = -2.0f / static_cast<float>(height);
        matrix[12] = -1.0f;
        matrix[13] = 1.0f;
    } else {
        matrix = multiply(multiply(m_world, m_view), m_projection);
    }
    // Pixel centres lie on whole coordinates here, half a pixel off
    // OpenGL's; then every target is drawn upside down so that its first
    // row in memory is the top one.
    Matrix correction = kIdentity;
    // Clip space is 2 wide, so half a pixel is 1 / width. At width 640 a pretransformed x of 0
    // lands on -1 + 1/640, which is window position 0.5, the centre of the first pixel.
    correction[12] = 1.0f / static_cast<float>(width);
    correction[5] = -1.0f;
    correction[13] = 1.0f / static_cast<float>(height);
    // The correction must come last, since it works on the projected position. GL multiplies the
    // translation by w, so the shift stays half a pixel after the perspective divide.
    matrix = multiply(matrix, correction);
    glMatrixMode(GL_PROJECTION);
    // Row-major with row vectors reads as OpenGL's column-major with columns.
    glLoadMatrixf(matrix.data());
    // The whole transform sits in the projection matrix, so the other one must be identity or it
    // would be applied on top.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

// Without a texture the stage states have no effect, and fragments take the vertex colour alone.
// With one, its filters and addressing are passed along at bind time, then the combiner is set for
// colour and alpha separately.
void GlDevice::applyTexture()
{
    auto* texture = static_cast<GlTexture*>(m_texture.get());
    if (!texture) {
        glDisable(GL_TEXTURE_2D);
        return;
    }
    glEnable(GL_TEXTURE_2D);
    texture->bind(m_samplerStates[index(SamplerState::MagFilter)], m_samplerStates[index(SamplerState::MinFilter)],
                  m_samplerStates[index(SamplerState::AddressU)], m_samplerStates[index(SamplerState::AddressV)]);
    // The combine settings below count only in GL_COMBINE mode.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    applyCombine(GL_COMBINE_RGB, GL_SOURCE0_RGB, GL_SOURCE1_RGB, GL_RGB_SCALE,
                 m_stageStates[index(StageState::ColorOp)], m_stageStates[index(StageState::ColorArg1)],
                 m_stageStates[index(StageState::ColorArg2)]);
    applyCombine(GL_COMBINE_ALPHA, GL_SOURCE0_ALPHA, GL_SOURCE1_ALPHA, GL_ALPHA_SCALE,
                 m_stageStates[index(StageState::AlphaOp)], m_stageStates[index(StageState::AlphaArg1)],
                 m_stageStates[index(StageState::AlphaArg2)]);
}

} // namespace platform::d3d9
