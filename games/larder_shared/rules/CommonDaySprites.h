#pragma once
#include "games/larder_shared/rules/ShopDaySprites.h"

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
// The steps are written in CommonDaySpritesSteps.h, which only the game's
// adapter source includes, with an explicit instantiation for its shop:
// other sources see the shop's classes only declared.
template <class Shop, class Customer>
class CommonDaySprites : public ShopDaySprites {
public:
    explicit CommonDaySprites(Shop& shop) : m_shop(shop) {}

    bool hasChild(const char* name) override;
    bool childShown(const char* name) override;
    void showChild(const char* name, bool shown) override;
    bool showNeeded(const char* name) override;
    bool hits(const char* name, int32_t x, int32_t y) override;
    bool dialogShown() override;
    void logOnce(const std::string& message) override;
    void forgetMissing() override;
    std::string dialogName() override;

    void playSound(int32_t index) override;
    void stopSound(int32_t index) override;
    void loopSound(int32_t index) override;
    void fadeInMusic(int32_t steps) override;
    void fadeOutMusic(int32_t steps) override;
    void schedule(int32_t count, const char* label) override;
    void scheduleSeconds(int32_t count, const char* label) override;
    void cancelStep(const char* label) override;
    void endShopDay(bool abandon) override;

    void buildItemTable() override;
    void showItemsForDay() override;
    int32_t itemNameCount() override;
    void showClock() override;
    void lowTimeWarnings() override;

    int32_t customerCount() override;
    void dropNewCustomer() override;
    void releaseCustomers() override;
    void removeLeavingCustomers() override;
    void customersShowHint() override;
    void shootStar(int32_t slot) override;
    void customerLeaves(int32_t slot) override;

    bool pressItems(int32_t x, int32_t y) override;
    void wrongClick(int32_t x, int32_t y) override;
    void hideNoGo() override;
    bool pointAtHint() override;
    void showAutoSparkle() override;
    void hideTwinkles() override;
    void blitzResult() override;

protected:
    Shop& m_shop;
    // The customer between newCustomer and its seat or drop.
    Customer* m_newCustomer = nullptr;
};

} // namespace larder_shared
