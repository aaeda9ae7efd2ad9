#pragma once
#include "oldengine/sprite/DialogSprite.h"

namespace larder4 {

// The blitz menu. For now a plain screen whose way back is its
// "BlitzMainMenu_btn" and whose "EnterShop2_0" starts a blitz of shop 2;
// the full shop choice comes later.
class BlitzMenu : public sprite::DialogSprite {
public:
    class BlitzMenuClass : public lang::ClassOf<BlitzMenu> {
    public:
        BlitzMenuClass() : ClassOf("BlitzMenu") {}
    };

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "BlitzMenu"; }
    // A shop chosen: the menu steps aside for the level.
    int32_t takeCommand(const lang::String& pending, lang::String& out) override;
};

} // namespace larder4
