#pragma once
#include "engine/frame/core/Point.h"

namespace nookery_shared {

class FindableItemBase;
struct ToolRules;

// The heat levels of a thermometer bubble: 0 far or hidden, 8 on the item.
inline constexpr int kColdest = 0;
inline constexpr int kOnItem = 8;

// How near the point (world units) is to the item: 0 when the item is
// hidden, 8 when the point hits it, else the band of its distance to the
// centre of the item's quad.
int heatLevel(const ToolRules& rules, const FindableItemBase& item, const Vantor::Point_t<float>& point);

} // namespace nookery_shared
