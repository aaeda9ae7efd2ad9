/*
 * Handles the things hidden in a shop: the licence plate, the squirrels and the firefly jar. Each
 * find starts its effects on the shop's sprites, is marked in the record for the current level,
 * and flashes a trophy when it completes the set. Opening the jar first picks a target among the
 * visible items, by the kind of bonus level, and then sends the fireflies there; the target
 * members carry the points between these steps. Later steps are scheduled on the shop as named
 * commands. Butterflies are kept in the shop's list until they are removed.
 */
#include "games/larder4/ShopCollectibles.h"

#include "games/larder4/AmbientAnimManager.h"
#include "games/larder4/AmbientButterfly.h"
#include "games/larder4/Fireflies.h"
#include "games/larder4/LabelNumber.h"
#include "games/larder4/Larder4Canvas.h"
#include "games/larder4/Larder4Shop.h"
#include "games/larder4/ShopItemSprite.h"
#include "games/larder4/TrophyRules.h"
#include "games/larder_shared/Completion.h"
#include "oldengine/sprite/AnimateSprite.h"
#include "oldengine/sprite/ExplosionSpritePSX.h"
#include "oldengine/window/ImageBase.h"

#include <cstdlib>
#include <numbers>

namespace larder4 {

using larder_shared::clearCompletion;
using larder_shared::setCompletion;

namespace {

// The fireflies' orbit angles are given in degrees.
constexpr double kDegree = std::numbers::pi / 180.0;

struct Point {
    int32_t x;
    int32_t y;
};

// Halves are rounded down: a sprite 33 wide at x 10 has its centre at 26.
Point centreOf(sprite::SpriteBase* s) { return {s->x() + s->width() / 2, s->y() + s->height() / 2}; }

// Going back to frame 0 lets a sprite that has already run play again from the start.
void playOnce(sprite::AnimateSprite* s, int32_t rate)
{
    s->setFrame(0);
    s->setFrameRate(rate, 0);
    s->setPlaying(1, false);
}

} // namespace

// The plate itself is hidden and an enlarged copy takes its place in front. The copy is held in
// licenceClone until fadeLicencePlate, scheduled 25 steps later, lets it go.
void ShopCollectibles::findLicencePlate(ShopItemSprite* plate)
{
    m_shop.intro.offerSquirrelTutorial();
    sprite::SpriteBase* copy = plate->clone();
    plate->setVisible(false);
    m_shop.bringToFront(copy);
    copy->setScaleDestination(1.8, 1.8, 25);
    copy->setVisible(true);
    // A copy still held from an earlier find is released before the pointer is overwritten, or its
    // reference would be lost.
    if (licenceClone)
        licenceClone->release();
    licenceClone = copy;
    m_shop.schedule(25, "Fade license plate");
    const int32_t level = m_shop.tableLevel();
    // The effects above run in any case. Only the record needs a real visit and a level in range,
    // because level - 1 is its index.
    if (m_shop.visit() < 1 || level < 1 || level > ProgressRecord::kLevels)
        return;
    ProgressRecord& r = m_shop.record();
    r.licencePlateFound[level - 1] = 1;
    // The plate is marked before this test so that the last one found counts towards the full set.
    // A trophy already held is not flashed again.
    if (!r.trophies[15] && TrophyRules::allPlatesFound(r)) {
        m_shop.playSound(9);
        m_shop.trophies.flash(15);
    }
}

// Does nothing without a held copy, so a repeated command has no second effect.
void ShopCollectibles::fadeLicencePlate()
{
    if (!licenceClone)
        return;
    m_shop.playSound(6);
    if (auto* blast = dynamic_cast<sprite::AnimateSprite*>(m_shop.sprite("licenseexplosion"))) {
        blast->setFrame(0);
        blast->setCenter(licenceClone->x(), licenceClone->y());
        playOnce(blast, 2);
        blast->setAlphaDestination(0, 30, true);
        setCompletion(blast, &m_shop, "Fade license explosion");
        m_shop.bringToFront(blast);
        blast->setVisible(true);
    }
    // The fade is started while the reference is still held. Clearing the pointer keeps the next
    // find from releasing the same copy twice.
    licenceClone->setAlphaDestination(0, 25, true);
    licenceClone->release();
    licenceClone = nullptr;
}

// Bursts at the squirrel's place, hides it and then records it by the number in its label.
// Squirrel 2 on level 5 sets squirrelFound[4][1].
void ShopCollectibles::findSquirrel(ShopItemSprite* squirrel)
{
    m_shop.schedule(25, "doSquirrelLicenseHint");
    m_shop.playSound(7);
    if (sprite::ExplosionSpritePSX* burst = m_shop.explosion) {
        burst->setPosition(squirrel->x(), squirrel->y());
        burst->setDrag(0.93f, 1.04f);
        burst->gravityX = 0.4f;
        burst->gravityY = 1.9f;
        burst->setParticleFlags(4);
        burst->setColours(1, 0xFF808080u, 0xFF808080u);
        burst->setLifeSeconds(3.0, 1.5, 3.0);
        burst->fadeFraction = 0.7f;
        burst->speedScale = 3.9f;
        burst->particleSize = 20.0f;
        window::ImageBase* picture = window::ImageBase::newImageByName("+squirrelburst");
        burst->setImages(1, &picture);
        // The reference from newImageByName is given up only after the burst has been handed the
        // picture.
        picture->release();
        burst->restart();
        burst->setVisible(true);
        m_shop.bringToFront(burst);
    }
    squirrel->setVisible(false);
    const int32_t n = labelNumber(squirrel->getLabel(), 9);
    const int32_t level = m_shop.tableLevel();
    // A number outside 1 to 3 or a level out of range skips the record alone; the squirrel has
    // already burst and gone.
    if (!labelNumberInRange(n, 1, 3, "squirrel") || m_shop.visit() < 1 || level < 1 || level > ProgressRecord::kLevels)
        return;
    ProgressRecord& r = m_shop.record();
    r.squirrelFound[level - 1][n - 1] = 1;
    if (!r.trophies[13] && TrophyRules::allSquirrelsFound(r)) {
        m_shop.playSound(9);
        m_shop.trophies.flash(13);
    }
}

void ShopCollectibles::playItemExplosion(int32_t x, int32_t y)
{
    auto* blast = dynamic_cast<sprite::AnimateSprite*>(m_shop.sprite("itemexplosion"));
    if (!blast)
        return;
    blast->setPosition(x, y);
    playOnce(blast, 1);
    m_shop.bringToFront(blast);
    setCompletion(blast, &m_shop, "Hide item explosion");
    blast->setVisible(true);
}

// The target must be chosen before the release: releaseFireflies is passed the first point but
// reads the second from the members.
void ShopCollectibles::openJar()
{
    m_shop.jarOpened = 1;
    chooseFireflyTarget();
    releaseFireflies(targetX, targetY);
    m_shop.setChildShown("fireflyjar", false);
}

// Tries all ten items from a given start, wrapping round: from 7 the order is 7, 8, 9, 0 and on to
// 6. The first visible piece that differs from its visible place in both x and y sets both
// targets. On false the targets keep their values.
bool ShopCollectibles::chooseMovePair(int32_t from)
{
    for (int32_t i = 0; i < 10; ++i) {
        const int32_t k = (from + i) % 10;
        sprite::SpriteBase* piece = m_shop.sprite(lang::String("item_") + k + "_piece");
        sprite::SpriteBase* place = m_shop.sprite(lang::String("item_") + k);
        if (piece && place && piece->isVisible() && place->isVisible() && piece->x() != place->x()
            && piece->y() != place->y()) {
            const Point p = centreOf(piece), q = centreOf(place);
            targetX = p.x;
            targetY = p.y;
            target2X = q.x;
            target2Y = q.y;
            return true;
        }
    }
    return false;
}

// Walks the items from the top down. Outside bonus levels the first visible one is the target; on
// bonus levels the kind of game decides. If nothing fits, the target stays at 0, 0. The jar is
// then marked as found, whatever the search gave.
void ShopCollectibles::chooseFireflyTarget()
{
    targetX = targetY = target2X = target2Y = 0;
    const bool bonus = m_shop.isBonusLevel();
    bool ended = false;
    bool pairChosen = false;
    bool pairTried = false;
    // Setting ended stops the walk at the next item and later lights the spotlight flag.
    auto aimAt = [this, &ended](sprite::SpriteBase* s) {
        const Point p = centreOf(s);
        targetX = p.x;
        targetY = p.y;
        ended = true;
    };
    auto shown = [this](const lang::String& name) {
        sprite::SpriteBase* s = m_shop.sprite(name);
        return s && s->isVisible() ? s : nullptr;
    };
    {
        for (ShopItemSprite* s : m_shop.itemsTopDown()) {
            if (ended)
                break;
            if (!s || !s->isVisible())
                continue;
            const lang::String label = s->getLabel();
            if (!bonus) {
                aimAt(s);
                break;
            }
            if (!label.startsWith("item"))
                continue;
            // The first item that is not a preview becomes the target. It is set without aimAt, so
            // ended, and with it spotlightLit, stays false.
            if (m_shop.isCollectIt()) {
                if (!label.endsWith("_preview")) {
                    const Point p = centreOf(s);
                    targetX = p.x;
                    targetY = p.y;
                    break;
                }
                continue;
            }
            if (!label.endsWith("_piece")) {
                sprite::SpriteBase* piece = shown(label + "_piece");
                // The first place met is kept as the second target, with 0, 0 meaning none yet. A
                // pair found later overwrites it.
                if (m_shop.isMoveIt() && target2X == 0 && target2Y == 0) {
                    const Point p = centreOf(s);
                    target2X = p.x;
                    target2Y = p.y;
                } else if (m_shop.isFindIt()) {
                    aimAt(s);
                } else if (m_shop.isBuildIt() && piece) {
                    aimAt(piece);
                }
                continue;
            }
            // Cuts the six characters of "_piece": "item_3_piece" has 12 and leaves "item_3", the
            // name of its place.
            const lang::String itemName(lang::String(label.c_str()).substring(0, label.length() - 6));
            if (m_shop.isBuildIt() && shown(itemName)) {
                aimAt(s);
            } else if (m_shop.isMoveIt() && !pairTried) {
                // Only the first piece met is tried directly. If it does not qualify,
                // chooseMovePair searches all ten items once, and further pieces are passed over.
                pairTried = true;
                sprite::SpriteBase* place = shown(itemName);
                if (place && s->x() != place->x() && s->y() != place->y()) {
                    const Point p = centreOf(s), q = centreOf(place);
                    targetX = p.x;
                    targetY = p.y;
                    target2X = q.x;
                    target2Y = q.y;
                    pairChosen = true;
                } else {
                    pairChosen = chooseMovePair(m_shop.random.nextInt(9));
                }
            } else if (m_shop.isFindIt()) {
                aimAt(s);
            }
        }
    }
    m_shop.spotlightLit = ended || pairChosen;
    const int32_t level = m_shop.tableLevel();
    if (level < 1 || level > ProgressRecord::kLevels)
        return;
    ProgressRecord& r = m_shop.record();
    r.fireflyJarFound[level - 1] = 1;
    if (!r.trophies[11] && TrophyRules::allFireflyJarsFound(r, level)) {
        m_shop.playSound(9);
        m_shop.trophies.flash(11);
    }
}

// Sends fireflies first to last to one point, each with a delay 2 shorter than the one before.
// released runs on across calls and counts missing sprites too, so each number keeps its own
// angle, 10 degrees after the last.
void ShopCollectibles::swarm(int32_t first, int32_t last, int32_t x, int32_t y, int32_t firstDelay, int32_t fadeBase,
                             int32_t fadeSpread, int32_t& released)
{
    util::Random& random = m_shop.random;
    int32_t delay = firstDelay;
    for (int32_t n = first; n <= last; ++n, delay -= 2) {
        auto* fly = dynamic_cast<Fireflies*>(m_shop.sprite(lang::String("firefly") + n));
        ++released;
        if (!fly)
            continue;
        fly->setOrbit(random.nextInt(800), random.nextInt(600), 600, kDegree * 10.0 * released, 40);
        fly->setShrink(28 + random.nextInt(5));
        // About one firefly in five gets the flatter scale.
        fly->setYScale(random.nextInt(12345) % 5 == 0 ? 0.3 : 0.7);
        fly->setClockwise(random.nextInt(1) == 0);
        fly->setStepsLeft(24 + random.nextInt(48));
        fly->setFadeFrames(fadeBase + random.nextInt(fadeSpread));
        fly->moveTo(x, y, delay);
        m_shop.bringToFront(fly);
        fly->setVisible(true);
    }
}

void ShopCollectibles::releaseFireflies(int32_t x, int32_t y)
{
    explodeJar();
    int32_t released = 0;
    if (m_shop.isMoveIt()) {
        // The swarm shows the piece first, then its place.
        swarm(1, 18, target2X, target2Y, 70, 50, 20, released);
        swarm(19, 35, targetX, targetY, 34, 50, 20, released);
        return;
    }
    if (sprite::SpriteBase* spot = m_shop.sprite("fireflyspotlight")) {
        // Puts the point 791, 596 of the spotlight's picture on the target: for 400, 300 the
        // picture goes to -391, -296.
        spot->setPosition(x - 791, y - 596);
        // The light starts with alpha 0 so that the next call can raise it to 50.
        spot->setColorBalance(0, 128, 128, 128);
        spot->setAlphaDestination(50, 50, false);
        setCompletion(spot, &m_shop, "Firefly spotlight totally on");
        m_shop.bringToFront(spot);
        spot->setVisible(true);
    }
    swarm(1, kFireflies, x, y, 70, 40, 10, released);
}

void ShopCollectibles::explodeJar()
{
    auto* blast = dynamic_cast<sprite::AnimateSprite*>(m_shop.sprite("fireflyjarexplosion"));
    sprite::SpriteBase* jar = m_shop.sprite("fireflyjar");
    if (!blast)
        return;
    // Without a jar sprite the explosion plays wherever it last stood.
    if (jar)
        blast->setPosition(jar->x() - 90, jar->y() - 75);
    // The last frame is faded out after each run, so full colour and alpha are put back before the
    // next.
    blast->setColorBalance(128, 128, 128, 128);
    playOnce(blast, 1);
    m_shop.schedule(31, "Fade last frame of firefly jar explosion");
    m_shop.schedule(5, "Play firefly explosion sound");
    blast->setVisible(true);
}

// Resets every firefly and spaces the orbits 10 degrees apart by number, so firefly 9 stands at
// 90.
void ShopCollectibles::placeFireflies()
{
    for (int32_t n = 1; n <= kFireflies; ++n)
        if (auto* fly = dynamic_cast<Fireflies*>(m_shop.sprite(lang::String("firefly") + n))) {
            fly->reset();
            fly->setOrbit(0, 0, 600, kDegree * 10.0 * n, 40);
        }
}

void ShopCollectibles::scatterFireflies()
{
    if (sprite::SpriteBase* spot = m_shop.sprite("fireflyspotlight"))
        spot->setAlphaDestination(0, 5, false);
    placeFireflies();
}

void ShopCollectibles::addButterflies()
{
    Larder4Canvas* c = m_shop.canvas();
    if (!c || !c->ambientAnimations)
        return;
    const int32_t count = 1 + m_shop.random.nextInt(4);
    for (int32_t i = 0; i < count; ++i) {
        // If no butterfly can be made the loop ends, and those already added stay. Each one added
        // is kept in the shop's list, which removeButterflies needs to release it.
        AmbientButterfly* butterfly = c->ambientAnimations->spawnButterfly();
        if (!butterfly)
            return;
        m_shop.bringToFront(butterfly);
        m_shop.butterflies.push_back(butterfly);
        butterfly->placeRandomly();
        butterfly->setVisible(true);
    }
}

void ShopCollectibles::removeButterflies()
{
    for (AmbientButterfly* butterfly : m_shop.butterflies) {
        // Taken out of the shop before the reference is dropped; clearing the list afterwards
        // leaves no pointer that could be released again.
        m_shop.removeSprite(butterfly);
        butterfly->release();
    }
    m_shop.butterflies.clear();
}

} // namespace larder4
