#pragma once
#include "games/larder_shared/rules/RequestChooser.h"
#include "games/larder_shared/rules/ShopDay.h"
#include "oldengine/util/Vector.h"

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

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

// The request of a new customer in a shop of either sprite layer: the
// day's next choice (Shop is a ShopDay with itemNames, itemNamed, random and
// a static storedDay); the customer gets the chosen copies' scene sprites,
// their item slots, the count and the text. On a normal day (1..) the
// record (lastAskedDay, foundDay and dayRequests, each null where none is
// kept) marks the copies' slots asked today and stores the name among the
// day's requests. False when no item could be chosen.
template <class Shop, class Customer, class Record>
bool chooseShopRequest(Shop& shop, Customer& customer, Record& record, const RequestRules& rules, int32_t day,
                       bool ownShop)
{
    const int32_t names = int32_t(shop.itemNames.size());
    if (names == 0)
        return false;
    ItemTableScene<Shop> scene(
        shop, [&record](int32_t slot) { return Shop::storedDay(record.lastAskedDay(slot)); },
        [&record](int32_t slot) { return Shop::storedDay(record.foundDay(slot)); });
    const RequestChoice choice =
        shop.chooseNext(scene, rules, [&shop](int32_t max) { return shop.random.nextInt(max); }, day, ownShop, names);
    if (choice.name < 0)
        return false;
    auto* item = scene.item(choice.name);
    item->requested = true;
    util::Vector pictures(10);
    std::vector<int32_t> slots;
    for (int32_t c : choice.copies) {
        pictures.addElement(item->rec(c)->sprite);
        slots.push_back(item->rec(c)->index);
    }
    if (day != 0) {
        for (int32_t index : slots)
            if (int16_t* asked = record.lastAskedDay(index))
                *asked = int16_t(day);
        rememberRequest(record.dayRequests(), choice.name);
    }
    customer.setRequest(pictures, slots, choice.count, shop.itemNames[size_t(choice.name)]);
    return true;
}

} // namespace larder_shared
