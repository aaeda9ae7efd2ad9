// The trip markers and their paging arrows, the play button and the
// trailer of the position's bonus round.
#include "games/larder4/Larder4Canvas.h"
#include "games/larder4/ProgressRecord.h"
#include "games/larder4/RoadMap.h"
#include "oldengine/sprite/ButtonMixin.h"
#include "oldengine/sprite/NumberSprite.h"
#include "oldengine/sprite/SpriteValues.h"

namespace larder4 {

namespace {

using lang::withNumber;

} // namespace

void RoadMap::layoutMarkers()
{
    const ProgressRecord& r = record();
    // All 17 markers are hidden first, and the loop below brings back those in the carousel. Trips
    // up to the furthest one reached use frame 0, later ones frame 2, and the current trip stands
    // at full size.
    for (int32_t m = 1; m <= 17; ++m)
        if (sprite::SpriteBase* marker = named(withNumber("TripMarker", m))) {
            marker->setUniformScale(m == r.position ? 1.0 : 0.84);
            marker->setVisible(false);
            setFrame(marker, m <= r.furthestPosition ? 0 : 2);
        }
    for (const auto& [m, slot] : RoadRules::carousel(r.position))
        if (sprite::SpriteBase* marker = sprite(withNumber("TripMarker", m))) {
            marker->setPosition(m_rules.markerSlot(slot, 0), m_rules.markerSlot(slot, 1));
            marker->setColorBalance(128, 128, 128, 128);
            marker->setVisible(true);
        }
}

// Shifts the row by one place over 15 frames. Paging right from trip 5, marker 3 fades out, 4 goes
// to slot 0, 5 to slot 1, 6 grows into the middle slot 2, 7 goes to slot 3 and 8 fades in at slot
// 4. Paging left from 5, marker 7 fades out and 4 takes the middle.
void RoadMap::slideMarkers(bool right)
{
    const int32_t a = record().position;
    // Near either end of the row some neighbours do not exist. They come back as null and their
    // moves are skipped.
    auto marker = [&](int32_t m) { return m >= 1 && m <= 17 ? sprite(withNumber("TripMarker", m)) : nullptr; };
    auto moveTo = [&](int32_t m, int32_t slot, double scale) {
        if (sprite::SpriteBase* s = marker(m)) {
            s->setDestination(m_rules.markerSlot(slot, 0), m_rules.markerSlot(slot, 1), 15);
            s->setScaleDestination(scale, scale, 15);
        }
    };
    auto fadeOut = [&](int32_t m, int32_t dx) {
        if (sprite::SpriteBase* s = marker(m)) {
            s->setAlphaDestination(0, 15, true);
            s->setDestination(s->x() + dx, s->y(), 15);
        }
    };
    auto comeIn = [&](int32_t m, int32_t slot) {
        if (sprite::SpriteBase* s = marker(m)) {
            s->setPosition(m_rules.markerSlot(slot, 0), m_rules.markerSlot(slot, 1));
            s->setUniformScale(0.84);
            s->setAlphaBalance(0);
            s->setAlphaDestination(128, 15, false);
            s->setVisible(true);
        }
    };
    const int32_t d = right ? 1 : -1;
    // Paging left mirrors paging right: slot i becomes slot 4 - i.
    auto slot = [right](int32_t s) { return right ? s : 4 - s; };
    fadeOut(a - 2 * d, right ? -20 : 20);
    moveTo(a - d, slot(0), 0.84);
    moveTo(a, slot(1), 0.84);
    moveTo(a + d, slot(2), 1.0);
    moveTo(a + 2 * d, slot(3), 0.84);
    comeIn(a + 3 * d, slot(4));
}

void RoadMap::updateArrows()
{
    const ProgressRecord& r = record();
    // An unfinished game pages right only below the furthest trip: with 4 as the furthest, trip 2
    // has both arrows and trip 4 only the left one.
    bool left = r.position != 1;
    bool right = r.position == 1 ? r.position < r.furthestPosition
                                 : !(r.furthestPosition == 16 || r.position == 16 || r.position >= r.furthestPosition);
    // After completion the furthest trip no longer limits paging, only the ends 1 and 16 do.
    if (r.gameCompleted || r.completionShown) {
        left = r.position != 1;
        right = r.position != 16;
    }
    enableButton(named("btn_left"), left);
    enableButton(named("btn_right"), right);
}

void RoadMap::setPlayEnabled(bool on)
{
    enableButton(named("btnplay"), on);
    enableButton(named("tripstarter"), on);
    // Enabling play also ends the input block that driveTo() set. Disabling it leaves the block as
    // it was.
    if (on)
        acceptInput();
}

void RoadMap::refreshBonusTime()
{
    const ProgressRecord& r = record();
    const Larder4Canvas* c = canvas();
    const int32_t level = c ? c->positionShop(positionIndex()) : 0;
    // 1000 stands for no best time, and is also used when the level is out of range, so both cases
    // hide the time.
    const int32_t seconds = level >= 1 && level <= ProgressRecord::kLevels ? r.bonusBestSeconds[level - 1] : 1000;
    sprite::NumberSprite* best = number("BestTimeTrailer");
    if (!best)
        return;
    if (seconds != 1000)
        best->setValue(seconds);
    best->setVisible(seconds != 1000);
}

void RoadMap::showTrailer(bool on)
{
    sprite::SpriteBase* trailer = named("Trailer");
    enableButton(trailer, on);
    if (trailer)
        trailer->setVisible(on);
    show("trailertimeholder", on);
    if (sprite::NumberSprite* best = number("BestTimeTrailer")) {
        best->colonWidth = 1;
        best->setMinDigits(3);
    }
    if (on)
        refreshBonusTime();
    else
        show("BestTimeTrailer", false);
    // From here on the game is completed and the trailer stays available whatever was asked for,
    // with input accepted.
    if (!record().gameCompleted)
        return;
    sprite::NumberSprite* best = number("BestTimeTrailer");
    // The time and its holder appear only if the counter displays more than 0, the value
    // setNameTable() gives it at the start.
    const bool timed = best && best->getDisplayValue() > 0;
    show("trailertimeholder", timed);
    show("BestTimeTrailer", timed);
    enableButton(trailer, true);
    if (trailer)
        trailer->setVisible(true);
    acceptInput();
}

} // namespace larder4
