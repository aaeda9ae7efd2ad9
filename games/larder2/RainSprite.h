#pragma once
#include "oldengine/sprite/ImageSprite.h"

namespace larder2 {

// The rain of the shop scenery. Until it lands here it is a plain image
// sprite, so the data may name it.
class RainSprite : public sprite::ImageSprite {
public:
    class RainSpriteClass : public lang::ClassOf<RainSprite> {
    public:
        RainSpriteClass() : ClassOf("RainSprite") {}
    };

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "RainSprite"; }
};

} // namespace larder2
