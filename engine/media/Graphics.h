#pragma once
#include "engine/media/Clipping.h"
#include "engine/media/FrameDamage.h"
#include "engine/media/GraphicsSettings.h"
#include "engine/media/HiddenBatches.h"
#include "engine/media/PolygonF.h"
#include "engine/media/Quad.h"
#include "engine/media/RectF.h"
#include "engine/media/VertexBufferSlice.h"

#include <memory>
#include <span>
#include <vector>

namespace platform {
class FrameReport;
}

namespace Vantor {

class Renderer;
class iRenderTarget;

// The drawing context of one render target. It turns quads and polygons
// into batches in the renderer's shared buffers, carrying the matrix,
// colour and clip stacks of a walk over the scene, and hands the batches
// to the renderer when the frame ends. Contexts of other targets may run
// nested inside one another, last in, first out.
class Graphics : public GraphicsSettings {
public:
    Graphics(std::weak_ptr<Renderer> renderer, std::shared_ptr<iRenderTarget> target);
    ~Graphics() override;

    bool beginFrame();
    // True when batches were drawn and the renderer finished the frame.
    bool endFrame();
    bool isActive() const { return m_active; }

    void copyFrom(const GraphicsSettings& settings) override;
    void reset() override;
    bool applyTransform(Matrix3x3& matrix) const override;
    float ownerX() const override { return m_ownerX; }
    float ownerY() const override { return m_ownerY; }
    // Offsets what is drawn next, as a node's position would.
    void setOwnerPosition(float x, float y);

    // Each push is undone by exactly one pop by the same caller.
    void pushMatrix(const Matrix3x3& matrix);
    void pushTranslation(float x, float y);
    void popMatrix();
    void pushAlpha(float alpha);
    void pushColorRGB(float red, float green, float blue);
    void pushColor(const Color& colour);
    void popColor();
    // Narrows the clip to the quad (in the current matrix's space).
    void pushClip(const Quad& quad);
    void popClip();
    Color currentColor() const;
    // The colour pushed by the nodes above, without the context's own.
    Color inheritedColor() const;
    const PolygonF& currentClip() const { return m_clips[m_clipDepth - 1]; }
    // The box of the current clip in target pixels: the target itself while
    // nothing narrowed it.
    RectF clipBounds() const;
    size_t matrixDepth() const { return m_matrices.size(); }

    const std::shared_ptr<Quad>& quad() const { return m_quad; }
    // Lends a quad to draw (a sprite's own geometry).
    void setQuad(std::shared_ptr<Quad> quad);
    // Draws a rectangle next, in a quad this context owns.
    void setQuadRect(const RectF& rect);

    // Draws the current quad as the draw kind says: image, filled, outline.
    void draw();
    void drawRect(const RectF& rect);
    // Clears the whole target to the current colour when flushed.
    void clear();
    void drawQuad(const Quad& quad, const ImageFrame* frame, bool blending);
    void drawPolygon(const PolygonF& polygon, const ImageFrame* frame, bool blending);
    // Room for a batch in the shared buffers; null when it does not fit.
    VertexBufferSlice* reserveBatch(std::uint32_t vertices, std::uint32_t indices);
    // The current quad brought into target pixels.
    void prepareQuad(Quad& out);

    // The gallery's report of what this context draws; null (the usual
    // case) when no one asked for one.
    platform::FrameReport* frameReport() const { return m_frameReport; }
    void setFrameReport(platform::FrameReport* report) { m_frameReport = report; }

    // Batches wholly under opaque pictures drawn after them are left out
    // (on by default); the picture is the same either way.
    void setHiddenCulling(bool on) { m_hidden.setEnabled(on); }
    // Batches left out since the frame began, and the pixels of their boxes.
    std::uint32_t hiddenBatches() const { return m_hidden.hiddenBatches(); }
    double hiddenPixels() const { return m_hidden.hiddenPixels(); }

    // Draws that are opaque to their rim, in a mode where full alpha
    // replaces what lies beneath, go to the device without blending (on by
    // default): the picture is the same, and the device need not read the
    // pixels beneath.
    void setOpaqueUnblended(bool on) { m_opaqueUnblended = on; }

    // Frames of the main target, while the renderer keeps its picture,
    // draw only the parts that differ from the last frame (on by default):
    // the picture is the same either way.
    void setDamageRegions(bool on) { m_damageOn = on; }
    // The share of the picture the last frame drew anew (0 .. 1).
    float drawnShare() const { return m_drawnShare; }
    // The last endFrame drew nothing because the picture on the device is
    // already the frame's.
    bool frameUnchanged() const { return m_unchanged; }

    std::uint32_t batchCount() const { return m_batchCount; }
    const RectF& viewRect() const { return m_viewRect; }

private:
    // Where the device frame of this context stands: not begun, open
    // (batches were handed over early), or ended while another target's
    // frame came in between.
    enum class DeviceFrame : std::uint8_t { kNone, kOpen, kSuspended };

    // Draws the batches not hidden (marked beforehand), merging neighbours;
    // with an area, only those whose pixels may reach into it.
    void flush(Renderer& renderer, const RectF* area = nullptr);
    // Draws a batch cut to the parts that show into each of them (those
    // that reach into the area, when given).
    void drawParts(Renderer& renderer, std::uint32_t index, const RectF* area);
    // Notes the batches reserved so far for the comparison with the last
    // frame; while the buffers are still locked.
    void noteBatches();
    // Draws the batches reserved so far, a whole merged batch or more, when
    // the renderer takes batches early.
    void handOverEarly(Renderer& renderer);
    // Begins or resumes the device frame of this context's target. A frame
    // drawn whole is begun unkept while the frames change in most of the
    // picture (known from the last one compared when the batches go over
    // early).
    void openDeviceFrame(Renderer& renderer, bool kept = false);
    // Ends an open device frame before another target's frame begins.
    void suspendDeviceFrame();
    void drawImage();
    void drawFilled();
    void drawOutline();
    // Draws m_workQuad as a fill, which hides what lies beneath where it
    // is opaque.
    void drawFill(ClipRelation relation);
    // Points in order around a convex shape, as one batch of a triangle fan.
    void drawFan(std::span<const VertexPoint> points, const ImageFrame* frame, bool blending);
    void drawClipped(ClipRelation relation, const ImageFrame* frame, bool blending, int mask);
    void mapTexture(const ImageFrame& frame);
    bool blendingFor(const ImageFrame& frame, const Color& colour) const;
    // Whether what the current blend mode draws with full alpha replaces
    // what lies beneath.
    bool blendReplaces() const;
    // The cover inset of the image quad being drawn (m_workQuad, in target
    // pixels): false when the frame may let pixels through.
    bool imageCoverInset(const ImageFrame& frame, HiddenBatches::Inset& inset) const;
    // The target's pixels, as the hidden batches take them.
    HiddenBatches::Box viewBox() const;
    // Adds the pixels the batches reserved so far cover to the drawing
    // counts; while the buffers are still locked.
    // With parts, only the batches drawn into the damaged parts, inside them.
    void countDrawn(platform::FrameReport& counts, bool parts = false) const;
    void lockBuffers(Renderer& renderer, bool discard);
    void unlockBuffers(Renderer& renderer);
    // Forgets the batches (their ranges are no longer valid).
    void dropBatches();

    std::weak_ptr<Renderer> m_renderer;
    std::shared_ptr<iRenderTarget> m_target;
    // Held between beginFrame and endFrame only.
    std::shared_ptr<Renderer> m_frameRenderer;
    VertexBuffer* m_vertexBuffer = nullptr;
    IndexBuffer* m_indexBuffer = nullptr;
    // Entries past m_clipDepth are kept for their storage.
    std::vector<PolygonF> m_clips;
    size_t m_clipDepth = 1;
    std::vector<Matrix3x3> m_matrices;
    std::vector<Color> m_colours;
    RectF m_viewRect;
    Quad m_workQuad;
    Quad m_cutQuad;
    PolygonF m_workPolygon;
    std::shared_ptr<Quad> m_quad;
    bool m_ownsQuad = false;
    std::vector<VertexBufferSlice> m_batches;
    HiddenBatches m_hidden;
    // While a draw that may hide what lies beneath is under way: how far in
    // from its edges it is surely opaque.
    const HiddenBatches::Inset* m_coverInset = nullptr;
    bool m_opaqueUnblended = true;
    FrameDamage m_damage;
    bool m_damageOn = true;
    // This frame is compared with the last one; its batches are held to
    // the end of the frame (not handed over early) so that only those in
    // the damaged parts are drawn.
    bool m_comparing = false;
    // The last frame of the main target was begun unkept: the device holds
    // no picture to draw over, but the frames are still compared, to see
    // when drawing in parts pays again.
    bool m_unkeptLast = false;
    bool m_holdBatches = false;
    bool m_unchanged = false;
    float m_drawnShare = 1.0f;
    std::uint32_t m_batchCount = 0;
    // Indices of the batches not yet handed over.
    std::uint32_t m_pendingIndices = 0;
    DeviceFrame m_deviceFrame = DeviceFrame::kNone;
    bool m_deviceFailed = false;
    bool m_active = false;
    float m_ownerX = 0.0f;
    float m_ownerY = 0.0f;
    platform::FrameReport* m_frameReport = nullptr;
    // The drawing counts of a measured run, for every target; null unless
    // asked for.
    platform::FrameReport* m_drawingCounts;
};

} // namespace Vantor
