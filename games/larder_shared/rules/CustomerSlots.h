#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace larder_shared {

// The five customer slots along the bottom of a shop, for the customers
// of either sprite layer (counted objects with release, wantsItem and
// setDestination). A slot holds a reference; a released customer leaves
// its slot at once and the dialog at the next update, since it may still
// be running a step of its own.
template <class Customer>
struct CustomerSlots {
    static constexpr int32_t kSlots = 5;

    int32_t countCustomers() const
    {
        return int32_t(std::count_if(customers.begin(), customers.end(), [](Customer* c) { return c != nullptr; }));
    }
    // The first empty slot; -1 when all are taken.
    int32_t freeSlot() const
    {
        for (int32_t slot = 0; slot < kSlots; ++slot)
            if (!customers[size_t(slot)])
                return slot;
        return -1;
    }
    // The slot of the first customer that wants the item; -1 for none.
    template <class Item>
    int32_t customerWanting(Item* item)
    {
        for (int32_t slot = 0; slot < kSlots; ++slot)
            if (Customer* customer = customers[size_t(slot)]; customer && customer->wantsItem(item))
                return slot;
        return -1;
    }
    // Every customer rises (or returns) to its place: x = left + width *
    // slot, at y.
    void moveToPlaces(int32_t left, int32_t width, int32_t y, int32_t steps)
    {
        for (int32_t slot = 0; slot < kSlots; ++slot)
            if (Customer* customer = customers[size_t(slot)])
                customer->setDestination(left + width * slot, y, steps);
    }
    // The slot is emptied; the customer leaves the dialog at the next
    // update (removeLeaving).
    void releaseCustomer(Customer* customer)
    {
        for (Customer*& c : customers)
            if (c == customer) {
                c = nullptr;
                leavingCustomers.push_back(customer);
            }
    }
    // The released customers leave the dialog, the last released first.
    template <class Dialog>
    void removeLeaving(Dialog& dialog)
    {
        for (auto it = leavingCustomers.rbegin(); it != leavingCustomers.rend(); ++it) {
            dialog.removeSprite(*it);
            (*it)->release();
        }
        leavingCustomers.clear();
    }
    // The slots' and the leaving customers' references go (the dialog is
    // going).
    void dropCustomers()
    {
        for (Customer*& c : customers)
            if (c) {
                c->release();
                c = nullptr;
            }
        for (Customer* c : leavingCustomers)
            c->release();
        leavingCustomers.clear();
    }

    std::array<Customer*, kSlots> customers{};
    std::vector<Customer*> leavingCustomers;
};

} // namespace larder_shared
