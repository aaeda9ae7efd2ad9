/*
 * Shows up to three stacked layers and uncovers them in turn. update counts frames and moves
 * currentLayer on, and paint draws from layer 2 down to currentLayer, so the current layer lies on
 * top. state and finished gate the run: update advances the layers only while state is -1 and
 * finished is false. Subclasses may draw a layer themselves through drawLayer and hear of a change
 * through layerEnded.
 */
#include "oldengine/sprite/TransitionSprite.h"

#include "oldengine/window/Graphics.h"
#include "oldengine/window/ImageBase.h"

namespace sprite {

TransitionSprite::TransitionSpriteClass transitionSpriteClass;

namespace {

bool isLayer(int32_t layer) { return layer >= 0 && layer < TransitionSprite::kLayers; }

} // namespace

TransitionSprite::~TransitionSprite()
{
    for (Layer& layer : layers)
        lang::release(layer.image);
}

bool TransitionSprite::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "TransitionSprite") || SpriteBase::isInstanceOf(className);
}

SpriteBase* TransitionSprite::clone()
{
    auto* copy = new TransitionSprite;
    copyStateTo(copy);
    for (int32_t i = 0; i < kLayers; ++i) {
        Layer& to = copy->layers[i];
        const Layer& from = layers[i];
        // The picture is shared, not duplicated. The copy needs its own reference because each
        // sprite's destructor releases what its layers hold.
        if (from.image)
            from.image->addRef();
        to.image = from.image;
        to.name = from.name;
        to.source.setBounds(from.source);
        to.target.setBounds(from.target);
        to.offsetX = from.offsetX;
        to.offsetY = from.offsetY;
    }
    copy->state = state;
    copy->finished = finished;
    copy->frameCount = frameCount;
    copy->framesPerLayer = framesPerLayer;
    copy->fillColour = fillColour;
    return copy;
}

void TransitionSprite::setLayerImage(int32_t layer, window::ImageBase* image)
{
    if (!isLayer(layer)) {
        lang::release(image);
        return;
    }
    // Setting the picture the layer already holds works too: the caller's reference keeps it alive
    // while the layer's old one is released.
    lang::release(layers[layer].image);
    layers[layer].image = image;
}

void TransitionSprite::setLayerSourceRect(int32_t layer, int32_t x, int32_t y, int32_t w, int32_t h)
{
    setLayerSourceRect(layer, util::RectangleNM(x, y, w, h));
}

void TransitionSprite::setLayerSourceRect(int32_t layer, const util::RectangleNM& rect)
{
    if (isLayer(layer))
        layers[layer].source.setBounds(rect);
}

void TransitionSprite::setLayerTargetRect(int32_t layer, int32_t x, int32_t y, int32_t w, int32_t h)
{
    setLayerTargetRect(layer, util::RectangleNM(x, y, w, h));
}

void TransitionSprite::setLayerTargetRect(int32_t layer, const util::RectangleNM& rect)
{
    if (isLayer(layer))
        layers[layer].target.setBounds(rect);
}

void TransitionSprite::setLayerOffset(int32_t layer, int32_t x, int32_t y)
{
    if (!isLayer(layer))
        return;
    layers[layer].offsetX = x;
    layers[layer].offsetY = y;
}

void TransitionSprite::setLayerName(int32_t layer, const lang::String& name)
{
    if (isLayer(layer))
        layers[layer].name = name;
}

int32_t TransitionSprite::start()
{
    // From 0 with a filled layer 1, the first call gives 1: isShowing accepts that, but update
    // holds the layers still. A second call gives -1 and they run.
    const int32_t started = state == 0 && fillLayer1 ? 1 : -1;
    if (started != state)
        markDirty();
    state = started;
    return state;
}

void TransitionSprite::rewind()
{
    // Just the counters go back. state and finished keep their values, so a finished sprite also
    // needs finished cleared to run again.
    frameCount = 0;
    currentLayer = 0;
}

bool TransitionSprite::holdsPicture(int32_t layer) const { return layers[layer].image || (layer == 1 && fillLayer1); }

bool TransitionSprite::update(int32_t frame, util::RectangleNM& dirtyRect, util::Region* screenArea)
{
    // Finished or held, nothing moves: only a change made to the sprite
    // since (shown, hidden, started) owes the canvas a paint; answering
    // true here would repaint a still screen every frame.
    if (finished || state != -1) {
        const bool changed = dirty;
        dirty = false;
        return changed;
    }
    if (isRunningAt(frame)) {
        ++frameCount;
        dirty = true;
        if (frameCount > framesPerLayer) {
            // Moves on at least one layer and passes over empty ones. The range test must come
            // first, as holdsPicture indexes the array unchecked.
            do
                ++currentLayer;
            while (currentLayer < kLayers && !holdsPicture(currentLayer));
            if (currentLayer >= kLayers) {
                finished = true;
                return true;
            }
            // Cleared before the call, so an override of layerEnded sees the new layer at its
            // frame 0.
            frameCount = 0;
            layerEnded();
        }
    }
    SpriteBase::update(frame, dirtyRect, screenArea);
    return true;
}

int32_t TransitionSprite::layerAlpha(int32_t layer) const
{
    const int32_t half = framesPerLayer / 2;
    if (layer != 0 || !fadeLayer0 || frameCount <= half || half == 0)
        return 128;
    // With 24 frames per layer, half is 12: frame 12 still gives 128, frame 18 gives 64 and frame
    // 24 gives 0. The test for a zero half above prevents a division by zero.
    return int32_t(128.0 * (1.0 - double(frameCount - half) / half));
}

void TransitionSprite::paint(window::Graphics* g)
{
    for (int32_t n = kLayers - 1; n >= currentLayer && n >= 0; --n) {
        const Layer& layer = layers[n];
        if (drawLayer(n, g))
            continue;
        if (layer.source.width <= 0 || layer.source.height <= 0)
            continue;
        g->setBalanceAlpha(layerAlpha(n));
        if (n == 1 && fillLayer1) {
            g->fillRect(layer.offsetX, layer.offsetY, layer.source.width, layer.source.height, fillColour.argb);
        } else if (layer.image) {
            // The point passed is the layer's middle, where the fill above takes its corner: 800 x
            // 600 at offset 0, 0 gives 400, 300.
            g->drawImage(layer.image, layer.source.width / 2 + layer.offsetX, layer.source.height / 2 + layer.offsetY,
                         layer.source, 1.0, 1.0, 0.0, 0);
        }
    }
}

} // namespace sprite
