/*
 * Carries a twinkle along the course that TwinkleMotion works out. start() sets the course and the
 * first look, then each update() of a visible twinkle asks the motion for a fade and a next step
 * and applies them to the sprite.
 */
#include "games/larder_shared/SparkleSprite.h"

namespace larder_shared {

SparkleSprite::SparkleSprite() { setSourceRect(util::RectangleNM(0, 0, 1, 1)); }

bool SparkleSprite::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "SparkleSprite") || AnimateSprite::isInstanceOf(className);
}

sprite::SpriteBase* SparkleSprite::clone()
{
    auto* copy = new SparkleSprite;
    copyStateTo(copy);
    copyCentreTo(*copy);
    return copy;
}

void SparkleSprite::placeOnCircle() { setPosition(circleLeft(width()), circleTop(height())); }

void SparkleSprite::start(int32_t periodFrames, int32_t x, int32_t y, int32_t spread, double startRadius, double speed)
{
    const int32_t cell = begin(periodFrames, x, y, spread, startRadius, speed, cellCount());
    placeOnCircle();
    setFrame(cell);
    setPlaying(playDirection(), true);
    // Alpha starts at 0, so the twinkle counts as visible but cannot be seen until a fade raises
    // it.
    setColorBalance(0, 128, 128, 128);
    setVisible(true);
}

bool SparkleSprite::update(int32_t frame, util::RectangleNM& dirtyRect, util::Region* screenArea)
{
    if (visible) {
        if (const auto fade = countDown(alphaTarget()))
            setAlphaDestination(fade->alpha, fade->frames, false);
        // Comes after the fade is set, since alphaTarget() is read afresh here.
        const Then then = next(alphaBalance(), alphaTarget());
        if (then == Then::hide)
            setVisible(false);
        else if (then == Then::move)
            placeOnCircle();
    }
    return AnimateSprite::update(frame, dirtyRect, screenArea);
}

} // namespace larder_shared
