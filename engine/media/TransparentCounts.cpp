/*
 * Builds a table of running sums in one pass, so that the count for a rectangle later takes four
 * lookups whatever its size.
 */
#include "engine/media/TransparentCounts.h"

#include "engine/media/ImageData.h"

#include <cstddef>

namespace Vantor {

TransparentCounts::TransparentCounts(ImageData& data)
{
    if (data.width() <= 0 || data.height() <= 0 || !data.lock(true))
        return;
    m_stride = data.width() + 1;
    // The extra first row and column stay zero, so a rectangle touching the top or left edge needs
    // no special case.
    m_sums.assign(static_cast<std::size_t>(m_stride) * (data.height() + 1), 0u);
    for (int y = 0; y < data.height(); ++y) {
        const std::uint32_t* pixel = data.pixelAddress(0, y);
        std::uint32_t rowCount = 0;
        std::uint32_t* above = &m_sums[static_cast<std::size_t>(y) * m_stride];
        std::uint32_t* sums = above + m_stride;
        for (int x = 0; x < data.width(); ++x) {
            rowCount += pixel[x] >> 24 != 0xFFu;
            sums[x + 1] = above[x + 1] + rowCount;
        }
    }
    data.unlock();
}

std::uint32_t TransparentCounts::inside(int x, int y, int width, int height) const
{
    if (m_sums.empty())
        return 1u;
    const auto at = [this](int column, int row) { return m_sums[static_cast<std::size_t>(row) * m_stride + column]; };
    // Unsigned wrap-around cancels in the sum of the four corners.
    return at(x + width, y + height) - at(x, y + height) - at(x + width, y) + at(x, y);
}

} // namespace Vantor
