#pragma once
#include <cstdint>

namespace platform {

// Flushes the current OpenGL context after every so many vertices drawn.
// A software driver (Mesa's llvmpipe) sets up and bins a whole frame before
// its raster threads start unless it is flushed on the way: flushing every
// thousand quads or so lets them fill pixels while the next draws are being
// set up, and keeps the memory a frame's bins take small enough to stay
// with the program. A hardware driver takes the few flushes a frame in its
// stride.
class FlushPacer {
public:
    // Vertices between two flushes: a thousand quads of two triangles.
    static constexpr std::uint32_t kPace = 6000;

    // Counts the vertices (or indices) a draw call just took and flushes
    // once the pace is reached.
    void drawn(std::uint32_t vertices);
    // Flushes what was drawn since the last flush, now.
    void flush();
    // A swap flushes too: the count starts afresh.
    void swapped() { m_unflushed = 0; }

private:
    std::uint32_t m_unflushed = 0;
};

} // namespace platform
