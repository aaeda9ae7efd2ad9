#pragma once
#include "oldengine/sprite/TransitionBase.h"

namespace sprite {

// Cuts or slides the picture away in one of eight directions, by an equal
// share of its size each frame; reversed, it grows back from a one-pixel
// strip at the far edge.
class TransitionWipe : public TransitionBase {
public:
    class TransitionWipeClass : public lang::ClassOf<TransitionWipe> {
    public:
        TransitionWipeClass() : ClassOf("TransitionWipe") {}
    };

    TransitionWipe() = default;
    TransitionWipe(int32_t bits, int32_t frameCount, int32_t x, int32_t y, int32_t width, int32_t height,
                   bool capturedFromSprite);

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "TransitionWipe"; }

    int32_t stepPhase() override;
    // Back to the captured picture, or to its one-pixel strip when reversed.
    void reset() override;
};

} // namespace sprite
