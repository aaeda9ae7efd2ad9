/*
 * Rates how near a point lies to an item: fixed levels for a hidden item and for a hit, otherwise
 * the distance to its centre.
 */
#include "games/nookery_shared/HeatLevel.h"

#include "games/nookery_shared/FindableItemBase.h"
#include "games/nookery_shared/ToolRules.h"

#include <cmath>

namespace nookery_shared {

int heatLevel(const ToolRules& rules, const FindableItemBase& item, const Vantor::Point_t<float>& point)
{
    if (!item.isVisible())
        return kColdest;
    if (item.isInside(point))
        return kOnItem;
    const float dx = point.x - (item.x() + item.width() / 2.0f);
    const float dy = point.y - (item.y() + item.height() / 2.0f);
    const float distance = std::sqrt(dx * dx + dy * dy);
    // The limits must fall: with 300, 200 and 100, a distance of 250 returns 1 and 50 returns 3.
    for (std::size_t level = 0; level < rules.heatLimits.size(); ++level)
        if (distance > rules.heatLimits[level])
            return static_cast<int>(level);
    return static_cast<int>(rules.heatLimits.size());
}

} // namespace nookery_shared
