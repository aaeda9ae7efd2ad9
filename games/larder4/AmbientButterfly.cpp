/*
 * Gives each butterfly its wings, size and height band when it is made, then moves it on every
 * update while it is visible. The size decides the band and the speed class, and newFlight turns
 * that class into fresh speeds and a wing animation. The constructor, startle and update all start
 * flights through it. The template list and the random source are shared by all butterflies.
 */
#include "games/larder4/AmbientButterfly.h"

namespace larder4 {

AmbientButterfly::AmbientButterflyClass ambientButterflyClass;

namespace {

int32_t roll(int32_t n) { return AmbientButterfly::random().nextInt(n); }

} // namespace

util::Vector& AmbientButterfly::templates()
{
    static util::Vector* shared = new util::Vector(5);
    return *shared;
}

util::Random& AmbientButterfly::random()
{
    static util::Random* shared = new util::Random;
    return *shared;
}

AmbientButterfly::AmbientButterfly(sprite::AnimateSprite* wingTemplate)
{
    if (!wingTemplate && templates().count() > 0)
        wingTemplate = static_cast<sprite::AnimateSprite*>(templates().get(roll(templates().count() - 1)));
    setRotation(-roll(60));
    if (wingTemplate)
        setImageGrid(wingTemplate->image, wingTemplate->columns, wingTemplate->rows);
    flipped = roll(1) != 0;
    setFlipType(flipped ? flipNone : flipHorizontal);
    scale = (roll(55) + 45) / 100.0;
    setUniformScale(scale);
    // Undoes the scaling to get the roll as a fraction: a roll of 20 gives scale 0.65 and 20 / 55
    // = 0.36, the middle band.
    const double s = (scale * 100 - 45) / 55;
    if (s < 0.33) {
        yMin = 50;
        yMax = 175;
        speedClass = 32;
    } else if (s < 0.66) {
        yMin = 200;
        yMax = 375;
        speedClass = 56;
    } else {
        yMin = 375;
        yMax = 525;
        speedClass = 80;
    }
    setFrame(0);
    newFlight(speedClass, 34);
}

bool AmbientButterfly::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "AmbientButterfly") || AnimateSprite::isInstanceOf(className);
}

void AmbientButterfly::placeRandomly() { setPosition(75 + roll(650), yMin + roll(yMax - yMin)); }

void AmbientButterfly::startle() { newFlight(int32_t(speedClass * 1.5), 51); }

void AmbientButterfly::newFlight(int32_t a, int32_t b)
{
    if (roll(10) == 5) {
        flipped = !flipped;
        setFlipType(flipped ? flipNone : flipHorizontal);
    }
    if (roll(2) != 0)
        setRotation(-(roll(50) + 10));
    setFrame(0);
    if (cellCount() == 2)
        playAnimation(0, 1, roll(5) + 9, roll(2) + 2, false, 1);
    else
        playAnimation(0, cellCount() - 1, roll(3) + 6, 1, true, 1);
    // Only the part of a above the speed class adds a fixed gain: startling class 56 passes 84,
    // which adds 2.8.
    speedX = (roll(a) + a - speedClass) / 10.0;
    speedY = (roll(int32_t(b - 1.5)) + 1.5 + b - 34) / 10.0;
}

bool AmbientButterfly::update(int32_t frame, util::RectangleNM& dirtyRect, util::Region* screenArea)
{
    if (visible) {
        if (roll(17) == 8)
            newFlight(speedClass, 34);
        else if (!isAnimating() && currentFrame == 1 && roll(13) == 5)
            setFrame(0);
        setPosition(int32_t(flipped ? x() - speedX : x() + speedX), int32_t(y() - speedY));
        speedX = std::max(speedX - 0.1, 1.0);
        // The climb loses 0.21 a step, then turns into a sinking that stops gaining speed at about
        // 2.
        if (speedY > 0)
            speedY -= 0.21;
        else if (-speedY < 2)
            speedY -= 0.1;
        // Once hidden, the block above is skipped, so it stays where it left.
        if (x() > 801 || x() < -width() - 1 || y() < -height() - 15 || y() > 605)
            setVisible(false);
    }
    return AnimateSprite::update(frame, dirtyRect, screenArea);
}

} // namespace larder4
