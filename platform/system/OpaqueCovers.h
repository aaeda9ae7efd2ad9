#pragma once
#include <algorithm>
#include <array>
#include <cstddef>
#include <span>

namespace platform {

// The few largest opaque rectangles met on a walk over a frame's draws
// from the last one back to the first: a draw wholly inside one of them is
// hidden by pictures drawn after them, and a draw partly inside them need
// fill only the parts outside. Only a handful are kept (full-screen
// backgrounds, panels and strips of tiles are what hides much), so a
// frame's walk costs a few comparisons per draw and allocates nothing.
class OpaqueCovers {
public:
    static constexpr std::size_t kKept = 4;
    // The most parts visibleParts gives.
    static constexpr std::size_t kMaxParts = 8;

    // Edges in target pixels; left < right and top < bottom for any area.
    struct Box {
        float left = 0.0f;
        float top = 0.0f;
        float right = 0.0f;
        float bottom = 0.0f;
        float area() const { return (right - left) * (bottom - top); }
        // The smallest box holding both.
        Box bounding(const Box& other) const
        {
            return {std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
                    std::max(bottom, other.bottom)};
        }
        bool operator==(const Box&) const = default;
    };

    void clear() { m_count = 0; }
    // Whether the box lies wholly inside a cover (edges may touch).
    bool hides(const Box& box) const;
    // Keeps the cover if it is among the largest met; an empty box is
    // ignored. A cover that makes one rectangle with a kept one (the next
    // tile of a strip, edge to edge or overlapping) joins it.
    void add(const Box& cover);
    // The parts of box outside every cover, as rectangles that do not
    // overlap, written to parts (at most kMaxParts); returns how many. 0: the box
    // is hidden.
    // A cover whose cut would need more rectangles than parts holds is
    // passed over, so the parts always hold all of the box that shows.
    std::size_t visibleParts(const Box& box, std::span<Box> parts) const;

private:
    // Keeps the cover, in place of the smallest kept one when all places
    // are taken and it is larger.
    void keep(const Box& cover);

    std::array<Box, kKept> m_covers{};
    std::size_t m_count = 0;
};

} // namespace platform
