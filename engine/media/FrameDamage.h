#pragma once
#include "engine/media/RectF.h"
#include "engine/media/Vertex.h"
#include "engine/media/VertexBufferSlice.h"
#include "platform/system/DrawComparison.h"
#include "platform/system/OpaqueCovers.h"

#include <cstdint>
#include <span>
#include <vector>

namespace Vantor {

// What changed between two frames of the drawing context's picture: each
// batch is noted as a draw of the comparison (platform::DrawComparison),
// fingerprinted by all the device reads for it (kind, texture and the
// texture's pixels, blending, vertices, indices).
class FrameDamage {
public:
    static constexpr float kWholeShare = platform::DrawComparison::kWholeShare;
    static constexpr std::size_t kMaxBoxes = platform::DrawComparison::kMaxBoxes;

    // Starts noting a frame over a picture of view's size (target pixels).
    void begin(const RectF& view);
    // The next draw of the frame. vertices and indices are the starts of the
    // buffers its ranges count in (null: not readable).
    void note(const VertexBufferSlice& batch, const Vertex* vertices, const std::uint16_t* indices);
    // The same for a batch of which only the parts shows show (none: it is
    // hidden), the rest lying under opaque batches after it; the parts are
    // boxes of vertex positions.
    void notePartlyShown(const VertexBufferSlice& batch, const Vertex* vertices, const std::uint16_t* indices,
                         std::span<const platform::OpaqueCovers::Box> shows);
    // Compares the frame with the last one noted and keeps it for the next.
    // kept: the device still holds the last frame's picture; without it,
    // or after a change of the view, the whole picture is damaged.
    void finish(bool kept);
    // The next frame will be drawn whole (a frame that was drawn before
    // it was compared, a picture the device lost).
    void forget() { m_comparison.forget(); }

    // After finish: whether the frame is to be drawn whole, and otherwise
    // the boxes to draw (none: the picture is as it was).
    bool whole() const { return m_comparison.whole(); }
    // After finish: whether the frame differs from the last one in most of
    // the picture, whether the device kept that one's picture or not.
    bool changesMost() const { return m_comparison.changesMost(); }
    const std::vector<RectF>& boxes() const { return m_boxes; }
    // The box of the finished frame's draw number index (in noting order).
    RectF drawBox(std::size_t index) const { return rectOf(m_comparison.drawBox(index)); }
    // Share of the picture the frame draws: 1 when whole.
    float drawnShare() const { return m_comparison.drawnShare(); }

private:
    // The batch's fingerprint, and the box its pixels lie in.
    std::uint64_t print(const VertexBufferSlice& batch, const Vertex* vertices, const std::uint16_t* indices,
                        platform::DrawBox& box) const;
    static RectF rectOf(const platform::DrawBox& box) { return {box.x, box.y, box.w, box.h}; }

    platform::DrawComparison m_comparison;
    RectF m_view;
    // The comparison's boxes as the drawing context takes them.
    std::vector<RectF> m_boxes;
};

} // namespace Vantor
