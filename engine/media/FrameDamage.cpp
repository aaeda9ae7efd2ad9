/*
 * Turns each batch of a frame into a fingerprint and a box, and hands both to the comparison,
 * which finds what differs from the last frame. A frame runs through begin, then one note or
 * notePartlyShown per batch in drawing order, then finish. Only after finish do the boxes describe
 * that frame.
 */
#include "engine/media/FrameDamage.h"

#include <algorithm>
#include <array>
#include <limits>

namespace Vantor {

void FrameDamage::begin(const RectF& view)
{
    m_view = view.normalized();
    m_comparison.begin({m_view.x, m_view.y, m_view.w, m_view.h});
}

void FrameDamage::note(const VertexBufferSlice& batch, const Vertex* vertices, const std::uint16_t* indices)
{
    platform::DrawBox box;
    const std::uint64_t fingerprint = print(batch, vertices, indices, box);
    m_comparison.add(fingerprint, box);
}

void FrameDamage::notePartlyShown(const VertexBufferSlice& batch, const Vertex* vertices,
                                  const std::uint16_t* indices, std::span<const platform::OpaqueCovers::Box> shows)
{
    platform::DrawBox box;
    const std::uint64_t fingerprint = print(batch, vertices, indices, box);
    std::array<platform::DrawBox, platform::OpaqueCovers::kMaxParts> parts;
    std::size_t count = 0;
    // The count is capped at the array's size, so a longer list cannot run past it.
    for (const platform::OpaqueCovers::Box& part : shows.first(std::min(shows.size(), parts.size())))
        parts[count++] = platform::DrawComparison::shapeBox(part.left, part.top, part.right, part.bottom);
    m_comparison.addPartlyShown(fingerprint, box, std::span(parts.data(), count));
}

std::uint64_t FrameDamage::print(const VertexBufferSlice& batch, const Vertex* vertices,
                                 const std::uint16_t* indices, platform::DrawBox& box) const
{
    platform::DrawPrint print;
    print.add(static_cast<std::uint64_t>(batch.kind) << 8 | static_cast<std::uint64_t>(batch.primitive));
    // A clear has no vertices to measure: its colour identifies it and its box is the whole view.
    if (batch.kind == VertexBufferSlice::kClear) {
        print.add(batch.colour.packed());
        box = {m_view.x, m_view.y, m_view.w, m_view.h};
    } else {
        print.add(batch.image ? batch.image->contentId() : 0);
        print.add(static_cast<std::uint64_t>(batch.blendMode) << 1 | (batch.blending ? 1u : 0u));
        // Starts inside out, so that without vertices left stays above right and the box is left
        // untouched by the test below.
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
            // Indices count from the batch's first vertex, so the same shape keeps its fingerprint
            // when it moves within the buffer: 100, 101, 102 with first vertex 100 add 0, 1, 2.
            for (std::uint32_t i = 0; i < batch.indexCount; ++i)
                print.add(static_cast<std::uint32_t>(indices[batch.firstIndex + i] - batch.firstVertex));
        }
        if (left <= right && top <= bottom)
            box = platform::DrawComparison::shapeBox(left, top, right, bottom);
    }
    return print.value();
}

void FrameDamage::finish(bool kept)
{
    m_comparison.finish(kept);
    // The list is rebuilt on each finish, so references into boxes() must not be held across it.
    m_boxes.clear();
    for (const platform::DrawBox& box : m_comparison.boxes())
        m_boxes.push_back(rectOf(box));
}

} // namespace Vantor
