/*
 * Keeps an ordered list of child sprites, drawn from first to last so that the last lies on top,
 * and tracks the area that needs repainting. That area gathers in region in the container's own
 * coordinates and is passed outwards shifted by x and y; painting clears it. Removal takes two
 * steps: removeSprite hides and queues a child, and the end of update takes it off the list.
 * During a fade the children are drawn into m_buffer, and that one picture is drawn with the
 * helper's alpha.
 */
#include "games/larder/engine/FancyContainer.h"
#include "platform/system/FrameReport.h"

#include "games/larder/engine/AnimateSprite.h"
#include "games/larder/engine/FancyHelper.h"
#include "games/larder/engine/Graphics.h"
#include "oldengine/lang/ObjectLock.h"

#include <memory>
#include <unordered_set>

namespace larder {

FancyContainer::FancyContainerClass fancyContainerClass;

namespace {

Sprite* asSprite(lang::Object* object)
{
    return object && object->isInstanceOf("Sprite") ? static_cast<Sprite*>(object) : nullptr;
}

} // namespace

FancyContainer::FancyContainer()
{
    width = 1;
    height = 1;
}

FancyContainer::~FancyContainer() { lang::release(m_buffer); }

bool FancyContainer::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "FancyContainer") || Sprite::isInstanceOf(className);
}

bool FancyContainer::init(ImageArray&, lang::IntArray& numbers)
{
    // The entry gives x, y, width and height in that order; further numbers are left to derived
    // classes.
    if (numbers.length() < 4)
        return false;
    width = util::keptOnPlane(numbers[2]);
    height = util::keptOnPlane(numbers[3]);
    setPosition(numbers[0], numbers[1]);
    return true;
}

void FancyContainer::setColorBalance(int32_t alpha, int32_t red, int32_t green, int32_t blue)
{
    // Reaches only the children present now; one added later keeps its own balance.
    lang::ObjectLock guard(&children, true);
    for (int32_t i = 0; i < children.count(); ++i)
        if (Sprite* child = asSprite(children.get(i)))
            child->setColorBalance(alpha, red, green, blue);
}

void FancyContainer::reloadImages()
{
    lang::ObjectLock guard(&children, true);
    for (int32_t i = 0; i < children.count(); ++i)
        if (Sprite* child = asSprite(children.get(i)))
            child->reloadImage();
}

void FancyContainer::unloadImages()
{
    lang::ObjectLock guard(&children, true);
    for (int32_t i = 0; i < children.count(); ++i)
        if (Sprite* child = asSprite(children.get(i)))
            child->unloadImage();
}

bool FancyContainer::insertSprite(lang::Object* object, lang::Object* after)
{
    Sprite* sprite = asSprite(object);
    if (!sprite)
        return false;
    lang::ObjectLock guard(&children, true);
    // Holds the sprite while the list lets go of it, since the list's reference may be the last.
    sprite->addRef();
    children.removeElement(sprite);
    // Looked up after the removal, which shifts positions. With A, B, C, putting C after A leaves
    // A, B, finds A at 0 and inserts at 1, giving A, C, B. A null or unknown neighbour puts the
    // sprite at the bottom.
    const int32_t at = after ? children.indexOf(after) : -1;
    children.insertElementAt(sprite, at < 0 ? 0 : at + 1);
    sprite->release();
    if (sprite->isVisible())
        markChildDirty(sprite->getBounds());
    return true;
}

void FancyContainer::insertSpriteBefore(lang::Object* object, lang::Object* before)
{
    Sprite* sprite = asSprite(object);
    if (!sprite)
        return;
    lang::ObjectLock guard(&children, true);
    sprite->addRef();
    children.removeElement(sprite);
    // The sprite takes its neighbour's index and pushes it up by one, so C before B in A, B, C
    // gives A, C, B.
    const int32_t at = before ? children.indexOf(before) : -1;
    children.insertElementAt(sprite, at < 0 ? 0 : at);
    sprite->release();
}

bool FancyContainer::addSprite(lang::Object* object)
{
    Sprite* sprite = asSprite(object);
    if (!sprite)
        return false;
    lang::ObjectLock guard(&children, true);
    putOnTop(sprite, true);
    return true;
}

void FancyContainer::addSprites(util::Vector& sprites)
{
    lang::ObjectLock guard(&children, true);
    // Every sprite that is or may have become a child: one met for the
    // first time takes the quick way.
    std::unordered_set<const lang::Object*> seen;
    for (int32_t i = 0; i < children.count(); ++i)
        seen.insert(children.get(i));
    // Adding X, X, Y to an empty container appends X, moves it to the top on the second meeting,
    // then appends Y, leaving X, Y.
    for (int32_t i = 0; i < sprites.count(); ++i)
        if (Sprite* sprite = asSprite(sprites.get(i)))
            putOnTop(sprite, !seen.insert(sprite).second);
}

// A sprite may be queued for removal more than once, so every pending entry is taken back; one
// left over would drop it again at the next update.
void FancyContainer::putOnTop(Sprite* sprite, bool maybeChild)
{
    sprite->addRef();
    if (maybeChild)
        children.removeElement(sprite);
    children.addElement(sprite);
    // Only children wait for removal, so one that was not has none pending.
    if (maybeChild)
        while (removals.removeElement(sprite)) {}
    sprite->release();
    if (sprite->isVisible())
        markChildDirty(sprite->getBounds());
}

bool FancyContainer::removeSprite(lang::Object* object)
{
    Sprite* sprite = asSprite(object);
    if (!sprite)
        return false;
    lang::ObjectLock guard(&children, true);
    if (children.indexOf(sprite) >= 0) {
        // The area is marked before hiding, because a hidden sprite would fail the test and leave
        // its picture on the screen.
        if (sprite->isVisible())
            markChildDirty(sprite->getBounds());
        sprite->setVisible(false);
        // The child stays on the list until update ends, so loops that walk it by index are not
        // disturbed.
        removals.addElement(sprite);
    }
    return true;
}

void FancyContainer::setChildrenPaused(bool on)
{
    lang::ObjectLock guard(&children, true);
    for (int32_t i = 0; i < children.count(); ++i)
        if (lang::Object* child = children.get(i); child->isInstanceOf("AnimateSprite"))
            static_cast<AnimateSprite*>(child)->setPaused(on);
}

void FancyContainer::drawChildren(Graphics* g, const util::Region& area)
{
    // The caller holds the lock on the children, and the area must be in this container's
    // coordinates, like the children's bounds.
    for (int32_t i = 0; i < children.count(); ++i) {
        Sprite* child = asSprite(children.get(i));
        if (child && child->isShowing() && area.intersects(child->getBounds()))
            child->paint(g);
    }
}

void FancyContainer::markChildDirty(const util::RectangleNM& rect)
{
    {
        // The region keeps the rectangle as given, while the parent gets it shifted: x 10 in a
        // container at 100 is reported as 110. The lock is let go before the parent is told.
        lang::ObjectLock guard(&region, true);
        region.add(rect);
    }
    // Moved wide and kept on the plane: a hot area keeps its manifest place.
    addDirtyRect(util::RectangleNM(util::keptOnPlane(int64_t(rect.x) + x), util::keptOnPlane(int64_t(rect.y) + y),
                                   rect.width, rect.height));
}

void FancyContainer::resetRegion()
{
    {
        lang::ObjectLock guard(&region, true);
        region.clear();
        region.add(0, 0, width, height);
    }
    invalidate();
}

void FancyContainer::fadeIn()
{
    if (fadingIn)
        return;
    // Alpha runs from 0 to 128. Turning round a running fade-out keeps the alpha it has reached,
    // so the picture does not jump.
    if (!fadingOut)
        helper()->alpha = 0;
    fadingIn = true;
    fadingOut = false;
    setVisible(true);
    resetRegion();
}

void FancyContainer::fadeOut()
{
    if (fadingOut)
        return;
    if (!fadingIn)
        helper()->alpha = 128;
    fadingOut = true;
    fadingIn = false;
    // The container has to be visible for the fade to be seen; update hides it when alpha runs
    // out.
    setVisible(true);
    resetRegion();
}

Sprite* FancyContainer::childAt(int32_t index)
{
    lang::ObjectLock guard(&children, true);
    if (index < 0 || index >= children.count())
        return nullptr;
    Sprite* child = asSprite(children.get(index));
    // The reference belongs to the caller, who must release it.
    if (child)
        child->addRef();
    return child;
}

bool FancyContainer::update(int32_t frameNumber, util::RectangleNM& dirtyOut, util::Region& outRegion)
{
    // Fades advance before the base update, so it already sees the new alpha and visibility. With
    // a step of 16, alpha 120 would become 136 and is held at 128.
    if (fadingIn) {
        helper()->alpha += fadeStep;
        if (helper()->alpha >= 128) {
            helper()->alpha = 128;
            fadingIn = false;
        }
        invalidate();
    } else if (fadingOut) {
        const int32_t alpha = helper()->alpha - fadeStep;
        // With alpha 10 and a step of 16 the result is below zero, so the container is hidden and
        // the helper keeps 10.
        if (alpha > 0) {
            helper()->alpha = alpha;
            invalidate();
        } else {
            setVisible(false);
            fadingOut = false;
        }
    }
    bool result = Sprite::update(frameNumber, dirtyOut, outRegion);

    bool childrenChanged = false;
    util::Region local;
    {
        lang::ObjectLock guard(&children, true);
        for (int32_t i = 0; i < children.count(); ++i) {
            Sprite* child = asSprite(children.get(i));
            if (!child)
                continue;
            util::RectangleNM childRect;
            if (!child->update(frameNumber, childRect, local))
                continue;
            // A change wholly outside the container is not reported, since paint clips to the same
            // rectangle.
            childRect.intersect(util::RectangleNM(0, 0, width, height));
            if (childRect.width <= 0)
                continue;
            // Noted even when not showing, so the region remembers the change for a later paint.
            childrenChanged = true;
            if (showing) {
                const util::RectangleNM moved(childRect.x + x, childRect.y + y, childRect.width, childRect.height);
                // An empty rectangle is replaced rather than extended, as joining it could stretch
                // the dirty area to a place where nothing changed.
                if (dirtyOut.width > 0 && dirtyOut.height > 0)
                    dirtyOut.add(moved);
                else
                    dirtyOut.setBounds(moved);
            }
        }
    }
    if (childrenChanged) {
        lang::ObjectLock guard(&region, true);
        // Added to the own region before the shift, because that one is in local coordinates and
        // outRegion is in the parent's.
        local.intersect(0, 0, width, height);
        region.add(local);
        if (showing) {
            local.translate(x, y);
            outRegion.add(local);
            result = true;
        }
    }
    // Queued children leave only now, after the loop over the indexes is done.
    lang::ObjectLock guard(&children, true);
    for (int32_t i = removals.count() - 1; i >= 0; --i)
        children.removeElement(removals.get(i));
    removals.removeAllElements();
    return result;
}

void FancyContainer::paint(Graphics* g)
{
    if (!showing)
        return;
    lang::ObjectLock guard(&region, true);
    if (isFading()) {
        paintFading(g);
        return;
    }
    Graphics* sub = g->create();
    sub->clipRect(x, y, width, height);
    sub->translate(x, y);
    std::unique_ptr<util::Region, void (*)(util::Region*)> clip(sub->getClipRegion(),
                                                                [](util::Region* r) { r->release(); });
    int32_t tx = 0, ty = 0;
    // Taking off the whole translation brings the clip into local coordinates. For a container at
    // 40 in a parent at 100, a clip starting at 150 becomes 10 and can be compared with the
    // children's bounds.
    sub->getTranslation(tx, ty);
    clip->translate(-tx, -ty);
    {
        lang::ObjectLock childGuard(&children, true);
        drawChildren(sub, *clip);
    }
    sub->dispose();
    sub->release();
    region.clear();
}

void FancyContainer::paintFading(Graphics* g)
{
    if (!m_buffer) {
        m_buffer = new Image(width, height, 1, false);
        m_buffer->setAlphaFlag(true);
    }
    // With nothing changed the buffer is used as it stands, so a fade step costs one draw with a
    // new alpha.
    if (!region.isEmpty()) {
        m_buffer->clearRect(0, 0, width, height);
        // Clearing wiped the whole buffer, so the region is widened to the full size to have all
        // showing children inside it drawn again, not just the changed ones.
        region.clear();
        region.add(0, 0, width, height);
        Graphics* buffer = m_buffer->getGraphics();
        buffer->clipRect(0, 0, width, height);
        {
            lang::ObjectLock childGuard(&children, true);
            drawChildren(buffer, region);
        }
        buffer->dispose();
        buffer->release();
        region.clear();
    }
    m_buffer->setAlphaFlag(true);
    // The helper draws whatever image points to, so the buffer stands in for the call and the
    // container's own picture is put back. No references move.
    Image* own = image;
    image = m_buffer;
    drawThroughHelper(g, x, y);
    image = own;
}

void FancyContainer::reportDrawn(platform::FrameReport& report, const ReportPlace& place)
{
    if (!isShowing())
        return;
    if (isInstanceOf("DialogSprite"))
        reportAsWidget(report, place);
    else
        Sprite::reportDrawn(report, place);
    // The origins add up through nesting, and the clip is cut by the parent's, so a child is
    // reported against the part that its enclosing containers leave visible.
    ReportPlace inside{place.x + x, place.y + y, util::RectangleNM(place.x + x, place.y + y, width, height)};
    inside.clip.intersect(place.clip);
    lang::ObjectLock childGuard(&children, true);
    for (int32_t i = 0; i < children.count(); ++i) {
        if (Sprite* child = asSprite(children.get(i)))
            child->reportDrawn(report, inside);
    }
}

} // namespace larder
