#pragma once
#include "games/larder_shared/rules/ShopDaySprites.h"
#include "oldengine/sprite/ActionSchedule.h"

#include <cstdint>
#include <string>

namespace larder_shared {

// The part of a shop day's sprites that every shop game takes alike: the
// steps its shop answers through members of the same names, whatever its
// sprite layer. A game's adapter derives from it with its shop and
// customer classes and writes only the steps that differ.
//
// The shop gives (a friend may reach private ones): sprite, needed,
// setChildShown, visible, name, logOnce, forgetMissing, playSound,
// stopSound, schedule (count, label, flags), canvas (loopSound,
// fadeInSound, fadeOutSound, endShopDay), music, buildItemTable,
// showItemsForDay, itemNames, showClock, lowTimeWarnings, the customer
// slots (CustomerSlots), shootStar, pressItems, wrongClick, hideNoGo,
// pointAtHint, showAutoSparkle, twinkles and blitzResult.
//
// A game's adapter header declares the instantiation for its shop extern
// and its source defines it: other sources see the shop's classes only
// declared.
template <class Shop, class Customer>
class CommonDaySprites : public ShopDaySprites {
public:
    explicit CommonDaySprites(Shop& shop) : m_shop(shop) {}

    bool hasChild(const char* name) override { return m_shop.sprite(name) != nullptr; }
    bool childShown(const char* name) override
    {
        auto* s = m_shop.sprite(name);
        return s && s->isVisible();
    }
    void showChild(const char* name, bool shown) override { m_shop.setChildShown(name, shown); }
    bool showNeeded(const char* name) override
    {
        auto* s = m_shop.needed(name);
        if (s)
            s->setVisible(true);
        return s;
    }
    bool hits(const char* name, int32_t x, int32_t y) override
    {
        auto* s = m_shop.sprite(name);
        return s && s->isVisible() && s->hittest(x, y);
    }
    bool dialogShown() override { return m_shop.visible; }
    void logOnce(const std::string& message) override { m_shop.logOnce(message); }
    void forgetMissing() override { m_shop.forgetMissing(); }
    std::string dialogName() override { return m_shop.name.c_str(); }

    void playSound(int32_t index) override { m_shop.playSound(index); }
    void stopSound(int32_t index) override { m_shop.stopSound(index); }
    void loopSound(int32_t index) override
    {
        if (auto* c = m_shop.canvas())
            c->loopSound(index);
    }
    void fadeInMusic(int32_t steps) override
    {
        if (auto* c = m_shop.canvas())
            c->fadeInSound(m_shop.music(), steps);
    }
    void fadeOutMusic(int32_t steps) override
    {
        if (auto* c = m_shop.canvas())
            c->fadeOutSound(m_shop.music(), steps);
    }
    void schedule(int32_t count, const char* label) override { m_shop.schedule(count, label); }
    void scheduleSeconds(int32_t count, const char* label) override
    {
        m_shop.schedule(count, label, sprite::ActionSchedule::inSeconds);
    }
    void cancelStep(const char* label) override { m_shop.schedule(0, label, sprite::ActionSchedule::cancel); }
    void endShopDay(bool abandon) override
    {
        if (auto* c = m_shop.canvas())
            c->endShopDay(abandon);
    }

    void buildItemTable() override { m_shop.buildItemTable(); }
    void showItemsForDay() override { m_shop.showItemsForDay(); }
    int32_t itemNameCount() override { return int32_t(m_shop.itemNames.size()); }
    void showClock() override { m_shop.showClock(); }
    void lowTimeWarnings() override { m_shop.lowTimeWarnings(); }

    int32_t customerCount() override { return m_shop.countCustomers(); }
    void dropNewCustomer() override
    {
        m_newCustomer->release();
        m_newCustomer = nullptr;
    }
    void releaseCustomers() override
    {
        for (Customer* customer : m_shop.customers)
            if (customer)
                m_shop.releaseCustomer(customer);
    }
    void removeLeavingCustomers() override { m_shop.removeLeavingCustomers(); }
    void customersShowHint() override
    {
        for (Customer* customer : m_shop.customers)
            if (customer)
                customer->showHint();
    }
    void shootStar(int32_t slot) override { m_shop.shootStar(slot); }
    void customerLeaves(int32_t slot) override { m_shop.releaseCustomer(m_shop.customers[size_t(slot)]); }

    bool pressItems(int32_t x, int32_t y) override { return m_shop.pressItems(x, y); }
    void wrongClick(int32_t x, int32_t y) override { m_shop.wrongClick(x, y); }
    void hideNoGo() override { m_shop.hideNoGo(); }
    bool pointAtHint() override { return m_shop.pointAtHint(); }
    void showAutoSparkle() override { m_shop.showAutoSparkle(); }
    void hideTwinkles() override
    {
        if (m_shop.twinkles)
            m_shop.twinkles->setVisible(false);
    }
    void blitzResult() override { m_shop.blitzResult(); }

protected:
    Shop& m_shop;
    // The customer between newCustomer and its seat or drop.
    Customer* m_newCustomer = nullptr;
};

} // namespace larder_shared
