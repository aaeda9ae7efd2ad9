#pragma once
#include "engine/frame/core/RefCountable.h"
#include "engine/frame/core/VtVector.h"
#include "games/nookery5/rounds/FindableItem.h"

namespace nookery5 {

class FindableItem;

// The items of a round scene that share one group id; one customer asks for
// one group. It keeps the items still to be found, in scene order, and the
// ids of all its items, found before or not.
class ItemGroup : public Vantor::iRefCountImpl {
public:
    explicit ItemGroup(int groupId) : id(groupId) {}

    // Takes the item into the group: counted and its id kept; listed as
    // still to find unless it was found in an earlier round.
    void addItem(FindableItem& item, bool foundBefore);
    // The item is found: it leaves the list of items still to find.
    void removeItem(const FindableItem& item);
    // A group of one item.
    bool isSingle() const { return size == 1; }

    int id = -1;
    Vantor::VtVector<Vantor::SmartPtr<FindableItem>> items;
    int size = 0;
    Vantor::VtVector<int> itemIds;
};

} // namespace nookery5
