#pragma once
#include "games/larder_shared/rules/CommonDaySprites.h"

namespace sprite {
class DialogSprite;
}
namespace larder_shared {
class Customer;
}

namespace larder2 {

class Larder2Shop;

} // namespace larder2

// Made in the adapter's source, where the shop's classes are complete.
extern template class larder_shared::CommonDaySprites<larder2::Larder2Shop, larder_shared::Customer>;

namespace larder2 {

// A Larder2 shop day's sprites, sounds and canvas for the shared day
// steps, over the older engine and the shared shop scene: the steps its
// sprites take their own way (the rest are the common ones).
class Larder2DaySprites : public larder_shared::CommonDaySprites<Larder2Shop, larder_shared::Customer> {
public:
    using CommonDaySprites::CommonDaySprites;

    void raiseNeeded(const char* name) override;
    void raiseChild(const char* name) override;
    void fadeChild(const char* name, int32_t alpha, int32_t steps, const char* completion) override;
    void clearChildCompletion(const char* name) override;
    void setNumber(const char* name, int32_t value) override;
    void enableButton(const char* name, bool enabled) override;
    void disableButton(const char* name) override;
    bool hitsPixel(const char* name, int32_t x, int32_t y) override;
    // The customers pause with the other children.
    void pauseChildren(bool paused) override;

    // The pages are the canvas's own dialogs.
    bool showPage(Page page) override;
    void hidePage(Page page) override;
    void showPageChild(Page page, const char* child, bool shown) override;
    void setPageText(Page page, const char* child, const lang::String& text) override;
    void setPageFrame(Page page, const char* child, int32_t frame) override;
    void enablePageButton(Page page, const char* child) override;

    // The stinger of the shop.
    int32_t openingSound() override;
    void shopPlaying() override;
    void replayDay() override;

    bool newCustomer() override;
    void seatNewCustomer() override;
    void flyMoney(int32_t slot) override;
    bool collectHint(const char* name) override;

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
};

} // namespace larder2
