#pragma once
#include "engine/media/VertexPoint.h"
#include "platform/system/OpaqueCovers.h"

#include <cstdint>
#include <span>
#include <vector>

namespace Vantor {

// Which of a drawing context's batches are hidden under opaque pictures
// drawn after them, so that the device never fills their pixels. Each
// batch's footprint is noted as it is written (the vertices may be gone
// from reach once the buffers are unlocked); before the batches are drawn,
// one walk from the last back to the first keeps the largest opaque
// rectangles and marks every batch wholly inside one. What is not noted
// (clears, lines) is never hidden: a clear reaches beyond the picture.
class HiddenBatches {
public:
    // How far in from a cover's edges its pixels are sure to be opaque,
    // in target pixels: filtering at a picture's edge may mix in what lies
    // outside it.
    struct Inset {
        float x = 0.0f;
        float y = 0.0f;
    };

    void setEnabled(bool on) { m_enabled = on; }
    bool enabled() const { return m_enabled; }

    // A new batch at index, never hidden until its footprint is noted.
    void open(std::uint32_t index);
    // The batch at index draws the shape with these corners; with a cover
    // inset, an axis-aligned rectangle whose every corner has full alpha
    // also hides what lies beneath it.
    void note(std::uint32_t index, std::span<const VertexPoint> points, const Inset* cover);
    // Marks the first count batches; counts what it drops.
    void mark(std::uint32_t count);
    bool hidden(std::uint32_t index) const { return m_entries[index].hidden; }

    // What was dropped since the counts were last reset: batches, and the
    // pixels of their boxes.
    void resetCounts();
    std::uint32_t hiddenBatches() const { return m_hiddenBatches; }
    double hiddenPixels() const { return m_hiddenPixels; }

private:
    struct Entry {
        platform::OpaqueCovers::Box box;
        platform::OpaqueCovers::Box cover;
        bool noted = false;
        bool covers = false;
        bool hidden = false;
    };

    std::vector<Entry> m_entries;
    platform::OpaqueCovers m_covers;
    bool m_enabled = true;
    std::uint32_t m_hiddenBatches = 0;
    double m_hiddenPixels = 0.0;
};

} // namespace Vantor
