/*
 * Finds the boxes of a picture that must be redrawn by matching this frame's draw fingerprints
 * with the last frame's. A frame is begin(), then add() or addPartlyShown() for each draw in
 * order, then finish(). finish() turns draws without a partner into damage, merges the boxes and
 * swaps the lists, so that this frame is what the next is compared with. Its results stay valid
 * until the next finish().
 */
#include "platform/system/DrawComparison.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace platform {

namespace {

// Draws compared in order; a draw missing from one frame is looked for this
// far ahead in the other before the two are taken as changed in place.
constexpr std::size_t kLookAhead = 48;

DrawBox unite(const DrawBox& a, const DrawBox& b)
{
    const float l = std::min(a.x, b.x), t = std::min(a.y, b.y);
    return {l, t, std::max(a.x + a.w, b.x + b.w) - l, std::max(a.y + a.h, b.y + b.h) - t};
}

// Overlapping or touching, and no larger together than apart by more than
// they share: one box draws both as cheaply. Two that only share a sliver
// (the arms of the parts around a cover) stay apart, since their common box
// would take in what lies between them; the sliver is drawn twice.
bool joins(const DrawBox& a, const DrawBox& b)
{
    if (!(a.x <= b.x + b.w && b.x <= a.x + a.w && a.y <= b.y + b.h && b.y <= a.y + a.h))
        return false;
    const float common = DrawBox::intersection(a, b).area();
    // Two 10 by 10 boxes shifted by 5 share 50 and their common box adds nothing, so they join.
    // Sharing only a 1 by 1 corner, their common box is 361 against 199 covered; the extra 162
    // exceeds the 1 shared, so they stay apart.
    return unite(a, b).area() - (a.area() + b.area() - common) <= common;
}

} // namespace

DrawBox DrawBox::intersection(const DrawBox& a, const DrawBox& b)
{
    const float l = std::max(a.x, b.x), r = std::min(a.x + a.w, b.x + b.w);
    const float t = std::max(a.y, b.y), bottom = std::min(a.y + a.h, b.y + b.h);
    // Boxes that are apart or only touch give the empty box, so no negative width or height gets
    // out.
    if (r <= l || bottom <= t)
        return {};
    return {l, t, r - l, bottom - t};
}

void DrawPrint::addFloat(float value)
{
    std::uint32_t bits = 0;
    // The bits are folded rather than the value, so 0.0 and -0.0 count as a change.
    std::memcpy(&bits, &value, sizeof bits);
    add(bits);
}

void DrawPrint::addBytes(const void* data, std::size_t bytes)
{
    const auto* at = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < bytes; i += 4) {
        // Starts at zero so that a short tail is padded: six bytes make two words, the second with
        // two zero bytes.
        std::uint32_t word = 0;
        std::memcpy(&word, at + i, std::min<std::size_t>(4, bytes - i));
        add(word);
    }
}

DrawBox DrawComparison::shapeBox(float left, float top, float right, float bottom)
{
    // Corners at 2.3 and 5.6 give a box from 1 to 8.
    const float l = std::floor(left) - 1.0f, t = std::floor(top) - 1.0f;
    return {l, t, std::ceil(right) + 2.0f - l, std::ceil(bottom) + 2.0f - t};
}

void DrawComparison::begin(const DrawBox& view)
{
    m_draws.clear();
    m_shown.clear();
    m_view = view;
}

void DrawComparison::add(std::uint64_t print, const DrawBox& box)
{
    // A draw outside the view is kept with an empty box, so the order and drawBox()'s numbering
    // hold; damage() passes over it.
    m_draws.push_back({print, DrawBox::intersection(box, m_view)});
}

void DrawComparison::addPartlyShown(std::uint64_t print, const DrawBox& box, std::span<const DrawBox> shows)
{
    // The draw's parts form one run in m_shown. With 4 boxes there already and two of three parts
    // inside the view, firstShown is 4 and shownCount 2.
    Draw draw{print, DrawBox::intersection(box, m_view), static_cast<std::uint32_t>(m_shown.size())};
    for (const DrawBox& part : shows) {
        const DrawBox inside = DrawBox::intersection(part, draw.box);
        if (!inside.isEmpty())
            m_shown.push_back(inside);
    }
    draw.shownCount = static_cast<std::uint32_t>(m_shown.size()) - draw.firstShown;
    draw.partly = true;
    m_draws.push_back(draw);
}

void DrawComparison::finish(bool kept)
{
    m_boxes.clear();
    // Frames are compared also over a picture that was not kept: whether
    // most of it changed tells how the next frame is best drawn.
    m_changesMost = !m_lastValid || !(m_view == m_lastView);
    if (!m_changesMost) {
        std::size_t i = 0, j = 0;
        const std::size_t oldCount = m_last.size(), newCount = m_draws.size();
        while (i < oldCount && j < newCount) {
            if (m_last[i].print == m_draws[j].print) {
                ++i;
                ++j;
                continue;
            }
            // With A B C last time and A X B C now, the walk stops at B against X, finds B one
            // ahead in the new frame, damages X alone and pairs B and C again.
            std::size_t added = 0, removed = 0;
            for (std::size_t k = 1; k <= kLookAhead && j + k < newCount && !added; ++k) {
                if (m_draws[j + k].print == m_last[i].print)
                    added = k;
            }
            for (std::size_t k = 1; k <= kLookAhead && i + k < oldCount && !removed; ++k) {
                if (m_last[i + k].print == m_draws[j].print)
                    removed = k;
            }
            // The shorter skip wins, and a tie counts as added. When A B becomes B A, the new B is
            // damaged, A pairs, and the old B is damaged as a leftover.
            if (added && (!removed || added <= removed)) {
                for (; added > 0; --added)
                    damage(m_draws[j++], m_shown);
            } else if (removed) {
                for (; removed > 0; --removed)
                    damage(m_last[i++], m_lastShown);
            } else {
                // Both boxes are needed: a draw that moved must be cleared from its old place and
                // drawn in its new one.
                damage(m_last[i++], m_lastShown);
                damage(m_draws[j++], m_shown);
            }
        }
        for (; i < oldCount; ++i)
            damage(m_last[i], m_lastShown);
        for (; j < newCount; ++j)
            damage(m_draws[j], m_shown);
        joinBoxes();
        float damaged = 0.0f;
        for (const DrawBox& box : m_boxes)
            damaged += box.area();
        // In a 100 by 100 view the limit is about 6000 pixels. Boxes that still overlap count
        // their common part twice.
        m_changesMost = damaged > kWholeShare * m_view.area();
    }
    m_whole = !kept || m_changesMost;
    // The list is empty both for a whole redraw and for no change, so whole() must be asked before
    // boxes().
    if (m_whole)
        m_boxes.clear();
    m_last.swap(m_draws);
    m_draws.clear();
    // Swapped along with the draws, whose firstShown indexes point into this list.
    m_lastShown.swap(m_shown);
    m_shown.clear();
    m_lastView = m_view;
    m_lastValid = true;
}

float DrawComparison::drawnShare() const
{
    if (m_whole)
        return 1.0f;
    const float whole = m_view.area();
    float drawn = 0.0f;
    for (const DrawBox& box : m_boxes)
        drawn += box.area();
    // The cap is needed because overlapping boxes can add up to more than the view; a view without
    // area gives 0.
    return whole > 0.0f ? std::min(1.0f, drawn / whole) : 0.0f;
}

void DrawComparison::damage(const Draw& draw, const std::vector<DrawBox>& shown)
{
    if (!draw.partly) {
        damage(draw.box);
        return;
    }
    // A fully hidden draw has no parts, so a change to it damages nothing.
    for (std::uint32_t k = 0; k < draw.shownCount; ++k)
        damage(shown[draw.firstShown + k]);
}

void DrawComparison::damage(const DrawBox& box)
{
    if (box.isEmpty())
        return;
    for (DrawBox& kept : m_boxes) {
        if (joins(kept, box)) {
            // The grown box may now meet others in the list; joinBoxes() settles that later.
            kept = unite(kept, box);
            return;
        }
    }
    m_boxes.push_back(box);
    if (m_boxes.size() > kMaxBoxes)
        joinBoxes();
}

void DrawComparison::joinBoxes()
{
    bool joined = true;
    while (joined) {
        // The scan starts over after each join, since the larger box may join one it was already
        // compared with. Each join removes a box, so the loop ends.
        joined = false;
        for (std::size_t a = 0; a < m_boxes.size() && !joined; ++a) {
            for (std::size_t b = a + 1; b < m_boxes.size() && !joined; ++b) {
                if (joins(m_boxes[a], m_boxes[b])) {
                    m_boxes[a] = unite(m_boxes[a], m_boxes[b]);
                    m_boxes.erase(m_boxes.begin() + static_cast<std::ptrdiff_t>(b));
                    joined = true;
                }
            }
        }
    }
    while (m_boxes.size() > kMaxBoxes) {
        // The pair whose common box adds the least area.
        std::size_t bestA = 0, bestB = 1;
        float bestGrowth = std::numeric_limits<float>::max();
        for (std::size_t a = 0; a < m_boxes.size(); ++a) {
            for (std::size_t b = a + 1; b < m_boxes.size(); ++b) {
                const float growth = unite(m_boxes[a], m_boxes[b]).area() - m_boxes[a].area() - m_boxes[b].area();
                if (growth < bestGrowth) {
                    bestGrowth = growth;
                    bestA = a;
                    bestB = b;
                }
            }
        }
        m_boxes[bestA] = unite(m_boxes[bestA], m_boxes[bestB]);
        // bestB is greater than bestA, so erasing it leaves the joined box at its index.
        m_boxes.erase(m_boxes.begin() + static_cast<std::ptrdiff_t>(bestB));
        // The grown box may now meet others.
        joinBoxes();
    }
}

} // namespace platform
