/*
 * Plays the cells of a grid picture and runs a position tween, an alpha tween and a pause beside
 * it. setDestination and setAlphaDestination only record goals; update does the work, stepping the
 * frame through advanceFrame and closing in on the targets. completionPending ties them together:
 * starting a tween or a single run arms it, and update clears it and sends the notice once nothing
 * is moving.
 */
#include "games/larder/engine/AnimateSprite.h"

#include "games/larder/engine/Event.h"
#include "games/larder/engine/FancyHelper.h"
#include "games/larder/engine/Graphics.h"

#include <algorithm>

namespace larder {

AnimateSprite::AnimateSpriteClass animateSpriteClass;

AnimateSprite::~AnimateSprite() { lang::release(command); }

bool AnimateSprite::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "AnimateSprite") || Sprite::isInstanceOf(className);
}

// Cell sizes are whole divisions: a picture 100 wide in 3 columns has cells of 33, and its last
// pixel column is never shown. lastFrame goes back to the grid's end, so a narrower range has to
// be set afterwards.
void AnimateSprite::setGrid(int32_t gridColumns, int32_t gridRows)
{
    columns = util::keptInGrid(gridColumns);
    rows = util::keptInGrid(gridRows);
    frameCount = columns * rows;
    lastFrame = frameCount - 1;
    if (image) {
        width = image->width / columns;
        height = image->height / rows;
    }
}

// Entries 2 and 3 are columns and rows, 4 the start frame, 5 to 7 the rate, ping-pong flag and
// step. Short lists are accepted: one of 6 entries sets the start frame but leaves playback alone.
bool AnimateSprite::init(ImageArray& images, lang::IntArray& numbers)
{
    Sprite::init(images, numbers);
    setGrid(numbers.length() > 2 ? numbers[2] : 1, numbers.length() > 3 ? numbers[3] : 1);
    if (numbers.length() >= 5) {
        setVisible(numbers[4] != -1);
        // Comes after setGrid because setFrame clamps to frameCount - 1; a start frame of -1
        // passes unchanged.
        setFrame(numbers[4]);
    }
    if (numbers.length() >= 8) {
        frameRate = numbers[5];
        phase = 0;
        completionPending = false;
        pingPong = numbers[6] != 0;
        setPlaying(numbers[7], true);
    }
    return true;
}

void AnimateSprite::setImageGrid(Image* picture, int32_t gridColumns, int32_t gridRows)
{
    // The picture goes first, since setGrid takes the cell size from it.
    setImage(picture);
    setGrid(gridColumns, gridRows);
}

void AnimateSprite::paint(Graphics* g)
{
    // A frame outside the grid (a hidden start frame, -1) has its cell
    // outside the picture: nothing of the picture would lie in the clip.
    if (!image || !showing || frame < 0 || frame >= frameCount)
        return;
    Graphics* sub = g->create();
    sub->clipRect(x, y, width, height);
    if (clipRect)
        sub->clipRect(clipRect->x, clipRect->y, clipRect->width, clipRect->height);
    // The whole picture is shifted so that the wanted cell falls in the clip: frame 5 of 4 columns
    // is column 1, row 1, and with cells of 32 by 32 it is drawn at x - 32, y - 32.
    const int32_t column = frame % columns, row = frame / columns;
    drawThroughHelper(sub, x - column * width, y - row * height);
    sub->dispose();
    sub->release();
}

void AnimateSprite::advanceFrame()
{
    frame += step;
    // For a range of 2 to 5 the span is 4: when looping, a step of -1 from 2 gives 1, which wraps
    // to 5.
    const int32_t span = lastFrame - firstFrame + 1;
    if (frame > lastFrame || frame < firstFrame) {
        if (span < 1) {
            // An empty range (first after last) holds the frame still.
            frame -= step;
        } else if (pingPong) {
            // Turns on the cell shown before, the end cell, which so shows
            // for two steps: 2, 3, 3, 2.
            frame -= step;
            step = -step;
        } else if (looping) {
            // A true modulus: also a long backward step lands in the range.
            frame = firstFrame + ((frame - firstFrame) % span + span) % span;
        } else {
            // A single run stays on the last frame it reached, not necessarily lastFrame: in 0 to
            // 4 with step 3 it shows 0, 3 and stops at 3. The zero step also lets update send the
            // notice.
            frame -= step;
            step = 0;
        }
    }
    setFrame(frame);
}

bool AnimateSprite::update(int32_t frameNumber, util::RectangleNM& dirtyOut, util::Region& region)
{
    // A negative counter pauses until setPaused(false). After pauseFor(3), three updates are held
    // and the fourth finds 0 and plays on at once. No notice goes out during a pause.
    if (paused) {
        if (pauseCounter < 0) {
            ++pausedFrames;
            return Sprite::update(frameNumber, dirtyOut, region);
        }
        if (pauseCounter != 0) {
            --pauseCounter;
            ++pausedFrames;
            return Sprite::update(frameNumber, dirtyOut, region);
        }
        pauseCounter = -1;
        setPaused(false);
    }
    // Paused updates are taken off, so the frame rhythm resumes where it stopped.
    const int32_t f = frameNumber - pausedFrames;
    const int32_t currentAlpha = colorHelper ? colorHelper->alpha : targetAlpha;
    // Rate 3 with phase 1 steps at f = 2, 5, 8. Rate 0 steps on every update, and testing it first
    // avoids a division by zero.
    const bool advance = step != 0 && (frameRate == 0 || (f + phase) % frameRate == 0);
    const bool changed = advance || x != targetX || y != targetY || currentAlpha != targetAlpha || moveFramesLeft > 0
        || alphaFramesLeft > 0;
    bool moving = false;
    if (changed) {
        invalidate();
        if (advance)
            advanceFrame();
        // Loops and ping-pong do not count as motion; they have no end and would hold the notice
        // back forever.
        moving = step != 0 && !looping && !pingPong;
        if (moveFramesLeft == 1) {
            x = targetX;
            y = targetY;
            moveFramesLeft = 0;
        } else if (moveFramesLeft > 1) {
            // The remaining way is divided anew each time: 0 to 10 in 3 frames goes 3, 6, 10, the
            // last frame landing exactly.
            x += (targetX - x) / moveFramesLeft;
            y += (targetY - y) / moveFramesLeft;
            --moveFramesLeft;
            moving = true;
        }
        if (alphaFramesLeft == 1) {
            helper()->alpha = targetAlpha;
            alphaFramesLeft = 0;
            if (targetAlpha == 0 && hideAtEnd == 1)
                setVisible(false);
        } else if (alphaFramesLeft > 1) {
            // Summed wide: a manifest sets a picture's alpha as it stands.
            helper()->alpha = int32_t(currentAlpha + (int64_t(targetAlpha) - currentAlpha) / alphaFramesLeft);
            --alphaFramesLeft;
            moving = true;
        }
        invalidate();
    } else {
        moving = step != 0 && !looping && !pingPong;
    }
    const bool result = Sprite::update(f, dirtyOut, region);
    if (!moving && completionPending) {
        // Cleared before the call, so a receiver that starts another tween from the notice keeps
        // its newly armed flag.
        completionPending = false;
        if (Receiver* target = listener ? listener->load() : nullptr) {
            auto* notice = new Event(command, this, Event::completion);
            target->receive(notice);
            notice->release();
        }
    }
    return result;
}

// The target follows the position; otherwise update would treat the difference as a change on
// every frame.
void AnimateSprite::setPosition(int32_t px, int32_t py)
{
    Sprite::setPosition(px, py);
    targetX = x;
    targetY = y;
}

void AnimateSprite::setPositionQuiet(int32_t px, int32_t py)
{
    Sprite::setPositionQuiet(px, py);
    targetX = x;
    targetY = y;
}

void AnimateSprite::movePosition(int32_t dx, int32_t dy)
{
    Sprite::movePosition(dx, dy);
    targetX = x;
    targetY = y;
}

void AnimateSprite::copyAnimationInto(AnimateSprite* copy)
{
    copyInto(copy);
    copy->rows = rows;
    copy->columns = columns;
    copy->moveFramesLeft = moveFramesLeft;
    copy->targetX = targetX;
    copy->targetY = targetY;
    copy->frame = frame;
    copy->frameRate = frameRate;
    copy->step = step;
    copy->frameCount = frameCount;
    copy->firstFrame = firstFrame;
    copy->lastFrame = lastFrame;
    copy->phase = phase;
    copy->looping = looping;
    copy->completionPending = completionPending;
    copy->paused = paused;
    copy->pausedFrames = pausedFrames;
    copy->listener = listener;
    // Counted before the copy's old string is released, in case both are the same object.
    if (command)
        command->addRef();
    lang::release(copy->command);
    copy->command = command;
    copy->targetAlpha = targetAlpha;
}

// The caller owns the reference from new and has to release it.
Sprite* AnimateSprite::clone()
{
    auto* copy = new AnimateSprite();
    copyAnimationInto(copy);
    return copy;
}

bool AnimateSprite::hittestPixel(int32_t px, int32_t py)
{
    // A hidden start frame (-1) or a frame outside the grid has no cell.
    if (!image || width <= 0 || height <= 0 || frame < 0 || frame >= frameCount)
        return false;
    const uint32_t* pixels = image->pixels();
    const int32_t lx = px - x, ly = py - y;
    if (!pixels || lx < 0 || ly < 0 || lx >= width || ly >= height)
        return false;
    // Turns the point inside the sprite into one inside the whole picture, by the same column and
    // row split as paint. Any alpha above 0 is a hit.
    const int32_t cx = (frame % columns) * width + lx, cy = (frame / columns) * height + ly;
    if (cx >= image->width || cy >= image->height)
        return false;
    return (pixels[size_t(cy) * size_t(image->width) + size_t(cx)] >> 24) != 0;
}

void AnimateSprite::setColorBalance(int32_t alpha, int32_t red, int32_t green, int32_t blue)
{
    targetAlpha = alpha;
    Sprite::setColorBalance(alpha, red, green, blue);
}

void AnimateSprite::setDestination(int32_t px, int32_t py, int32_t frames)
{
    targetX = util::keptOnPlane(px);
    targetY = util::keptOnPlane(py);
    moveFramesLeft = frames;
    completionPending = true;
}

void AnimateSprite::setAlphaDestination(int32_t alpha, int32_t frames, int32_t hide)
{
    // Without a color helper, update takes the target as the current alpha, so a fade would have
    // no starting value; it is asked for before the target changes.
    helper();
    targetAlpha = alpha;
    completionPending = true;
    // -1 keeps the frame count of a fade already running. A count of 0 becomes 1, so the alpha is
    // still set on the next update.
    if (frames != -1)
        alphaFramesLeft = frames;
    if (alphaFramesLeft == 0)
        alphaFramesLeft = 1;
    hideAtEnd = hide;
}

// Foretells the x that update's tween step will give, without moving; the zero case avoids
// dividing by 0.
int32_t AnimateSprite::getNextX()
{
    if (moveFramesLeft == 1)
        return targetX;
    return moveFramesLeft == 0 ? x : x + (targetX - x) / moveFramesLeft;
}

int32_t AnimateSprite::getNextY()
{
    if (moveFramesLeft == 1)
        return targetY;
    return moveFramesLeft == 0 ? y : y + (targetY - y) / moveFramesLeft;
}

void AnimateSprite::setFrameRange(int32_t first, int32_t last)
{
    // A first frame past the grid leaves the range empty however far.
    firstFrame = std::clamp(first, 0, util::kPlaneLimit);
    // A last frame of -1 is allowed and makes an empty range, which advanceFrame holds still.
    lastFrame = std::clamp(last, -1, frameCount - 1);
}

void AnimateSprite::setFrameRate(int32_t rate, int32_t ratePhase)
{
    frameRate = rate;
    phase = ratePhase;
}

void AnimateSprite::setFrame(int32_t n)
{
    // Below the grid only as far as a step may go, so that the next step
    // stays within 32 bits.
    n = std::clamp(n, -util::kPlaneLimit, frameCount - 1);
    if (n == frame)
        return;
    invalidate();
    frame = n;
    invalidate();
}

void AnimateSprite::setPingPong(bool on)
{
    pingPong = on;
    // Ping-pong does not count as motion, so a notice left armed would go out on the next unpaused
    // update.
    completionPending = false;
}

void AnimateSprite::setPlaying(int32_t frameStep, bool loop)
{
    // No step is longer than the largest grid.
    step = std::clamp(frameStep, -util::kPlaneLimit, util::kPlaneLimit);
    looping = loop;
    // Depends on pingPong, so setPingPong belongs before this call, the order init keeps.
    if (!looping && !pingPong)
        completionPending = true;
}

void AnimateSprite::pauseFor(int32_t frames)
{
    if (frames > 0) {
        pauseCounter = frames;
        setPaused(true);
    } else {
        // Only the countdown is dropped: a sprite already paused stays so until setPaused(false).
        pauseCounter = -1;
    }
}

void AnimateSprite::setCompletionAction(Receiver* target, lang::String* text)
{
    // Counted first, so passing the string already held does not free it.
    if (text)
        text->addRef();
    lang::release(command);
    command = text;
    listener = target ? target->link() : nullptr;
}

} // namespace larder
