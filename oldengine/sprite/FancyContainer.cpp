/*
 * Adds and moves children through placeChild and takes them out in update, which empties what
 * removeSprite put in pendingRemovals. Both keep the holders list of a child container in step, so
 * that nesting can be measured upward as well as downward before a container is accepted. A logic
 * frame steps the fade, then the container's own tweens, then the children, and the pending
 * removals last. Drawing runs separately through paint, which sets up the children's space and
 * hands over to drawChildren.
 */
#include "oldengine/sprite/FancyContainer.h"

#include "oldengine/lang/ObjectLock.h"
#include "oldengine/sprite/ReferenceHold.h"
#include "oldengine/window/Graphics.h"
#include "oldengine/window/Region.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace sprite {

namespace {
FancyContainer::FancyContainerClass fancyContainerClass;
} // namespace

FancyContainer::FancyContainer(int32_t w, int32_t h) : BoundsSprite(0, 0, w, h) {}

// Children can outlive the container when something else holds a reference, so each child
// container must forget this holder; a stale pointer would be followed by the next upward
// longestLine.
FancyContainer::~FancyContainer()
{
    for (int32_t i = 0; i < children.count(); ++i)
        if (auto* container = dynamic_cast<FancyContainer*>(childAtIndex(i)))
            std::erase(container->holders, this);
}

bool FancyContainer::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "FancyContainer") || BoundsSprite::isInstanceOf(className);
}

// Counts the container itself as held, so placeChild's one test refuses both a container put into
// itself and a longer loop.
bool FancyContainer::holds(const SpriteBase* sprite)
{
    if (sprite == this)
        return true;
    lang::ObjectLock hold(&children, true);
    for (int32_t i = 0; i < children.count(); ++i)
        if (auto* container = dynamic_cast<FancyContainer*>(childAtIndex(i)); container && container->holds(sprite))
            return true;
    return false;
}

// Gives 1 for a container with no other container in the chosen direction, otherwise one more than
// the longest line next to it.
int32_t FancyContainer::longestLine(bool upward, std::unordered_map<const FancyContainer*, int32_t>& known)
{
    // Remembered per container: where containers are shared, the lines
    // through them would otherwise be walked once per way to reach them.
    if (const auto found = known.find(this); found != known.end())
        return found->second;
    int32_t longest = 0;
    if (upward) {
        for (FancyContainer* holder : holders)
            longest = std::max(longest, holder->longestLine(true, known));
    } else {
        lang::ObjectLock hold(&children, true);
        for (int32_t i = 0; i < children.count(); ++i)
            if (auto* container = dynamic_cast<FancyContainer*>(childAtIndex(i)))
                longest = std::max(longest, container->longestLine(false, known));
    }
    return known[this] = longest + 1;
}

void FancyContainer::placeChild(SpriteBase* sprite, Place place, SpriteBase* reference, bool maybeChild)
{
    auto* container = dynamic_cast<FancyContainer*>(sprite);
    if (container && container->holds(this)) {
        std::fprintf(stderr, "FancyContainer: \"%s\" is not put inside itself\n", sprite->name.c_str());
        return;
    }
    if (container) {
        std::unordered_map<const FancyContainer*, int32_t> above, below;
        // Each side counts its own end, so the sum is the longest line the join would make: 255
        // levels down to this one plus a lone container give 256 and pass, while 256 plus 1 is
        // refused.
        if (longestLine(true, above) + container->longestLine(false, below) > maxNesting) {
            std::fprintf(stderr, "FancyContainer: \"%s\" is not put more than %d containers deep\n",
                         sprite->name.c_str(), int(maxNesting));
            return;
        }
    }
    // Taking the sprite out of the list may drop its last other reference, so this one keeps it
    // alive until it is back in.
    ReferenceHold keep(sprite);
    lang::ObjectLock hold(&children, true);
    if (maybeChild)
        children.removeElement(sprite);
    int32_t index = children.count();
    if (place != Place::onTop) {
        // Looked up after the sprite was taken out, so the index fits the shortened list: in A, B,
        // C, placing A above B finds B at 0 and inserts at 1, giving B, A, C.
        const int32_t at = reference ? children.indexOf(reference) : -1;
        index = at < 0 ? 0 : (place == Place::above ? at + 1 : at);
    }
    children.insertElementAt(sprite, index);
    // Only children wait for removal, so one that was not has none pending.
    if (maybeChild)
        pendingRemovals.removeElement(sprite);
    if (container && std::find(container->holders.begin(), container->holders.end(), this) == container->holders.end())
        container->holders.push_back(this);
    if (visible && sprite->visible)
        dirty = true;
}

void FancyContainer::bringToFront(SpriteBase* sprite) { placeChild(sprite, Place::onTop, nullptr); }

void FancyContainer::bringAllToFront(util::Vector& sprites)
{
    lang::ObjectLock hold(&children, true);
    // Every sprite that is or may have become a child: one met for the
    // first time takes the quick way.
    std::unordered_set<const lang::Object*> seen;
    for (int32_t i = 0; i < children.count(); ++i)
        seen.insert(children.get(i));
    for (int32_t i = 0; i < sprites.count(); ++i) {
        auto* sprite = static_cast<SpriteBase*>(sprites.get(i));
        // For a sprite met for the first time insert reports true, so maybeChild is false and both
        // searches are skipped; a child or a repeat takes the full way and ends on top.
        placeChild(sprite, Place::onTop, nullptr, !seen.insert(sprite).second);
    }
}

void FancyContainer::insertSprite(SpriteBase* sprite, SpriteBase* reference)
{
    placeChild(sprite, Place::above, reference);
}

bool FancyContainer::removeSprite(SpriteBase* sprite)
{
    ReferenceHold keep(sprite);
    lang::ObjectLock hold(&children, true);
    if (children.indexOf(sprite) < 0)
        return true;
    if (sprite->visible) {
        sprite->setVisible(false);
        markDirty();
    }
    pendingRemovals.addElement(sprite);
    return true;
}

void FancyContainer::reloadImages()
{
    lang::ObjectLock hold(&children, true);
    for (int32_t i = 0; i < children.count(); ++i)
        if (childAtIndex(i)->visible)
            childAtIndex(i)->reloadImage();
}

void FancyContainer::unloadImages()
{
    lang::ObjectLock hold(&children, true);
    for (int32_t i = 0; i < children.count(); ++i)
        childAtIndex(i)->unloadImage();
}

void FancyContainer::setChildrenPaused(bool flag)
{
    lang::ObjectLock hold(&children, true);
    for (int32_t i = 0; i < children.count(); ++i)
        childAtIndex(i)->setPaused(flag);
}

void FancyContainer::fadeBy(int32_t step)
{
    if (fading && fadeStep == step)
        return;
    fading = false;
    // Stopping keeps the speed, so a later fadeIn or fadeOut still moves.
    if (step == 0)
        return;
    fadeStep = step;
    // Only a fade that starts at the far end is reset: fading in at alpha 128 begins at 0, while
    // one that turns round at 60 goes on from 60.
    if (step > 0 && alphaBalance() == 128)
        setAlphaBalance(0);
    else if (step < 0 && alphaBalance() == 0)
        setAlphaBalance(128);
    fading = true;
    setVisible(true);
}

void FancyContainer::fadeIn() { fadeBy(std::abs(fadeStep)); }

void FancyContainer::fadeOut() { fadeBy(-std::abs(fadeStep)); }

// With a step of -20 from 128 the alpha runs 108, 88, 68, 48, 28, 8, and the seventh step reaches
// -12: the container is hidden and its alpha put back to 128 for the next time it is shown. Fading
// in, 120 plus 20 is capped at 128, which ends the fade.
void FancyContainer::stepFade()
{
    int32_t value = alphaBalance() + fadeStep;
    if (fadeStep <= 0) {
        if (value <= 0) {
            setVisible(false);
            fading = false;
            value = 128;
        }
        setAlphaBalance(value);
    } else {
        setAlphaBalance(std::min(value, 128));
        if (alphaBalance() == 128)
            fading = false;
    }
}

bool FancyContainer::update(int32_t frame, util::RectangleNM& dirtyRect, util::Region* screenArea)
{
    if (fading)
        stepFade();
    bool changed = SpriteBase::update(frame, dirtyRect, screenArea);
    lang::ObjectLock hold(&children, true);
    util::RectangleNM scratch;
    // The count is read again each time: a child's completion may add
    // children while the walk runs.
    for (int32_t i = 0; i < children.count(); ++i) {
        SpriteBase* child = childAtIndex(i);
        ReferenceHold keep(child);
        // A child in transition gets updateTransition in place of update, and its change counts
        // even while the container is hidden; an ordinary child's change counts only when the
        // container is visible.
        if (child->showMode != notInTransition)
            changed |= child->updateTransition(frame, scratch, screenArea);
        else if (child->update(frame, scratch, screenArea) && visible)
            changed = true;
    }
    // Runs after the walk so that no index shifts under it. A container forgets this holder before
    // the lists let go of it.
    for (int32_t last = pendingRemovals.count() - 1; last >= 0; last = pendingRemovals.count() - 1) {
        if (auto* container = dynamic_cast<FancyContainer*>(pendingRemovals.get(last)))
            std::erase(container->holders, this);
        children.removeElement(pendingRemovals.get(last));
        pendingRemovals.removeElementAt(last);
    }
    return changed;
}

void FancyContainer::setColorBalance(int32_t alpha, int32_t red, int32_t green, int32_t blue)
{
    const window::ColorWin32 colour(red, green, blue, alpha);
    if (colour.argb == colorBalance.argb)
        return;
    {
        lang::ObjectLock hold(&children, true);
        for (int32_t i = 0; i < children.count(); ++i)
            childAtIndex(i)->setColorBalance(alphaBalance(), red, green, blue);
    }
    markDirty();
    SpriteBase::setColorBalance(colour);
    setAlphaBalance(alpha);
}

void FancyContainer::drawChildren(window::Graphics* g, util::Region*)
{
    for (int32_t i = 0; i < children.count(); ++i) {
        SpriteBase* child = childAtIndex(i);
        // Asked of every child, hidden ones too: some take their content
        // when their bounds are asked.
        child->getBounds();
        if (child->visible)
            child->drawInPicture(g);
    }
}

// The offsets are those of paint's two moves put together: a centre of (100, 80) and a size of 51
// by 40 give 100 - 25 = 75 and 80 - 20 = 60.
bool FancyContainer::childrenOrigin(int32_t& x, int32_t& y)
{
    if (isInTransition() || rotation != 0.0 || scaleX != 1.0 || scaleY != 1.0 || flip != flipNone)
        return false;
    x = centerX - (boundsWidth >> 1);
    y = centerY - (boundsHeight >> 1);
    return true;
}

void FancyContainer::paint(window::Graphics* g)
{
    g->clipRect(getBounds());
    // Rotation, scale and flip act about the centre because the origin is moved there first; the
    // last move brings it to the top-left corner, where the children's coordinates start.
    g->translate(centerX, centerY);
    g->rotate(rotation);
    g->scale(scaleX, scaleY);
    g->flip(int32_t(flip));
    g->translate(-(boundsWidth >> 1), -(boundsHeight >> 1));
    util::Region* region = g->getClipRegion();
    region->translate(-g->translateX, -g->translateY);
    // Multiplied into the alpha in force, so a container inside a fading
    // one fades with it.
    g->setAlpha(g->alpha * alphaBalance() / 128);
    {
        lang::ObjectLock hold(&children, true);
        drawChildren(g, region);
    }
    region->release();
}

void FancyContainer::drawTransition(window::Graphics* g)
{
    {
        lang::ObjectLock hold(&children, true);
        for (int32_t i = 0; i < children.count(); ++i)
            if (childAtIndex(i)->visible)
                childAtIndex(i)->drawTransition(g);
    }
    SpriteBase::drawTransition(g);
}

} // namespace sprite
