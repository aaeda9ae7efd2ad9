#pragma once
#include <array>
#include <cstddef>

namespace platform {

// The few largest opaque rectangles met on a walk over a frame's draws
// from the last one back to the first: a draw wholly inside one of them is
// hidden by pictures drawn after it. Only a handful are kept (full-screen
// backgrounds and panels are what hides much), so a frame's walk costs a
// few comparisons per draw and allocates nothing.
class OpaqueCovers {
public:
    static constexpr std::size_t kKept = 4;

    // Edges in target pixels; left < right and top < bottom for any area.
    struct Box {
        float left = 0.0f;
        float top = 0.0f;
        float right = 0.0f;
        float bottom = 0.0f;
        float area() const { return (right - left) * (bottom - top); }
    };

    void clear() { m_count = 0; }
    // Whether the box lies wholly inside a cover (edges may touch).
    bool hides(const Box& box) const;
    // Keeps the cover if it is among the largest met; an empty box is ignored.
    void add(const Box& cover);

private:
    std::array<Box, kKept> m_covers{};
    std::size_t m_count = 0;
};

} // namespace platform
