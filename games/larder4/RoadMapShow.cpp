// Showing the map: the whole map at once, the stops' states, their stars
// and the marks of the shops visited.
#include "games/larder4/Larder4Canvas.h"
#include "games/larder4/ProgressRecord.h"
#include "games/larder4/RoadMap.h"
#include "oldengine/sprite/NumberSprite.h"
#include "oldengine/sprite/SpriteValues.h"
#include "oldengine/window/Cursor.h"

#include <algorithm>

namespace larder4 {

namespace {

using lang::withNumber;

} // namespace

// Showing goes through showWholeMap, which rebuilds the whole picture from the record. Hiding
// unloads the shop and road images of all 17 stops.
void RoadMap::setVisible(bool flag)
{
    if (flag) {
        DialogSprite::setVisible(true);
        showWholeMap();
        return;
    }
    // Paging must end with the map: completedPositions answers 1 while either flag is set, so a
    // flag left on would make a later trip count as nothing finished.
    pagingLeft = pagingRight = false;
    for (int32_t n = 1; n <= 17; ++n)
        for (const char* prefix : {"RoadShop", "animCommonRoad"})
            if (sprite::SpriteBase* s = sprite(withNumber(prefix, n)))
                s->unloadImage();
    preloadIndex = -1;
    DialogSprite::setVisible(false);
}

void RoadMap::showWholeMap()
{
    ProgressRecord& r = record();
    travelFrames = -1;
    setCursor(window::Cursor::waitCursor);
    show("blackdrop", false);
    setPlayEnabled(false);
    refreshBonusTime();
    const int32_t p = positionIndex();
    // Frame 1 marks the shops on this position's trip. The pins stay hidden until the stop states
    // are known.
    for (int32_t n = 1; n <= 16; ++n)
        if (sprite::SpriteBase* pin = named(withNumber("pushpin_", n))) {
            setFrame(pin, m_rules.hasShop(p, n) ? 1 : 0);
            pin->setVisible(false);
        }
    hideStars();
    for (int32_t n = 1; n <= 17; ++n)
        show(withNumber("starbackground", n), false);
    for (int32_t n = 1; n <= 16; ++n) {
        show(withNumber("RoadShop", n), false);
        show(withNumber("animCommonRoad", n), false);
    }
    // Everything below that reads stopState relies on this call, which may also move the record to
    // another position.
    computeStopStates();
    for (int32_t n = 1; n <= 17; ++n)
        if (stopState[size_t(n)] != 0)
            if (sprite::SpriteBase* back = named(withNumber("starbackground", n))) {
                // Starting from 0 lets the backdrop fade in to 40, the same strength that
                // markVisit sets at once.
                back->setAlphaBalance(0);
                back->setAlphaDestination(40, 10, false);
                back->setVisible(true);
            }
    layoutMarkers();
    updateArrows();
    for (int32_t n = 1; n <= 17; ++n) {
        // State 0 means the shop is off the walk so far: it gets its pin, and its picture and road
        // stay hidden. This loop runs to 17 while the pins above stop at 16, hence the null
        // checks.
        if (stopState[size_t(n)] == 0) {
            sprite::SpriteBase* pin = named(withNumber("pushpin_", n));
            if (pin && (!pin->isVisible() || pin->alphaBalance() == 0)) {
                pin->setAlphaBalance(1);
                pin->setAlphaDestination(128, 10, false);
            }
            if (pin)
                pin->setVisible(true);
            continue;
        }
        for (const char* prefix : {"RoadShop", "animCommonRoad"}) {
            sprite::SpriteBase* s = named(withNumber(prefix, n));
            if (!s)
                continue;
            // The test has to come before setVisible, since only a sprite that was hidden should
            // start a fade.
            if (!s->isVisible())
                s->setAlphaDestination(128, 10, false);
            s->setVisible(true);
        }
        setFrame(sprite(withNumber("animCommonRoad", n)), 1);
    }
    // This has to follow the backdrops and pins, because showStars skips a shop whose backdrop is
    // hidden or whose pin is showing.
    showStars();
    if (r.furthestPosition == r.position && r.bonusShop != -1)
        clearChecklist();
    else
        updateChecklist(carShop);
    if (sprite::NumberSprite* total = number("numtripcomplete"))
        total->setValue(r.odometerMiles);
    schedule(25, "Activate city");
    // At the furthest position the trailer stays hidden and input is not opened here. On an
    // earlier position the player may act at once.
    if (r.position == r.furthestPosition) {
        showTrailer(false);
    } else {
        showTrailer(true);
        acceptInput();
    }
    updateOdometer();
    // All stops are served but the position is not marked done yet. With three stops at position
    // 1, that is three flags in stopDone[0] while positionDone[0] is still 0. Play is then enabled
    // with no car shop chosen.
    if (m_rules.positionComplete(r, positionIndex()) && !r.positionDone[positionIndex() - 1]) {
        showTrailer(true);
        acceptInput();
        setPlayEnabled(true);
        carShop = -1;
        closeShopPictures(true);
    }
    show("glow_odometer", false);
}

// The order matters: the position is settled first, then a number above 16 is replaced, and only
// then are the states worked out. positionIndex is asked again at the end so that they fit the new
// position. stopStates also writes stopIndex into the record.
void RoadMap::computeStopStates()
{
    ProgressRecord& r = record();
    settlePosition();
    // A bonus round's level number stands in the record while it is played:
    // the position that lists it takes its place.
    if (r.position > 16) {
        if (Larder4Canvas* c = canvas())
            c->setPosition(positionIndex());
        else
            r.position = 1;
        r.bonusShop = -1;
    }
    stopState = m_rules.stopStates(r, positionIndex());
}

// Alpha goes to 0 as well as the sprite being hidden, so code that shows a star again must also
// restore its alpha, as showStars and markVisit do.
void RoadMap::hideStars()
{
    for (auto* stars : {&m_fullStars, &m_pulsingStars})
        for (sprite::SpriteBase* s : *stars)
            if (s) {
                s->setAlphaBalance(0);
                s->setVisible(false);
            }
}

// Each shop owns five neighbouring stars, one per visit: shop 3 on visit 2 uses entry 2 * 5 + 1 =
// 11. A score of 14 there gives frame 2; a score under 10 gives -1 and no star.
void RoadMap::showStars()
{
    const ProgressRecord& r = record();
    const int32_t p = positionIndex();
    for (int32_t n = 1; n <= 16; ++n) {
        if (stopState[size_t(n)] == 0 || !m_rules.hasShop(p, n))
            continue;
        sprite::SpriteBase* back = sprite(withNumber("starbackground", n));
        sprite::SpriteBase* pin = sprite(withNumber("pushpin_", n));
        if (!back || !back->isVisible() || (pin && pin->isVisible()))
            continue;
        for (int32_t v = 1; v <= 5; ++v) {
            const int32_t frame = RoadRules::starFrame(r.roundScores[n - 1][v - 1]);
            sprite::SpriteBase* star = m_fullStars[size_t((n - 1) * 5 + v - 1)];
            if (frame < 0 || !star)
                continue;
            setFrame(star, frame);
            star->setColorBalance(128, 128, 128, 128);
            star->setVisible(true);
        }
    }
}

void RoadMap::markVisit(int32_t shop)
{
    if (shop < 1 || shop > 17)
        return;
    const ProgressRecord& r = record();
    const int32_t v = m_rules.visitOf(r, positionIndex(), shop);
    if (sprite::SpriteBase* back = named(withNumber("starbackground", shop))) {
        back->setAlphaBalance(40);
        back->setVisible(true);
    }
    // The visit is clamped to the five stars a shop has: shop 3 on visit 7 gives 10 + 5 - 1 = 14,
    // and 14 % 5 = 4 leads back to its fifth score. Shop 17 counts as visit 1 and lands on 80.
    const size_t index = size_t((shop - 1) * 5 + std::clamp(v, 1, 5) - 1);
    // A score below 10 has no earned star, so frame 0 marks the visit instead. A higher score
    // keeps the star it has. The shop test comes first because scores are read for shops 1 to 16.
    if (shop <= 16 && r.roundScores[shop - 1][index % 5] < 10)
        if (sprite::SpriteBase* star = m_fullStars[index]) {
            setFrame(star, 0);
            star->setColorBalance(128, 128, 128, 128);
            star->setVisible(true);
        }
    // Clearing the whole set first leaves at most one star pulsing.
    for (sprite::SpriteBase* s : m_pulsingStars)
        if (s) {
            s->setAlphaBalance(0);
            s->setVisible(false);
        }
    if (sprite::SpriteBase* pulse = m_pulsingStars[index]) {
        pulse->setAlphaBalance(1);
        pulse->setAlphaDestination(128, 15, false);
        setFrame(pulse, movedLeft ? 1 : 0);
        pulse->setVisible(true);
    }
}

} // namespace larder4
