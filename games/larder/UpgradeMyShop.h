#pragma once
#include "games/larder/engine/DialogSprite.h"

namespace larder {

// The upgrades screen (the calendar's shop 13). For now its picture
// ("picture", a magnified sprite) zooms in when a visit opens, and
// "nextbutton" ends the visit.
class UpgradeMyShop : public DialogSprite {
public:
    class UpgradeMyShopClass : public lang::ClassOf<UpgradeMyShop> {
    public:
        UpgradeMyShopClass() : ClassOf("UpgradeMyShop") {}
    };
    static constexpr int32_t kZoomFrames = 30;

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "UpgradeMyShop"; }

    int32_t mousePressed(Event* e) override;
    // Visit 1-6.
    void startDay(int32_t visit);

    int32_t day = 0;
};

} // namespace larder
