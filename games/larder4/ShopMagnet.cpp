/*
 * Runs the magnet that leads the pointer to items the customers want. pickUp() switches it on and
 * schedules its fading and its end; until then each pointer move carries it along, looks for a
 * target and turns the distance into colour, animation, a looping sound and a jiggle of the item.
 * press() clears all that and returns the wanted item under the pointer. The choice, the active
 * flag and the number of the playing loop are shared by these steps, so the order in which they
 * are reset matters.
 */
#include "games/larder4/ShopMagnet.h"

#include "games/larder4/Larder4Canvas.h"
#include "games/larder4/Larder4Shop.h"
#include "games/larder4/ShopItemSprite.h"
#include "games/larder4/TrophyRules.h"
#include "oldengine/sprite/AnimateSprite.h"

#include <cmath>

namespace larder4 {

namespace {

// Stands for having no target; it is larger than the distances that occur within a scene.
constexpr int32_t kNoDistance = 99999;

int32_t distanceTo(sprite::SpriteBase* s, int32_t x, int32_t y)
{
    // Measured to the item's position and not to its centre. The fraction is cut off: 10 across
    // and 10 down give 14.
    const double dx = x - s->x();
    const double dy = y - s->y();
    return int32_t(std::sqrt(dx * dx + dy * dy));
}

} // namespace

bool ShopMagnet::active() const { return m_shop.magnetActive; }

void ShopMagnet::reset()
{
    // A pickup in an earlier level may still have its steps pending.
    if (Larder4Canvas* c = m_shop.canvas())
        for (const char* label : {"magnetAlmostDone", "magnetDone"})
            c->scheduleAction(0, label, sprite::GameCanvas3::cancel | sprite::GameCanvas3::sameSenderAndTarget, c,
                              &m_shop);
    // Comes before the choice is cleared, since the choice is what tells which item is jiggling.
    highlight(false);
    m_choice = {};
    stop();
}

void ShopMagnet::pickUp(int32_t x, int32_t y)
{
    if (m_magnet) {
        m_magnet->setPosition(x, y);
        m_shop.bringToFront(m_magnet);
        m_magnet->setAlphaBalance(128);
        m_magnet->setVisible(true);
    }
    const int32_t level = m_shop.tableLevel();
    ProgressRecord& r = m_shop.record();
    const bool kept = m_shop.visit() >= 1 && level >= 1 && level <= ProgressRecord::kLevels;
    if (kept)
        r.magnetFound[level - 1] = 1;
    // Set before resetTarget(), whose feedback() takes the magnet's visibility from this flag;
    // with false, the magnet just shown would be hidden again.
    m_shop.magnetActive = true;
    m_shop.magnetUses = 0;
    resetTarget();
    m_shop.playSound(19);
    // Four warnings, at 36, 37, 38 and 39 seconds, and then the end at 40.
    for (int32_t seconds = 36; seconds <= 39; ++seconds)
        m_shop.schedule(seconds, "magnetAlmostDone", sprite::GameCanvas3::inSeconds);
    m_shop.schedule(40, "magnetDone", sprite::GameCanvas3::inSeconds);
    m_shop.intro.offerMagnetTutorial();
    // Tested after this level's magnet is stored, so the last missing one counts at once.
    if (kept && !r.trophies[12] && TrophyRules::allMagnetsFound(r)) {
        m_shop.playSound(9);
        m_shop.trophies.flash(12);
    }
}

void ShopMagnet::stop()
{
    m_shop.magnetActive = false;
    if (m_magnet)
        m_magnet->setVisible(false);
    stopSound();
}

void ShopMagnet::done()
{
    highlight(false);
    // Runs while magnetActive is still true, so that feedback() does not send the magnet off
    // towards y 630; it is hidden directly below.
    resetTarget();
    m_shop.magnetActive = false;
    if (m_magnet) {
        m_magnet->setAlphaBalance(0);
        m_magnet->setVisible(false);
    }
    stopSound();
}

void ShopMagnet::almostDone()
{
    // Each warning reverses the last: from 128 the alpha goes down to 23, and the next call finds
    // it below 65 and goes back up to 128.
    if (m_magnet)
        m_magnet->setAlphaDestination(m_magnet->alphaBalance() < 65 ? 128 : 23, 22, false);
}

void ShopMagnet::highlight(bool on)
{
    if (ShopItemSprite* item = target())
        item->setJiggle(on);
}

void ShopMagnet::resetTarget()
{
    m_choice = {};
    m_choice.distance = kNoDistance;
    feedback(false, kNoDistance);
    sound = -1;
}

void ShopMagnet::pointerMoved(int32_t x, int32_t y)
{
    if (!m_magnet)
        return;
    m_shop.bringToFront(m_magnet);
    m_magnet->setCenter(x, y);
    // The fifth use or the last customer ends the magnet before its time is up.
    if (m_shop.magnetUses >= 5 || m_shop.customersRemaining == 0) {
        stop();
        return;
    }
    if (!m_shop.levelOver && !m_shop.lockedOut)
        findTarget(x, y);
}

void ShopMagnet::findTarget(int32_t x, int32_t y)
{
    // The old target stops jiggling before the search can put another item in its place.
    highlight(false);
    {
        for (ShopItemSprite* item : m_shop.itemsTopDown()) {
            if (!Larder4Shop::inScene(item) || m_shop.customerWanting(item) < 0)
                continue;
            // A hit on the item itself counts as distance 0 and ends the search. The list runs
            // from the top, so the front item wins; the others compete by distance.
            if (item->hittestPixel(x, y, 1)) {
                m_choice.target = item;
                m_choice.distance = 0;
                break;
            }
            m_choice.consider(item, distanceTo(item, x, y));
        }
    }
    ShopItemSprite* item = target();
    if (!item)
        return;
    feedback(true, m_choice.distance);
    aim(item->left() + item->width() / 2, item->top() + item->height() / 2);
    // At 59 the item jiggles, at 60 it does not.
    if (m_choice.distance < 60)
        highlight(true);
}

void ShopMagnet::aim(int32_t tx, int32_t ty)
{
    if (!m_magnet)
        return;
    // Zero steps means that no turn is needed. Otherwise the new angle is remembered, because the
    // next call compares against it.
    const double to = MagnetRules::aimAngle(m_magnet->x(), m_magnet->y(), tx, ty);
    const int32_t steps = MagnetRules::turnSteps(to, angle, m_magnet->rotation);
    if (steps == 0)
        return;
    angle = to;
    m_magnet->setRotationDestination(to, steps);
}

void ShopMagnet::feedback(bool on, int32_t d)
{
    if (!m_magnet)
        return;
    // Back to the neutral colour at the current alpha, so that a running fade keeps its value.
    m_magnet->setColorBalance(m_magnet->alphaBalance(), 128, 128, 128);
    // Switched off, the band has sound -1, which leads to the still frame here and to silence at
    // the end.
    const MagnetRules::Band band = on ? MagnetRules::band(d) : MagnetRules::Band{-1, 0, false};
    if (band.sound >= 0) {
        if (band.red)
            m_magnet->setColorBalance(m_magnet->alphaBalance(), 120, 0, 0);
        m_magnet->setFrame(0);
        m_magnet->setFrameRate(band.frameRate, 0);
        m_magnet->setPlaying(1, true);
    } else {
        m_magnet->setFrame(0);
        m_magnet->setPlaying(0, false);
    }
    if (!m_magnet->isVisible() || m_magnet->y() >= 600 || m_shop.magnetActive) {
        m_magnet->setVisible(m_shop.magnetActive);
    } else {
        m_magnet->setVisible(false);
        m_magnet->setFrameRate(1, 0);
        m_magnet->setPlaying(1, true);
        m_magnet->setDestination(m_magnet->x(), 630, 15);
    }
    // A loop is started only when the band's sound changes, so moves within one band do not
    // restart it.
    if (band.sound < 0) {
        stopSound();
    } else if (band.sound != sound) {
        stopSound();
        if (Larder4Canvas* c = m_shop.canvas())
            c->loopSound(band.sound);
        sound = band.sound;
    }
}

void ShopMagnet::stopSound()
{
    if (sound == -1)
        return;
    m_shop.stopSound(sound);
    sound = -1;
}

ShopItemSprite* ShopMagnet::press(int32_t x, int32_t y)
{
    if (m_magnet) {
        m_magnet->setFrame(0);
        m_magnet->setPlaying(0, false);
        m_magnet->setAlphaBalance(128);
    }
    highlight(false);
    resetTarget();
    for (ShopItemSprite* item : m_shop.itemsTopDown()) {
        // Only the level's own items: their labels begin "item".
        if (!Larder4Shop::inScene(item) || !item->getLabel().startsWith("item") || m_shop.customerWanting(item) < 0
            || !item->getBounds().contains(x, y))
            continue;
        // Tests 13 by 13 points, so a press up to 6 pixels beside a thin shape still hits: x 100
        // covers 94 to 106. The pointer itself must lie within the item's bounds.
        for (int32_t dx = -6; dx <= 6; ++dx)
            for (int32_t dy = -6; dy <= 6; ++dy)
                if (item->hittestPixel(x + dx, y + dy, 1)) {
                    feedback(false, kNoDistance);
                    return item;
                }
    }
    return nullptr;
}

} // namespace larder4
