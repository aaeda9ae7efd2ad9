#pragma once
#include "engine/frame/core/RefCountable.h"
#include "engine/frame/core/VtVector.h"

#include <cstddef>
#include <vector>

namespace Vantor {

class Sprite;

// The inline images of a styled text by how far down they reach, so that a
// line finds the images that may stand beside it without looking at those
// that end above it: the walks over the images at every run and every line
// took time in the square of a text with many images. Answers in list
// order, as the walks over the whole list would meet them.
//
// The list is the one the mark-up tags append to while a layout runs; the
// images are read as they are when first asked about after being
// appended, and must not move while a layout runs.
class InlineImageIndex {
public:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    // Forgets the images: the next question reads the list again.
    void clear();
    // The first image at or after index first whose bottom (y + height) is
    // below top, or kNone. Every image that ends above top is passed over.
    std::size_t next(const VtVector<SmartPtr<Sprite>>& images, std::size_t first, float top);
    // The images that next() has answered since the last clear().
    std::size_t answered() const { return m_answered; }

private:
    void add(const VtVector<SmartPtr<Sprite>>& images);
    std::size_t find(std::size_t node, std::size_t low, std::size_t high, std::size_t first, float top) const;

    // A tree over the list's places, leaves from m_leaves on: each node holds
    // the bottom that reaches furthest down of the images under it (an image
    // with no bottom, and a place with no image, hold minus infinity).
    std::vector<float> m_reach;
    std::size_t m_leaves = 0;
    std::size_t m_count = 0;
    std::size_t m_answered = 0;
};

} // namespace Vantor
