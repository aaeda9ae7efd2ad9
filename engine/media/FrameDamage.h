#pragma once
#include "engine/media/RectF.h"
#include "engine/media/Vertex.h"
#include "engine/media/VertexBufferSlice.h"

#include <cstdint>
#include <vector>

namespace Vantor {

// What changed between two frames of a picture that the device keeps: the
// parts a frame must draw anew so that it shows what drawing the whole
// frame would. Each frame's draws are noted in order, each as a fingerprint
// of all the device reads for it (kind, texture and the texture's pixels,
// blending, vertices, indices) and the box its pixels lie in. Comparing the
// sequence with the last frame's pairs equal draws in order; every draw
// left without a partner (gone, new, or changed: its old and its new box)
// is damage. A pixel outside the damage is covered by the same draws in the
// same order in both frames, so it keeps its colour: drawing, clipped to the
// damage, each draw that touches it gives the picture a whole frame would.
class FrameDamage {
public:
    // Damage of more than this share of the picture draws it whole: the
    // parts would cost nearly as much and the device fills one area faster.
    static constexpr float kWholeShare = 0.6f;
    // Boxes kept apart at most: more are joined, the nearest first.
    static constexpr std::size_t kMaxBoxes = 6;

    // Starts noting a frame over a picture of view's size (target pixels).
    void begin(const RectF& view);
    // The next draw of the frame, its vertices and indices readable.
    void note(const VertexBufferSlice& batch, const Vertex* vertices, const std::uint16_t* indices);
    // Compares the frame with the last one noted and keeps it for the next.
    // kept: the device still holds the last frame's picture; without it,
    // or after a change of the view, the whole picture is damaged.
    void finish(bool kept);
    // The next frame will be drawn whole (a frame that was drawn before
    // it was compared, a picture the device lost).
    void forget() { m_last.clear(); m_lastValid = false; }

    // After finish: whether the frame is to be drawn whole, and otherwise
    // the boxes to draw (none: the picture is as it was).
    bool whole() const { return m_whole; }
    const std::vector<RectF>& boxes() const { return m_boxes; }
    // The box of the finished frame's draw number index (in noting order).
    const RectF& drawBox(std::size_t index) const { return m_last[index].box; }
    // Share of the picture the frame draws: 1 when whole.
    float drawnShare() const;

private:
    struct Draw {
        std::uint64_t print = 0;
        RectF box;
    };

    void damage(const RectF& box);
    // Joins boxes that overlap, then the nearest while too many remain.
    void joinBoxes();

    // The frame being noted, and the last one finished.
    std::vector<Draw> m_draws;
    std::vector<Draw> m_last;
    RectF m_view;
    RectF m_lastView;
    bool m_lastValid = false;
    bool m_whole = true;
    std::vector<RectF> m_boxes;
};

} // namespace Vantor
