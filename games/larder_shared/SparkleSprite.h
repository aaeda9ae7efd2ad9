#pragma once
#include "games/larder_shared/rules/TwinkleMotion.h"
#include "oldengine/lang/Class.h"
#include "oldengine/sprite/AnimateSprite.h"

namespace larder_shared {

// A twinkle on its course (TwinkleMotion): hidden once it is done.
class SparkleSprite : public sprite::AnimateSprite, public TwinkleMotion {
public:
    class SparkleSpriteClass : public lang::ClassOf<SparkleSprite> {
    public:
        SparkleSpriteClass() : ClassOf("SparkleSprite") {}
    };

    SparkleSprite();

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "SparkleSprite"; }
    sprite::SpriteBase* clone() override;
    bool update(int32_t frame, util::RectangleNM& dirtyRect, util::Region* screenArea) override;

    // Begins the course (TwinkleMotion::begin) and shows the twinkle,
    // transparent.
    void start(int32_t periodFrames, int32_t x, int32_t y, int32_t spread, double startRadius, double speed);

private:
    void placeOnCircle();
    int32_t alphaTarget() const { return int32_t(colorTarget.argb >> 24); }
};

} // namespace larder_shared
