#include "oldengine/sprite/TransitionBase.h"

#include "oldengine/window/Graphics.h"
#include "oldengine/window/ImageWin32.h"

namespace sprite {

namespace {
TransitionBase::TransitionBaseClass transitionBaseClass;
} // namespace

TransitionBase::TransitionBase() : TransitionBase(24, 0, 0, 800, 600, false) {}

TransitionBase::TransitionBase(int32_t frameCount, int32_t x, int32_t y, int32_t width, int32_t height,
                               bool capturedFromSprite)
    : frames(frameCount), spriteCapture(capturedFromSprite)
{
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
    if (delayFrames > 0 && delayCounter < delayFrames) {
        if (++delayCounter == delayFrames)
            delayCounter = delayFrames = 0;
        return stepWaiting;
    }
    ++frame;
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
    drawOrder[0] = 2;
    drawOrder[1] = 1;
    drawOrder[2] = 0;
}

void TransitionBase::reset() { frame = delayCounter = delayFrames = phase = 0; }

int32_t TransitionBase::nextPhase()
{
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
    double c = 1.0;
    if (isFading() && frame > frames * 0.5) {
        const double h = frames * 0.5;
        c = 1.0 - (frame - h) / h;
    }
    const bool opaque = c == 1.0 && isOpaqueCapture();
    if (opaque)
        g->setAlphaBlend(false);
    setDrawOrder();
    for (int32_t index : drawOrder) {
        if (!isLayerVisible(index))
            continue;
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

window::ImageBase* TransitionBase::createLayerImage(int32_t index, int32_t width, int32_t height)
{
    if (index < 0 || index > 2)
        return nullptr;
    auto* picture = new window::ImageWin32(width, height, 1, false);
    layers[index].setImage(picture);
    picture->release();
    return picture;
}

} // namespace sprite
