#pragma once
#include "oldengine/sprite/DialogSprite.h"

namespace larder4 {

// A shop level's screen. For now a plain screen whose way back is its
// "MMmainmenu" button; the level's play comes later. The canvas's calls
// are accepted and do nothing yet.
class Larder4Shop : public sprite::DialogSprite {
public:
    class Larder4ShopClass : public lang::ClassOf<Larder4Shop> {
    public:
        Larder4ShopClass() : ClassOf("Larder4Shop") {}
    };

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "Larder4Shop"; }

    void setLevelNumber(int32_t level) { levelNumber = level; }
    virtual void prepare() {}
    virtual void startLevel(int32_t) {}
    virtual void setPaused(bool, bool) {}
    virtual void hideCustomers() {}
    virtual void showLevelResult(bool) {}

    int32_t levelNumber = 0;
};

} // namespace larder4
