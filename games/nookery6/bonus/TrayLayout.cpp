#include "games/nookery6/bonus/TrayLayout.h"

#include <algorithm>

namespace nookery6 {

namespace {

// Scales of 0.01 or less become 0.01; above 1, 1.
float fitShare(float edge)
{
    const float share = edge > 0.0f ? TrayLayout::kFit / edge : 1.0f;
    return std::clamp(share, 0.01f, 1.0f);
}

} // namespace

float TrayLayout::scaleFor(float right, float bottom) { return std::min(fitShare(bottom), fitShare(right)); }

} // namespace nookery6
