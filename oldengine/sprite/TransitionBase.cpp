/*
 * Runs the one phase of a transition and paints its layers. The driver calls begin, fills the
 * wanted layer through captureScreen or createLayerImage, then calls step once per logic frame and
 * draw at each paint. captureState gates this: step answers stepIdle until it is -1. Kinds hook in
 * through stepPhase, drawLayer and the other virtuals, and can use applyStep for the arithmetic of
 * moving or cutting a picture part. step advances frame and phase, and draw reads them for the
 * fade and for which layers show.
 */
#include "oldengine/sprite/TransitionBase.h"

#include "oldengine/window/Graphics.h"
#include "oldengine/window/ImageWinDX.h"

#include <algorithm>

namespace sprite {

namespace {
TransitionBase::TransitionBaseClass transitionBaseClass;
} // namespace

TransitionBase::TransitionBase() : TransitionBase(24, 0, 0, 800, 600, false) {}

TransitionBase::TransitionBase(int32_t frameCount, int32_t x, int32_t y, int32_t width, int32_t height,
                               bool capturedFromSprite)
    : frames(frameCount), spriteCapture(capturedFromSprite)
{
    // The source rectangle counts from the picture's own corner and the position from the
    // screen's, so only the position takes x and y.
    for (TransitionImage& layer : layers) {
        layer.srcRect.setBounds(util::RectangleNM(0, 0, width, height));
        layer.srcRectStart.setBounds(layer.srcRect);
        layer.pos.x = layer.posStart.x = x;
        layer.pos.y = layer.posStart.y = y;
    }
}

bool TransitionBase::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "TransitionBase") || Object::isInstanceOf(className);
}

int32_t TransitionBase::step()
{
    if (finished || captureState != -1 || !canStep())
        return stepIdle;
    // A delay of 3 costs exactly three calls: the third clears both fields but still answers
    // stepWaiting, and the fourth is the first to advance frame.
    if (delayFrames > 0 && delayCounter < delayFrames) {
        if (++delayCounter == delayFrames)
            delayCounter = delayFrames = 0;
        return stepWaiting;
    }
    ++frame;
    // With 24 frames stepPhase runs for frames 1 to 24 and the 25th call ends the transition.
    // finished is set whatever nextPhase finds, so a picture in a later layer starts no further
    // phase here.
    if ((frames > 0 && frame > frames) || phaseDone) {
        nextPhase();
        finished = true;
        return stepFinished;
    }
    return stepPhase();
}

int32_t TransitionBase::nextCapture()
{
    captureState = -1;
    return captureState;
}

void TransitionBase::setDrawOrder()
{
    // Back to front: layer 0 is painted last and covers the others. draw calls this at every
    // paint, so a kind changes the order by overriding it, not by writing drawOrder once.
    drawOrder[0] = 2;
    drawOrder[1] = 1;
    drawOrder[2] = 0;
}

void TransitionBase::reset() { frame = delayCounter = delayFrames = phase = 0; }

int32_t TransitionBase::nextPhase()
{
    // Skips layers without a picture: with pictures in layers 0 and 2, phase goes from 0 to 2 and
    // then to -1.
    for (++phase; phase < 3; ++phase) {
        if (layers[phase].image)
            return phase;
    }
    phase = -1;
    return phase;
}

void TransitionBase::setDelay(int32_t count)
{
    delayCounter = 0;
    delayFrames = count;
}

void TransitionBase::draw(window::Graphics* g)
{
    // A phase without a frame limit has no second half to fade over.
    double c = 1.0;
    if (isFading() && frames > 0 && frame > frames * 0.5) {
        // With 24 frames h is 12: frame 12 still leaves c at 1.0, frame 18 gives 0.5 and frame 24
        // gives 0.
        const double h = frames * 0.5;
        c = 1.0 - (frame - h) / h;
    }
    // The exact comparison works because c keeps its literal 1.0 until the fade begins. Blending
    // goes off only for an unfaded screen copy and is switched on again after the layers.
    const bool opaque = c == 1.0 && isOpaqueCapture();
    if (opaque)
        g->setAlphaBlend(false);
    setDrawOrder();
    for (int32_t index : drawOrder) {
        if (!isLayerVisible(index))
            continue;
        // 128 stands for full strength, so a c of 0.5 gives layer 0 an alpha of 64 while the other
        // layers stay at 128.
        g->setBalanceAlpha(isFading() && index == 0 ? int32_t(c * 128) : 128);
        drawLayer(index, g);
    }
    if (opaque)
        g->setAlphaBlend(true);
}

bool TransitionBase::drawLayer(int32_t index, window::Graphics* g)
{
    if (index < 0 || index > 2 || !layers[index].image)
        return false;
    return drawLayerImage(g, index, layers[index].srcRect, layers[index].pos, 1.0, 1.0);
}

bool TransitionBase::drawLayerImage(window::Graphics* g, int32_t index, const util::RectangleNM& rect,
                                    const util::Point& position, double scaleX, double scaleY)
{
    // The position is the part's upper left corner, but the middle is passed on: 800 x 600 at (0,
    // 0) is drawn at (400, 300).
    g->drawImage(layers[index].image, position.x + (rect.width >> 1), position.y + (rect.height >> 1), rect, scaleX,
                 scaleY, 0.0, 0);
    return true;
}

bool TransitionBase::isLayerVisible(int32_t index)
{
    if (index < 0 || index > 2)
        return false;
    const util::RectangleNM& r = layers[index].srcRect;
    return index >= phase && r.width > 0 && r.height > 0;
}

bool TransitionBase::captureScreen(window::Graphics* g, int32_t x, int32_t y, int32_t width, int32_t height)
{
    // Read before nextCapture sets captureState to -1. After that a second call fails the test
    // below until begin asks for a picture again.
    const int32_t index = captureState;
    if (index < 0 || index > 2 || width <= 0 || height <= 0)
        return false;
    auto* picture = new window::ImageWinDX(width, height, 2, false);
    g->getBackBuffer(x, y, width, height, picture->getData());
    picture->markChanged();
    // The layer takes its own reference, so the release below drops only the one that came with
    // new.
    setLayerImage(index, picture);
    picture->release();
    setLayerRect(index, x, y, width, height);
    setLayerStartRect(index, x, y, width, height);
    nextCapture();
    return true;
}

// The caller borrows the answered pointer and must not release it. captureState is left alone, so
// step stays idle until nextCapture is called.
window::ImageBase* TransitionBase::createLayerImage(int32_t index, int32_t width, int32_t height)
{
    if (index < 0 || index > 2)
        return nullptr;
    auto* picture = new window::ImageWinDX(width, height, 2, false);
    layers[index].setImage(picture);
    picture->release();
    return picture;
}

int32_t TransitionBase::mirrorDirection(int32_t bits)
{
    // Left and up, 3, becomes right and down, 12.
    int32_t mirrored = 0;
    if (bits & 1)
        mirrored |= 4;
    if (bits & 4)
        mirrored |= 1;
    if (bits & 2)
        mirrored |= 8;
    if (bits & 8)
        mirrored |= 2;
    return mirrored;
}

namespace {

// One axis of applyStep with srcMoves: the part slides towards the lower
// edge (backwards) or the upper one, cut where it started.
void slideAxis(int32_t& position, int32_t& start, int32_t& extent, int32_t delta, bool backwards, bool clamp)
{
    // Sliding back by 10 from position 0, start 0, extent 800 gives start 10 and extent 790 at the
    // same position, so the picture loses its near edge. With clamp the start stays 0 and the far
    // edge goes instead.
    if (backwards) {
        position += std::min(delta, 0);
        extent -= delta;
        if (clamp ? delta <= 0 : delta >= 0)
            start += delta;
    } else {
        // The same 10 forwards gives position 10, extent 790 and start 0, cutting the far edge.
        // With clamp the start becomes 10 too, so the remaining pixels stay where they were.
        position += std::max(delta, 0);
        extent -= delta;
        if (clamp ? delta > 0 : delta < 0)
            start += delta;
    }
}

} // namespace

void TransitionBase::applyStep(util::RectangleNM& rect, util::Point& pos, int32_t bits, int32_t dx, int32_t dy,
                               bool moves, int32_t clampMode)
{
    // dx and dy are amounts, not signed moves: the bits give the direction and a positive amount
    // shrinks the part. Extents may drop to zero or below here; isLayerVisible then hides such a
    // layer.
    const bool horizontal = bits & (1 | 4);
    const bool vertical = bits & (2 | 8);
    if (moves) {
        if (horizontal)
            slideAxis(pos.x, rect.x, rect.width, dx, bits & 1, clampMode == 1 || clampMode == 3);
        if (vertical)
            slideAxis(pos.y, rect.y, rect.height, dy, bits & 2, clampMode == 2 || clampMode == 3);
        return;
    }
    if (horizontal) {
        if (bits & 4)
            rect.x += dx;
        rect.width -= dx;
    }
    if (vertical) {
        if (bits & 8)
            rect.y += dy;
        rect.height -= dy;
    }
    // Where the near edge was cut, the position follows by the same amount, or the rest would
    // jump: right by 10 adds 10 to both rect.x and pos.x.
    if (horizontal && !(bits & 1))
        pos.x += dx;
    if (vertical && !(bits & 2))
        pos.y += dy;
}

void TransitionBase::setLayerImage(int32_t index, window::ImageBase* picture)
{
    if (index >= 0 && index <= 2)
        layers[index].setImage(picture);
}

void TransitionBase::setLayerRect(int32_t index, int32_t x, int32_t y, int32_t width, int32_t height)
{
    setLayerRect(index, util::RectangleNM(x, y, width, height));
}

void TransitionBase::setLayerRect(int32_t index, const util::RectangleNM& rect)
{
    if (index >= 0 && index <= 2)
        layers[index].srcRect.setBounds(rect);
}

void TransitionBase::setLayerStartRect(int32_t index, int32_t x, int32_t y, int32_t width, int32_t height)
{
    setLayerStartRect(index, util::RectangleNM(x, y, width, height));
}

void TransitionBase::setLayerStartRect(int32_t index, const util::RectangleNM& rect)
{
    if (index >= 0 && index <= 2)
        layers[index].srcRectStart.setBounds(rect);
}

const util::RectangleNM* TransitionBase::getLayerRect(int32_t index) const
{
    // Points into the layer itself, so later changes to the rectangle show through it.
    return index >= 0 && index <= 2 ? &layers[index].srcRect : nullptr;
}

const util::RectangleNM* TransitionBase::getLayerStartRect(int32_t index) const
{
    return index >= 0 && index <= 2 ? &layers[index].srcRectStart : nullptr;
}

void TransitionBase::setLayerPosition(int32_t index, int32_t x, int32_t y)
{
    if (index >= 0 && index <= 2) {
        layers[index].pos.x = x;
        layers[index].pos.y = y;
    }
}

void TransitionBase::setLayerPosition(int32_t index, const util::Point& point)
{
    setLayerPosition(index, point.x, point.y);
}

const util::Point* TransitionBase::getLayerPosition(int32_t index) const
{
    return index >= 0 && index <= 2 ? &layers[index].pos : nullptr;
}

const util::Point* TransitionBase::getLayerStartPosition(int32_t index) const
{
    return index >= 0 && index <= 2 ? &layers[index].posStart : nullptr;
}

} // namespace sprite
