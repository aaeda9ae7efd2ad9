#pragma once
#include "engine/media/Renderer.h"
#include "engine/media/opengl/GlDrawState.h"
#include "platform/gl/FlushPacer.h"
#include "platform/gl/UnseenFrames.h"
#include "platform/window/Display.h"

#include <functional>
#include <memory>
#include <vector>

namespace platform {
class GlContext;
class Window;
} // namespace platform

namespace Vantor {

class GlDeletionQueue;
class GlStreamBuffer;
class IndexBufferOpenGL;
class VertexBufferOpenGL;

// The renderer over OpenGL with 2D textures of any size. The drawing
// contexts write the frame's vertices and indices into system memory; each
// batch streams its range through buffer objects as the engine's vertices
// stand (byte colours), drawn by small programs of the renderer's own where
// the driver has shaders and fixed-function otherwise, and the context is
// flushed at a steady pace through the frame.
// Image data keeps its pixels in system memory and is uploaded when first
// drawn from; image buffers are drawn into through frame buffer objects.
// There is no lost device.
class RendererOpenGL : public Renderer, public platform::UnseenFrames {
public:
    // The window the game draws into, or null once it has gone.
    using WindowSource = std::function<platform::Window*()>;

    // width and height: the game's size in pixels, the size of the main target.
    RendererOpenGL(std::shared_ptr<ImageManager> imageManager, WindowSource window, int width, int height);
    ~RendererOpenGL() override;

    // Opens a context on the window. Codes: no window, no context, no
    // textures of any size, frame buffers, buffer objects or byte colours in
    // blue, green, red, alpha order, or too small a texture limit.
    int init() override;
    int restoreDevice() override { return kNone; }
    void setFixedSize(float width, float height) override;
    void clearFixedSize() override { m_fixedSize = false; }
    void beginFrame() override { startFrame(true, false, false); }
    bool endFrame() override;
    // The main target's frames are drawn into a picture of the window's
    // size that stays from frame to frame, and copied into the window.
    // Where the driver can show a part of the window (GlContext::showPart)
    // and the swaps wait for no refresh, the window's own back buffer is
    // that picture: every frame is drawn straight into it and shown through
    // the copy of a part, which leaves it as it is, so that a kept frame
    // shows only what it drew.
    bool keepsPicture() const override;
    void beginKeptFrame() override { startFrame(true, true, false); }
    // Draws straight into the window, where the driver can count its rows
    // from the top as the kept picture's: the pixels are the same as
    // through the picture, without the copy.
    void beginUnkeptFrame() override { startFrame(true, false, m_straightOn && m_topRowsInWindow); }
    RectF drawArea(const RectF& area) override;
    // Narrows the draws into the picture by the scissor test.
    bool narrowDraws(const RectF* area) override;
    // A software driver fills pixels on its own threads while the scene is
    // still being walked.
    bool drawsBatchesEarly() const override { return true; }
    void resumeFrame() override { startFrame(false, false, m_straight); }
    void handedOver() override { m_pacer.flush(); }
    // Shows the frames drawn since the last present: only the areas a kept
    // frame drew where the window's back buffer is the picture and the
    // window still shows the rest (same size, not exposed since), otherwise
    // the whole window.
    void present() override;
    RectF pictureInWindow() const override;
    void setFramesUnseen(bool unseen) override;
    bool isDeviceLost() const override { return false; }
    bool checkDeviceLost() override { return false; }
    void markDeviceLost() override {}
    void setBlendMode(int mode) override;
    void setBlending(bool on) override { m_blending = on; }
    void clear(const Color& colour, int flags) override;
    void drawBatch(const VertexBufferSlice& slice) override;
    std::shared_ptr<ImageData> createImageData(const std::string& name, int width, int height,
                                               bool clearToTransparent) override;
    std::shared_ptr<ImageData> createImageBuffer(const std::string& name, int width, int height, bool withAlpha,
                                                 bool clearToTransparent) override;
    void updateProjection() { clearFixedSize(); }

    // Waits for the display's refresh on every present, or not.
    bool setVsync(bool on);
    // Batches whose pixels' centres all fall on texel centres sample the
    // nearest texel (on by default): the picture is the same, and a
    // software driver reads a quarter of the texels.
    void setNearestOnTexelCentres(bool on) { m_nearestOnCentres = on; }
    // Unkept frames, and kept ones where the window's back buffer is the
    // picture, go straight into the window where the driver allows (on by
    // default); otherwise through the kept picture as every frame.
    void setUnkeptFramesStraight(bool on) { m_straightOn = on; }

private:
    platform::Window* window() const { return m_window ? m_window() : nullptr; }
    // Every frame of the main target is drawn straight into the window's
    // back buffer, which keeps it, and shown by copies of its parts.
    bool keepsWindow() const;
    int fail(int code, const char* reason);
    // Sets the frame's state up; a fresh frame of the main target starts
    // from a black window, unless it keeps the picture. straight: a frame
    // of the main target draws into the window rather than the picture
    // (a fresh one only; one taken up again goes on where it began).
    void startFrame(bool fresh, bool kept, bool straight);
    // Makes the kept picture the window's size and binds it; a new one
    // holds nothing yet.
    void bindPicture(platform::Window& target);
    // The whole window black: the borders around a letter-boxed picture,
    // and a new window before anything is drawn into it.
    void clearWindow(platform::Window& target);
    // The viewport of the main target: the picture's place in the window.
    void placeViewport(platform::Window& target);
    // The picture's rectangle in the window's pixels, counted from the top.
    RectF pictureIn(platform::Window& target) const;
    // The pixels of the picture (counted from the top) that the draws into
    // a game area (in the coordinates of the vertices) may reach; empty when
    // none.
    RectF pictureArea(const RectF& area) const;
    // The box widened to whole fill tiles (kFillTile), within the picture.
    RectF wholeFillTiles(const RectF& box) const;
    // Notes a box of the window (whole pixels counted from the top) drawn
    // by a kept frame, to be shown at the present.
    void noteUnshown(const RectF& box);
    // Sets the scissor to whole pixels of the picture, counted from the top.
    void setScissor(const RectF& box);
    // The row, in the frame's target, at which a box of whole pixels
    // counted from the top starts: the window counts its rows from the
    // bottom.
    float targetRow(float top, float height) const;
    // Game y grows downwards from the top edge of the window. Targets
    // that keep their rows top first need no flip.
    void pushGameTransform(float height);
    void bindBatchTexture(const VertexBufferSlice& slice);
    // Copies the slice's vertices into the vertex buffer object and points
    // the arrays at them.
    void streamVertices(const VertexBufferSlice& slice);
    void drawTriangles(const VertexBufferSlice& slice);
    void drawLines(const VertexBufferSlice& slice);
    // A texture size within the limits, or false.
    bool textureSize(int width, int height, int& textureWidth, int& textureHeight) const;
    // The handle of the context that holds the textures; null before init.
    const void* sdlContext() const;

    WindowSource m_window;
    int m_width;
    int m_height;
    bool m_fixedSize = false;
    float m_fixedWidth = 0.0f;
    float m_fixedHeight = 0.0f;
    bool m_blending = false;
    bool m_unseen = false;
    // The target of the frame has one pixel for each pixel of the game.
    bool m_oneToOne = false;
    bool m_nearestOnCentres = true;
    // The main target's picture: a texture as large as the window's drawing
    // area, drawn into through a frame buffer. Kept while it holds the last
    // frame's picture, placed at m_pictureRect.
    std::uint32_t m_pictureTexture = 0;
    std::uint32_t m_pictureBuffer = 0;
    int m_pictureWidth = 0;
    int m_pictureHeight = 0;
    RectF m_pictureRect;
    // The area of the picture the frame draws into: where the scissor
    // stands when the draws are not narrowed further.
    RectF m_drawnArea;
    bool m_pictureKept = false;
    // The frame under way draws the main target's picture, in the kept
    // picture or straight into the window.
    bool m_drawingPicture = false;
    // The main target's frame under way draws straight into the window,
    // whose drawing area is this high; window coordinates then count from
    // its top (the clip origin at the upper left), as the kept picture's
    // rows do, so that every pixel is filled as it would be there.
    bool m_straight = false;
    int m_windowHeight = 0;
    bool m_straightOn = true;
    // The window's back buffer holds the last frame of the main target,
    // drawn into an area of this size (no swap since, no unseen frame).
    bool m_windowKept = false;
    int m_keptWidth = 0;
    int m_keptHeight = 0;
    // What the window does not show yet of its back buffer: all of it, or
    // the areas of the kept frames drawn since the last present (window
    // pixels, top row first).
    bool m_unshownWhole = true;
    std::vector<platform::Rect> m_unshown;
    // The window's size and exposures at the last present.
    int m_shownWidth = 0;
    int m_shownHeight = 0;
    std::uint32_t m_shownExposures = 0;
    // The swaps wait for the display's refresh; a copy would not.
    bool m_vsync = false;
    // The driver can place the clip origin at the upper left.
    bool m_topRowsInWindow = false;
    // The frame's target holds its rows top first (image buffers and the
    // picture, as the window system's buffers do), so game y needs no flip.
    bool m_rowsTopFirst = false;
    std::unique_ptr<platform::GlContext> m_context;
    std::shared_ptr<GlDeletionQueue> m_deletions;
    VertexBufferOpenGL* m_vertices = nullptr;
    IndexBufferOpenGL* m_indices = nullptr;
    std::unique_ptr<GlStreamBuffer> m_vertexStream;
    std::unique_ptr<GlStreamBuffer> m_indexStream;
    platform::FlushPacer m_pacer;
    // Null where the driver draws batches fixed-function only.
    std::unique_ptr<GlBatchPrograms> m_programs;
    GlDrawState m_state;
};

} // namespace Vantor
