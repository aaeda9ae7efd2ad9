#pragma once
#include "oldengine/sprite/DialogSprite.h"

namespace larder2 {

// The blitz menu. For now a plain screen whose way back is its
// "BlitzMainMenu_btn"; the shop choice comes later.
class BlitzMenu : public sprite::DialogSprite {
public:
    class BlitzMenuClass : public lang::ClassOf<BlitzMenu> {
    public:
        BlitzMenuClass() : ClassOf("BlitzMenu") {}
    };

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "BlitzMenu"; }
};

} // namespace larder2
