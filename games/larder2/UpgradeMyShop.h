#pragma once
#include "oldengine/sprite/DialogSprite.h"

namespace larder2 {

// The upgrades screen. For now a plain screen whose one button, "MMCalendar",
// hides it and goes back to the calendar; the upgrade choices come later.
class UpgradeMyShop : public sprite::DialogSprite {
public:
    class UpgradeMyShopClass : public lang::ClassOf<UpgradeMyShop> {
    public:
        UpgradeMyShopClass() : ClassOf("UpgradeMyShop") {}
    };

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "UpgradeMyShop"; }
    int32_t mousePressed(window::Event* e) override;

    void startDay(int32_t dayNumber) { day = dayNumber; }

    int32_t day = 0;
};

} // namespace larder2
