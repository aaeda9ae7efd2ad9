#pragma once
#include "oldengine/sprite/ImageSprite.h"

namespace larder2 {

// The fader sprite shared with Larder4. Until it lands here it is a plain
// image sprite, so the data may name it.
class FaderSprite : public sprite::ImageSprite {
public:
    class FaderSpriteClass : public lang::ClassOf<FaderSprite> {
    public:
        FaderSpriteClass() : ClassOf("FaderSprite") {}
    };

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "FaderSprite"; }
};

} // namespace larder2
