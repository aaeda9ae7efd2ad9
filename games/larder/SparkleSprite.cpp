/*
 * Moves a fading sprite around a circle: the shared motion decides position, fade and end, and
 * this class applies them to the sprite. start sets the course going, and each update while
 * visible takes one step until the motion asks to hide it.
 */
#include "games/larder/SparkleSprite.h"

namespace larder {

SparkleSprite::SparkleSpriteClass sparkleSpriteClass;

SparkleSprite::SparkleSprite()
{
    width = 1;
    height = 1;
}

bool SparkleSprite::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "SparkleSprite") || AnimateSprite::isInstanceOf(className);
}

Sprite* SparkleSprite::clone()
{
    auto* copy = new SparkleSprite;
    copyAnimationInto(copy);
    copyCentreTo(*copy);
    return copy;
}

void SparkleSprite::placeOnCircle() { setPosition(circleLeft(getWidth()), circleTop(getHeight())); }

void SparkleSprite::start(int32_t periodFrames, int32_t px, int32_t py, int32_t spread, double startRadius,
                          double speed)
{
    // begin sets the course that placeOnCircle then reads, so it comes first; the images must
    // already be in place for the frame count.
    const int32_t cell = begin(periodFrames, px, py, spread, startRadius, speed, getFrameCount());
    placeOnCircle();
    setFrame(cell);
    setPlaying(playDirection(), true);
    setColorBalance(0, 128, 128, 128);
    setVisible(true);
}

bool SparkleSprite::update(int32_t frameNumber, util::RectangleNM& dirtyOut, util::Region& region)
{
    if (visible) {
        if (const auto fade = countDown(getTargetAlpha()))
            setAlphaDestination(fade->alpha, fade->frames, 0);
        // The target alpha is read again here, so a fade begun just above already counts in this
        // step.
        const Then then = next(getAlpha(), getTargetAlpha());
        if (then == Then::hide)
            setVisible(false);
        else if (then == Then::move)
            placeOnCircle();
    }
    return AnimateSprite::update(frameNumber, dirtyOut, region);
}

} // namespace larder
