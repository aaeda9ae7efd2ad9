/*
 * Finds the sprites that need no drawing by walking a picture from its last drawn sprite back to
 * its first, while collecting the opaque areas met so far. mark starts the walk, which goes down
 * into containers with a Place that adds up their offset, clip and alpha. meet numbers the sprites
 * by walk, so that one drawn twice loses its mark. The marks and their references last until
 * clear, and the next mark calls that first.
 */
#include "oldengine/sprite/HiddenSprites.h"

#include "oldengine/lang/ObjectLock.h"
#include "oldengine/sprite/FancyContainer.h"
#include "oldengine/sprite/SpriteBase.h"
#include "oldengine/util/Vector.h"

#include <algorithm>
#include <limits>

namespace sprite {

void HiddenSprites::mark(const util::Vector& sprites)
{
    clear();
    // Reset here and not in clear, so the counts can still be read after the picture has ended.
    // With marking switched off they stay zero.
    m_hiddenSprites = 0;
    m_hiddenPixels = 0.0;
    if (!m_enabled)
        return;
    m_covers.clear();
    // 0 is every sprite's walk before its first.
    if (++m_walk == 0)
        m_walk = 1;
    constexpr float kFar = std::numeric_limits<float>::max();
    Place screen;
    // The outermost list gets a clip so large that onScreen leaves its boxes uncut.
    screen.clip = {-kFar, -kFar, kFar, kFar};
    walk(sprites, screen);
}

void HiddenSprites::clear()
{
    for (const Marked& each : m_marked) {
        // The mark comes off first, since the release may give up the last reference.
        each.sprite->hiddenInPicture = false;
        each.sprite->release();
    }
    m_marked.clear();
}

void HiddenSprites::walk(const util::Vector& list, const Place& place)
{
    util::RectangleNM area;
    // Going backwards means that the covers collected so far belong to sprites drawn later, above
    // this one.
    for (int32_t i = list.count(); i-- > 0;) {
        auto* each = static_cast<SpriteBase*>(list.get(i));
        if (!each || !each->isVisible())
            continue;
        const bool once = meet(each);
        if (auto* container = dynamic_cast<FancyContainer*>(each)) {
            walkChildren(*container, place);
            continue;
        }
        // A sprite already met may still cover others but is not hidden itself. A hidden one adds
        // no cover, as its area lies under the covers already there. The pixels counted are those
        // of its whole bounds, not cut to the clip.
        if (each->boundsOfDrawing(area) && once && m_covers.hides(onScreen(area, place)))
            hide(each, double(area.width) * double(area.height));
        else if (place.alpha >= 128 && each->opaqueArea(area))
            m_covers.add(onScreen(area, place));
    }
}

void HiddenSprites::walkChildren(FancyContainer& container, const Place& place)
{
    // As the container's draw: nothing unless it shows.
    if (!container.isShowing())
        return;
    lang::ObjectLock hold(&container.children, true);
    int32_t x = 0, y = 0;
    if (!container.childrenOrigin(x, y)) {
        // These children get no place on the screen, so they neither cover nor hide; they are only
        // noted as met.
        meetAll(container.children);
        return;
    }
    // With the outer origin at x 100 and a children's origin of 20, children start at 120. An
    // outer alpha of 128 and a balance of 64 give 128 * 64 / 128 = 64: below 128, so they cover
    // nothing, though they can still be hidden.
    Place inside;
    inside.x = place.x + x;
    inside.y = place.y + y;
    inside.clip = onScreen(container.getBounds(), place);
    // As the container's paint multiplies it (Graphics::setAlpha's range).
    inside.alpha = std::clamp(place.alpha * container.alphaBalance() / 128, 0, 255);
    walk(container.children, inside);
}

void HiddenSprites::meetAll(const util::Vector& list)
{
    for (int32_t i = 0; i < list.count(); ++i) {
        auto* each = static_cast<SpriteBase*>(list.get(i));
        if (!each || !each->isVisible())
            continue;
        meet(each);
        auto* container = dynamic_cast<FancyContainer*>(each);
        if (container && container->isShowing()) {
            lang::ObjectLock hold(&container->children, true);
            meetAll(container->children);
        }
    }
}

bool HiddenSprites::meet(SpriteBase* sprite)
{
    // Comparing walk numbers saves resetting a flag in the sprites before each walk.
    if (sprite->metInWalk != m_walk) {
        sprite->metInWalk = m_walk;
        return true;
    }
    if (sprite->hiddenInPicture)
        unhide(sprite);
    return false;
}

void HiddenSprites::hide(SpriteBase* sprite, double pixels)
{
    sprite->addRef();
    sprite->hiddenInPicture = true;
    m_marked.push_back({sprite, pixels});
    ++m_hiddenSprites;
    m_hiddenPixels += pixels;
}

void HiddenSprites::unhide(SpriteBase* sprite)
{
    const auto found =
        std::find_if(m_marked.begin(), m_marked.end(), [sprite](const Marked& each) { return each.sprite == sprite; });
    // A mark that is not in this object's list is left alone.
    if (found == m_marked.end())
        return;
    --m_hiddenSprites;
    m_hiddenPixels -= found->pixels;
    sprite->hiddenInPicture = false;
    m_marked.erase(found);
    sprite->release();
}

HiddenSprites::Box HiddenSprites::onScreen(const util::RectangleNM& rect, const Place& place)
{
    // With the place at x 100, a rect from -10 of width 50 and a clip starting at 95, left is
    // max(90, 95) = 95 and right is 140. A rect wholly outside the clip comes out with its right
    // below its left, or its bottom below its top.
    const float left = float(place.x) + float(rect.x), top = float(place.y) + float(rect.y);
    return {std::max(left, place.clip.left), std::max(top, place.clip.top),
            std::min(left + float(rect.width), place.clip.right), std::min(top + float(rect.height), place.clip.bottom)};
}

} // namespace sprite
