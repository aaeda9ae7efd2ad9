/*
 * Shows the current layer through mask pictures whose common scale runs from a start to an end
 * value. reset loads the start scale, stepPhase changes it once per frame, and drawLayer draws the
 * masks at that scale and then the layer through them.
 */
#include "oldengine/sprite/TransitionMask.h"

#include "oldengine/window/Graphics.h"
#include "oldengine/window/ImageWinDX.h"

#include <algorithm>

namespace sprite {

namespace {
TransitionMask::TransitionMaskClass transitionMaskClass;
} // namespace

TransitionMask::TransitionMask(int32_t frameCount, int32_t x, int32_t y, int32_t width, int32_t height,
                               bool capturedFromSprite)
    : TransitionBase(frameCount, x, y, width, height, capturedFromSprite)
{
}

bool TransitionMask::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "TransitionMask") || TransitionBase::isInstanceOf(className);
}

int32_t TransitionMask::stepPhase()
{
    // From 0.5 to 10 in 24 frames adds about 0.396 a frame. The divisor is at least 1, as frames
    // may be 0, and the scale never drops below 0.01.
    const float step = (maskScaleEnd - maskScaleStart) / float(std::max(frames, 1));
    maskScale = std::max(maskScale + step, 0.01f);
    return stepChanged;
}

void TransitionMask::reset()
{
    TransitionBase::reset();
    // setMaskScales only stores the two ends, so a new start scale takes effect at the next reset.
    maskScale = maskScaleStart;
}

int32_t TransitionMask::addMaskImage(const lang::String& fileName)
{
    auto record = std::make_unique<TransitionImage>();
    auto* picture = new window::ImageWinDX(fileName);
    picture->load();
    record->setImage(picture);
    picture->release();
    record->name = fileName;
    record->srcRect.setBounds(util::RectangleNM(0, 0, picture->width, picture->height));
    record->srcRectStart.setBounds(record->srcRect);
    masks.push_back(std::move(record));
    return int32_t(masks.size()) - 1;
}

void TransitionMask::setMaskPosition(int32_t index, int32_t x, int32_t y)
{
    if (index < 0 || index >= int32_t(masks.size()))
        return;
    masks[size_t(index)]->pos.x = x;
    masks[size_t(index)]->pos.y = y;
}

void TransitionMask::setMaskScales(float start, float end)
{
    maskScaleStart = start;
    maskScaleEnd = end;
}

bool TransitionMask::drawLayer(int32_t index, window::Graphics* g)
{
    // Layers other than the current phase's are drawn plainly.
    if (index != phase)
        return TransitionBase::drawLayer(index, g);
    g->beginMask();
    // A shrinking mask is inverted; this follows from the scales alone, not from reverse.
    g->setMaskInverted(maskScaleEnd < maskScaleStart);
    g->useMask(true);
    for (const auto& mask : masks) {
        const util::RectangleNM& r = mask->srcRect;
        if (mask->image)
            g->drawImage(mask->image, mask->pos.x + (r.width >> 1), mask->pos.y + (r.height >> 1), r, maskScale,
                         maskScale, 0.0, 0);
        else
            g->fillRect(mask->pos.x, mask->pos.y, r.width, r.height, 0xFF000000u);
    }
    g->useMask(false);
    g->setAlphaBlend(false);
    TransitionBase::drawLayer(index, g);
    g->endMask();
    return true;
}

} // namespace sprite
