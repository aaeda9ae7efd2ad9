#pragma once
#include "games/larder_shared/rules/RequestChooser.h"

#include <map>
#include <vector>

namespace larder_shared::fakes {

// Item texts, each with its category, requested flag and copies (shown,
// item slot); the record's days by item slot.
class FakeScene : public larder_shared::RequestScene {
public:
    struct Copy {
        bool shown = true;
        int32_t slot = 0;
    };
    struct Item {
        int32_t category = 1;
        bool requested = false;
        std::vector<Copy> copies;
    };

    // An item of n shown copies on the next free slots.
    int32_t add(int32_t copies, int32_t category = 1)
    {
        Item item{category, false, {}};
        for (int32_t c = 0; c < copies; ++c)
            item.copies.push_back({true, nextSlot++});
        items.push_back(item);
        return int32_t(items.size()) - 1;
    }

    int32_t copyCount(int32_t name) override { return int32_t(items[size_t(name)].copies.size()); }
    bool isRequested(int32_t name) override { return items[size_t(name)].requested; }
    int32_t category(int32_t name) override { return items[size_t(name)].category; }
    bool copyShown(int32_t name, int32_t copy) override { return items[size_t(name)].copies[size_t(copy)].shown; }
    int32_t copySlot(int32_t name, int32_t copy) override { return items[size_t(name)].copies[size_t(copy)].slot; }
    int32_t askedDay(int32_t slot) override { return asked.count(slot) ? asked[slot] : 0; }
    int32_t soldDay(int32_t slot) override { return sold.count(slot) ? sold[slot] : 0; }

    std::vector<Item> items;
    std::map<int32_t, int32_t> asked;
    std::map<int32_t, int32_t> sold;
    int32_t nextSlot = 0;
};

} // namespace larder_shared::fakes
