#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace larder_shared {

// Which copies of a shop scene's items show on a day, item by item in the
// table's order: on day 1 the first items of categories 3 and 4, up to the
// shop's hide cap, stay hidden whole; otherwise an item of which some but
// not all copies were sold shows only the unsold ones (blitz shows all).
class ItemShowing {
public:
    // day: 1-6, 0 for blitz.
    ItemShowing(int32_t day, int32_t hideCap) : m_day(day), m_hideCap(hideCap) {}

    // The shown flags of the next item's copies, from their sold flags.
    std::vector<bool> copiesShown(int32_t category, const std::vector<bool>& sold);
    // Shows or hides the copies of the next item of a shop's table (its
    // category, copyCount and rec(c) with the copy's sprite and item slot);
    // soldAt(slot) tells whether the record holds the slot's copy sold.
    template <class Item, class SoldAt>
    void show(Item& item, const SoldAt& soldAt)
    {
        std::vector<bool> sold;
        for (int32_t c = 0; c < item.copyCount(); ++c)
            sold.push_back(soldAt(item.rec(c)->index));
        const std::vector<bool> shown = copiesShown(item.category, sold);
        for (int32_t c = 0; c < item.copyCount(); ++c)
            item.rec(c)->sprite->setVisible(shown[std::size_t(c)]);
    }

private:
    int32_t m_day;
    int32_t m_hideCap;
    int32_t m_heldBack = 0;
};

} // namespace larder_shared
