#pragma once
#include "oldengine/lang/Class.h"
#include "oldengine/lang/Object.h"
#include "oldengine/sprite/TransitionImage.h"

#include <cstdint>

namespace window {
class Graphics;
}

namespace sprite {

// What every show, hide and screen transition shares: a picture in layer 0,
// captured before the transition runs, and one phase of a number of logic
// frames during which a kind moves, cuts or fades that picture. The kinds
// override stepPhase and the drawing; a sprite or the canvas drives it:
//
//   begin                      captureState 0: a picture is wanted
//   (capture into layer 0)     then nextCapture and reset: running
//   step once per logic frame  until isInProgress answers false
//   draw at every paint        in place of what it covers
class TransitionBase : public lang::Object {
public:
    class TransitionBaseClass : public lang::ClassOf<TransitionBase> {
    public:
        TransitionBaseClass() : ClassOf("TransitionBase") {}
    };

    // Step codes.
    enum { stepChanged = 0, stepIdle = 2, stepWaiting = 3, stepFinished = 4 };

    // A full-screen transition of 24 frames.
    TransitionBase();
    // A transition over the screen rectangle, frames per phase.
    TransitionBase(int32_t frameCount, int32_t x, int32_t y, int32_t width, int32_t height, bool capturedFromSprite);

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "TransitionBase"; }

    // Draws the visible layers in draw order; layer 0 fades out over the
    // second half of the phase when fading.
    virtual void draw(window::Graphics* g);
    virtual bool isFading() { return fade; }
    // One frame: stepIdle before the capture and once finished, stepWaiting
    // while a delay runs, stepFinished when the phase ends, else stepPhase.
    virtual int32_t step();
    // The kind's work for one frame of the phase.
    virtual int32_t stepPhase() { return stepChanged; }
    virtual void begin() { captureState = 0; }
    // After a capture: the transition may run.
    virtual int32_t nextCapture();
    virtual void setDrawOrder();
    virtual bool isInProgress() { return !finished && captureState != 0; }
    // Whether the transition draws its picture in place of the sprite.
    virtual bool drawsLayers() { return true; }
    virtual bool canStep() { return true; }
    virtual void setDrawn(bool) {}
    // Where the covered sprite stands at the start and at the end (centre,
    // scales, alpha), for kinds that move it.
    virtual bool hasStartTransform() { return false; }
    virtual void getStartTransform(int32_t&, int32_t&, double&, double&, int32_t&) {}
    virtual bool hasEndTransform() { return false; }
    virtual void getEndTransform(int32_t&, int32_t&, double&, double&, int32_t&) {}
    virtual void reset();
    // Whether anything was drawn.
    virtual bool drawLayer(int32_t index, window::Graphics* g);
    virtual bool drawLayerImage(window::Graphics* g, int32_t index, const util::RectangleNM& rect,
                                const util::Point& position, double scaleX, double scaleY);
    virtual bool isLayerVisible(int32_t index);
    virtual bool isOpaqueCapture() { return !spriteCapture; }
    virtual bool needsCapture() { return captureState != -1; }

    // Left and right swap, up and down swap; other bits are dropped.
    static int32_t mirrorDirection(int32_t bits);
    // Moves one picture part by one frame of (dx, dy) in the direction:
    // with srcMoves the part slides that way, cut at its starting edge;
    // without, it is cut from the opposite side and stays where it is.
    // Clamp mode 1 or 3 clamps x, 2 or 3 clamps y.
    static void applyStep(util::RectangleNM& rect, util::Point& pos, int32_t bits, int32_t dx, int32_t dy, bool moves,
                          int32_t clampMode);

    // Layer accessors; an index outside 0-2 is ignored (getters answer
    // null).
    void setLayerImage(int32_t index, window::ImageBase* picture);
    void setLayerRect(int32_t index, int32_t x, int32_t y, int32_t width, int32_t height);
    void setLayerRect(int32_t index, const util::RectangleNM& rect);
    void setLayerStartRect(int32_t index, int32_t x, int32_t y, int32_t width, int32_t height);
    void setLayerStartRect(int32_t index, const util::RectangleNM& rect);
    const util::RectangleNM* getLayerRect(int32_t index) const;
    const util::RectangleNM* getLayerStartRect(int32_t index) const;
    void setLayerPosition(int32_t index, int32_t x, int32_t y);
    void setLayerPosition(int32_t index, const util::Point& point);
    const util::Point* getLayerPosition(int32_t index) const;
    const util::Point* getLayerStartPosition(int32_t index) const;

    // The next layer with a picture, or -1 when none is left.
    int32_t nextPhase();
    void setDelay(int32_t frames);
    // The canvas's capture: the screen rectangle copied from the back
    // buffer into the wanted layer, which then covers that rectangle.
    bool captureScreen(window::Graphics* g, int32_t x, int32_t y, int32_t width, int32_t height);
    // A new empty picture of that size in the layer, for a sprite to render
    // itself into; answers it (the layer holds it), or null for a bad index.
    window::ImageBase* createLayerImage(int32_t index, int32_t width, int32_t height);

    TransitionImage layers[3];
    int32_t drawOrder[3] = {-1, -1, -1};
    // -1: captured, running; 0: the picture of layer 0 is wanted.
    int32_t captureState = -1;
    bool finished = false;
    int32_t frame = 0;
    // Frames of the phase; 0 or less: the phase ends only through phaseDone.
    int32_t frames = 24;
    bool phaseDone = false;
    // Bits 1 left, 2 up, 4 right, 8 down.
    int32_t direction = 1;
    int32_t phase = 0;
    bool srcMoves = true;
    bool fade = false;
    int32_t delayCounter = 0;
    int32_t delayFrames = 0;
    bool reverse = false;
    // Layer 0 was rendered from a sprite (with transparency), not copied
    // from the screen.
    bool spriteCapture = false;
};

} // namespace sprite
