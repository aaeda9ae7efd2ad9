/*
 * Parts a picture like a pair of doors. The layer of the current phase is cut into two halves that
 * slide away or shrink from the middle; in reverse a single rectangle narrows towards its centre
 * instead. reset has prepareDoors lay out the doors, stepPhase changes them a frame at a time, and
 * drawLayer draws what is left of them, leaving other layers to TransitionBase.
 */
#include "oldengine/sprite/TransitionBarnDoor.h"

#include <algorithm>

namespace sprite {

namespace {
TransitionBarnDoor::TransitionBarnDoorClass transitionBarnDoorClass;
} // namespace

TransitionBarnDoor::TransitionBarnDoor(int32_t doorMode, int32_t frameCount, int32_t x, int32_t y, int32_t width,
                                       int32_t height, bool capturedFromSprite)
    : TransitionBase(frameCount, x, y, width, height, capturedFromSprite), mode(doorMode)
{
}

bool TransitionBarnDoor::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "TransitionBarnDoor") || TransitionBase::isInstanceOf(className);
}

void TransitionBarnDoor::reset()
{
    // Runs first because prepareDoors reads the phase and the layers.
    TransitionBase::reset();
    prepareDoors();
}

void TransitionBarnDoor::prepareDoors()
{
    const int32_t layerIndex = std::clamp(phase, 0, 2);
    const util::RectangleNM& r = layers[layerIndex].srcRectStart;
    const util::Point& p = layers[layerIndex].pos;
    if (reverse) {
        doors[0].srcRectStart.setBounds(r);
        doors[0].srcRect.setBounds(r);
        doors[0].pos.x = p.x;
        doors[0].pos.y = p.y;
        return;
    }
    const bool hz = mode & sideBySide, vt = mode & aboveEachOther;
    // Side by side, a picture 100 wide gives two doors of 50, the second starting at 50 in both
    // source and position.
    const int32_t hw = hz ? r.width / 2 : 0;
    const int32_t hh = vt ? r.height / 2 : 0;
    for (int32_t k = 0; k < 2; ++k) {
        Door& door = doors[k];
        const int32_t ox = k == 1 && !vt ? hw : 0;
        const int32_t oy = k == 1 && !hz ? hh : 0;
        door.srcRectStart.setBounds(util::RectangleNM(ox, oy, hz ? hw : r.width, vt ? hh : r.height));
        door.srcRect.setBounds(door.srcRectStart);
        door.pos.x = p.x + ox;
        door.pos.y = p.y + oy;
    }
}

int32_t TransitionBarnDoor::stepPhase()
{
    const bool alongX = mode != aboveEachOther;
    // Below two frames the share of a frame is the whole size, not a
    // division by zero.
    const int32_t divisor = std::max(frames - 1, 1);
    if (reverse) {
        Door& door = doors[0];
        if (alongX) {
            // Width 100 over 11 frames: 100 / 10 / 2 is 5, so each step moves the left edge in by
            // 5 and takes 10 off the width, leaving nothing after 10 steps.
            const int32_t s = door.srcRectStart.width / divisor / 2;
            door.srcRect.x += s;
            door.srcRect.width -= 2 * s;
            door.pos.x += s;
        } else {
            const int32_t s = door.srcRectStart.height / divisor / 2;
            door.srcRect.y += s;
            door.srcRect.height -= 2 * s;
            door.pos.y += s;
        }
        return stepChanged;
    }
    for (int32_t k = 0; k < 2; ++k) {
        Door& door = doors[k];
        const int32_t d = (alongX ? door.srcRectStart.width : door.srcRectStart.height) / divisor;
        int32_t& position = alongX ? door.pos.x : door.pos.y;
        // The doors move whole, the first back and the second forward. Otherwise the picture
        // stands still and each door loses d at its inner edge, which for the second means moving
        // source and position along together.
        if (srcMoves) {
            position += k == 0 ? -d : d;
            continue;
        }
        (alongX ? door.srcRect.width : door.srcRect.height) -= d;
        if (k == 1) {
            (alongX ? door.srcRect.x : door.srcRect.y) += d;
            position += d;
        }
    }
    return stepChanged;
}

bool TransitionBarnDoor::drawLayer(int32_t index, window::Graphics* g)
{
    if (index != phase)
        return TransitionBase::drawLayer(index, g);
    if (!layers[index].image)
        return true;
    const int32_t count = reverse ? 1 : 2;
    for (int32_t k = 0; k < count; ++k) {
        const Door& door = doors[k];
        // A door that has shrunk to nothing is not drawn.
        if (door.srcRect.width > 0 && door.srcRect.height > 0)
            drawLayerImage(g, index, door.srcRect, door.pos, 1.0, 1.0);
    }
    return true;
}

} // namespace sprite
