#pragma once
#include "engine/media/VertexPoint.h"
#include "platform/system/OpaqueCovers.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace Vantor {

// Which of a drawing context's batches are hidden under opaque pictures
// drawn after them, so that the device never fills their pixels. Each
// batch's footprint is noted as it is written (the vertices may be gone
// from reach once the buffers are unlocked); before the batches are drawn,
// one walk from the last back to the first keeps the largest opaque
// rectangles, marks every batch wholly inside one, and cuts a batch that
// is largely under them down to the parts that show (the sky above a strip
// of opaque ground): the device draws such a batch into each part alone.
// What is not noted (clears, lines) is never hidden: a clear reaches
// beyond the picture.
class HiddenBatches {
public:
    using Box = platform::OpaqueCovers::Box;
    // The most parts a batch is cut to.
    static constexpr std::size_t kMaxParts = platform::OpaqueCovers::kMaxParts;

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
    // also hides what lies beneath it. blends: the batch is blended with
    // what lies beneath, so that a pixel drawn twice would come out
    // otherwise: such a batch is cut to one part only, the box of what
    // shows, since the device rounds each part's edges outwards.
    void note(std::uint32_t index, std::span<const VertexPoint> points, const Inset* cover, bool blends);
    // Marks the first count batches; counts what it drops. view: the
    // target's pixels; a batch reaching beyond them is judged by what lies
    // inside, since only that is filled.
    void mark(std::uint32_t count, const Box& view);
    bool hidden(std::uint32_t index) const { return m_entries[index].hidden; }
    // The parts of a batch that show (target pixels, in the coordinates of
    // its shape's corners), when it is cut to them; empty when it is drawn
    // whole.
    std::span<const Box> parts(std::uint32_t index) const
    {
        const Entry& entry = m_entries[index];
        if (entry.blends)
            return {&entry.bound, entry.partCount};
        return {entry.parts.data(), entry.partCount};
    }

    // The parts of a noted batch that show under the covers after it,
    // whether or not it is cut to them (none: hidden); false when that is
    // not known (not noted, or nothing is hidden) and all of it may show.
    // Where it does not show, a change to the batch changes no pixel.
    bool shows(std::uint32_t index, std::span<const Box>& parts) const
    {
        const Entry& entry = m_entries[index];
        parts = {entry.parts.data(), entry.shownCount};
        return entry.shownKnown;
    }

    // What was dropped since the counts were last reset: batches, and the
    // pixels of their boxes and of the parts cut off batches.
    void resetCounts();
    std::uint32_t hiddenBatches() const { return m_hiddenBatches; }
    double hiddenPixels() const { return m_hiddenPixels; }

private:
    // A batch is cut when no more than this share of its box shows: each
    // part costs the device a draw of its own.
    static constexpr float kCutShare = 0.75f;

    struct Entry {
        Box box;
        Box cover;
        std::array<Box, kMaxParts> parts;
        std::uint8_t partCount = 0;
        // Parts that show, the first of parts. A batch that blends is cut
        // to their bound (partCount 0 or 1), any other to them (0 or all).
        Box bound;
        std::uint8_t shownCount = 0;
        bool shownKnown = false;
        bool noted = false;
        bool blends = false;
        bool covers = false;
        bool hidden = false;
    };

    // Notes the parts the covers leave of the entry's box inside the
    // target (inside), and cuts it to them when that leaves little enough;
    // false when they leave nothing.
    bool cut(Entry& entry, const Box& inside);

    std::vector<Entry> m_entries;
    platform::OpaqueCovers m_covers;
    bool m_enabled = true;
    std::uint32_t m_hiddenBatches = 0;
    double m_hiddenPixels = 0.0;
};

} // namespace Vantor
