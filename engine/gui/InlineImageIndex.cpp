/*
 * Finds the next image in a list that reaches below a given height, by a binary tree of maxima
 * held in one array. next() first lets add() take in the images appended since the last question,
 * then find() walks down from the root and skips subtrees that end too high.
 */
#include "engine/gui/InlineImageIndex.h"

#include "engine/scene/Sprite.h"

#include <limits>

namespace Vantor {
namespace {

constexpr float kNoBottom = -std::numeric_limits<float>::infinity();

} // namespace

void InlineImageIndex::clear()
{
    m_reach.clear();
    m_leaves = 0;
    m_count = 0;
    m_answered = 0;
}

void InlineImageIndex::add(const VtVector<SmartPtr<Sprite>>& images)
{
    if (images.size() < m_count)
        clear();
    if (images.size() == m_count)
        return;
    // The leaves double from 16, so 17 images get 32 leaves and 64 nodes. A leaf's node number
    // depends on m_leaves, so the tree is refilled from the first image.
    if (images.size() > m_leaves) {
        std::size_t leaves = m_leaves ? m_leaves : 16;
        while (leaves < images.size())
            leaves *= 2;
        m_leaves = leaves;
        m_count = 0;
        m_reach.assign(2 * m_leaves, kNoBottom);
    }
    for (; m_count < images.size(); ++m_count) {
        const Sprite& image = *images[m_count];
        const float bottom = image.y() + image.height();
        // A bottom that is not a number is below no line.
        const float reach = bottom == bottom ? bottom : kNoBottom;
        // With 16 leaves, image 3 is node 19, and above it stand 9, 4, 2 and the root 1. Once a
        // node already reaches as far, those above it do too.
        for (std::size_t node = m_leaves + m_count; node > 0; node /= 2) {
            if (!(reach > m_reach[node]))
                break;
            m_reach[node] = reach;
        }
    }
}

std::size_t InlineImageIndex::next(const VtVector<SmartPtr<Sprite>>& images, std::size_t first, float top)
{
    add(images);
    // Also answers for an empty list, which has no tree to walk.
    if (first >= m_count)
        return kNone;
    const std::size_t found = find(1, 0, m_leaves, first, top);
    if (found != kNone)
        ++m_answered;
    return found;
}

std::size_t InlineImageIndex::find(std::size_t node, std::size_t low, std::size_t high, std::size_t first,
                                   float top) const
{
    // Under a node whose furthest bottom is not below top, no image is.
    if (high <= first || !(m_reach[node] > top))
        return kNone;
    if (node >= m_leaves)
        return low;
    const std::size_t middle = low + (high - low) / 2;
    const std::size_t left = find(2 * node, low, middle, first, top);
    return left != kNone ? left : find(2 * node + 1, middle, high, first, top);
}

} // namespace Vantor
