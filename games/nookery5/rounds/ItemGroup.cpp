/*
 * Tracks a group's items as they are found: removal shortens only the list, so size and ids still
 * describe the whole group afterwards.
 */
#include "games/nookery5/rounds/ItemGroup.h"

#include "games/nookery5/rounds/FindableItem.h"

#include <algorithm>

namespace nookery5 {

void ItemGroup::addItem(FindableItem& item, bool foundBefore)
{
    ++size;
    itemIds.push_back(item.itemId);
    if (!foundBefore)
        items.emplace_back(&item);
}

void ItemGroup::removeItem(const FindableItem& item)
{
    auto at = std::find_if(items.begin(), items.end(), [&](const auto& entry) { return entry.get() == &item; });
    if (at != items.end())
        items.erase(at);
}

} // namespace nookery5
