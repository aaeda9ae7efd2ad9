/*
 * Decides which copies of each item show, keeping a running count of the items held back whole.
 */
#include "games/larder_shared/rules/ItemShowing.h"

#include <algorithm>

namespace larder_shared {

// Call it once per item, in table order, on one object for the whole pass: m_heldBack carries over
// between calls, so a repeated or reordered call changes which items stay hidden.
std::vector<bool> ItemShowing::copiesShown(int32_t category, const std::vector<bool>& sold)
{
    if (m_day == 1 && category > 2 && m_heldBack < m_hideCap) {
        ++m_heldBack;
        return std::vector<bool>(sold.size(), false);
    }
    const auto soldCount = std::count(sold.begin(), sold.end(), true);
    // With one of three copies sold the other two show; with all three sold, all three show, since
    // hiding them would leave the item with none.
    const bool some = soldCount != 0 && size_t(soldCount) != sold.size() && m_day != 0;
    std::vector<bool> shown;
    shown.reserve(sold.size());
    for (const bool copySold : sold)
        shown.push_back(!(some && copySold));
    return shown;
}

} // namespace larder_shared
