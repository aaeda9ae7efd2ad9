#pragma once
#include <cstdint>
#include <vector>

namespace Vantor {

class ImageData;

// How many pixels of an image data lie below full alpha, for any rectangle
// of it, after one pass over its pixels: the frames of a description file
// may cover one picture many times over, and each is judged at once rather
// than by reading its pixels again.
class TransparentCounts {
public:
    // Reads the pixels under a read lock. When the lock fails nothing is
    // known, and every rectangle counts as holding such pixels.
    explicit TransparentCounts(ImageData& data);

    // The count in the rectangle, which must lie inside the data's pixels.
    std::uint32_t inside(int x, int y, int width, int height) const;

private:
    // Row-major sums over the pixels above and left of each corner, one
    // row and column wider than the data; empty when nothing is known.
    std::vector<std::uint32_t> m_sums;
    int m_stride = 0;
};

} // namespace Vantor
