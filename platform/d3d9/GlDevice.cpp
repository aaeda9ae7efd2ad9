#include "platform/d3d9/GlDevice.h"

#include "platform/gl/GlContext.h"
#include "platform/window/Cursor.h"
#include "platform/window/PictureFit.h"
#include "platform/window/VideoSystem.h"
#include "platform/window/Window.h"

#include <GL/glew.h>
#include <SDL.h>
#include <algorithm>
#include <cstring>

namespace platform::d3d9 {

namespace {

constexpr std::size_t index(RenderState state) { return static_cast<std::size_t>(state); }
constexpr std::size_t index(StageState state) { return static_cast<std::size_t>(state); }
constexpr std::size_t index(SamplerState state) { return static_cast<std::size_t>(state); }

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
    static const GLenum kFunctions[] = {GL_NEVER,   GL_LESS,     GL_EQUAL,  GL_LEQUAL,
                                        GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
    return compare >= kCmpNever && compare <= kCmpAlways ? kFunctions[compare - kCmpNever] : GL_ALWAYS;
}

GLenum glStencilOperation(std::uint32_t op)
{
    switch (op) {
    case kStencilZero: return GL_ZERO;
    case kStencilReplace: return GL_REPLACE;
    default: return GL_KEEP;
    }
}

GLenum glSource(std::uint32_t arg) { return arg == kArgTexture ? GL_TEXTURE : GL_PRIMARY_COLOR; }

// One half of the texture stage: colour or alpha.
void applyCombine(GLenum combine, GLenum source0, GLenum source1, GLenum scale, std::uint32_t op, std::uint32_t arg1,
                  std::uint32_t arg2)
{
    GLenum mode = GL_MODULATE;
    GLenum first = glSource(arg1), second = glSource(arg2);
    float factor = 1.0f;
    switch (op) {
    case kOpSelectArg1: mode = GL_REPLACE; break;
    case kOpSelectArg2:
        mode = GL_REPLACE;
        first = second;
        break;
    case kOpModulate2x: factor = 2.0f; break;
    case kOpModulate: break;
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

int verticesOf(PrimitiveType type, int primitives)
{
    switch (type) {
    case PrimitiveType::PointList: return primitives;
    case PrimitiveType::LineList: return primitives * 2;
    case PrimitiveType::LineStrip: return primitives + 1;
    case PrimitiveType::TriangleList: return primitives * 3;
    default: return primitives + 2;
    }
}

GLenum glMode(PrimitiveType type)
{
    switch (type) {
    case PrimitiveType::PointList: return GL_POINTS;
    case PrimitiveType::LineList: return GL_LINES;
    case PrimitiveType::LineStrip: return GL_LINE_STRIP;
    case PrimitiveType::TriangleList: return GL_TRIANGLES;
    case PrimitiveType::TriangleStrip: return GL_TRIANGLE_STRIP;
    default: return GL_TRIANGLE_FAN;
    }
}

void glClearColour(std::uint32_t argb)
{
    glClearColor(static_cast<float>((argb >> 16) & 0xFFu) / 255.0f, static_cast<float>((argb >> 8) & 0xFFu) / 255.0f,
                 static_cast<float>(argb & 0xFFu) / 255.0f, static_cast<float>(argb >> 24) / 255.0f);
}

} // namespace

GlDevice::GlDevice(std::shared_ptr<VideoSystem> video, Window* window, std::unique_ptr<Window> ownWindow,
                   std::unique_ptr<GlContext> context, const Caps& caps, const PresentParameters& parameters)
    : m_video(std::move(video)), m_windowId(window->id()), m_ownWindow(std::move(ownWindow)),
      m_context(std::move(context)), m_core(std::make_shared<GlDeviceCore>(m_windowId, m_context->sdlContext())),
      m_caps(caps)
{
    applyParameters(parameters);
    setDefaultStates();
}

GlDevice::~GlDevice()
{
    if (m_cursorShown)
        platform::showCursor(nullptr);
    m_cursor.reset();
    if (m_core->makeCurrent())
        m_core->runDeletions();
    // Objects that outlive the device leave their names to the context,
    // which takes them along.
    m_core->detach();
}

void GlDevice::loseDevice(bool resettable)
{
    m_loss = resettable ? Loss::NotReset : Loss::Lost;
    m_core->lost = true;
}

void GlDevice::allowReset()
{
    if (m_loss == Loss::Lost)
        m_loss = Loss::NotReset;
}

int GlDevice::testCooperativeLevel()
{
    switch (m_loss) {
    case Loss::Lost: return kDeviceLost;
    case Loss::NotReset: return kDeviceNotReset;
    default: return kOk;
    }
}

Window* GlDevice::window() const { return Window::fromId(m_windowId); }

void GlDevice::applyParameters(const PresentParameters& parameters)
{
    m_parameters = parameters;
    const Window* target = window();
    const Rect client{0, 0, target ? target->clientRect().width : 0, target ? target->clientRect().height : 0};
    const int width = std::max(1, parameters.backBufferWidth > 0 ? parameters.backBufferWidth : client.right);
    const int height = std::max(1, parameters.backBufferHeight > 0 ? parameters.backBufferHeight : client.bottom);
    const Format format =
        parameters.backBufferFormat == Format::Unknown ? Format::X8R8G8B8 : parameters.backBufferFormat;
    m_backBuffer = std::make_shared<GlSurface>(GlTexture::backBuffer(m_core, width, height, format));
    m_target = m_backBuffer;
    if (m_core->makeCurrent())
        m_context->setVsync(parameters.presentationInterval != PresentInterval::Immediate);
}

void GlDevice::setDefaultStates()
{
    m_renderStates.fill(0);
    m_renderStates[index(RenderState::ZEnable)] = m_parameters.enableAutoDepthStencil ? 1 : 0;
    m_renderStates[index(RenderState::ZWriteEnable)] = 1;
    m_renderStates[index(RenderState::Lighting)] = 1;
    m_renderStates[index(RenderState::CullMode)] = kCullCounterClockwise;
    m_renderStates[index(RenderState::ColorVertex)] = 1;
    m_renderStates[index(RenderState::SrcBlend)] = kBlendOne;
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
    std::memcpy(&m_renderStates[index(RenderState::PointSize)], &pointSize, sizeof pointSize);
    m_stageStates[index(StageState::ColorOp)] = kOpModulate;
    m_stageStates[index(StageState::ColorArg1)] = kArgTexture;
    m_stageStates[index(StageState::ColorArg2)] = kArgCurrent;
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
    m_blendDirty = true;
}

int GlDevice::reset(const PresentParameters& parameters)
{
    if (m_loss == Loss::Lost)
        return kDeviceLost;
    // The device lets go of what it holds; whatever the program still
    // holds of the default pool keeps the reset from happening.
    m_target = m_backBuffer;
    m_texture.reset();
    m_stream.reset();
    m_indices.reset();
    if (m_core->defaultPoolObjects > 0 || m_backBuffer.use_count() > 2)
        return kInvalidCall;
    // The program made its window again (full screen and back): draw into the new one.
    if (parameters.deviceWindow && !m_ownWindow) {
        m_windowId = parameters.deviceWindow->id();
        m_core->setWindow(m_windowId);
    }
    applyParameters(parameters);
    setDefaultStates();
    m_loss = Loss::None;
    m_core->lost = false;
    return kOk;
}

int GlDevice::beginScene()
{
    if (m_inScene || !m_core->makeCurrent())
        return kInvalidCall;
    m_core->runDeletions();
    m_inScene = true;
    return kOk;
}

int GlDevice::endScene()
{
    if (!m_inScene)
        return kInvalidCall;
    m_inScene = false;
    return kOk;
}

int GlDevice::present()
{
    if (m_loss != Loss::None)
        return kDeviceLost;
    if (!m_core->makeCurrent())
        return kInvalidCall;
    if (m_unseen) {
        ++m_presents;
        m_core->releaseOffOwnThread();
        return kOk;
    }
    platform::discardPixels(false);
    // The back buffer is a picture of its own, shown top row first in the
    // window's drawing area: filling it, or fitted between black bars where
    // the window covers a desktop of another shape.
    const GLuint framebuffer = m_backBuffer->texture()->framebuffer();
    Window* target = window();
    if (!target)
        return kInvalidCall;
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(target->sdlWindow(), &width, &height);
    const int sourceWidth = m_backBuffer->width(), sourceHeight = m_backBuffer->height();
    const PictureFit fit = fitPicture(sourceWidth, sourceHeight, width, height);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    if (!fit.isWhole()) {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // OpenGL counts the window's rows from the bottom.
    const platform::Rect& to = fit.picture;
    glBlitFramebuffer(0, 0, sourceWidth, sourceHeight, to.x, height - to.y, to.x + to.width, height - to.y - to.height,
                      GL_COLOR_BUFFER_BIT, fit.isWhole() ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    m_blendDirty = true;
    m_context->swapBuffers(*target);
    m_pacer.swapped();
    ++m_presents;
    m_core->releaseOffOwnThread();
    return kOk;
}

bool GlDevice::bindTarget(int& width, int& height)
{
    auto* surface = static_cast<GlSurface*>(m_target.get());
    width = surface->width();
    height = surface->height();
    const GLuint framebuffer = surface->texture()->framebuffer();
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    platform::discardPixels(m_unseen && m_target == m_backBuffer);
    return framebuffer != 0;
}

int GlDevice::clear(unsigned flags, std::uint32_t argb, float depth, std::uint32_t stencil)
{
    if (!m_core->makeCurrent())
        return kInvalidCall;
    int width = 0, height = 0;
    if (!bindTarget(width, height))
        return kFail;
    glViewport(0, 0, width, height);
    applyBlending();
    GLbitfield mask = 0;
    if (flags & kClearTarget) {
        glClearColour(argb);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (flags & kClearZBuffer) {
        glClearDepth(depth);
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    if (flags & kClearStencil) {
        glClearStencil(static_cast<GLint>(stencil));
        mask |= GL_STENCIL_BUFFER_BIT;
    }
    glClear(mask);
    return kOk;
}

int GlDevice::colorFill(Surface& surface, const Rect* area, std::uint32_t argb)
{
    auto& target = static_cast<GlSurface&>(surface);
    Rect fill = area ? *area : Rect{0, 0, target.width(), target.height()};
    fill.left = std::max(fill.left, 0);
    fill.top = std::max(fill.top, 0);
    fill.right = std::min(fill.right, target.width());
    fill.bottom = std::min(fill.bottom, target.height());
    if (fill.left >= fill.right || fill.top >= fill.bottom)
        return area ? kInvalidCall : kOk;
    if (std::uint32_t* pixels = target.memory()) {
        for (int y = fill.top; y < fill.bottom; ++y)
            std::fill_n(pixels + static_cast<std::ptrdiff_t>(y) * target.width() + fill.left, fill.right - fill.left,
                        argb);
        return kOk;
    }
    if (!m_core->makeCurrent())
        return kInvalidCall;
    glBindFramebuffer(GL_FRAMEBUFFER, target.texture()->framebuffer());
    platform::discardPixels(false);
    glEnable(GL_SCISSOR_TEST);
    glScissor(fill.left, fill.top, fill.right - fill.left, fill.bottom - fill.top);
    glClearColour(argb);
    glClear(GL_COLOR_BUFFER_BIT);
    m_blendDirty = true;
    return kOk;
}

int GlDevice::getRenderTarget(int index, std::shared_ptr<Surface>& surface)
{
    if (index != 0)
        return kInvalidCall;
    surface = m_target;
    return kOk;
}

int GlDevice::setRenderTarget(int index, const std::shared_ptr<Surface>& surface)
{
    auto* target = dynamic_cast<GlSurface*>(surface.get());
    if (index != 0 || !target || target->kind() == GlSurface::Kind::Plain
        || (target->kind() == GlSurface::Kind::TextureLevel && !target->texture()->isRenderTarget()))
        return kInvalidCall;
    m_target = surface;
    m_blendDirty = true;
    return kOk;
}

int GlDevice::getBackBuffer(std::shared_ptr<Surface>& surface)
{
    surface = m_backBuffer;
    return kOk;
}

int GlDevice::setRenderState(RenderState state, std::uint32_t value)
{
    if (state >= RenderState::Count)
        return kInvalidCall;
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
    m_blendDirty = true;
    return kOk;
}

int GlDevice::setTexture(int stage, const std::shared_ptr<Texture>& texture)
{
    if (stage != 0 || (texture && !dynamic_cast<GlTexture*>(texture.get())))
        return kInvalidCall;
    m_texture = texture;
    return kOk;
}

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

void GlDevice::applyBlending()
{
    if (!m_blendDirty)
        return;
    m_blendDirty = false;
    const auto state = [this](RenderState which) { return m_renderStates[index(which)]; };
    if (state(RenderState::AlphaBlendEnable)) {
        glEnable(GL_BLEND);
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
        glFrontFace(cull == kCullCounterClockwise ? GL_CCW : GL_CW);
    }
    if (state(RenderState::ScissorTestEnable)) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(m_scissor.left, m_scissor.top, std::max(0, m_scissor.right - m_scissor.left),
                  std::max(0, m_scissor.bottom - m_scissor.top));
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    if (state(RenderState::AlphaTestEnable)) {
        glEnable(GL_ALPHA_TEST);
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
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    float pointSize = 1.0f;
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
    const bool pretransformed = m_declaration
        && std::any_of(m_declaration->elements().begin(), m_declaration->elements().end(),
                       [](const VertexElement& e) { return e.usage == DeclUsage::PositionT; });
    Matrix matrix;
    if (pretransformed) {
        matrix = kIdentity;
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
    correction[12] = 1.0f / static_cast<float>(width);
    correction[5] = -1.0f;
    correction[13] = 1.0f / static_cast<float>(height);
    matrix = multiply(matrix, correction);
    glMatrixMode(GL_PROJECTION);
    // Row-major with row vectors reads as OpenGL's column-major with columns.
    glLoadMatrixf(matrix.data());
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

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
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    applyCombine(GL_COMBINE_RGB, GL_SOURCE0_RGB, GL_SOURCE1_RGB, GL_RGB_SCALE,
                 m_stageStates[index(StageState::ColorOp)], m_stageStates[index(StageState::ColorArg1)],
                 m_stageStates[index(StageState::ColorArg2)]);
    applyCombine(GL_COMBINE_ALPHA, GL_SOURCE0_ALPHA, GL_SOURCE1_ALPHA, GL_ALPHA_SCALE,
                 m_stageStates[index(StageState::AlphaOp)], m_stageStates[index(StageState::AlphaArg1)],
                 m_stageStates[index(StageState::AlphaArg2)]);
}

void GlDevice::applyArrays(int baseVertex)
{
    auto* stream = static_cast<GlVertexBuffer*>(m_stream.get());
    stream->buffer().bind();
    const auto at = [&](int offset) {
        return reinterpret_cast<const void*>(
            static_cast<std::intptr_t>(m_streamOffset + baseVertex * m_streamStride + offset));
    };
    bool colour = false, coordinates = false;
    for (const VertexElement& element : m_declaration->elements()) {
        if (element.stream != 0)
            continue;
        switch (element.usage) {
        case DeclUsage::Position:
        case DeclUsage::PositionT:
            glVertexPointer(element.type == DeclType::Float2 ? 2 : 3, GL_FLOAT, m_streamStride, at(element.offset));
            break;
        case DeclUsage::Color:
            glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, m_streamStride, at(element.offset));
            colour = true;
            break;
        case DeclUsage::TexCoord:
            if (element.usageIndex == 0) {
                glTexCoordPointer(2, GL_FLOAT, m_streamStride, at(element.offset));
                coordinates = true;
            }
            break;
        }
    }
    glEnableClientState(GL_VERTEX_ARRAY);
    if (colour) {
        glEnableClientState(GL_COLOR_ARRAY);
    } else {
        glDisableClientState(GL_COLOR_ARRAY);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    }
    if (coordinates)
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    else
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
}

bool GlDevice::prepareDraw()
{
    if (!m_inScene || !m_stream || !m_declaration || m_streamStride <= 0 || !m_core->makeCurrent())
        return false;
    int width = 0, height = 0;
    if (!bindTarget(width, height))
        return false;
    glViewport(0, 0, width, height);
    applyBlending();
    applyTransform(width, height);
    applyTexture();
    return true;
}

int GlDevice::drawPrimitive(PrimitiveType type, int startVertex, int primitiveCount)
{
    if (m_loss != Loss::None)
        return kOk;
    if (primitiveCount <= 0 || startVertex < 0 || !prepareDraw())
        return kInvalidCall;
    auto* stream = static_cast<GlVertexBuffer*>(m_stream.get());
    const int count = verticesOf(type, primitiveCount);
    if (stream->buffer().isLocked() || m_streamOffset + (startVertex + count) * m_streamStride > stream->sizeInBytes())
        return kInvalidCall;
    applyArrays(0);
    glDrawArrays(glMode(type), startVertex, count);
    m_pacer.drawn(static_cast<std::uint32_t>(count));
    return kOk;
}

int GlDevice::drawIndexedPrimitive(PrimitiveType type, int baseVertex, int minVertex, int vertexCount, int startIndex,
                                   int primitiveCount)
{
    if (m_loss != Loss::None)
        return kOk;
    auto* indices = static_cast<GlIndexBuffer*>(m_indices.get());
    if (primitiveCount <= 0 || startIndex < 0 || vertexCount <= 0 || !indices || !prepareDraw())
        return kInvalidCall;
    const int indexSize = indices->format() == Format::Index32 ? 4 : 2;
    const int count = verticesOf(type, primitiveCount);
    auto* stream = static_cast<GlVertexBuffer*>(m_stream.get());
    if (indices->buffer().isLocked() || stream->buffer().isLocked()
        || (startIndex + count) * indexSize > indices->sizeInBytes())
        return kInvalidCall;
    applyArrays(baseVertex);
    indices->buffer().bind();
    glDrawRangeElements(glMode(type), static_cast<GLuint>(minVertex), static_cast<GLuint>(minVertex + vertexCount - 1),
                        count, indexSize == 4 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
                        reinterpret_cast<const void*>(static_cast<std::intptr_t>(startIndex * indexSize)));
    m_pacer.drawn(static_cast<std::uint32_t>(count));
    return kOk;
}

int GlDevice::createTexture(int width, int height, int levels, unsigned usage, Format format, Pool pool,
                            std::shared_ptr<Texture>& texture)
{
    texture.reset();
    if (width <= 0 || height <= 0 || width > m_caps.maxTextureWidth || height > m_caps.maxTextureHeight || levels < 0
        || (format != Format::A8R8G8B8 && format != Format::X8R8G8B8)
        || ((usage & kUsageRenderTarget) && pool != Pool::Default))
        return kInvalidCall;
    if ((m_caps.powerOfTwoTextures && ((width & (width - 1)) || (height & (height - 1))))
        || (m_caps.squareOnlyTextures && width != height))
        return kInvalidCall;
    texture = std::make_shared<GlTexture>(m_core, width, height, usage, format, pool);
    return kOk;
}

int GlDevice::createOffscreenPlainSurface(int width, int height, Format format, Pool pool,
                                          std::shared_ptr<Surface>& surface)
{
    surface.reset();
    if (width <= 0 || height <= 0 || pool != Pool::SystemMemory
        || (format != Format::A8R8G8B8 && format != Format::X8R8G8B8))
        return kInvalidCall;
    surface = std::make_shared<GlSurface>(width, height, format);
    return kOk;
}

int GlDevice::getRenderTargetData(Surface& source, Surface& destination)
{
    auto& from = static_cast<GlSurface&>(source);
    auto& to = static_cast<GlSurface&>(destination);
    std::uint32_t* pixels = to.memory();
    if (to.pool() != Pool::SystemMemory || !pixels || from.pool() != Pool::Default || !m_core->makeCurrent())
        return kInvalidCall;
    const int width = std::min(from.width(), to.width()), height = std::min(from.height(), to.height());
    from.texture()->readInto(pixels, width, height, to.pitch());
    return kOk;
}

int GlDevice::updateSurface(Surface& source, Surface& destination)
{
    auto& from = static_cast<GlSurface&>(source);
    auto& to = static_cast<GlSurface&>(destination);
    const std::uint32_t* pixels = from.memory();
    if (from.pool() != Pool::SystemMemory || !pixels || to.kind() != GlSurface::Kind::TextureLevel
        || to.pool() != Pool::Default)
        return kInvalidCall;
    to.texture()->uploadFrom(pixels, from.width(), from.height(), from.pitch());
    return kOk;
}

int GlDevice::updateTexture(Texture& source, Texture& destination)
{
    auto* from = dynamic_cast<GlTexture*>(&source);
    auto* to = dynamic_cast<GlTexture*>(&destination);
    if (!from || !to || from->pool() != Pool::SystemMemory || to->pool() != Pool::Default)
        return kInvalidCall;
    to->uploadFrom(from->memory(), from->width(), from->height(), from->width() * 4);
    return kOk;
}

int GlDevice::createVertexBuffer(int bytes, unsigned, Pool pool, std::shared_ptr<VertexBuffer>& buffer)
{
    buffer.reset();
    if (bytes <= 0)
        return kInvalidCall;
    buffer = std::make_shared<GlVertexBuffer>(m_core, bytes, pool);
    return kOk;
}

int GlDevice::createIndexBuffer(int bytes, unsigned, Format format, Pool pool, std::shared_ptr<IndexBuffer>& buffer)
{
    buffer.reset();
    if (bytes <= 0 || (format != Format::Index16 && format != Format::Index32))
        return kInvalidCall;
    buffer = std::make_shared<GlIndexBuffer>(m_core, bytes, format, pool);
    return kOk;
}

int GlDevice::createVertexDeclaration(const std::vector<VertexElement>& elements,
                                      std::shared_ptr<VertexDeclaration>& declaration)
{
    declaration.reset();
    const bool positioned = std::any_of(elements.begin(), elements.end(), [](const VertexElement& e) {
        return e.usage == DeclUsage::Position || e.usage == DeclUsage::PositionT;
    });
    if (!positioned)
        return kInvalidCall;
    declaration = std::make_shared<VertexDeclaration>(elements);
    return kOk;
}

int GlDevice::setCursorProperties(int hotX, int hotY, Surface& picture)
{
    auto& surface = static_cast<GlSurface&>(picture);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(surface.width())
                                      * static_cast<std::size_t>(surface.height()));
    if (const std::uint32_t* memory = surface.memory()) {
        std::copy_n(memory, pixels.size(), pixels.data());
    } else if (surface.kind() == GlSurface::Kind::TextureLevel && m_core->makeCurrent()) {
        surface.texture()->readInto(pixels.data(), surface.width(), surface.height(), surface.pitch());
    } else {
        return kInvalidCall;
    }
    hotX = std::clamp(hotX, 0, surface.width() - 1);
    hotY = std::clamp(hotY, 0, surface.height() - 1);
    std::unique_ptr<Cursor> cursor = Cursor::fromArgb(pixels.data(), surface.width(), surface.height(), hotX, hotY);
    if (!cursor)
        return kInvalidCall;
    m_cursor = std::move(cursor);
    if (m_cursorShown)
        platform::showCursor(m_cursor.get());
    return kOk;
}

bool GlDevice::showCursor(bool show)
{
    const bool was = m_cursorShown;
    m_cursorShown = show && m_cursor;
    if (m_cursorShown)
        platform::showCursor(m_cursor.get());
    return was;
}

} // namespace platform::d3d9
