#include "engine/media/FrameDamage.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace Vantor {

namespace {

// Draws compared in order; a draw missing from one frame is looked for this
// far ahead in the other before the two are taken as changed in place.
constexpr std::size_t kLookAhead = 48;

class Print {
public:
    void add(std::uint64_t value)
    {
        m_value = (m_value ^ value) * 0x9E3779B97F4A7C15ull;
        m_value ^= m_value >> 29;
    }
    void addFloat(float value)
    {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        add(bits);
    }
    std::uint64_t value() const { return m_value; }

private:
    std::uint64_t m_value = 0xCBF29CE484222325ull;
};

float area(const RectF& box) { return box.isEmpty() ? 0.0f : box.w * box.h; }

RectF unite(const RectF& a, const RectF& b)
{
    const float l = std::min(a.x, b.x), t = std::min(a.y, b.y);
    return {l, t, std::max(a.x + a.w, b.x + b.w) - l, std::max(a.y + a.h, b.y + b.h) - t};
}

// Overlapping or touching: one box draws both as cheaply.
bool meets(const RectF& a, const RectF& b)
{
    return a.x <= b.x + b.w && b.x <= a.x + a.w && a.y <= b.y + b.h && b.y <= a.y + a.h;
}

} // namespace

void FrameDamage::begin(const RectF& view)
{
    m_draws.clear();
    m_view = view.normalized();
}

void FrameDamage::note(const VertexBufferSlice& batch, const Vertex* vertices, const std::uint16_t* indices)
{
    Print print;
    print.add(static_cast<std::uint64_t>(batch.kind) << 8 | static_cast<std::uint64_t>(batch.primitive));
    Draw draw;
    if (batch.kind == VertexBufferSlice::kClear) {
        print.add(batch.colour.packed());
        draw.box = m_view;
    } else {
        print.add(batch.image ? batch.image->contentId() : 0);
        print.add(static_cast<std::uint64_t>(batch.blendMode) << 1 | (batch.blending ? 1u : 0u));
        float left = std::numeric_limits<float>::max(), top = left;
        float right = std::numeric_limits<float>::lowest(), bottom = right;
        if (vertices) {
            // Lines leave their texture coordinates unwritten.
            const bool lines = batch.kind == VertexBufferSlice::kLines;
            for (std::uint32_t i = 0; i < batch.vertexCount; ++i) {
                const Vertex& v = vertices[batch.firstVertex + i];
                print.addFloat(v.x);
                print.addFloat(v.y);
                print.add(v.colour);
                if (!lines) {
                    print.addFloat(v.u);
                    print.addFloat(v.v);
                }
                left = std::min(left, v.x);
                right = std::max(right, v.x);
                top = std::min(top, v.y);
                bottom = std::max(bottom, v.y);
            }
        }
        if (indices && batch.indexBuffer) {
            for (std::uint32_t i = 0; i < batch.indexCount; ++i)
                print.add(static_cast<std::uint32_t>(indices[batch.firstIndex + i] - batch.firstVertex));
        }
        if (left <= right && top <= bottom) {
            // A pixel is filled when its centre lies inside a shape; a pixel
            // more on every side takes in rounding and lines.
            const float l = std::floor(left) - 1.0f, t = std::floor(top) - 1.0f;
            const RectF box = {l, t, std::ceil(right) + 2.0f - l, std::ceil(bottom) + 2.0f - t};
            draw.box = RectF::intersection(box, m_view);
        }
    }
    draw.print = print.value();
    m_draws.push_back(draw);
}

void FrameDamage::finish(bool kept)
{
    m_boxes.clear();
    m_whole = !kept || !m_lastValid || !(m_view == m_lastView);
    if (!m_whole) {
        std::size_t i = 0, j = 0;
        const std::size_t oldCount = m_last.size(), newCount = m_draws.size();
        while (i < oldCount && j < newCount) {
            if (m_last[i].print == m_draws[j].print) {
                ++i;
                ++j;
                continue;
            }
            std::size_t added = 0, removed = 0;
            for (std::size_t k = 1; k <= kLookAhead && j + k < newCount && !added; ++k) {
                if (m_draws[j + k].print == m_last[i].print)
                    added = k;
            }
            for (std::size_t k = 1; k <= kLookAhead && i + k < oldCount && !removed; ++k) {
                if (m_last[i + k].print == m_draws[j].print)
                    removed = k;
            }
            if (added && (!removed || added <= removed)) {
                for (; added > 0; --added)
                    damage(m_draws[j++].box);
            } else if (removed) {
                for (; removed > 0; --removed)
                    damage(m_last[i++].box);
            } else {
                damage(m_last[i++].box);
                damage(m_draws[j++].box);
            }
        }
        for (; i < oldCount; ++i)
            damage(m_last[i].box);
        for (; j < newCount; ++j)
            damage(m_draws[j].box);
        joinBoxes();
        float damaged = 0.0f;
        for (const RectF& box : m_boxes)
            damaged += area(box);
        if (damaged > kWholeShare * area(m_view)) {
            m_whole = true;
            m_boxes.clear();
        }
    }
    m_last.swap(m_draws);
    m_lastView = m_view;
    m_lastValid = true;
}

float FrameDamage::drawnShare() const
{
    if (m_whole)
        return 1.0f;
    const float whole = area(m_view);
    float drawn = 0.0f;
    for (const RectF& box : m_boxes)
        drawn += area(box);
    return whole > 0.0f ? std::min(1.0f, drawn / whole) : 0.0f;
}

void FrameDamage::damage(const RectF& box)
{
    if (box.isEmpty())
        return;
    for (RectF& kept : m_boxes) {
        if (meets(kept, box)) {
            kept = unite(kept, box);
            return;
        }
    }
    m_boxes.push_back(box);
    if (m_boxes.size() > kMaxBoxes)
        joinBoxes();
}

void FrameDamage::joinBoxes()
{
    bool joined = true;
    while (joined) {
        joined = false;
        for (std::size_t a = 0; a < m_boxes.size() && !joined; ++a) {
            for (std::size_t b = a + 1; b < m_boxes.size() && !joined; ++b) {
                if (meets(m_boxes[a], m_boxes[b])) {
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
                const float growth = area(unite(m_boxes[a], m_boxes[b])) - area(m_boxes[a]) - area(m_boxes[b]);
                if (growth < bestGrowth) {
                    bestGrowth = growth;
                    bestA = a;
                    bestB = b;
                }
            }
        }
        m_boxes[bestA] = unite(m_boxes[bestA], m_boxes[bestB]);
        m_boxes.erase(m_boxes.begin() + static_cast<std::ptrdiff_t>(bestB));
        // The grown box may now meet others.
        joinBoxes();
    }
}

} // namespace Vantor
