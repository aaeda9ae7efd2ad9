#pragma once
#include "oldengine/sprite/TransitionBase.h"

namespace sprite {

// Splits the picture into two halves that part (slide apart whole, or
// shrink towards the outer edges), or, reversed, closes it from both edges
// towards the middle as one door.
class TransitionBarnDoor : public TransitionBase {
public:
    class TransitionBarnDoorClass : public lang::ClassOf<TransitionBarnDoor> {
    public:
        TransitionBarnDoorClass() : ClassOf("TransitionBarnDoor") {}
    };

    // The halves side by side, or one above the other.
    enum { sideBySide = 1, aboveEachOther = 2 };

    struct Door {
        util::RectangleNM srcRect;
        util::RectangleNM srcRectStart;
        util::Point pos;
    };

    // Side by side, 24 frames, full screen.
    TransitionBarnDoor() = default;
    TransitionBarnDoor(int32_t doorMode, int32_t frameCount, int32_t x, int32_t y, int32_t width, int32_t height,
                       bool capturedFromSprite);

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "TransitionBarnDoor"; }

    int32_t stepPhase() override;
    void reset() override;
    bool drawLayer(int32_t index, window::Graphics* g) override;
    bool isLayerVisible(int32_t index) override { return index >= phase; }

    // Cuts the phase layer's picture into the doors.
    void prepareDoors();

    int32_t mode = sideBySide;
    Door doors[2];
};

} // namespace sprite
