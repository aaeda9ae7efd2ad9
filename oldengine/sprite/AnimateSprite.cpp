/*
 * Steps a sprite through the cells of a grid image. Each update counts a tick and, when the delay
 * is over and the rate allows, calls advance, which picks the next cell, handles the ends of the
 * range and hands the result to setFrame. setFrame bounds the cell and selectCell turns it into
 * the source rectangle that is painted. The grid must be set before frames and ranges, since both
 * are cut to its cell count.
 */
#include "oldengine/sprite/AnimateSprite.h"

#include "oldengine/lang/Array.h"
#include "oldengine/window/ImageBase.h"

#include <algorithm>
#include <typeinfo>

namespace sprite {

namespace {
AnimateSprite::AnimateSpriteClass animateSpriteClass;

// Remainder that is not negative for a positive b: floorMod(-1, 4) is 3, where -1 % 4 gives -1.
// wrapped checks that b is above 0.
int32_t floorMod(int32_t a, int32_t b)
{
    const int32_t m = a % b;
    return m < 0 ? m + b : m;
}

} // namespace

AnimateSprite::AnimateSprite(window::ImageBase* picture, int32_t columnCount, int32_t rowCount)
{
    bindLuaClass(luaClass);
    if (picture)
        setImageGrid(picture, columnCount, rowCount);
}

// True for this exact class only. A subclass may paint more than the image and so answers false
// unless it overrides this.
bool AnimateSprite::paintsOnlyItsImage() const { return typeid(*this) == typeid(AnimateSprite); }

bool AnimateSprite::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "AnimateSprite") || ImageSprite::isInstanceOf(className);
}

void AnimateSprite::setImageGrid(window::ImageBase* picture, int32_t columnCount, int32_t rowCount)
{
    ImageSprite::setImage(picture);
    columns = util::keptInGrid(columnCount);
    rows = util::keptInGrid(rowCount);
    // Any narrower end of the range is dropped with the old grid; firstFrame and currentFrame stay
    // as they are.
    lastFrame = cellCount() - 1;
    selectCell();
}

void AnimateSprite::selectCell()
{
    if (!image || currentFrame < 0)
        return;
    // Columns and rows are at least 1, so the divisions hold. A 128 x 64 image with 4 columns and
    // 2 rows has cells of 32 x 32, and cell 5 lies at column 1, row 1, so at 32, 32.
    const int32_t cellWidth = image->width / columns, cellHeight = image->height / rows;
    setSourceRect(util::RectangleNM(cellWidth * (currentFrame % columns), cellHeight * (currentFrame / columns),
                                    cellWidth, cellHeight));
}

void AnimateSprite::setFrame(int32_t n)
{
    // Below the grid only as far as a step may go, so that the next step
    // stays within 32 bits.
    n = std::clamp(n, -util::kPlaneLimit, cellCount() - 1);
    if (n == currentFrame)
        return;
    currentFrame = n;
    selectCell();
    markDirty();
}

void AnimateSprite::setFrameRange(int32_t first, int32_t last)
{
    // A first frame past the grid leaves the range empty however far.
    firstFrame = std::clamp(first, 0, util::kPlaneLimit);
    // On a grid of 8 cells, 2 to 99 becomes 2 to 7, while 20 to 30 becomes 20 to 7, an empty range
    // that wrapped answers with -1 for longer steps.
    lastFrame = std::min(std::max(last, 0), cellCount() - 1);
}

void AnimateSprite::setPlaying(int32_t cellStep, bool repeating)
{
    tickCount = 0;
    // No step is longer than the largest grid.
    step = std::clamp(cellStep, -util::kPlaneLimit, util::kPlaneLimit);
    repeat = repeating;
}

void AnimateSprite::setFrameRate(int32_t rate, int32_t delay)
{
    frameRate = rate;
    startDelay = delay;
}

void AnimateSprite::playAnimation(int32_t start, int32_t end, int32_t loops, int32_t rate, bool backAndForth,
                                  int32_t cellStep)
{
    setFrame(start);
    setFrameRange(start, end == -1 ? cellCount() - 1 : end);
    startDelay = 0;
    frameRate = rate;
    setPlaying(cellStep, loops != 0);
    // Below 0 the old count is kept, so the play repeats until that runs out; at 0 repeat is
    // already off.
    if (loops > 0)
        loopsLeft = loops;
    pingPong = backAndForth;
}

bool AnimateSprite::isPlaying() const
{
    return step != 0 && !(repeat && loopsLeft <= 0) && !(pingPong && bounceCount <= 0);
}

bool AnimateSprite::update(int32_t frame, util::RectangleNM& dirtyRect, util::Region* screenArea)
{
    if (isRunningAt(frame)) {
        ++tickCount;
        // Ticks go on during the delay. With rate 3 and delay 4, ticks 1 to 4 use up the delay and
        // the first step comes at tick 6.
        if (step != 0 && startDelay > 0)
            --startDelay;
        else if (step != 0 && (frameRate < 2 || tickCount % frameRate == 0))
            advance();
    }
    return ImageSprite::update(frame, dirtyRect, screenArea);
}

int32_t AnimateSprite::wrapped(int32_t next, bool forward) const
{
    // Single steps keep their own forms; a longer step wraps by the length
    // of the range, so it can never land outside it.
    if (step == 1 || step == -1) {
        if (!forward)
            return next + lastFrame - firstFrame - step;
        // For step 1 over cells 2 to 5 the span is 4: running on to 6 gives 2 + floorMod(4, 4) =
        // 2. Backwards with step -1, 1 becomes 1 + 5 - 2 + 1 = 5.
        const int32_t span = lastFrame + step - firstFrame;
        return span > 0 ? firstFrame + floorMod(next - firstFrame, span) : -1;
    }
    const int32_t span = lastFrame - firstFrame + 1;
    return span > 0 ? firstFrame + floorMod(next - firstFrame, span) : -1;
}

void AnimateSprite::advance()
{
    // Taken before the step changes anything, so that only a play that was counted as playing, and
    // now is not, reports its completion.
    const bool wasPlaying = isPlaying();
    int32_t next = currentFrame + step;
    auto stop = [&] {
        next = currentFrame;
        step = 0;
    };
    auto wrapOrStop = [&](bool forward) {
        if (loopsLeft > 0)
            --loopsLeft;
        next = wrapped(next, forward);
        if (next < 0)
            stop();
    };
    if (next > lastFrame) {
        // The last counted loop ends here instead of wrapping. With loopsLeft 3 the first two
        // overruns wrap and lower it to 1, and the third stops, so the range is shown three times.
        if (loopsLeft == 1)
            repeat = false;
        if (pingPong) {
            // The end cell stays for one more step while the direction turns: 2, 3, 3, 2 for a
            // range ending at 3.
            next = currentFrame;
            step = -step;
        } else if (repeat) {
            wrapOrStop(true);
        } else {
            stop();
        }
    }
    if (next < firstFrame) {
        if (loopsLeft == 1)
            repeat = false;
        // Bounces are counted at the start of the range only. On the last one the play falls
        // through to repeat or stop.
        if (bounceCount == 1)
            pingPong = false;
        if (pingPong) {
            if (bounceCount > 0)
                --bounceCount;
            next = currentFrame;
            step = -step;
        } else if (repeat) {
            wrapOrStop(false);
        } else {
            stop();
        }
    }
    setFrame(next);
    if (wasPlaying && !isPlaying())
        completionPending = true;
}

bool AnimateSprite::hittestImage(int32_t px, int32_t py)
{
    if (currentFrame < 0)
        return SpriteBase::hittest(px, py);
    return hittestPixel(px, py, 1);
}

void AnimateSprite::copyStateTo(AnimateSprite* other)
{
    ImageSprite::copyStateTo(other);
    other->columns = columns;
    other->rows = rows;
    other->tickCount = tickCount;
    other->currentFrame = currentFrame;
    other->step = step;
    other->frameRate = frameRate;
    other->loopsLeft = loopsLeft;
    other->bounceCount = bounceCount;
    other->startDelay = startDelay;
    other->firstFrame = firstFrame;
    other->lastFrame = lastFrame;
    other->repeat = repeat;
    other->pingPong = pingPong;
}

SpriteBase* AnimateSprite::clone()
{
    // Makes a plain AnimateSprite, so a subclass needs its own clone to keep its type.
    auto* copy = new AnimateSprite;
    copyStateTo(copy);
    return copy;
}

void AnimateSprite::initGrid(window::ImageArray* images, lang::IntArray* numbers)
{
    const int32_t count = numbers ? numbers->length() : 0;
    window::ImageBase* picture = imageFromManifest(images);
    // Both counts are used only when four numbers are there; otherwise the image is a single cell.
    setImageGrid(picture, count >= 4 ? (*numbers)[2] : 1, count >= 4 ? (*numbers)[3] : 1);
    lang::release(picture);
    if (count >= 2)
        setPosition((*numbers)[0], (*numbers)[1]);
}

bool AnimateSprite::init(window::ImageArray* images, lang::IntArray* numbers)
{
    initGrid(images, numbers);
    const int32_t count = numbers ? numbers->length() : 0;
    auto number = [&](int32_t i) { return (*numbers)[i]; };
    if (count >= 5) {
        // -1 hides the sprite twice over: it is made invisible and its cell is negative.
        setVisible(number(4) != -1);
        setFrame(number(4));
    }
    if (count >= 8) {
        frameRate = number(5);
        pingPong = number(6) != 0;
        startDelay = 0;
        // Repeats without setting a loop count, so on a new sprite it runs on without counting as
        // playing.
        setPlaying(number(7), true);
    }
    return true;
}

} // namespace sprite
