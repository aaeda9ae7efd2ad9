#pragma once
#include "games/larder_shared/rules/ShopDaySprites.h"

namespace sprite {
class DialogSprite;
}
namespace larder_shared {
class Customer;
}

namespace larder2 {

class Larder2Shop;

// A Larder2 shop day's sprites, sounds and canvas for the shared day
// steps, over the older engine and the shared shop scene.
class Larder2DaySprites : public larder_shared::ShopDaySprites {
public:
    explicit Larder2DaySprites(Larder2Shop& shop) : m_shop(shop) {}

    bool hasChild(const char* name) override;
    bool childShown(const char* name) override;
    void showChild(const char* name, bool shown) override;
    bool showNeeded(const char* name) override;
    void raiseNeeded(const char* name) override;
    void raiseChild(const char* name) override;
    void fadeChild(const char* name, int32_t alpha, int32_t steps, const char* completion) override;
    void clearChildCompletion(const char* name) override;
    void setNumber(const char* name, int32_t value) override;
    void enableButton(const char* name, bool enabled) override;
    void disableButton(const char* name) override;
    bool hits(const char* name, int32_t x, int32_t y) override;
    bool hitsPixel(const char* name, int32_t x, int32_t y) override;
    void pauseChildren(bool paused) override;
    bool dialogShown() override;
    void logOnce(const std::string& message) override;
    void forgetMissing() override;
    std::string dialogName() override;

    bool showPage(Page page) override;
    void hidePage(Page page) override;
    void showPageChild(Page page, const char* child, bool shown) override;
    void setPageText(Page page, const char* child, const lang::String& text) override;
    void setPageFrame(Page page, const char* child, int32_t frame) override;
    void enablePageButton(Page page, const char* child) override;

    void playSound(int32_t index) override;
    void stopSound(int32_t index) override;
    void loopSound(int32_t index) override;
    void fadeInMusic(int32_t steps) override;
    void fadeOutMusic(int32_t steps) override;
    // The stinger of the shop.
    int32_t openingSound() override;
    void schedule(int32_t count, const char* label) override;
    void scheduleSeconds(int32_t count, const char* label) override;
    void cancelStep(const char* label) override;
    void shopPlaying() override;
    void endShopDay(bool abandon) override;
    void replayDay() override;

    void buildItemTable() override;
    void showItemsForDay() override;
    int32_t itemNameCount() override;
    void showClock() override;
    void lowTimeWarnings() override;

    int32_t customerCount() override;
    bool newCustomer() override;
    void dropNewCustomer() override;
    void seatNewCustomer() override;
    void releaseCustomers() override;
    void removeLeavingCustomers() override;
    void customersShowHint() override;
    void flyMoney(int32_t slot) override;
    void shootStar(int32_t slot) override;
    void customerLeaves(int32_t slot) override;

    bool pressItems(int32_t x, int32_t y) override;
    void wrongClick(int32_t x, int32_t y) override;
    void hideNoGo() override;
    bool collectHint(const char* name) override;
    bool pointAtHint() override;
    void showAutoSparkle() override;
    void hideTwinkles() override;
    void blitzResult() override;

    // Larder2's own steps: customer pictures reloaded, the own shop's
    // upgrades laid out, the scenery of shops 4, 9 and 11, the upgrade
    // choice holding the opening and answering its commands, the shop's
    // ambient loop and its "showNext" step.
    void reloadCustomerPictures() override;
    void sceneLaidOut() override;
    void startScenery() override;
    void preloadMusic() override;
    bool holdOpening() override;
    void sceneryStep() override;
    void resumeAmbience() override;
    void stopShopLoops() override;
    void otherCommand(const lang::String& pending) override;
    void otherStep(const lang::String& label) override;
    void dayEnded() override;

private:
    sprite::DialogSprite* page(Page page) const;

    Larder2Shop& m_shop;
    // The customer between newCustomer and its seat or drop.
    larder_shared::Customer* m_newCustomer = nullptr;
};

} // namespace larder2
