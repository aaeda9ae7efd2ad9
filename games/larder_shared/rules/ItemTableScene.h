#pragma once
#include "games/larder_shared/rules/RequestChooser.h"

#include <cstdint>
#include <functional>
#include <utility>

namespace larder_shared {

// A shop's item table as the request chooser reads it, for the shops of
// either sprite layer: the shop finds an item by text (itemNamed, null
// when none) in the order of its itemNames; an item tells its copies
// (copyCount, rec(c) with its sprite and item slot), category and
// requested flag. The record's days come from the shop's own lookups.
template <class Shop>
class ItemTableScene : public RequestScene {
public:
    using DayOf = std::function<int32_t(int32_t slot)>;

    ItemTableScene(Shop& shop, DayOf asked, DayOf sold)
        : m_shop(shop), m_asked(std::move(asked)), m_sold(std::move(sold))
    {
    }

    auto* item(int32_t name) { return m_shop.itemNamed(m_shop.itemNames[size_t(name)]); }
    int32_t copyCount(int32_t name) override
    {
        auto* found = item(name);
        return found ? found->copyCount() : -1;
    }
    bool isRequested(int32_t name) override { return item(name)->requested; }
    int32_t category(int32_t name) override { return item(name)->category; }
    bool copyShown(int32_t name, int32_t copy) override { return item(name)->rec(copy)->sprite->isVisible(); }
    int32_t copySlot(int32_t name, int32_t copy) override { return item(name)->rec(copy)->index; }
    int32_t askedDay(int32_t slot) override { return m_asked(slot); }
    int32_t soldDay(int32_t slot) override { return m_sold(slot); }

private:
    Shop& m_shop;
    DayOf m_asked;
    DayOf m_sold;
};

} // namespace larder_shared
