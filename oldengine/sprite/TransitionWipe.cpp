#include "oldengine/sprite/TransitionWipe.h"

#include <algorithm>

namespace sprite {

namespace {
TransitionWipe::TransitionWipeClass transitionWipeClass;
} // namespace

TransitionWipe::TransitionWipe(int32_t bits, int32_t frameCount, int32_t x, int32_t y, int32_t width, int32_t height,
                               bool capturedFromSprite)
    : TransitionBase(frameCount, x, y, width, height, capturedFromSprite)
{
    direction = bits;
}

bool TransitionWipe::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "TransitionWipe") || TransitionBase::isInstanceOf(className);
}

int32_t TransitionWipe::stepPhase()
{
    if (phase < 0 || phase > 2)
        return stepChanged;
    TransitionImage& layer = layers[phase];
    // A phase without a frame limit (or of one frame) moves the whole size
    // at once rather than dividing by zero.
    const int32_t divisor = std::max(frames, 1);
    int32_t dx = layer.srcRectStart.width / divisor;
    int32_t dy = layer.srcRectStart.height / divisor;
    if (reverse) {
        dx = -dx;
        dy = -dy;
    }
    applyStep(layer.srcRect, layer.pos, direction, dx, dy, srcMoves, 0);
    return stepChanged;
}

void TransitionWipe::reset()
{
    TransitionBase::reset();
    TransitionImage& layer = layers[0];
    layer.srcRect.setBounds(layer.srcRectStart);
    layer.pos.x = layer.posStart.x;
    layer.pos.y = layer.posStart.y;
    if (!reverse)
        return;
    const int32_t w = layer.srcRectStart.width;
    const int32_t h = layer.srcRectStart.height;
    const bool left = direction & 1, up = direction & 2, right = direction & 4, down = direction & 8;
    // The strip is the picture's right (bottom) edge for a wipe to the
    // right (down), else its left (top) edge. Sliding, it comes in from the
    // far side of the picture's place; cutting, it stands at its own place
    // and the picture grows from it. Either way the part shown stays inside
    // the picture and inside its place.
    if (right)
        layer.srcRect.x = w - 1;
    if ((left && srcMoves) || (right && !srcMoves))
        layer.pos.x += w - 1;
    if (left || right)
        layer.srcRect.width = 1;
    if (down)
        layer.srcRect.y = h - 1;
    if ((up && srcMoves) || (down && !srcMoves))
        layer.pos.y += h - 1;
    if (up || down)
        layer.srcRect.height = 1;
}

} // namespace sprite
