#pragma once
#include "games/larder/engine/Sprite.h"
#include "oldengine/lang/Class.h"

namespace larder {

// A rectangle filled with a colour, solid or as a 50 % checkerboard.
class RectSprite : public Sprite {
public:
    // The record the data loader makes the class by.
    class RectSpriteClass : public lang::ClassOf<RectSprite> {
    public:
        RectSpriteClass() : ClassOf("RectSprite") {}
    };

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "RectSprite"; }

    bool init(ImageArray& images, lang::IntArray& numbers) override;
    void paint(Graphics* g) override;
    Sprite* clone() override;

    uint32_t colour = 0;
    bool stipple = false;
};

} // namespace larder
