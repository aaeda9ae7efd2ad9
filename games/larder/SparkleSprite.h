#pragma once
#include "games/larder/engine/AnimateSprite.h"

namespace larder {

// A sparkle over a found item. For now an animated sprite; the shop day will drive it.
class SparkleSprite : public AnimateSprite {
public:
    class SparkleSpriteClass : public lang::ClassOf<SparkleSprite> {
    public:
        SparkleSpriteClass() : ClassOf("SparkleSprite") {}
    };

    bool isInstanceOf(const char* className) const override
    {
        return lang::isClassName(className, "SparkleSprite") || AnimateSprite::isInstanceOf(className);
    }
    const char* getClassName() const override { return "SparkleSprite"; }
};

} // namespace larder
