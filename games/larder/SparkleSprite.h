#pragma once
#include "games/larder/engine/AnimateSprite.h"
#include "games/larder_shared/rules/TwinkleMotion.h"
#include "oldengine/lang/Class.h"

namespace larder {

// A twinkle on its course (TwinkleMotion): hidden once it is done.
class SparkleSprite : public AnimateSprite, public larder_shared::TwinkleMotion {
public:
    class SparkleSpriteClass : public lang::ClassOf<SparkleSprite> {
    public:
        SparkleSpriteClass() : ClassOf("SparkleSprite") {}
    };

    SparkleSprite();

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "SparkleSprite"; }
    Sprite* clone() override;
    bool update(int32_t frameNumber, util::RectangleNM& dirtyOut, util::Region& region) override;

    // Begins the course (TwinkleMotion::begin) and shows the twinkle,
    // transparent.
    void start(int32_t periodFrames, int32_t px, int32_t py, int32_t spread, double startRadius, double speed);

private:
    void placeOnCircle();
};

} // namespace larder
