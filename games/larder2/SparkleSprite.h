#pragma once
#include "oldengine/sprite/AnimateSprite.h"

namespace larder2 {

// The sparkle shared with Larder4. Until it lands here it is a plain
// animated sprite, so the data may name it.
class SparkleSprite : public sprite::AnimateSprite {
public:
    class SparkleSpriteClass : public lang::ClassOf<SparkleSprite> {
    public:
        SparkleSpriteClass() : ClassOf("SparkleSprite") {}
    };

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "SparkleSprite"; }
};

} // namespace larder2
