#include "engine/media/Graphics.h"

#include "engine/frame/core/FrameDirty.h"
#include "engine/media/RenderTarget.h"
#include "engine/media/Renderer.h"
#include "platform/system/FrameReport.h"

#include <algorithm>
#include <cmath>

namespace Vantor {

namespace {

constexpr std::uint32_t kInitialBatches = 20;
constexpr std::uint32_t kBatchGrowth = 100;
// Indices of one merged batch at most (a thousand quads): the device sets
// up and bins a draw's vertices in one go, and a software device does that
// faster in bounded pieces, which it can also start filling sooner. A
// renderer that draws batches early is handed them whenever this many
// wait, while the scene is still being walked.
constexpr std::uint32_t kMaxBatchIndices = 6000;
// The first hand-over of a frame comes sooner, after 250 quads: until then
// the device's raster threads have nothing to do, while the later ones
// find them still busy with the last.
constexpr std::uint32_t kFirstHandOverIndices = 1500;
// The clip of a frame reaches this far beyond the target on every side.
constexpr float kClipMargin = 1024.0f;
const RectF kWholeTile{0.0f, 0.0f, 1.0f, 1.0f};

// The contexts between beginFrame and endFrame, innermost last.
std::vector<Graphics*>& activeContexts()
{
    static std::vector<Graphics*> contexts = [] {
        std::vector<Graphics*> v;
        v.reserve(16);
        return v;
    }();
    return contexts;
}

// Integer positions hit pixel centres.
void writeVertex(Vertex& out, const VertexPoint& p)
{
    out = {p.x - 0.5f, p.y - 0.5f, 0.0f, p.color.packed(), p.u, p.v};
}

// A part of a batch, kept in the coordinates of its shape, in those of its
// vertices.
RectF vertexRect(const HiddenBatches::Box& box)
{
    return {box.left - 0.5f, box.top - 0.5f, box.right - box.left, box.bottom - box.top};
}

bool sameColour(const Color& a, const Color& b) { return a.equals(b.alpha(), b.red(), b.green(), b.blue()); }

// Batches drawn together must agree on everything the device is told and
// sit end to end in the shared buffers: a nested context may have reserved
// between two of this context's batches.
bool canMerge(const VertexBufferSlice& a, const VertexBufferSlice& b)
{
    if (a.vertexBuffer != b.vertexBuffer || a.indexBuffer != b.indexBuffer || a.kind != b.kind)
        return false;
    if (a.kind == VertexBufferSlice::kClear)
        return sameColour(a.colour, b.colour);
    return a.image == b.image && a.blendMode == b.blendMode && a.blending == b.blending
        && a.primitive == VertexBufferSlice::kTriangleList && b.primitive == VertexBufferSlice::kTriangleList
        && b.firstVertex == a.firstVertex + a.vertexCount && b.firstIndex == a.firstIndex + a.indexCount;
}

template <class T>
void reserveStack(std::vector<T>& stack)
{
    if (stack.size() == stack.capacity())
        stack.reserve(std::max<size_t>(16, stack.capacity() * 2));
}

} // namespace

std::shared_ptr<Graphics> iRenderTarget::createGraphics()
{
    return std::make_shared<Graphics>(m_renderer, shared_from_this());
}

Graphics::Graphics(std::weak_ptr<Renderer> renderer, std::shared_ptr<iRenderTarget> target)
    : m_renderer(std::move(renderer)), m_target(std::move(target)), m_clips(1), m_batches(kInitialBatches),
      m_drawingCounts(platform::FrameReport::fromEnvironment())
{
    setPartOfPicture(false);
}

Graphics::~Graphics()
{
    auto& contexts = activeContexts();
    contexts.erase(std::remove(contexts.begin(), contexts.end(), this), contexts.end());
}

bool Graphics::beginFrame()
{
    m_active = true;
    m_frameRenderer = m_renderer.lock();
    m_vertexBuffer = m_frameRenderer ? m_frameRenderer->vertexBuffer().get() : nullptr;
    m_indexBuffer = m_frameRenderer ? m_frameRenderer->indexBuffer().get() : nullptr;
    auto& contexts = activeContexts();
    if (contexts.empty() && m_frameRenderer)
        lockBuffers(*m_frameRenderer, true);
    // Another target's frame cannot run inside an open one.
    for (Graphics* outer : contexts)
        outer->suspendDeviceFrame();
    dropBatches();
    m_hidden.resetCounts();
    m_deviceFrame = DeviceFrame::kNone;
    m_deviceFailed = false;
    reserveStack(contexts);
    contexts.push_back(this);
    if (m_target) {
        m_viewRect = {static_cast<float>(-m_target->offsetX()), static_cast<float>(-m_target->offsetY()),
                      static_cast<float>(m_target->width()), static_cast<float>(m_target->height())};
    }
    const RectF view = m_viewRect.normalized();
    m_clips[0].setRect(
        {view.x - kClipMargin, view.y - kClipMargin, view.w + 2 * kClipMargin, view.h + 2 * kClipMargin});
    const bool main = m_frameRenderer && m_target && m_target == m_frameRenderer->mainTarget();
    // A frame like the last one would show nothing where the window lost
    // its picture: this one is drawn whole.
    if (main && takePictureLost())
        m_damage.forget();
    // Frames are compared even while drawn whole, so that the comparison
    // always starts from the picture on the device.
    m_comparing = main && (m_frameRenderer->keepsPicture() || m_unkeptLast);
    if (main)
        m_unkeptLast = false;
    if (m_comparing)
        m_damage.begin(view);
    else if (main)
        m_damage.forget();
    // After a frame that changed in parts the next one likely does too.
    m_holdBatches = m_comparing && m_damageOn && !m_damage.whole();
    m_unchanged = false;
    return true;
}

bool Graphics::endFrame()
{
    m_active = false;
    const std::shared_ptr<Renderer> renderer = std::move(m_frameRenderer);
    auto& contexts = activeContexts();
    contexts.erase(std::remove(contexts.begin(), contexts.end(), this), contexts.end());
    if (!renderer) {
        dropBatches();
        return false;
    }
    // The batches hidden under later covers are known before they are
    // counted and drawn.
    m_hidden.mark(m_batchCount, viewBox());
    if (m_comparing) {
        noteBatches();
        m_damage.finish(renderer->keepsPicture());
    }
    // A frame whose batches were held draws only the damaged parts; one
    // that handed batches over early is drawn whole.
    const bool parts = m_comparing && m_damageOn && !m_damage.whole() && m_deviceFrame == DeviceFrame::kNone;
    m_unchanged = parts && m_damage.boxes().empty() && !m_deviceFailed;
    m_drawnShare = parts ? m_damage.drawnShare() : 1.0f;
    if (m_drawingCounts) {
        countDrawn(*m_drawingCounts, parts);
        if (m_comparing || m_target == renderer->mainTarget())
            m_drawingCounts->setRedrawnShare(m_drawnShare);
    }
    unlockBuffers(*renderer);
    bool result = false;
    bool deviceFailed = m_deviceFailed;
    // After a failed device frame the batches handed over are gone with it;
    // a frame that was begun is ended whatever became of the surface.
    if (!deviceFailed && !m_unchanged
        && (m_deviceFrame != DeviceFrame::kNone || (m_batchCount > 0 && m_target && m_target->ensureSurface()))) {
        if (parts) {
            openDeviceFrame(*renderer, true);
            for (const RectF& box : m_damage.boxes()) {
                const RectF area = renderer->drawArea(box);
                flush(*renderer, &area);
            }
        } else {
            if (m_deviceFrame != DeviceFrame::kOpen)
                openDeviceFrame(*renderer);
            flush(*renderer);
        }
        result = renderer->endFrame();
        if (result) {
            m_target->endDraw();
            // A picture drawn into an image shows wherever the image is
            // drawn (marks of the frame's own drawing are dropped), and
            // draws from it look different now.
            if (auto* image = dynamic_cast<ImageData*>(m_target.get()))
                image->contentChanged();
            markFrameDirty();
        } else {
            deviceFailed = true;
        }
    }
    // What the device holds is not known to be the frame's: the next
    // frame draws it whole.
    if (m_comparing && (deviceFailed || (!result && !m_unchanged)))
        m_damage.forget();
    m_deviceFrame = DeviceFrame::kNone;
    m_deviceFailed = false;
    dropBatches();
    if (!contexts.empty()) {
        // The enclosing contexts go on drawing into the shared buffers. After
        // a failed device frame their contents are gone: the enclosing
        // batches would point at nothing, so they are dropped too.
        lockBuffers(*renderer, deviceFailed);
        if (deviceFailed) {
            for (Graphics* outer : contexts)
                outer->dropBatches();
        }
    } else {
        renderer->setRenderTarget(renderer->mainTarget());
    }
    // Outside a frame nothing may be reserved, even while another context is active.
    m_vertexBuffer = nullptr;
    m_indexBuffer = nullptr;
    return result;
}

HiddenBatches::Box Graphics::viewBox() const
{
    const RectF view = m_viewRect.normalized();
    return {view.left(), view.top(), view.right(), view.bottom()};
}

void Graphics::countDrawn(platform::FrameReport& counts, bool parts) const
{
    const Vertex* vertices = m_vertexBuffer ? m_vertexBuffer->data() : nullptr;
    const std::uint16_t* indices = m_indexBuffer ? m_indexBuffer->data() : nullptr;
    const RectF whole = m_viewRect.normalized();
    const std::span<const RectF> areas = parts ? std::span<const RectF>(m_damage.boxes()) : std::span(&whole, 1);
    for (const RectF& view : areas) {
        // Vertices stand half a pixel up and left of the pixels they cover.
        const platform::ReportBox target{view.x - 0.5f, view.y - 0.5f, view.w, view.h};
        for (std::uint32_t i = 0; i < m_batchCount; ++i) {
            if (m_hidden.hidden(i) || (parts && !m_damage.drawBox(i).overlaps(view)))
                continue;
            const VertexBufferSlice& batch = m_batches[i];
            if (batch.kind == VertexBufferSlice::kClear) {
                counts.addDrawn(static_cast<double>(view.w) * view.h);
                continue;
            }
            if (batch.kind != VertexBufferSlice::kTriangles || batch.primitive != VertexBufferSlice::kTriangleList
                || !vertices || !indices || batch.indexBuffer != m_indexBuffer)
                continue;
            const auto addTriangles = [&](const platform::ReportBox& into) {
                for (std::uint32_t k = batch.firstIndex; k + 2 < batch.firstIndex + batch.indexCount; k += 3) {
                    const Vertex& a = vertices[indices[k]];
                    const Vertex& b = vertices[indices[k + 1]];
                    const Vertex& c = vertices[indices[k + 2]];
                    counts.addTriangle({a.x, a.y, b.x, b.y, c.x, c.y}, into);
                }
            };
            if (m_hidden.parts(i).empty()) {
                addTriangles(target);
                continue;
            }
            // A cut batch fills only its parts.
            for (const HiddenBatches::Box& box : m_hidden.parts(i)) {
                const RectF part = RectF::intersection(vertexRect(box), {target.x, target.y, target.width, target.height});
                if (!part.isEmpty())
                    addTriangles({part.x, part.y, part.w, part.h});
            }
        }
    }
}

void Graphics::noteBatches()
{
    const Vertex* vertices = m_vertexBuffer ? m_vertexBuffer->data() : nullptr;
    const std::uint16_t* indices = m_indexBuffer ? m_indexBuffer->data() : nullptr;
    for (std::uint32_t i = 0; i < m_batchCount; ++i) {
        const VertexBufferSlice& batch = m_batches[i];
        const Vertex* its = batch.vertexBuffer == m_vertexBuffer ? vertices : nullptr;
        const std::uint16_t* itsIndices = batch.indexBuffer == m_indexBuffer ? indices : nullptr;
        // What lies under later opaque batches never shows, changed or not.
        std::span<const HiddenBatches::Box> shows;
        if (m_hidden.shows(i, shows))
            m_damage.notePartlyShown(batch, its, itsIndices, shows);
        else
            m_damage.note(batch, its, itsIndices);
    }
}

void Graphics::lockBuffers(Renderer& renderer, bool discard)
{
    if (!m_vertexBuffer || !m_vertexBuffer->lock(discard))
        renderer.markDeviceLost();
    if (!m_indexBuffer || !m_indexBuffer->lock(discard))
        renderer.markDeviceLost();
}

void Graphics::unlockBuffers(Renderer& renderer)
{
    if (!m_vertexBuffer || !m_vertexBuffer->unlock())
        renderer.markDeviceLost();
    if (!m_indexBuffer || !m_indexBuffer->unlock())
        renderer.markDeviceLost();
}

void Graphics::dropBatches()
{
    for (std::uint32_t i = 0; i < m_batchCount; ++i)
        m_batches[i].image.reset();
    m_batchCount = 0;
    m_pendingIndices = 0;
}

void Graphics::handOverEarly(Renderer& renderer)
{
    const auto& contexts = activeContexts();
    if (m_deviceFailed || !renderer.drawsBatchesEarly() || m_target != renderer.mainTarget() || contexts.size() != 1
        || contexts.front() != this || renderer.isDeviceLost() || !m_target->ensureSurface())
        return;
    if (m_holdBatches)
        return;
    m_hidden.mark(m_batchCount, viewBox());
    if (m_comparing)
        noteBatches();
    if (m_drawingCounts)
        countDrawn(*m_drawingCounts);
    // The buffers are unlocked while the device reads them, as at the end
    // of a frame, and kept as they are for the batches still to come.
    unlockBuffers(renderer);
    if (m_deviceFrame != DeviceFrame::kOpen)
        openDeviceFrame(renderer);
    flush(renderer);
    renderer.handedOver();
    dropBatches();
    lockBuffers(renderer, false);
}

void Graphics::openDeviceFrame(Renderer& renderer, bool kept)
{
    renderer.setRenderTarget(m_target);
    if (m_deviceFrame == DeviceFrame::kSuspended)
        renderer.resumeFrame();
    else if (kept)
        renderer.beginKeptFrame();
    else if (m_comparing && m_damageOn && m_damage.changesMost()) {
        renderer.beginUnkeptFrame();
        m_unkeptLast = true;
    } else
        renderer.beginFrame();
    m_target->beginDraw();
    m_deviceFrame = DeviceFrame::kOpen;
}

void Graphics::suspendDeviceFrame()
{
    if (m_deviceFrame != DeviceFrame::kOpen)
        return;
    if (m_frameRenderer->endFrame())
        m_target->endDraw();
    else
        m_deviceFailed = true;
    m_deviceFrame = DeviceFrame::kSuspended;
}

void Graphics::flush(Renderer& renderer, const RectF* area)
{
    // Batch i is noted as draw i of the frame: an area is given only when
    // the frame's batches were all held to its end.
    const auto drawn = [&](std::uint32_t i) {
        return !m_hidden.hidden(i) && (!area || m_damage.drawBox(i).overlaps(*area));
    };
    std::uint32_t i = 0;
    while (i < m_batchCount) {
        if (!drawn(i)) {
            ++i;
            continue;
        }
        if (!m_hidden.parts(i).empty()) {
            drawParts(renderer, i, area);
            ++i;
            continue;
        }
        // A part drawn after another draws the same batches again: the
        // merged counts go to the device, the batches keep their own.
        VertexBufferSlice merged = m_batches[i];
        std::uint32_t j = i + 1;
        while (j < m_batchCount && drawn(j) && m_hidden.parts(j).empty() && canMerge(merged, m_batches[j])
               && merged.indexCount + m_batches[j].indexCount <= kMaxBatchIndices) {
            merged.vertexCount += m_batches[j].vertexCount;
            merged.indexCount += m_batches[j].indexCount;
            ++j;
        }
        renderer.drawBatch(merged);
        i = j;
    }
}

void Graphics::drawParts(Renderer& renderer, std::uint32_t index, const RectF* area)
{
    const VertexBufferSlice& batch = m_batches[index];
    for (const HiddenBatches::Box& box : m_hidden.parts(index)) {
        const RectF part = vertexRect(box);
        if (area && !part.overlaps(*area))
            continue;
        if (!renderer.narrowDraws(&part)) {
            // Without narrowing the batch is drawn whole, once.
            renderer.drawBatch(batch);
            return;
        }
        renderer.drawBatch(batch);
    }
    renderer.narrowDraws(nullptr);
}

void Graphics::copyFrom(const GraphicsSettings& settings)
{
    GraphicsSettings::copyFrom(settings);
    m_ownerX = settings.ownerX();
    m_ownerY = settings.ownerY();
    // Standing where the settings' owner stands, the context has the same
    // transform, which the owner keeps built while it does not change.
    shareTransform(settings);
}

void Graphics::reset()
{
    GraphicsSettings::reset();
    m_ownerX = m_ownerY = 0.0f;
}

void Graphics::setOwnerPosition(float x, float y)
{
    m_ownerX = x;
    m_ownerY = y;
    markDirty();
}

bool Graphics::applyTransform(Matrix3x3& matrix) const
{
    bool changed = false;
    if (!m_matrices.empty()) {
        matrix = m_matrices.back();
        changed = true;
    }
    changed = GraphicsSettings::applyTransform(matrix) || changed;
    if (hasOption(kRoundPos)) {
        matrix.m02 = std::ceil(matrix.m02 - 0.5f);
        matrix.m12 = std::ceil(matrix.m12 - 0.5f);
    }
    return changed;
}

void Graphics::pushMatrix(const Matrix3x3& matrix)
{
    reserveStack(m_matrices);
    m_matrices.push_back(m_matrices.empty() ? matrix : Matrix3x3::product(m_matrices.back(), matrix));
}

void Graphics::pushTranslation(float x, float y) { pushMatrix(Matrix3x3::translation(x, y)); }

void Graphics::popMatrix()
{
    if (!m_matrices.empty())
        m_matrices.pop_back();
}

void Graphics::pushAlpha(float alpha) { pushColor(Color(alpha, 1.0f, 1.0f, 1.0f)); }

void Graphics::pushColorRGB(float red, float green, float blue) { pushColor(Color(1.0f, red, green, blue)); }

void Graphics::pushColor(const Color& colour)
{
    reserveStack(m_colours);
    m_colours.push_back(m_colours.empty() ? colour : m_colours.back() * colour);
}

void Graphics::popColor()
{
    if (!m_colours.empty())
        m_colours.pop_back();
}

Color Graphics::currentColor() const { return m_colours.empty() ? color() : color() * m_colours.back(); }

Color Graphics::inheritedColor() const { return m_colours.empty() ? Color(1.0f, 1.0f, 1.0f, 1.0f) : m_colours.back(); }

RectF Graphics::clipBounds() const { return m_clipDepth == 1 ? m_viewRect.normalized() : currentClip().bounds(); }

void Graphics::pushClip(const Quad& quad)
{
    m_workQuad = quad;
    if (!m_matrices.empty())
        m_workQuad.transform(m_matrices.back());
    const ClipRelation relation = classifyClip(currentClip(), m_workQuad);
    if (m_clipDepth == m_clips.size())
        m_clips.emplace_back();
    const PolygonF& top = m_clips[m_clipDepth - 1];
    PolygonF& next = m_clips[m_clipDepth];
    switch (relation) {
    case ClipRelation::ClipInside: next = top; break;
    case ClipRelation::QuadInside: next.assignQuad(m_workQuad); break;
    case ClipRelation::Disjoint:
        // An empty clip hides everything until the matching pop.
        next.clear();
        break;
    case ClipRelation::Overlap:
        if (top.isAxisAlignedRect() && m_workQuad.isAxisAlignedRect())
            next.setRect(RectF::intersection(top.bounds(), m_workQuad.bounds()));
        else
            clip(top, m_workQuad, next, 0);
        break;
    }
    ++m_clipDepth;
}

void Graphics::popClip()
{
    if (m_clipDepth > 1)
        --m_clipDepth;
}

void Graphics::setQuad(std::shared_ptr<Quad> quad)
{
    m_quad = std::move(quad);
    m_ownsQuad = false;
}

void Graphics::setQuadRect(const RectF& rect)
{
    if (m_ownsQuad && m_quad) {
        m_quad->setRect(rect);
        return;
    }
    m_quad = std::make_shared<Quad>(rect);
    m_ownsQuad = true;
}

void Graphics::prepareQuad(Quad& out)
{
    out = *m_quad;
    Matrix3x3 matrix;
    if (!applyTransform(matrix))
        return;
    if (matrix.isPureTranslation())
        out.translate(matrix.m02, matrix.m12);
    else
        out.transform(matrix);
}

void Graphics::draw()
{
    switch (drawKind()) {
    case kDrawColor: drawFilled(); break;
    case kDrawLines: drawOutline(); break;
    default: drawImage(); break;
    }
}

void Graphics::mapTexture(const ImageFrame& frame)
{
    const bool flipH = (flip() & kFlipHorizontal) != 0;
    const bool flipV = (flip() & kFlipVertical) != 0;
    const RectF& texture = frame.textureRect();
    const bool wholeTexture = frame.spansFullWidth() && frame.spansFullHeight();
    const RectF& tile = tileRect();
    if (tile == kWholeTile) {
        // A plain sprite over a whole texture keeps the quad's own coordinates.
        if (!wholeTexture || flipH || flipV)
            m_workQuad.mapTextureCoordinates(texture, flipH, flipV);
    } else if (wholeTexture) {
        m_workQuad.mapTextureCoordinates(tile, flipH, flipV);
    } else {
        m_workQuad.mapTextureCoordinates(
            {texture.x + tile.x * texture.w, texture.y + tile.y * texture.h, texture.w * tile.w, texture.h * tile.h},
            flipH, flipV);
    }
}

bool Graphics::blendingFor(const ImageFrame& frame, const Color& colour) const
{
    if (colour.alpha() < 1.0f)
        return true;
    switch (blendMode()) {
    case kBlendAlpha:
    case kBlendCopyColor: return frame.imageData() && frame.imageData()->usesAlpha();
    case kBlendBuffer: return false;
    default: return hasOption(kUseAlpha);
    }
}

bool Graphics::blendReplaces() const
{
    const int mode = blendMode();
    return mode == kBlendAlpha || mode == kBlendCopyColor || mode == kBlendBuffer;
}

bool Graphics::imageCoverInset(const ImageFrame& frame, HiddenBatches::Inset& inset) const
{
    const RectF& tile = tileRect();
    if (!blendReplaces() || !frame.isOpaque() || !m_workQuad.isAxisAlignedRect() || tile.x < 0.0f || tile.y < 0.0f
        || tile.w <= 0.0f || tile.h <= 0.0f || tile.x + tile.w > 1.0f || tile.y + tile.h > 1.0f)
        return false;
    // Filtering mixes texels outside the frame into pixels within half a
    // texel of its edge, unless those texels are opaque too (a ring of
    // copies of its edges), each pixel falls on one texel (no scale, whole
    // positions) or the frame is its whole texture along that axis.
    const RectF box = m_workQuad.bounds();
    const bool ring = frame.isOpaqueWithRing();
    const auto along = [ring](float extent, float position, float texels, bool wholeTexture) {
        const float scale = extent / texels;
        if (ring || wholeTexture || (scale == 1.0f && position == std::floor(position)))
            return 0.0f;
        return 0.5f * scale + 1.0f;
    };
    inset.x = along(box.w, box.x, static_cast<float>(frame.width()) * tile.w, frame.spansFullWidth());
    inset.y = along(box.h, box.y, static_cast<float>(frame.height()) * tile.h, frame.spansFullHeight());
    return true;
}

void Graphics::drawImage()
{
    const ImageFrame* frame = frameImage().get();
    const Color colour = currentColor();
    if (colour.alpha() == 0.0f || !frame || !m_quad || m_quad->isEmpty())
        return;
    prepareQuad(m_workQuad);
    if (!m_workQuad.bounds().overlaps(m_viewRect))
        return;
    const ClipRelation relation = classifyClip(currentClip(), m_workQuad);
    if (relation == ClipRelation::Disjoint)
        return;
    HiddenBatches::Inset inset;
    if (imageCoverInset(*frame, inset))
        m_coverInset = &inset;
    mapTexture(*frame);
    m_workQuad.multiplyColor(colour);
    drawClipped(relation, frame, blendingFor(*frame, colour), kAttrImage);
    m_coverInset = nullptr;
}

void Graphics::drawFilled()
{
    if (!m_quad || m_quad->isEmpty())
        return;
    prepareQuad(m_workQuad);
    const ClipRelation relation = classifyClip(currentClip(), m_workQuad);
    if (relation == ClipRelation::Disjoint)
        return;
    m_workQuad.multiplyColor(currentColor());
    drawFill(relation);
}

void Graphics::drawOutline()
{
    if (!m_quad || m_quad->isEmpty())
        return;
    prepareQuad(m_workQuad);
    outlineInset(m_workQuad);
    VertexBufferSlice* slice = reserveBatch(5, 0);
    if (!slice)
        return;
    slice->kind = VertexBufferSlice::kLines;
    slice->primitive = VertexBufferSlice::kLineStrip;
    slice->blendMode = blendMode();
    const std::uint32_t colour = currentColor().packed();
    Vertex* out = m_vertexBuffer->data() + slice->firstVertex;
    // Lines need no half-pixel shift: the inset already put them on the edge pixels.
    for (int k = 0; k < 5; ++k) {
        const VertexPoint& corner = m_workQuad.corner(k % 4);
        out[k] = {corner.x, corner.y, 0.0f, colour, 0.0f, 0.0f};
    }
}

void Graphics::drawRect(const RectF& rect)
{
    m_workQuad.setRect(rect);
    Matrix3x3 matrix;
    if (applyTransform(matrix))
        m_workQuad.transform(matrix);
    if (m_workQuad.isEmpty())
        return;
    const ClipRelation relation = classifyClip(currentClip(), m_workQuad);
    if (relation == ClipRelation::Disjoint)
        return;
    m_workQuad.setColor(currentColor());
    drawFill(relation);
}

void Graphics::drawFill(ClipRelation relation)
{
    // A fill has no edge to filter: with full alpha it is opaque to its rim.
    const HiddenBatches::Inset inset;
    if (blendReplaces())
        m_coverInset = &inset;
    drawClipped(relation, nullptr, true, kAttrFill);
    m_coverInset = nullptr;
}

void Graphics::drawClipped(ClipRelation relation, const ImageFrame* frame, bool blending, int mask)
{
    const PolygonF& clipShape = currentClip();
    switch (relation) {
    case ClipRelation::QuadInside: drawQuad(m_workQuad, frame, blending); break;
    case ClipRelation::ClipInside:
        m_workPolygon = clipShape;
        mapOntoQuad(m_workPolygon, m_workQuad, mask);
        drawPolygon(m_workPolygon, frame, blending);
        break;
    case ClipRelation::Overlap:
        if (clipShape.isAxisAlignedRect() && m_workQuad.isAxisAlignedRect()) {
            cutQuadToRect(m_cutQuad, m_workQuad, clipShape.bounds(), mask);
            drawQuad(m_cutQuad, frame, blending);
        } else {
            clip(clipShape, m_workQuad, m_workPolygon, mask);
            drawPolygon(m_workPolygon, frame, blending);
        }
        break;
    case ClipRelation::Disjoint: break;
    }
}

void Graphics::clear()
{
    VertexBufferSlice* slice = reserveBatch(0, 0);
    if (!slice)
        return;
    slice->kind = VertexBufferSlice::kClear;
    slice->colour = currentColor();
}

VertexBufferSlice* Graphics::reserveBatch(std::uint32_t vertices, std::uint32_t indices)
{
    const std::uint32_t handOverAt = m_deviceFrame == DeviceFrame::kNone ? kFirstHandOverIndices : kMaxBatchIndices;
    if (m_pendingIndices >= handOverAt && m_frameRenderer)
        handOverEarly(*m_frameRenderer);
    if (m_batchCount >= m_batches.size())
        m_batches.resize(m_batchCount + kBatchGrowth);
    VertexBufferSlice& slice = m_batches[m_batchCount];
    slice = VertexBufferSlice();
    m_hidden.open(m_batchCount);
    VertexBuffer* vb = m_vertexBuffer;
    IndexBuffer* ib = m_indexBuffer;
    if (!vb || (indices > 0 && !ib))
        return nullptr;
    const bool fits = (vertices == 0 || vb->isLocked()) && (indices == 0 || ib->isLocked())
        && vb->used() + vertices <= vb->capacity() && (indices == 0 || ib->used() + indices < ib->capacity());
    if (!fits)
        return nullptr;
    slice.firstVertex = vb->used();
    slice.vertexCount = vertices;
    slice.vertexBuffer = vb;
    vb->advance(vertices);
    if (indices > 0) {
        slice.firstIndex = ib->used();
        slice.indexCount = indices;
        slice.indexBuffer = ib;
        ib->advance(indices);
        m_pendingIndices += indices;
    }
    ++m_batchCount;
    return &slice;
}

void Graphics::drawQuad(const Quad& quad, const ImageFrame* frame, bool blending)
{
    if (!quad.isEmpty())
        drawFan(quad.corners(), frame, blending);
}

void Graphics::drawPolygon(const PolygonF& polygon, const ImageFrame* frame, bool blending)
{
    if (polygon.size() >= 3)
        drawFan(polygon.points(), frame, blending);
}

void Graphics::drawFan(std::span<const VertexPoint> points, const ImageFrame* frame, bool blending)
{
    // A quad is the fan of its four corners: triangles 0 1 2 and 0 2 3.
    const auto n = static_cast<std::uint32_t>(points.size());
    VertexBufferSlice* slice = reserveBatch(n, 3 * n - 6);
    if (!slice)
        return;
    Vertex* out = m_vertexBuffer->data() + slice->firstVertex;
    for (std::uint32_t k = 0; k < n; ++k)
        writeVertex(out[k], points[k]);
    slice->image = frame ? frame->imageData() : nullptr;
    slice->blendMode = blendMode();
    // Opaque to the rim with full alpha in a mode that then replaces what
    // lies beneath, the shape gives exactly its own pixels unblended. An
    // image's cover inset is zero only where each pixel is drawn from the
    // frame's own texels, never from a transparent neighbour.
    const bool opaque = m_opaqueUnblended && m_coverInset && m_coverInset->x == 0.0f && m_coverInset->y == 0.0f
        && shape::allFullAlpha(points);
    slice->blending = blending && !opaque;
    m_hidden.note(static_cast<std::uint32_t>(slice - m_batches.data()), points, m_coverInset, slice->blending);
    m_frameRenderer->commitVertices(*slice);
    if (m_frameRenderer->isDeviceLost())
        return;
    const std::uint32_t f = slice->firstVertex;
    std::uint16_t* index = m_indexBuffer->data() + slice->firstIndex;
    for (std::uint32_t k = 0; k + 2 < n; ++k) {
        *index++ = static_cast<std::uint16_t>(f);
        *index++ = static_cast<std::uint16_t>(f + k + 1);
        *index++ = static_cast<std::uint16_t>(f + k + 2);
    }
}

} // namespace Vantor
