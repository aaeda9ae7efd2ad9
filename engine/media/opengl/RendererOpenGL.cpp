#include "engine/media/opengl/RendererOpenGL.h"

#include "engine/frame/core/FrameDirty.h"
#include "engine/frame/core/Log.h"
#include "engine/media/opengl/BuffersOpenGL.h"
#include "engine/media/opengl/GlDeletionQueue.h"
#include "engine/media/opengl/GlStreamBuffer.h"
#include "engine/media/opengl/ImageDataBufferOpenGL.h"
#include "engine/media/opengl/TexelCentres.h"
#include "platform/gl/GlContext.h"
#include "platform/window/Window.h"

#include <GL/glew.h>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>

namespace Vantor {

namespace {

const void* offsetOf(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }

// A software driver (Mesa's llvmpipe) fills a target in tiles of this many
// pixels square, from its top-left corner, and fills the part of a flat,
// filtered picture inside each tile from where that part starts, in fixed
// point: a part cut by a box that cuts the tile would start elsewhere and
// round some of its pixels otherwise than the whole frame does. So the
// areas of a frame drawn in parts take in whole tiles.
constexpr int kFillTile = 64;

} // namespace

RendererOpenGL::RendererOpenGL(std::shared_ptr<ImageManager> imageManager, WindowSource window, int width, int height)
    : Renderer(std::move(imageManager)), m_window(std::move(window)), m_width(width), m_height(height),
      m_deletions(std::make_shared<GlDeletionQueue>())
{
}

RendererOpenGL::~RendererOpenGL()
{
    // Image data that outlives the renderer finds no queue and leaves its
    // names to the context, which takes them along when it goes.
    resetState();
    if (m_pictureBuffer) {
        m_deletions->deleteFramebuffer(m_pictureBuffer);
        m_deletions->deleteTexture(m_pictureTexture);
    }
    m_vertexStream.reset();
    m_indexStream.reset();
    if (m_context) {
        if (platform::Window* target = window())
            m_context->makeCurrent(*target);
        m_deletions->run();
    }
}

int RendererOpenGL::fail(int code, const char* reason)
{
    log("RendererOpenGL: %s", reason);
    m_context.reset();
    return code;
}

int RendererOpenGL::init()
{
    platform::Window* target = window();
    if (!target)
        return fail(kNoWindow, "there is no window to draw into.");
    std::string error;
    m_context = platform::GlContext::create(*target, &error);
    if (!m_context)
        return fail(kDeviceCreateFailed, error.c_str());
    if (!GLEW_VERSION_3_0 && !GLEW_ARB_framebuffer_object)
        return fail(kNoAcceleration, "the driver cannot draw into textures (frame buffer objects).");
    if (!GLEW_VERSION_2_0 && !GLEW_ARB_texture_non_power_of_two)
        return fail(kNoAcceleration, "the driver has no textures of any size (only powers of two).");
    if (!GLEW_VERSION_1_5 && !GLEW_ARB_vertex_buffer_object)
        return fail(kNoAcceleration, "the driver has no buffer objects.");
    if (!GLEW_VERSION_3_2 && !GLEW_ARB_vertex_array_bgra && !GLEW_EXT_vertex_array_bgra)
        return fail(kNoAcceleration, "the driver cannot read vertex colours in the engine's byte order.");
    GLint limit = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &limit);
    if (limit < kTextureLimit)
        return fail(kTextureTooSmall, "the driver's textures are smaller than 1024 x 1024.");
    // Textures are made square, as the engine's images expect from every
    // renderer whose textures may be of any size.
    setDeviceCaps(GLEW_VERSION_2_0 || GLEW_EXT_blend_equation_separate, false, true);
    m_topRowsInWindow = GLEW_VERSION_4_5 || GLEW_ARB_clip_control;

    setMainTarget(std::make_shared<iRenderTarget>(m_width, m_height, weak_from_this()));
    auto vertices = std::make_shared<VertexBufferOpenGL>(static_cast<std::uint32_t>(vertexBudget()));
    auto indices = std::make_shared<IndexBufferOpenGL>(indexCapacity());
    m_vertices = vertices.get();
    m_indices = indices.get();
    setBuffers(std::move(vertices), std::move(indices));
    m_programs = GlBatchPrograms::create();
    m_state.usePrograms(m_programs.get());
    m_vertexStream = std::make_unique<GlStreamBuffer>(GL_ARRAY_BUFFER,
                                                      static_cast<std::size_t>(m_vertices->sizeInBytes()), m_deletions);
    m_indexStream = std::make_unique<GlStreamBuffer>(GL_ELEMENT_ARRAY_BUFFER,
                                                     static_cast<std::size_t>(m_indices->sizeInBytes()), m_deletions);
    updateProjection();
    // Without a mode list the game still runs in its window.
    if (chooseDisplayMode() != kNone)
        updatePlacement();
    setInitialised(true);
    // Mesa's llvmpipe settles at a clear whether it may fill flat pictures
    // by its cheaper path, and rules it out until it has drawn once: a
    // first draw that fills nothing lets the first frame be filled as every
    // later one is.
    glBegin(GL_TRIANGLES);
    for (int corner = 0; corner < 3; ++corner)
        glVertex2f(0.0f, 0.0f);
    glEnd();
    clearWindow(*target);
    m_context->swapBuffers(*target);
    const platform::PictureFit fit = target->pictureFit();
    m_shownWidth = fit.areaWidth;
    m_shownHeight = fit.areaHeight;
    m_shownExposures = target->exposures();
    m_vsync = platform::GlContext::vsync();
    return kNone;
}

void RendererOpenGL::clearWindow(platform::Window& target)
{
    const platform::PictureFit fit = target.pictureFit();
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, fit.areaWidth, fit.areaHeight);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

RectF RendererOpenGL::pictureIn(platform::Window& target) const
{
    // The window itself is the back buffer: all of it shows the picture,
    // unless the window fits its picture into a desktop of another size.
    return pictureInArea(target.pictureFit(), placement(), static_cast<float>(m_width), static_cast<float>(m_height));
}

RectF RendererOpenGL::pictureInWindow() const
{
    platform::Window* target = window();
    return target ? pictureIn(*target) : Renderer::pictureInWindow();
}

void RendererOpenGL::placeViewport(platform::Window& target)
{
    const RectF picture = pictureIn(target);
    const auto x = static_cast<GLint>(std::lround(picture.x)), top = static_cast<GLint>(std::lround(picture.y));
    const auto w = static_cast<GLsizei>(std::lround(picture.w)), h = static_cast<GLsizei>(std::lround(picture.h));
    glViewport(x, static_cast<GLint>(targetRow(static_cast<float>(top), static_cast<float>(h))), w, h);
    m_oneToOne = w == m_width && h == m_height;
    // Clears of the game (a scene's background) stay inside the picture.
    m_drawnArea = {static_cast<float>(x), static_cast<float>(top), static_cast<float>(w), static_cast<float>(h)};
    setScissor(m_drawnArea);
    glEnable(GL_SCISSOR_TEST);
}

bool RendererOpenGL::setVsync(bool on)
{
    if (!m_context || !m_context->setVsync(on))
        return false;
    m_vsync = on;
    return true;
}

bool RendererOpenGL::keepsWindow() const
{
    // Drawn straight into the window, a frame fills every pixel as through
    // the picture only where the window's rows count from the top.
    return m_straightOn && m_topRowsInWindow && !m_vsync && m_context && m_context->canShowPart();
}

void RendererOpenGL::setFixedSize(float width, float height)
{
    m_fixedSize = true;
    m_fixedWidth = width;
    m_fixedHeight = height;
}

void RendererOpenGL::startFrame(bool fresh, bool kept, bool straight)
{
    if (!initialised())
        return;
    platform::Window* target = window();
    if (fresh && !m_fixedSize)
        m_straight = (straight || keepsWindow()) && target;
    const bool intoWindow = m_straight && !m_fixedSize && target;
    if (target)
        m_context->makeCurrent(*target);
    if (m_topRowsInWindow)
        glClipControl(intoWindow ? GL_UPPER_LEFT : GL_LOWER_LEFT, GL_NEGATIVE_ONE_TO_ONE);
    m_deletions->run();
    m_state.reset();
    glShadeModel(GL_SMOOTH);
    glDisable(GL_POLYGON_SMOOTH);
    glEnable(GL_CULL_FACE);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    // Pictures drawn into images are kept and drawn from again: only the
    // main target's unseen frames are dropped.
    platform::discardPixels(m_unseen && !m_fixedSize);

    const float width = m_fixedSize ? m_fixedWidth : static_cast<float>(m_width);
    const float height = m_fixedSize ? m_fixedHeight : static_cast<float>(m_height);
    m_rowsTopFirst = m_fixedSize;
    if (m_fixedSize) {
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height));
        m_oneToOne = width == std::floor(width) && height == std::floor(height);
    } else if (target) {
        if (intoWindow) {
            // The picture kept so far is not this frame's.
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            m_pictureKept = false;
            m_drawingPicture = true;
            const platform::PictureFit fit = target->pictureFit();
            m_windowHeight = fit.areaHeight;
            m_keptWidth = fit.areaWidth;
            m_keptHeight = fit.areaHeight;
            // A kept frame shows the areas it draws (drawArea); any other
            // one is shown whole.
            if (fresh && !kept)
                m_unshownWhole = true;
        } else {
            bindPicture(*target);
        }
        m_rowsTopFirst = true;
        // The main target is drawn once a frame: each frame starts black
        // (a kept one where it draws).
        if (fresh && !kept) {
            clearWindow(*target);
            m_pictureRect = pictureIn(*target);
        }
        placeViewport(*target);
    } else {
        glViewport(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height));
        m_oneToOne = true;
    }
    // Shapes are clockwise on the screen; with the flip of a target whose
    // rows run bottom up they turn the other way round.
    glFrontFace(m_rowsTopFirst ? GL_CCW : GL_CW);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    platform::ortho2D(0.0, width, 0.0, height);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    pushGameTransform(height);
}

void RendererOpenGL::pushGameTransform(float height)
{
    glPushMatrix();
    // The drawing context moved vertices half a pixel up and left to hit
    // pixel centres the way other devices sample; OpenGL needs them back.
    if (m_rowsTopFirst) {
        glTranslatef(0.5f, 0.5f, 0.0f);
    } else {
        glScalef(1.0f, -1.0f, 1.0f);
        glTranslatef(0.5f, 0.5f - height, 0.0f);
    }
}

bool RendererOpenGL::endFrame()
{
    if (!initialised())
        return true;
    glPopMatrix();
    if (m_drawingPicture) {
        // The window shows the picture whole; the picture stays as it is
        // for the next frame to draw over.
        // An unseen frame filled no pixel: the picture holds nothing to keep.
        // A frame drawn straight into the window is shown as it stands.
        m_drawingPicture = false;
        m_pictureKept = !m_unseen && !m_straight;
        m_windowKept = !m_unseen;
        if (m_pictureKept) {
            // The window's back buffer then holds the picture whole too.
            m_keptWidth = m_pictureWidth;
            m_keptHeight = m_pictureHeight;
            m_unshownWhole = true;
            glBindFramebuffer(GL_READ_FRAMEBUFFER, m_pictureBuffer);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
            glDisable(GL_SCISSOR_TEST);
            // Its rows top first into the window's, which run bottom up.
            glBlitFramebuffer(0, 0, m_pictureWidth, m_pictureHeight, 0, m_pictureHeight, m_pictureWidth, 0,
                              GL_COLOR_BUFFER_BIT, GL_NEAREST);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    // Other drawing on the context finds the state it started from.
    if (m_topRowsInWindow)
        glClipControl(GL_LOWER_LEFT, GL_NEGATIVE_ONE_TO_ONE);
    platform::discardPixels(false);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    if (m_programs)
        glUseProgram(0);
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    return true;
}

void RendererOpenGL::present()
{
    platform::Window* target = window();
    if (!initialised() || !target || m_unseen)
        return;
    const platform::PictureFit fit = target->pictureFit();
    const std::uint32_t exposures = target->exposures();
    // The driver takes a window's new size at a swap; a copy shows nothing
    // of a window the system drew over or lost.
    bool shown = keepsWindow() && m_windowKept && fit.areaWidth == m_shownWidth && fit.areaHeight == m_shownHeight;
    if (shown) {
        if (m_unshownWhole || exposures != m_shownExposures) {
            shown = m_context->showPart(*target, {0, 0, fit.areaWidth, fit.areaHeight});
        } else {
            for (const platform::Rect& area : m_unshown)
                shown = shown && m_context->showPart(*target, area);
        }
    }
    // A swap shows the back buffer whole, the frame's picture as it stands,
    // and leaves it undefined.
    if (!shown) {
        m_context->swapBuffers(*target);
        m_windowKept = false;
    }
    m_shownWidth = fit.areaWidth;
    m_shownHeight = fit.areaHeight;
    m_shownExposures = exposures;
    m_unshownWhole = false;
    m_unshown.clear();
    m_pacer.swapped();
}

bool RendererOpenGL::keepsPicture() const
{
    platform::Window* target = window();
    if (m_unseen || !target)
        return false;
    const platform::PictureFit fit = target->pictureFit();
    if (keepsWindow())
        return m_windowKept && fit.areaWidth == m_keptWidth && fit.areaHeight == m_keptHeight
            && pictureIn(*target) == m_pictureRect;
    return m_pictureKept && fit.areaWidth == m_pictureWidth && fit.areaHeight == m_pictureHeight
        && pictureIn(*target) == m_pictureRect;
}

void RendererOpenGL::bindPicture(platform::Window& target)
{
    const platform::PictureFit fit = target.pictureFit();
    if (!m_pictureBuffer || fit.areaWidth != m_pictureWidth || fit.areaHeight != m_pictureHeight) {
        if (m_pictureBuffer) {
            glDeleteFramebuffers(1, &m_pictureBuffer);
            glDeleteTextures(1, &m_pictureTexture);
        }
        m_pictureWidth = std::max(1, fit.areaWidth);
        m_pictureHeight = std::max(1, fit.areaHeight);
        glGenTextures(1, &m_pictureTexture);
        glBindTexture(GL_TEXTURE_2D, m_pictureTexture);
        // In the window's order, blue first, as the images' textures are
        // (see ImageDataOpenGL): the driver then fills the kept picture as
        // it fills the window.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, m_pictureWidth, m_pictureHeight, 0, GL_BGRA,
                     GL_UNSIGNED_INT_8_8_8_8_REV, nullptr);
        glBindTexture(GL_TEXTURE_2D, 0);
        glGenFramebuffers(1, &m_pictureBuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, m_pictureBuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_pictureTexture, 0);
        m_pictureKept = false;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, m_pictureBuffer);
    m_drawingPicture = true;
}

RectF RendererOpenGL::pictureArea(const RectF& area) const
{
    // Game pixel (x, y), whose vertices stand half a pixel up and left,
    // lands at the picture's corner plus its scaled place; a pixel more on
    // every side takes in the rounding of the scaled edges.
    const RectF& picture = m_pictureRect;
    const float scaleX = picture.w / static_cast<float>(m_width), scaleY = picture.h / static_cast<float>(m_height);
    const float left = std::max(picture.x, std::floor(picture.x + (area.left() + 0.5f) * scaleX) - 1.0f);
    const float top = std::max(picture.y, std::floor(picture.y + (area.top() + 0.5f) * scaleY) - 1.0f);
    const float right = std::min(picture.x + picture.w, std::ceil(picture.x + (area.right() + 0.5f) * scaleX) + 1.0f);
    const float bottom = std::min(picture.y + picture.h, std::ceil(picture.y + (area.bottom() + 0.5f) * scaleY) + 1.0f);
    if (right <= left || bottom <= top)
        return {};
    return {left, top, right - left, bottom - top};
}

float RendererOpenGL::targetRow(float top, float height) const
{
    return m_straight && m_drawingPicture ? static_cast<float>(m_windowHeight) - top - height : top;
}

void RendererOpenGL::setScissor(const RectF& box)
{
    const float height = std::max(0.0f, box.h);
    glScissor(static_cast<GLint>(box.x), static_cast<GLint>(targetRow(box.y, height)),
              static_cast<GLsizei>(std::max(0.0f, box.w)), static_cast<GLsizei>(height));
}

RectF RendererOpenGL::wholeFillTiles(const RectF& box) const
{
    const auto tile = static_cast<float>(kFillTile);
    const RectF& picture = m_pictureRect;
    const float left = std::max(picture.x, std::floor(box.left() / tile) * tile);
    const float top = std::max(picture.y, std::floor(box.top() / tile) * tile);
    const float right = std::min(picture.x + picture.w, std::ceil(box.right() / tile) * tile);
    const float bottom = std::min(picture.y + picture.h, std::ceil(box.bottom() / tile) * tile);
    return {left, top, right - left, bottom - top};
}

void RendererOpenGL::noteUnshown(const RectF& box)
{
    // The whole window is shown anyway.
    if (m_unshownWhole)
        return;
    const auto left = static_cast<int>(std::floor(box.left())), top = static_cast<int>(std::floor(box.top()));
    const platform::Rect area{left, top, static_cast<int>(std::ceil(box.right())) - left,
                              static_cast<int>(std::ceil(box.bottom())) - top};
    // Widened to whole fill tiles, the parts of a frame often come out the
    // same: each is shown once.
    const auto holds = [](const platform::Rect& outer, const platform::Rect& inner) {
        return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width
            && inner.y + inner.height <= outer.y + outer.height;
    };
    if (std::any_of(m_unshown.begin(), m_unshown.end(), [&](const platform::Rect& other) { return holds(other, area); }))
        return;
    std::erase_if(m_unshown, [&](const platform::Rect& other) { return holds(area, other); });
    m_unshown.push_back(area);
}

RectF RendererOpenGL::drawArea(const RectF& area)
{
    if (!m_drawingPicture)
        return area;
    const RectF asked = pictureArea(area);
    if (asked.isEmpty())
        return {};
    const RectF box = wholeFillTiles(asked);
    m_drawnArea = box;
    if (m_straight)
        noteUnshown(box);
    setScissor(box);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    const RectF& picture = m_pictureRect;
    const float scaleX = picture.w / static_cast<float>(m_width), scaleY = picture.h / static_cast<float>(m_height);
    return {(box.x - picture.x) / scaleX - 0.5f, (box.y - picture.y) / scaleY - 0.5f, box.w / scaleX, box.h / scaleY};
}

bool RendererOpenGL::narrowDraws(const RectF* area)
{
    if (!m_drawingPicture)
        return area == nullptr;
    // Pixels outside the picture area are never drawn: an empty box
    // leaves the draws nothing.
    setScissor(area ? RectF::intersection(pictureArea(*area), m_drawnArea) : m_drawnArea);
    return true;
}

void RendererOpenGL::setFramesUnseen(bool unseen)
{
    // The unseen frames left the window as it was: the first one seen
    // again is drawn, changed or not.
    if (m_unseen && !unseen)
        markFrameDirty();
    m_unseen = unseen;
}

void RendererOpenGL::setBlendMode(int mode) { m_state.setBlend(m_blending, mode, separateAlphaBlend()); }

void RendererOpenGL::clear(const Color& colour, int flags)
{
    if (!(flags & kClearColour) || !initialised())
        return;
    glClearColor(colour.red(), colour.green(), colour.blue(), colour.alpha());
    glClear(GL_COLOR_BUFFER_BIT);
}

void RendererOpenGL::drawBatch(const VertexBufferSlice& slice)
{
    if (!initialised())
        return;
    switch (slice.kind) {
    case VertexBufferSlice::kClear: clear(slice.colour, kClearColour); return;
    case VertexBufferSlice::kTriangles:
        setBlending(slice.blending);
        setBlendMode(slice.blendMode);
        bindBatchTexture(slice);
        setCurrentImage(slice.image);
        drawTriangles(slice);
        return;
    case VertexBufferSlice::kLines:
        setBlending(slice.blending);
        setBlendMode(slice.blendMode);
        bindBatchTexture(slice);
        setCurrentImage(nullptr);
        drawLines(slice);
        return;
    default: return;
    }
}

void RendererOpenGL::bindBatchTexture(const VertexBufferSlice& slice)
{
    // Batches of other buffers are not drawn: their colours do not matter.
    std::span<const Vertex> vertices;
    if (slice.vertexBuffer == m_vertices)
        vertices = {m_vertices->memory() + slice.firstVertex, slice.vertexCount};
    auto* image = dynamic_cast<ImageDataOpenGL*>(slice.image.get());
    const bool nearest = image && m_nearestOnCentres && m_oneToOne && !vertices.empty()
        && slice.kind == VertexBufferSlice::kTriangles && slice.primitive == VertexBufferSlice::kTriangleList
        && slice.indexBuffer == m_indices
        && onTexelCentres(vertices, slice.firstVertex, {m_indices->memory() + slice.firstIndex, slice.indexCount},
                          image->textureWidth(), image->textureHeight());
    m_state.setTexture(image, vertices, nearest);
}

void RendererOpenGL::streamVertices(const VertexBufferSlice& slice)
{
    constexpr std::size_t kStride = sizeof(Vertex);
    m_vertexStream->upload(slice.firstVertex * kStride, slice.vertexCount * kStride,
                           m_vertices->memory() + slice.firstVertex);
    glVertexPointer(2, GL_FLOAT, kStride, offsetOf(offsetof(Vertex, x)));
    glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, kStride, offsetOf(offsetof(Vertex, colour)));
    glTexCoordPointer(2, GL_FLOAT, kStride, offsetOf(offsetof(Vertex, u)));
}

void RendererOpenGL::drawTriangles(const VertexBufferSlice& slice)
{
    if (slice.vertexBuffer != m_vertices)
        return;
    streamVertices(slice);
    const auto first = static_cast<GLint>(slice.firstVertex);
    const auto count = static_cast<GLsizei>(slice.vertexCount);
    switch (slice.primitive) {
    case VertexBufferSlice::kTriangleList: {
        if (slice.indexBuffer != m_indices || slice.vertexCount == 0)
            break;
        constexpr std::size_t kIndexSize = sizeof(std::uint16_t);
        m_indexStream->upload(slice.firstIndex * kIndexSize, slice.indexCount * kIndexSize,
                              m_indices->memory() + slice.firstIndex);
        // A batch's indices address its own vertices only: the driver need
        // not look for their range.
        glDrawRangeElements(GL_TRIANGLES, slice.firstVertex, slice.firstVertex + slice.vertexCount - 1,
                            static_cast<GLsizei>(slice.indexCount), GL_UNSIGNED_SHORT,
                            offsetOf(slice.firstIndex * kIndexSize));
        m_pacer.drawn(slice.indexCount);
        break;
    }
    case VertexBufferSlice::kTriangleStrip:
        glDrawArrays(GL_TRIANGLE_STRIP, first, count);
        m_pacer.drawn(slice.vertexCount);
        break;
    case VertexBufferSlice::kTriangleFan:
        glDrawArrays(GL_TRIANGLE_FAN, first, count);
        m_pacer.drawn(slice.vertexCount);
        break;
    default: break;
    }
}

void RendererOpenGL::drawLines(const VertexBufferSlice& slice)
{
    if (slice.vertexBuffer != m_vertices
        || (slice.primitive != VertexBufferSlice::kLineList && slice.primitive != VertexBufferSlice::kLineStrip))
        return;
    streamVertices(slice);
    glDrawArrays(slice.primitive == VertexBufferSlice::kLineList ? GL_LINES : GL_LINE_STRIP,
                 static_cast<GLint>(slice.firstVertex), static_cast<GLsizei>(slice.vertexCount));
    m_pacer.drawn(slice.vertexCount);
}

const void* RendererOpenGL::sdlContext() const { return m_context ? m_context->sdlContext() : nullptr; }

bool RendererOpenGL::textureSize(int width, int height, int& textureWidth, int& textureHeight) const
{
    if (!fitsTextureLimit(width, height))
        return false;
    textureWidth = width;
    textureHeight = height;
    adjustTextureSize(textureWidth, textureHeight);
    return true;
}

std::shared_ptr<ImageData> RendererOpenGL::createImageData(const std::string& name, int width, int height,
                                                           bool clearToTransparent)
{
    int textureWidth = 0, textureHeight = 0;
    if (!textureSize(width, height, textureWidth, textureHeight))
        return {};
    auto data = std::make_shared<ImageDataOpenGL>(name, width, height, textureWidth, textureHeight, imageManager(),
                                                  m_deletions, sdlContext());
    if (clearToTransparent)
        data->clearToTransparent();
    return data;
}

std::shared_ptr<ImageData> RendererOpenGL::createImageBuffer(const std::string& name, int width, int height,
                                                             bool withAlpha, bool clearToTransparent)
{
    int textureWidth = 0, textureHeight = 0;
    if (!textureSize(width, height, textureWidth, textureHeight))
        return {};
    auto data = std::make_shared<ImageDataBufferOpenGL>(weak_from_this(), name, width, height, textureWidth,
                                                        textureHeight, imageManager(), m_deletions, sdlContext());
    data->setUsesAlpha(withAlpha);
    if (clearToTransparent)
        data->clearToTransparent();
    return data;
}

} // namespace Vantor
