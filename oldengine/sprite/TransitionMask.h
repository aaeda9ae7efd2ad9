#pragma once
#include "oldengine/sprite/TransitionBase.h"

#include <memory>
#include <vector>

namespace sprite {

// Draws the picture only inside mask pictures whose scale grows over the
// transition, or only outside them when the scale shrinks. The masks scale
// about their own centres.
class TransitionMask : public TransitionBase {
public:
    class TransitionMaskClass : public lang::ClassOf<TransitionMask> {
    public:
        TransitionMaskClass() : ClassOf("TransitionMask") {}
    };

    TransitionMask() = default;
    TransitionMask(int32_t frameCount, int32_t x, int32_t y, int32_t width, int32_t height, bool capturedFromSprite);

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "TransitionMask"; }

    int32_t stepPhase() override;
    void reset() override;
    bool drawLayer(int32_t index, window::Graphics* g) override;
    bool isLayerVisible(int32_t index) override { return index >= phase; }

    // A mask loaded by image name, at (0, 0); answers its index. A picture
    // that cannot be loaded still gives a mask (an empty one).
    int32_t addMaskImage(const lang::String& fileName);
    // Where the mask's top-left corner stands; a bad index is ignored.
    void setMaskPosition(int32_t index, int32_t x, int32_t y);
    void setMaskScales(float start, float end);
    void clearMasks() { masks.clear(); }

    std::vector<std::unique_ptr<TransitionImage>> masks;
    float maskScaleStart = 1.0f;
    float maskScaleEnd = 2.0f;
    float maskScale = 1.0f;
};

} // namespace sprite
