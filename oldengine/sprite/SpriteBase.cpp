/*
 * Keeps a sprite's position, scale, rotation and colour and advances them one logic frame at a
 * time. update steps the running tweens through the same setters that outside callers use;
 * tweenDepth tells the two apart, since a setter called from outside cuts the matching tween to
 * its last frame. Visible changes set dirty, which update or updateTransition returns and clears.
 * An ended tween or transition sets completionPending, which becomes an event for the listener.
 * While showMode is set, updateTransition takes the place of update, and drawTransition supplies
 * the picture a transition waits for.
 */
#include "oldengine/sprite/SpriteBase.h"

#include "oldengine/lang/AnsiCodePage.h"
#include "oldengine/sprite/LuaAnimatedQueue.h"
#include "oldengine/sprite/LuaHost.h"
#include "oldengine/sprite/LuaObjectTable.h"
#include "oldengine/sprite/TransitionBase.h"
#include "oldengine/sprite/TransitionFactory.h"
#include "oldengine/window/Event.h"
#include "oldengine/window/Graphics.h"
#include "oldengine/window/ImageDecoding.h"
#include "platform/system/FrameReport.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sprite {
namespace {

// Shift 24 picks alpha, 16 red, 8 green and 0 blue: 0x80FF4000 gives 128, 255, 64 and 0.
int32_t channel(uint32_t argb, int shift) { return int32_t(argb >> shift & 0xFF); }

// -1, 0 or 1 by the sign.
int32_t signOf(int32_t v) { return (v > 0) - (v < 0); }

constexpr double radiansPerDegree = std::numbers::pi / 180.0;

} // namespace

// The bounds are not computed here: width and height are pure virtual at this level, so a sprite
// needs updateBounds or sizeChanged once its size is known. With Lua disabled luaRef keeps its -2.
SpriteBase::SpriteBase(int32_t x, int32_t y) : centerX(x), centerY(y)
{
    if (!luaDisabled)
        luaRef = luaobject::create(this, luaClass);
}

SpriteBase::~SpriteBase()
{
    lang::release(completionCommand);
    delete clip;
    lang::release(transition);
    luaobject::destroy(luaRef);
}

void SpriteBase::bindLuaClass(const LuaClassBinding& binding) { luaobject::bindClass(luaRef, binding); }

void SpriteBase::runLuaNextFrame(int32_t frame)
{
    if (isRunningAt(frame) && hasLuaAnimations)
        luaobject::callNextFrame(luaRef, frame);
}

void SpriteBase::showWithTransition(bool visibleAtEnd, int32_t kind, const lang::String& parameter)
{
    TransitionBase* made = TransitionFactory::createForBounds(kind, getBounds(), parameter, 24);
    show(visibleAtEnd, made);
    lang::release(made);
}

bool SpriteBase::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "SpriteBase") || Object::isInstanceOf(className);
}

// Left wins when both edge flags are set, and without either the centre answers; anchorCentreX
// itself is not tested. The edges come from width(), not from the bounds, so setScale and rotateBy
// leave the anchor point where it is.
int32_t SpriteBase::x()
{
    if (anchor & anchorLeft)
        return left();
    if (anchor & anchorRight)
        return right();
    return centerX;
}

int32_t SpriteBase::y()
{
    if (anchor & anchorTop)
        return top();
    if (anchor & anchorBottom)
        return bottom();
    return centerY;
}

void SpriteBase::setPosition(int32_t px, int32_t py)
{
    movePosition(int32_t(util::keptOnPlane(px) - int64_t(x())), int32_t(util::keptOnPlane(py) - int64_t(y())));
}

void SpriteBase::movePosition(int32_t dx, int32_t dy)
{
    // The centre stays on the plane; the bounds move by what it moved.
    dx = util::keptOnPlane(int64_t(centerX) + dx) - centerX;
    dy = util::keptOnPlane(int64_t(centerY) + dy) - centerY;
    if (dx == 0 && dy == 0)
        return;
    centerX += dx;
    centerY += dy;
    bounds.x += dx;
    bounds.y += dy;
    markDirty();
    // Outside update the new place becomes the tween's target, with at most one frame left. If 10
    // frames were to go, the next step sets this same position, counts down to 0 and raises the
    // completion; a count of 0 stays 0 and raises nothing.
    if (outsideUpdate()) {
        moveTargetX = x();
        moveTargetY = y();
        moveFrames = std::min(moveFrames, 1);
        moveStepX.stop();
        moveStepY.stop();
    }
    onMoved(dx, dy);
}

void SpriteBase::setScale(double sx, double sy)
{
    if (sx == scaleX && sy == scaleY)
        return;
    scaleX = std::max(sx, 0.0);
    scaleY = std::max(sy, 0.0);
    updateBounds();
    markDirty();
    if (outsideUpdate()) {
        scaleTargetX = scaleX;
        scaleTargetY = scaleY;
        scaleFrames = std::min(scaleFrames, 1);
    }
}

void SpriteBase::rotateBy(double degrees)
{
    if (degrees == 0.0)
        return;
    rotation += degrees;
    while (rotation > 360.0)
        rotation -= 360.0;
    while (rotation < 0.0)
        rotation += 360.0;
    updateBounds();
    markDirty();
    if (outsideUpdate()) {
        spinTarget = rotation;
        // Keeps only the sign, so a spin in either direction has one step left. That step turns by
        // 0 and raises the completion; a count of 1 is below stepSpin's limit of 2, so it does not
        // start a full turn.
        spinFrames = signOf(spinFrames);
    }
}

void SpriteBase::setFlipType(uint32_t type)
{
    if (type == flip)
        return;
    flip = type;
    markDirty();
}

void SpriteBase::setAlphaBalance(int32_t alpha)
{
    alpha = std::clamp(alpha, 0, 255);
    if (alpha == alphaBalance())
        return;
    colorBalance.setAlpha(alpha);
    markDirty();
    if (outsideUpdate()) {
        colorTarget.setAlpha(alpha);
        alphaFrames = std::min(alphaFrames, 1);
        alphaStep.stop();
    }
}

void SpriteBase::setColorBalance(int32_t alpha, int32_t red, int32_t green, int32_t blue)
{
    setColorBalance(window::ColorWin32(red, green, blue, alpha));
}

void SpriteBase::setColorBalance(const window::ColorWin32& colour)
{
    if (colour.argb == colorBalance.argb)
        return;
    const bool alphaChanged = channel(colour.argb, 24) != alphaBalance();
    colorBalance.argb = colour.argb;
    markDirty();
    if (!outsideUpdate())
        return;
    if (alphaChanged) {
        colorTarget.setAlpha(alphaBalance());
        alphaFrames = std::min(alphaFrames, 1);
        alphaStep.stop();
    }
    // Takes the new red, green and blue but keeps the target's alpha, which belongs to the alpha
    // tween: target 0x00808080 and colour 0x80FF4000 give 0x00FF4000.
    colorTarget.argb = (colorTarget.argb & 0xFF000000u) | (colour.argb & 0x00FFFFFFu);
    colorFrames = std::min(colorFrames, 1);
    redStep.stop();
    greenStep.stop();
    blueStep.stop();
}

void SpriteBase::setDestination(int32_t px, int32_t py, int32_t frames)
{
    px = util::keptOnPlane(px);
    py = util::keptOnPlane(py);
    moveTargetX = px;
    moveTargetY = py;
    moveFrames = frames;
    moveStepX.start(x(), px, frames);
    moveStepY.start(y(), py, frames);
}

void SpriteBase::setScaleDestination(double sx, double sy, int32_t frames)
{
    scaleTargetX = sx;
    scaleTargetY = sy;
    scaleFrames = frames;
}

void SpriteBase::setRotationDestination(double angle, int32_t frames)
{
    spinTarget = angle;
    spinFrames = frames;
}

void SpriteBase::setAlphaDestination(int32_t alpha, int32_t frames, bool hide)
{
    colorTarget.setAlpha(alpha);
    // With 5 frames of a fade left, -1 heads for the new alpha in those same 5. Without a running
    // fade the count is 0 and becomes 1, so the next step lands on the target.
    if (frames == -1)
        frames = alphaFrames;
    alphaFrames = std::max(frames, 1);
    alphaStep.start(alphaBalance(), channel(colorTarget.argb, 24), alphaFrames);
    hideAtEnd = hide;
}

void SpriteBase::setColorDestination(const window::ColorWin32& colour, int32_t frames, bool hide)
{
    colorTarget.argb = colour.argb;
    if (frames == -1)
        frames = colorFrames;
    // Alpha and colour share one count and, left alone, end in the same stepTweens call.
    // completionPending is only a flag, so the listener then gets one event, not two.
    colorFrames = alphaFrames = std::max(frames, 1);
    const uint32_t from = colorBalance.argb;
    alphaStep.start(channel(from, 24), channel(colour.argb, 24), colorFrames);
    redStep.start(channel(from, 16), channel(colour.argb, 16), colorFrames);
    greenStep.start(channel(from, 8), channel(colour.argb, 8), colorFrames);
    blueStep.start(channel(from, 0), channel(colour.argb, 0), colorFrames);
    hideAtEnd = hide;
}

void SpriteBase::setVisible(bool flag)
{
    if (flag == visible)
        return;
    visible = flag;
    // Set directly because markDirty skips hidden sprites: one that has just been hidden must
    // still report a change, or the picture would keep showing it.
    dirty = true;
}

bool SpriteBase::isShowing() { return visible && width() > 0 && height() > 0; }

// Scale and spin tweens do not count here, so completeCurrentAnimations answers false and leaves
// them running when nothing else is under way.
bool SpriteBase::isAnimating() { return moveFrames > 0 || alphaFrames > 0 || colorFrames > 0; }

bool SpriteBase::completeCurrentAnimations()
{
    if (!isAnimating())
        return false;
    bool changed = false;
    // The move target is only meaningful while a position tween runs: it
    // is not where the sprite stands when none ever did.
    if (moveFrames > 0 && (x() != moveTargetX || y() != moveTargetY)) {
        setPosition(moveTargetX, moveTargetY);
        changed = true;
    }
    const int32_t targetAlpha = channel(colorTarget.argb, 24);
    if (alphaBalance() != targetAlpha) {
        setAlphaBalance(targetAlpha);
        changed = true;
    }
    if (colorFrames > 0) {
        const uint32_t target = colorTarget.argb;
        setColorBalance(channel(target, 24), channel(target, 16), channel(target, 8), channel(target, 0));
        changed = true;
    }
    if (scaleX != scaleTargetX || scaleY != scaleTargetY) {
        setScale(scaleTargetX, scaleTargetY);
        changed = true;
    }
    if (rotation != spinTarget) {
        rotateBy(spinTarget - rotation);
        changed = true;
    }
    return changed;
}

void SpriteBase::setCompletionAction(window::Receiver* listener, lang::String* command)
{
    // Taken before the old reference is released, so that passing in the command already held
    // cannot destroy it in between.
    if (command)
        command->addRef();
    lang::release(completionCommand);
    completionCommand = command;
    completionListener = listener ? listener->link() : window::ReceiverLink();
}

void SpriteBase::fireCompletion()
{
    completionPending = false;
    window::Receiver* listener = completionListener.get();
    if (!listener)
        return;
    // The event holds the sprite and the command, so a listener that drops
    // either while it handles the event cannot pull them away under it.
    auto* event = new window::Event(this, completionEventId, completionCommand);
    listener->receive(event);
    event->release();
}

void SpriteBase::setPaused(bool flag)
{
    if (flag == paused)
        return;
    paused = flag;
    if (paused)
        pausedUntil = -1;
}

// With lastFrame 100, pauseFor(5) sets pausedUntil to 105: frames 101 to 104 are held and 105
// runs. A sprite paused without limit gets this end too, and 0 frames lets a paused sprite go at
// its next step.
void SpriteBase::pauseFor(int32_t frames)
{
    if (frames > 0 && !paused)
        paused = true;
    pausedUntil = lastFrame + frames;
}

// Asking can change the sprite: the first frame at or past pausedUntil clears paused. Pass the
// frame being stepped, as a later one would end the pause early.
bool SpriteBase::isRunningAt(int32_t frame)
{
    if (!paused)
        return true;
    if (pausedUntil == -1 || frame < pausedUntil)
        return false;
    paused = false;
    return true;
}

void SpriteBase::setClipRect(const util::RectangleNM* rect)
{
    if (rect) {
        if (clip && clip->equals(rect))
            return;
        if (!clip)
            clip = new util::RectangleNM;
        clip->setBounds(*rect);
    } else {
        if (!clip)
            return;
        delete clip;
        clip = nullptr;
    }
    markDirty();
}

const util::RectangleNM& SpriteBase::getBounds()
{
    if (!clip)
        return bounds;
    // The cut is made anew at each call into one member, so a reference returned earlier changes
    // with it. Copy the rectangle to keep it, as update does.
    clippedBounds.setBounds(bounds);
    clippedBounds.intersect(*clip);
    return clippedBounds;
}

bool SpriteBase::hittest(int32_t px, int32_t py) { return getBounds().contains(px, py); }

// Mirrors, scales and then rotates, negating y around the trigonometry because screen y grows
// downwards. A positive rotation turns clockwise on screen: at 90 degrees and scale 1 the offset
// (10, 0) gets the angle -90 and comes out as (0, 10).
void SpriteBase::localToScreen(int32_t& dx, int32_t& dy) const
{
    double fx = (flip & flipHorizontal) ? -dx : dx;
    double fy = (flip & flipVertical) ? -dy : dy;
    fx *= scaleX;
    fy *= scaleY;
    double angle = std::atan2(-fy, fx);
    const double radius = std::sqrt(fx * fx + fy * fy);
    if (rotation != 0.0)
        angle -= rotation * radiansPerDegree;
    dx = util::truncatedOntoPlane(std::cos(angle) * radius);
    dy = util::truncatedOntoPlane(-(std::sin(angle) * radius));
}

// Undoes localToScreen in the opposite order: rotation, scale, mirroring. Both truncate, so a
// round trip need not return the exact offset. A scale of 0 has no inverse and gives 0 on that
// axis instead of a division by zero.
void SpriteBase::screenToLocal(int32_t& dx, int32_t& dy) const
{
    if (scaleX != 1.0 || scaleY != 1.0 || rotation != 0.0) {
        double angle = std::atan2(-double(dy), double(dx));
        const double radius = std::sqrt(double(dx) * dx + double(dy) * dy);
        if (rotation != 0.0)
            angle += rotation * radiansPerDegree;
        dx = scaleX == 0.0 ? 0 : util::truncatedOntoPlane(std::cos(angle) * radius / scaleX);
        dy = scaleY == 0.0 ? 0 : util::truncatedOntoPlane(-(std::sin(angle) * radius / scaleY));
    }
    if (flip & flipHorizontal)
        dx = -dx;
    if (flip & flipVertical)
        dy = -dy;
}

// Works with offsets from the centre and adds the centre last, so that the corners turn about it.
// Halving rounds down: a width of 5 gives lx = -2 and a right edge at 3. The plain case uses the
// size directly and avoids the truncation in localToScreen.
void SpriteBase::updateBounds()
{
    const int32_t w = width(), h = height();
    const int32_t lx = -(w >> 1), ly = -(h >> 1);
    if ((w == 0 && h == 0) || (scaleX == 1.0 && scaleY == 1.0 && rotation == 0.0)) {
        bounds.setBounds(util::RectangleNM(lx, ly, w, h));
    } else {
        const int32_t corners[4][2] = {{lx, ly}, {lx + w, ly}, {lx + w, ly + h}, {lx, ly + h}};
        int32_t minX = INT32_MAX, minY = INT32_MAX, maxX = INT32_MIN, maxY = INT32_MIN;
        for (const auto& corner : corners) {
            int32_t cx = corner[0], cy = corner[1];
            localToScreen(cx, cy);
            minX = std::min(minX, cx);
            maxX = std::max(maxX, cx);
            minY = std::min(minY, cy);
            maxY = std::max(maxY, cy);
        }
        bounds.setBounds(util::RectangleNM(minX, minY, maxX - minX, maxY - minY));
    }
    bounds.x += centerX;
    bounds.y += centerY;
}

void SpriteBase::sizeChanged(int32_t anchorX, int32_t anchorY)
{
    updateBounds();
    // x() and y() already use the new size, so the difference is how far the anchor slipped.
    // Anchored left at 100 with its centre at 110, a sprite that grows from 20 to 40 wide has its
    // left at 90 and moves right by 10.
    movePosition(anchorX - x(), anchorY - y());
    markDirty();
}

bool SpriteBase::update(int32_t frame, util::RectangleNM& dirtyRect, util::Region*)
{
    // A pause holds only the tweens. The Lua frame is queued regardless, as runLuaNextFrame checks
    // the pause itself, and a completion already pending still goes out.
    if (isRunningAt(frame))
        stepTweens();
    queueLuaFrame();
    // Sent before the bounds and dirty are read, so what the listener changes on the sprite counts
    // in this frame's answer.
    if (completionPending)
        fireCompletion();
    dirtyRect.setBounds(getBounds());
    lastFrame = frame;
    const bool changed = dirty;
    dirty = false;
    return changed;
}

void SpriteBase::stepTweens()
{
    ++tweenDepth;
    if (moveFrames > 0) {
        if (moveFrames == 1)
            setPosition(moveTargetX, moveTargetY);
        else
            setPosition(moveStepX.next(x()), moveStepY.next(y()));
        if (--moveFrames == 0)
            completionPending = true;
    }
    if (alphaFrames > 0) {
        const int32_t target = channel(colorTarget.argb, 24);
        setAlphaBalance(alphaFrames == 1 ? target : alphaStep.next(alphaBalance()));
        if (--alphaFrames == 0) {
            if (target == 0 && hideAtEnd)
                setVisible(false);
            completionPending = true;
        }
    }
    if (colorFrames > 0) {
        const uint32_t now = colorBalance.argb, target = colorTarget.argb;
        const bool last = colorFrames == 1;
        setColorBalance(alphaBalance(), last ? channel(target, 16) : redStep.next(channel(now, 16)),
                        last ? channel(target, 8) : greenStep.next(channel(now, 8)),
                        last ? channel(target, 0) : blueStep.next(channel(now, 0)));
        if (--colorFrames == 0)
            completionPending = true;
    }
    if (scaleFrames > 0) {
        // Each step covers an equal share of what is left: from 1 to 2 in 4 frames gives 1.25,
        // 1.5, 1.75 and then the target itself.
        if (scaleFrames == 1)
            setScale(scaleTargetX, scaleTargetY);
        else
            setScale(scaleX + (scaleTargetX - scaleX) / scaleFrames, scaleY + (scaleTargetY - scaleY) / scaleFrames);
        if (--scaleFrames == 0)
            completionPending = true;
    }
    stepSpin();
    --tweenDepth;
}

void SpriteBase::stepSpin()
{
    if (spinFrames == 0)
        return;
    // A tween of two frames or more that stands at its target is a
    // continuous spin: one full turn every |spinFrames| frames.
    const bool atTarget = std::abs(spinFrames) >= 2 && rotation == spinTarget;
    double target = spinTarget, current = rotation;
    double turn;
    // Adding whole turns makes the way run in the wanted direction. From 350 to 10 in 4 frames the
    // target becomes 370 and each step is 5 degrees; from 10 to 350 in -4 frames the start becomes
    // 370 and each step is -5.
    if (spinFrames > 0) {
        while (target < current || (atTarget && target == current))
            target += 360.0;
        turn = (target - current) / spinFrames;
    } else {
        while (current < target || (atTarget && current == target))
            current += 360.0;
        turn = (target - current) / -spinFrames;
    }
    rotateBy(turn);
    // The target follows the angle and the count stays, so the next step finds the sprite at its
    // target again: a count of 36 turns it 10 degrees a frame, without a completion.
    if (atTarget) {
        spinTarget = rotation;
        return;
    }
    spinFrames -= signOf(spinFrames);
    if (spinFrames == 0)
        completionPending = true;
}

bool SpriteBase::isInTransition() { return transition && transition->isInProgress(); }

bool SpriteBase::isTransitionPreparing() { return transition && transition->needsCapture(); }

void SpriteBase::setTransition(TransitionBase* newTransition)
{
    if (newTransition)
        newTransition->addRef();
    lang::release(transition);
    transition = newTransition;
    if (!transition || !transition->hasStartTransform())
        return;
    int32_t cx = centerX, cy = centerY, alpha = alphaBalance();
    double sx = scaleX, sy = scaleY;
    // The current values go in, so a part the transition leaves alone keeps its value. Where the
    // result differs, the setters treat it as an outside change and cut running tweens of
    // position, scale and alpha to their last frame.
    transition->getStartTransform(cx, cy, sx, sy, alpha);
    setCenter(cx, cy);
    setScale(sx, sy);
    setAlphaBalance(alpha);
}

void SpriteBase::show(bool visibleAtEnd, TransitionBase* newTransition)
{
    if (!newTransition) {
        setVisible(visibleAtEnd);
        return;
    }
    // A hiding sprite stays drawn while its transition runs.
    setVisible(true);
    showMode = visibleAtEnd ? showingInTransition : hidingInTransition;
    setTransition(newTransition);
    newTransition->begin();
    if (newTransition->captureState == -1)
        newTransition->reset();
}

void SpriteBase::queueLuaFrame()
{
    if (hasLuaAnimations)
        addLuaAnimated(this);
}

bool SpriteBase::updateTransition(int32_t frame, util::RectangleNM&, util::Region*)
{
    // A sprite showing or hiding through a transition keeps its script's
    // frames.
    queueLuaFrame();
    // Waits until the picture has been captured. Tweens are not stepped in this method, so they
    // stand still until the sprite is back with update.
    if (isRunningAt(frame) && transition && !transition->needsCapture()) {
        if (isInTransition()) {
            const int32_t code = transition->step();
            if (code != TransitionBase::stepIdle && code != TransitionBase::stepWaiting)
                dirty = true;
        }
        if (!isInTransition())
            endTransition();
    }
    if (completionPending)
        fireCompletion();
    lastFrame = frame;
    const bool changed = dirty;
    dirty = false;
    return changed;
}

void SpriteBase::endTransition()
{
    if (transition->hasEndTransform()) {
        int32_t cx = centerX, cy = centerY, alpha = alphaBalance();
        double sx = scaleX, sy = scaleY;
        transition->getEndTransform(cx, cy, sx, sy, alpha);
        setCenter(cx, cy);
        setScale(sx, sy);
        setAlphaBalance(alpha);
    }
    lang::release(transition);
    // The hiding that show put off happens now. Visibility and mode are settled before the
    // completion goes out, so a listener finds the sprite out of its transition and can start the
    // next one.
    if (showMode == hidingInTransition)
        setVisible(false);
    showMode = notInTransition;
    completionPending = true;
}

void SpriteBase::draw(window::Graphics* g) { drawState(g, true); }

void SpriteBase::drawUnseen(window::Graphics* g)
{
    if (g->frameReport)
        drawState(g, false);
}

void SpriteBase::drawState(window::Graphics* g, bool painting)
{
    if (!isShowing()) {
        // A text whose key the game lacks shows nothing at all, yet the
        // report should name it.
        if (visible && g->frameReport)
            reportDrawn(*g->frameReport, *g);
        return;
    }
    window::Graphics* nested = g->create();
    if (!nested)
        return;
    if (clip)
        nested->clipRect(*clip);
    if (nested->frameReport)
        reportDrawn(*nested->frameReport, *nested);
    if (painting && isInTransition()) {
        transition->setDrawn(true);
        if (transition->drawsLayers())
            transition->draw(nested);
        else
            paint(nested);
    } else if (painting) {
        paint(nested);
    }
    nested->dispose();
    nested->release();
}

void SpriteBase::reportDrawn(platform::FrameReport& report, window::Graphics& g)
{
    report.addDecoration(this, lang::ansiToUtf8(name), g.targetBox(bounds), showsMotion());
}

void SpriteBase::reportAsWidget(platform::FrameReport& report, window::Graphics& g)
{
    report.addUi(lang::ansiToUtf8(name), g.targetBox(bounds));
}

void SpriteBase::reportAsText(platform::FrameReport& report, window::Graphics& g, const lang::String& shown,
                              const lang::String* key, bool missing, const window::ColorWin32* colour)
{
    const util::RectangleNM cut = g.getClipBounds();
    const platform::ReportBox clipBox{static_cast<float>(cut.x), static_cast<float>(cut.y),
                                      static_cast<float>(cut.width), static_cast<float>(cut.height)};
    const std::string keyText = key ? lang::ansiToUtf8(*key) : std::string();
    platform::ReportColor shownColour;
    if (colour) {
        const uint32_t argb = colour->argb;
        shownColour = {int((argb >> 16) & 0xFFu), int((argb >> 8) & 0xFFu), int(argb & 0xFFu), int(argb >> 24)};
    }
    report.addText(lang::ansiToUtf8(shown), key ? &keyText : nullptr, missing, g.targetBox(bounds), clipBox,
                   colour ? &shownColour : nullptr);
}

void SpriteBase::drawTransition(window::Graphics* g)
{
    if (!isTransitionPreparing())
        return;
    int32_t w = width(), h = height();
    // A size no picture may have (the data sets sprite sizes up to the
    // plane's edge) runs the transition without a picture.
    if (!window::isImageSizeAccepted(size_t(std::max(w, 0)), size_t(std::max(h, 0)))) {
        transition->nextCapture();
        transition->reset();
        return;
    }
    // A graphics that cannot render into a texture now leaves the capture
    // to the next paint.
    window::Graphics* target = g->beginRenderToTexture(w, h);
    if (!target)
        return;
    draw(target);
    // Picks the layer by the present captureState, so it has to come before nextCapture.
    window::ImageBase* picture = transition->createLayerImage(transition->captureState, w, h);
    target->endRenderToTexture(picture, w, h);
    target->release();
    transition->spriteCapture = true;
    transition->nextCapture();
    transition->reset();
}

void SpriteBase::copyStateTo(SpriteBase* other)
{
    other->centerX = centerX;
    other->centerY = centerY;
    other->anchor = anchor;
    other->rotation = rotation;
    other->scaleX = scaleX;
    other->scaleY = scaleY;
    other->flip = flip;
    other->colorBalance.argb = colorBalance.argb;
    other->moveFrames = moveFrames;
    other->moveTargetX = moveTargetX;
    other->moveTargetY = moveTargetY;
    other->moveStepX = moveStepX;
    other->moveStepY = moveStepY;
    other->alphaFrames = alphaFrames;
    other->colorFrames = colorFrames;
    other->colorTarget.argb = colorTarget.argb;
    other->alphaStep = alphaStep;
    other->redStep = redStep;
    other->greenStep = greenStep;
    other->blueStep = blueStep;
    other->hideAtEnd = hideAtEnd;
    if (completionCommand)
        completionCommand->addRef();
    lang::release(other->completionCommand);
    other->completionCommand = completionCommand;
    other->completionListener = completionListener;
    // A completion still waiting belongs to the original; the copy shares its listener and command
    // and would send it a second time.
    other->completionPending = false;
    other->paused = paused;
    other->lastFrame = lastFrame;
    other->pausedUntil = pausedUntil;
    other->bounds.setBounds(bounds);
    // Gives the other sprite its own clip rectangle and may mark it dirty, which is why visible
    // and dirty are written afterwards.
    other->setClipRect(clip);
    other->visible = visible;
    other->dirty = dirty;
    other->mouseOverCursor = mouseOverCursor;
}

// Swaps the anchor, then moves the sprite until the new anchor's x is where the old one was.
// Centred at 100 and 40 wide, justification 0 finds the left edge at 80 and moves the sprite right
// by 20. Nothing moves vertically, so y() can answer differently afterwards.
void SpriteBase::anchorByJustification(int32_t justification, uint32_t verticalEdge)
{
    static constexpr uint32_t horizontal[] = {anchorLeft, anchorCentreX, anchorRight};
    const int32_t ax = x();
    anchor = horizontal[justification == 1 || justification == 2 ? justification : 0] | verticalEdge;
    movePosition(ax - x(), 0);
    markDirty();
}

} // namespace sprite
