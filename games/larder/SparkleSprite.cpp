#include "games/larder/SparkleSprite.h"

#include "oldengine/util/Random.h"

#include <cmath>
#include <numbers>

namespace larder {

SparkleSprite::SparkleSpriteClass sparkleSpriteClass;

namespace {

constexpr double kTurn = 2.0 * std::numbers::pi;

} // namespace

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
    copy->centreX = centreX;
    copy->centreY = centreY;
    copy->countdown = 0;
    return copy;
}

void SparkleSprite::placeOnCircle()
{
    setPosition(centreX + int32_t(std::cos(angle) * radius) - getWidth() / 2,
                centreY + int32_t(std::sin(angle) * radius) - getHeight() / 2);
}

void SparkleSprite::start(int32_t periodFrames, int32_t px, int32_t py, int32_t spread, double startRadius,
                          double speed)
{
    period = periodFrames;
    centreX = px;
    centreY = py;
    radius = startRadius;
    radiusSpeed = speed;
    angleSpeed = speed;
    angle = util::randomUnit() * kTurn;
    countdown = spread <= 1 ? spread : 0;
    if (spread > 1) {
        radius = util::randomUnit() * startRadius;
        angleSpeed = util::randomUnit() - 0.5;
        countdown = int32_t(util::randomUnit() * spread);
    }
    placeOnCircle();
    setFrame(int32_t(util::randomUnit() * getFrameCount()));
    setPlaying(angleSpeed > 0 ? 1 : -1, true);
    setColorBalance(0, 128, 128, 128);
    setVisible(true);
}

bool SparkleSprite::update(int32_t frameNumber, util::RectangleNM& dirtyOut, util::Region& region)
{
    if (visible) {
        if (countdown > 0 && --countdown == 0) {
            if (getTargetAlpha() == 0) {
                countdown = period + int32_t(util::randomUnit() * 20);
                setAlphaDestination(128, 20, 0);
            } else {
                setAlphaDestination(0, 10 + int32_t(util::randomUnit() * 10), 0);
            }
        }
        if (getAlpha() == 0 && countdown <= 0) {
            setVisible(false);
        } else if (getTargetAlpha() != 0 || countdown == 0) {
            radius += radiusSpeed;
            angle += angleSpeed;
            if (angle < 0 && angleSpeed < 0)
                angle += kTurn;
            else if (angle > kTurn && angleSpeed > 0)
                angle -= kTurn;
            placeOnCircle();
        }
    }
    return AnimateSprite::update(frameNumber, dirtyOut, region);
}

} // namespace larder
