#pragma once
#include "games/larder/engine/Sprite.h"

namespace larder {

// The confetti shower. For now a plain sprite; the game-over screen will drive it.
class RainSprite : public Sprite {
public:
    class RainSpriteClass : public lang::ClassOf<RainSprite> {
    public:
        RainSpriteClass() : ClassOf("RainSprite") {}
    };

    bool isInstanceOf(const char* className) const override
    {
        return lang::isClassName(className, "RainSprite") || Sprite::isInstanceOf(className);
    }
    const char* getClassName() const override { return "RainSprite"; }
};

} // namespace larder
