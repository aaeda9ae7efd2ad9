#include "platform/particlekit/KitTextures.h"

#include <algorithm>
#include <cmath>

namespace platform::particlekit {

namespace {

// Coverage 0..1 of a shape at a distance d (0 at the centre, 1 at the edge)
// and angle a from the centre.
float coverage(TextureShape shape, float d, float a)
{
    switch (shape) {
    case TextureShape::Disc: return std::clamp((1.0f - d) * 8.0f, 0.0f, 1.0f);
    case TextureShape::Soft: return std::clamp(1.0f - d, 0.0f, 1.0f) * std::clamp(1.0f - d, 0.0f, 1.0f);
    case TextureShape::Star: {
        // Four points: the edge comes in between them.
        const float reach = 0.35f + 0.65f * std::pow(std::fabs(std::cos(2.0f * a)), 6.0f);
        return std::clamp((reach - d) * 4.0f, 0.0f, 1.0f);
    }
    case TextureShape::Ring: return std::clamp(1.0f - std::fabs(d - 0.75f) * 8.0f, 0.0f, 1.0f);
    case TextureShape::None: break;
    }
    return 1.0f;
}

} // namespace

std::vector<std::uint8_t> texturePixels(TextureShape shape)
{
    std::vector<std::uint8_t> pixels(kTextureSide * kTextureSide * 4, 0xFF);
    const float half = kTextureSide / 2.0f;
    for (int y = 0; y < kTextureSide; ++y)
        for (int x = 0; x < kTextureSide; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f - half) / half;
            const float dy = (static_cast<float>(y) + 0.5f - half) / half;
            const float d = std::sqrt(dx * dx + dy * dy);
            const float alpha = coverage(shape, d, std::atan2(dy, dx));
            pixels[(y * kTextureSide + x) * 4 + 3] = static_cast<std::uint8_t>(std::lround(alpha * 255.0f));
        }
    return pixels;
}

} // namespace platform::particlekit
