#pragma once
#include "oldengine/lang/Object.h"
#include "oldengine/lang/String.h"
#include "oldengine/sprite/IntTween.h"
#include "oldengine/util/RectangleNM.h"
#include "oldengine/window/ColorWin32.h"
#include "oldengine/window/Receiver.h"

#include <cstdint>

namespace lang {
class IntArray;
}
namespace platform {
class FrameReport;
}

namespace util {
class Region;
}
namespace window {
class Graphics;
class ImageArray;
} // namespace window

namespace sprite {

class TransitionBase;
struct LuaClassBinding;

// The base of every sprite: a centre with an anchor point, a bounding
// rectangle on the screen, rotation, scale and mirroring, a colour balance
// with alpha, tweens of position, scale, rotation, alpha and colour counted
// in logic frames, a completion event when a tween or transition ends, a
// timed pause, a clip rectangle and the show/hide transition hook.
//
// The canvas or the owning container calls update once per logic frame
// (40 ms) and draw when it paints; a sprite keeps no timer of its own.
// Setters called from outside update cancel the tween of what they set, so
// the next update lands exactly on the value set and fires the completion.
class SpriteBase : public lang::Object, public window::Receiver {
public:
    // Anchor flags: which point x, y and setPosition use.
    enum Anchor : uint32_t {
        anchorLeft = 0x10,
        anchorCentreX = 0x20,
        anchorRight = 0x40,
        anchorTop = 0x01,
        anchorCentreY = 0x02,
        anchorBottom = 0x04
    };
    // Flip types.
    enum Flip : uint32_t { flipNone = 0, flipHorizontal = 1, flipVertical = 2, flipDiagonal = 3 };
    // Show modes.
    enum { notInTransition = 0, showingInTransition = 1, hidingInTransition = 2 };
    // The id of the completion event.
    static constexpr int32_t completionEventId = 7;

    SpriteBase(int32_t x, int32_t y);
    ~SpriteBase() override;
    SpriteBase(const SpriteBase&) = delete;
    SpriteBase& operator=(const SpriteBase&) = delete;

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "SpriteBase"; }
    // A sprite ignores events sent to it unless a subclass takes them.
    bool receive(window::Event*) override { return false; }

    // Hook after every real move.
    virtual void onMoved(int32_t, int32_t) {}
    // Draws the sprite's own pixels into a graphics that draw has clipped.
    virtual void paint(window::Graphics*) {}
    // Set-up from a manifest entry.
    virtual bool init(window::ImageArray* images, lang::IntArray* numbers) = 0;
    // A new sprite of the same kind in the same state, owned by the caller.
    virtual SpriteBase* clone() = 0;
    // Nothing unless showing; paints (or lets the transition paint) inside
    // a nested state of g, clipped to the clip rectangle.
    virtual void draw(window::Graphics* g);
    // As draw, but paints nothing: a sprite that opaque pictures drawn after
    // it hide is still told to the gallery's frame report, if there is one.
    void drawUnseen(window::Graphics* g);
    // What the canvas and containers call to draw the sprite into the
    // canvas's picture: drawUnseen while the picture hides it, else draw.
    void drawInPicture(window::Graphics* g)
    {
        if (hiddenInPicture)
            drawUnseen(g);
        else
            draw(g);
    }
    // The screen rectangle that everything the sprite's next draw puts on
    // the screen lies in; false when the kind cannot tell.
    virtual bool boundsOfDrawing(util::RectangleNM&) { return false; }
    // A screen rectangle that the sprite's next draw fills with opaque
    // pixels, every one of it; false when there is none.
    virtual bool opaqueArea(util::RectangleNM&) { return false; }
    // Tells the gallery's frame report what the sprite is as draw draws it,
    // g in the state the sprite is drawn in: decoration by default, which
    // the report calls moving while it animates or moves; texts and widgets
    // say what they are.
    virtual void reportDrawn(platform::FrameReport& report, window::Graphics& g);
    // Whether the sprite changes on screen by itself: its tweens, and what
    // a subclass animates.
    virtual bool showsMotion() { return isAnimating(); }
    // A command delivered to the sprite (scheduled actions).
    virtual void handleAction(lang::Object*, const lang::String&) {}
    // Whether the canvas offers pointer movement to the sprite.
    virtual bool wantsMouse() { return false; }
    // The pointer moved; true when the sprite reacts to it.
    virtual bool mouseOver(int32_t, int32_t) { return false; }
    virtual void setHover(bool) {}
    // One logic frame: the tweens, then a pending completion. Copies the
    // bounds into dirtyRect and answers whether the sprite changed.
    virtual bool update(int32_t frame, util::RectangleNM& dirtyRect, util::Region* screenArea);
    virtual int32_t width() = 0;
    virtual int32_t height() = 0;
    // The anchor point.
    virtual int32_t x();
    virtual int32_t y();
    // Moves the sprite so that its anchor point is at (x, y).
    virtual void setPosition(int32_t px, int32_t py);
    // Shows or hides the sprite through the transition (null: at once).
    virtual void show(bool visibleAtEnd, TransitionBase* transition);
    virtual void setVisible(bool flag);
    virtual bool isShowing();
    // 0-255 each; 128 leaves a channel (and the alpha) as it is.
    virtual void setColorBalance(int32_t alpha, int32_t red, int32_t green, int32_t blue);
    // A position, alpha or colour tween runs.
    virtual bool isAnimating();
    // Jumps the running tweens to their ends; their completion fires at the
    // next update. False when nothing was animating.
    virtual bool completeCurrentAnimations();
    // Frames -1 keep the running count; fewer than 1 count as 1. With
    // hideAtEnd the sprite hides when the tween ends at alpha 0.
    virtual void setAlphaDestination(int32_t alpha, int32_t frames, bool hideAtEnd);
    virtual void setColorDestination(const window::ColorWin32& colour, int32_t frames, bool hideAtEnd);
    // The point lies in getBounds.
    virtual bool hittest(int32_t px, int32_t py);
    virtual bool hittestMouse(int32_t px, int32_t py) { return hittest(px, py); }
    // The bounds, cut to the clip rectangle when one is set.
    virtual const util::RectangleNM& getBounds();
    // Frees or reloads image pixels while the sprite is not needed.
    virtual void unloadImage() {}
    virtual void reloadImage() {}
    // A transition is attached and running.
    virtual bool isInTransition();
    // A transition is attached and still waits for its picture.
    virtual bool isTransitionPreparing();
    // Renders the sprite into its transition's picture while that is wanted.
    virtual void drawTransition(window::Graphics* g);

    int32_t left() { return centerX - (width() >> 1); }
    int32_t top() { return centerY - (height() >> 1); }
    int32_t right() { return left() + width(); }
    int32_t bottom() { return top() + height(); }
    bool isVisible() const { return visible; }
    bool isPaused() const { return paused; }
    int32_t alphaBalance() const { return int32_t(colorBalance.argb >> 24); }

    // Moves the centre and the bounds; cancels a position tween.
    void movePosition(int32_t dx, int32_t dy);
    void setCenter(int32_t cx, int32_t cy) { movePosition(cx - centerX, cy - centerY); }
    // Factors below 0 count as 0.
    void setScale(double sx, double sy);
    void setUniformScale(double s) { setScale(s, s); }
    // Keeps the angle in [0, 360] (360 stays 360).
    void rotateBy(double degrees);
    void setFlipType(uint32_t type);
    // 0-255.
    void setAlphaBalance(int32_t alpha);
    void setColorBalance(const window::ColorWin32& colour);
    // Tweens the anchor point to (x, y); frames below 1 start nothing.
    void setDestination(int32_t px, int32_t py, int32_t frames);
    void setScaleDestination(double sx, double sy, int32_t frames);
    // The sign of frames gives the direction (positive: increasing angle).
    // A tween to the current angle spins one full turn every |frames|.
    void setRotationDestination(double angle, int32_t frames);
    // The listener gets a completion event carrying the command (which the
    // sprite holds a reference on) whenever a tween or transition ends. The
    // sprite does not keep the listener alive: a listener that is destroyed
    // is dropped. Both null clear the action.
    void setCompletionAction(window::Receiver* listener, lang::String* command);
    // Sends the completion event to the listener at once.
    void fireCompletion();
    // Pausing holds the sprite until it is resumed.
    void setPaused(bool flag);
    // Holds the sprite for frames logic frames counted from its last update.
    void pauseFor(int32_t frames);
    // Whether the sprite runs at this frame; ends a timed pause that is over.
    bool isRunningAt(int32_t frame);
    // An own copy of the rectangle (in screen pixels); null drops the clip.
    void setClipRect(const util::RectangleNM* rect);
    // Keeps a reference on the transition; applies its start transform.
    void setTransition(TransitionBase* newTransition);
    // The step the owner calls instead of update while showMode is not 0.
    bool updateTransition(int32_t frame, util::RectangleNM& dirtyRect, util::Region* screenArea);
    // Asks the transition factory for a transition of the kind over the
    // current bounds (24 frames; the parameter names a mask picture) and
    // shows or hides through it; at once when the kind has none.
    void showWithTransition(bool visibleAtEnd, int32_t kind, const lang::String& parameter = lang::String());
    // The table's "nextFrame" with the frame number, when the sprite runs
    // at that frame and asked for it.
    void runLuaNextFrame(int32_t frame);
    // Copies the state a clone carries (not the name, the scale and spin
    // tweens or the transition).
    void copyStateTo(SpriteBase* other);
    // Map a point offset between the screen and the sprite's own
    // unrotated, unscaled, unmirrored space, truncated toward zero.
    void screenToLocal(int32_t& dx, int32_t& dy) const;
    void localToScreen(int32_t& dx, int32_t& dy) const;
    // Reports the sprite as ui (a button, a dialog panel) under its bounds.
    void reportAsWidget(platform::FrameReport& report, window::Graphics& g);
    // Reports the sprite as the text shown within its bounds, cut to the
    // clip of g; key: what it was looked up by, if anything; colour: null
    // where the glyphs carry their own.
    void reportAsText(platform::FrameReport& report, window::Graphics& g, const lang::String& shown,
                      const lang::String* key, bool missing, const window::ColorWin32* colour);
    // Recomputes the bounds from the size, scale and rotation.
    void updateBounds();

    lang::String name;
    int32_t centerX;
    int32_t centerY;
    uint32_t anchor = anchorCentreX | anchorCentreY;
    double rotation = 0.0;
    double scaleX = 1.0;
    double scaleY = 1.0;
    uint32_t flip = flipNone;
    window::ColorWin32 colorBalance{0x80808080u};

    int32_t moveFrames = 0;
    int32_t moveTargetX = 0;
    int32_t moveTargetY = 0;
    IntTween moveStepX;
    IntTween moveStepY;
    int32_t scaleFrames = 0;
    double scaleTargetX = 1.0;
    double scaleTargetY = 1.0;
    int32_t spinFrames = 0;
    double spinTarget = 0.0;
    // Above 0 while update applies tween steps.
    int32_t tweenDepth = 0;
    int32_t alphaFrames = 0;
    int32_t colorFrames = 0;
    window::ColorWin32 colorTarget{0x80808080u};
    IntTween alphaStep;
    IntTween redStep;
    IntTween greenStep;
    IntTween blueStep;
    bool hideAtEnd = false;

    window::ReceiverLink completionListener;
    lang::String* completionCommand = nullptr;
    bool completionPending = false;

    bool paused = false;
    int32_t lastFrame = 0;
    // -1: until resumed.
    int32_t pausedUntil = 0;

    util::RectangleNM bounds;
    util::RectangleNM clippedBounds;
    util::RectangleNM* clip = nullptr;
    bool visible = true;
    int32_t showMode = notInTransition;
    bool dirty = false;
    TransitionBase* transition = nullptr;
    // Cursor over the sprite: -1 none, 0 normal, 1 hand.
    int32_t mouseOverCursor = -1;
    // Registry reference of the sprite's Lua table; -2 without one.
    int32_t luaRef = -2;
    // Lua's "nextFrame" runs every logic frame; set from Lua only.
    bool hasLuaAnimations = false;
    // Set by the canvas (HiddenSprites) while it paints a picture in which
    // opaque pictures drawn after the sprite hide it; off again once painted.
    bool hiddenInPicture = false;
    // The canvas's walk over a picture that met the sprite last.
    uint32_t metInWalk = 0;

    // The Lua class of sprites that no subclass binds to another.
    static const LuaClassBinding luaClass;

protected:
    // Gives the sprite's table (when it has one) the subclass's Lua class;
    // each bound subclass's constructor calls it.
    void bindLuaClass(const LuaClassBinding& binding);
    // After a change of size: new bounds, and the sprite moved so that its
    // anchor point stays at (anchorX, anchorY); dirty when visible.
    void sizeChanged(int32_t anchorX, int32_t anchorY);
    void markDirty()
    {
        if (visible)
            dirty = true;
    }
    // Anchors a text's horizontal edge by its justification (0 left, 1
    // centre, 2 right; anything else left) at the vertical edge given,
    // keeping the anchor point's x where it was.
    void anchorByJustification(int32_t justification, uint32_t verticalEdge);

private:
    // Draw's nested state, clip and report, painting only when asked.
    void drawState(window::Graphics* g, bool painting);
    // Whichever of update and updateTransition steps the sprite in a logic
    // frame queues its Lua "nextFrame" when it asked for it.
    void queueLuaFrame();
    void stepTweens();
    void stepSpin();
    // Finishes the transition that ended: end transform, hide, completion.
    void endTransition();
    bool outsideUpdate() const { return tweenDepth == 0; }
};

} // namespace sprite
