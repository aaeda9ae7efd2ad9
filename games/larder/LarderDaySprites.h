#pragma once
#include "games/larder_shared/rules/CommonDaySprites.h"

namespace larder {

class Customer;
class DialogSprite;
class LarderShop;

} // namespace larder

// Made in the adapter's source, where the shop's classes are complete.
extern template class larder_shared::CommonDaySprites<larder::LarderShop, larder::Customer>;

namespace larder {

// A Larder shop day's sprites, sounds and canvas for the shared day
// steps, over Larder's own engine layer: the steps its sprites take their
// own way (the rest are the common ones).
class LarderDaySprites : public larder_shared::CommonDaySprites<LarderShop, Customer> {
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
    void pauseChildren(bool paused) override;

    // The pages are the canvas's children of their names.
    bool showPage(Page page) override;
    void hidePage(Page page) override;
    void showPageChild(Page page, const char* child, bool shown) override;
    void setPageText(Page page, const char* child, const lang::String& text) override;
    void setPageFrame(Page page, const char* child, int32_t frame) override;
    void enablePageButton(Page page, const char* child) override;

    // The opening sound of shops 1-12.
    int32_t openingSound() override;
    void shopPlaying() override;
    void replayDay() override;

    bool newCustomer() override;
    void seatNewCustomer() override;
    void flyMoney(int32_t slot) override;
    bool collectHint(const char* name) override;

private:
    DialogSprite* page(Page page) const;
};

} // namespace larder
