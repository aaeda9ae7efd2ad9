#pragma once
#include "games/larder/engine/DialogSprite.h"

namespace larder {

// The blitz menu ("BlitzMode"). For now its only way is back to the main
// menu ("BlitzMainMenu_btn", handled by the canvas).
class BlitzMenu : public DialogSprite {
public:
    class BlitzMenuClass : public lang::ClassOf<BlitzMenu> {
    public:
        BlitzMenuClass() : ClassOf("BlitzMenu") {}
    };

    bool isInstanceOf(const char* className) const override
    {
        return lang::isClassName(className, "BlitzMenu") || DialogSprite::isInstanceOf(className);
    }
    const char* getClassName() const override { return "BlitzMenu"; }
};

} // namespace larder
