#include "engine/media/opengl/TexelCentres.h"

#include <cmath>

namespace Vantor {

namespace {

// How far a vertex may stand from where it would put pixel centres on
// texel centres, in texels: the filter then mixes in at most a thousandth
// of a neighbour, which moves no 8-bit channel by half a step.
constexpr float kTolerance = 1.0f / 2048.0f;

bool near(float a, float b) { return std::fabs(a - b) <= kTolerance; }

} // namespace

bool onTexelCentres(std::span<const Vertex> vertices, std::uint32_t firstVertex,
                    std::span<const std::uint16_t> indices, int textureWidth, int textureHeight)
{
    if (indices.empty() || indices.size() % 3 != 0)
        return false;
    const auto width = static_cast<float>(textureWidth);
    const auto height = static_cast<float>(textureHeight);
    for (std::size_t t = 0; t < indices.size(); t += 3) {
        float offsetX = 0.0f, offsetY = 0.0f;
        for (std::size_t k = 0; k < 3; ++k) {
            const std::uint32_t index = indices[t + k];
            if (index < firstVertex || index - firstVertex >= vertices.size())
                return false;
            const Vertex& vertex = vertices[index - firstVertex];
            // From the pixel's edge where the vertex stands to the texel's edge.
            const float x = vertex.u * width - (vertex.x + 0.5f);
            const float y = vertex.v * height - (vertex.y + 0.5f);
            if (k == 0) {
                offsetX = x;
                offsetY = y;
                if (!near(x, std::round(x)) || !near(y, std::round(y)))
                    return false;
            } else if (!near(x, offsetX) || !near(y, offsetY)) {
                return false;
            }
        }
    }
    return true;
}

} // namespace Vantor
