#include "games/larder4/RoadMap.h"

#include "games/larder4/Larder4Canvas.h"
#include "games/larder4/ProgressRecord.h"
#include "games/larder4/TrophyRoom.h"
#include "games/larder_shared/Completion.h"
#include "oldengine/lang/ResourceString.h"
#include "oldengine/sprite/AnimateSprite.h"
#include "oldengine/sprite/ButtonMixin.h"
#include "oldengine/sprite/DataLoader.h"
#include "oldengine/sprite/NewFontSprite.h"
#include "oldengine/sprite/NumberSprite.h"
#include "oldengine/sprite/ReferenceHold.h"
#include "oldengine/sprite/SpriteValues.h"
#include "oldengine/window/Cursor.h"
#include "oldengine/window/Event.h"

#include <algorithm>
#include <cstdio>

namespace larder4 {

RoadMap::RoadMapClass roadMapClass;

namespace {

using larder_shared::completionText;
using larder_shared::setCompletion;

const char* const kChecklistNumbers[] = {"numOfSquirrels", "numOfLicenses", "numOfHints", "numOfMagnets",
                                         "numOfThermometers"};
const char* const kChecklistMarks[] = {"checkmarkSquirrelsDone", "checkmarkLicenseDone", "checkmarkHintsDone",
                                       "checkmarkMagnetsDone", "checkmarkThermometersDone"};
const char* const kTripParts[] = {"tripcomplete_dialog", "texttrip",
                                  "textcomplete",        "checkmarksign",
                                  "checkmark",           "tripcompletemileage",
                                  "numtripcomplete",     "TopTripCompleteFont",
                                  "mileage_trophies",    "clicktocontinue",
                                  "checkmarkanimation",  "mileagetrophyanimation",
                                  "revisittrips"};

using lang::withNumber;

bool isTripStep(const lang::String& command) { return command.startsWith("TripComplete "); }

int32_t frameOf(sprite::SpriteBase* s)
{
    auto* a = dynamic_cast<sprite::AnimateSprite*>(s);
    return a ? a->currentFrame : -1;
}

bool showing(sprite::SpriteBase* s) { return s && s->isShowing(); }

// Plays the frames from the higher one down to the lower once, one a logic
// frame. The engine's frame range runs upwards, so the range is given low to
// high and the step goes backwards from its top.
void playDown(sprite::AnimateSprite* s, int32_t from, int32_t to)
{
    s->playAnimation(to, from, 0, 1, false, -1);
    s->setFrame(from);
}

} // namespace

RoadMap::RoadMap() : DialogSprite(true) {}

bool RoadMap::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "RoadMap") || DialogSprite::isInstanceOf(className);
}

// Reaching the canvas, the record and the children.

Larder4Canvas* RoadMap::canvas() const { return Larder4Canvas::instance(); }

ProgressRecord& RoadMap::record() const { return Larder4Canvas::record(); }

int32_t RoadMap::positionIndex() const
{
    const Larder4Canvas* c = canvas();
    const int32_t p = c ? c->positionIndex() : record().position;
    return p >= 1 && p <= RoadRules::kPositions ? p : 1;
}

sprite::SpriteBase* RoadMap::named(const lang::String& childName)
{
    sprite::SpriteBase* s = sprite(childName);
    auto same = [&childName](const lang::String& logged) { return logged.equals(childName); };
    if (!s && std::none_of(m_logged.begin(), m_logged.end(), same)) {
        std::fprintf(stderr, "Larder4: the road map has no %s; step skipped\n", childName.c_str());
        m_logged.push_back(childName);
    }
    return s;
}

sprite::AnimateSprite* RoadMap::animated(const lang::String& childName)
{
    return dynamic_cast<sprite::AnimateSprite*>(named(childName));
}

sprite::NumberSprite* RoadMap::number(const char* childName)
{
    return dynamic_cast<sprite::NumberSprite*>(named(childName));
}

void RoadMap::show(const lang::String& childName, bool shown)
{
    if (sprite::SpriteBase* s = named(childName))
        s->setVisible(shown);
}

void RoadMap::fadeIn(sprite::SpriteBase* s, int32_t frames)
{
    if (!s)
        return;
    s->setAlphaBalance(0);
    s->setAlphaDestination(128, frames, false);
    s->setVisible(true);
}

void RoadMap::fadeIn(const char* childName, int32_t frames) { fadeIn(named(childName), frames); }

void RoadMap::schedule(int32_t frames, const char* command, uint32_t flags)
{
    if (Larder4Canvas* c = canvas())
        c->scheduleAction(frames, command, flags, c, this);
}

void RoadMap::sound(int32_t index)
{
    if (Larder4Canvas* c = canvas())
        c->playSound(index);
}

void RoadMap::setCursor(window::Cursor* cursor)
{
    if (Larder4Canvas* c = canvas())
        c->setCursor(cursor);
}

void RoadMap::acceptInput()
{
    inputBlocked = false;
    setCursor(window::Cursor::arrowCursor);
}

void RoadMap::blockInput()
{
    inputBlocked = true;
    setCursor(window::Cursor::waitCursor);
}

// Set-up.

void RoadMap::setNameTable(sprite::DataLoader* loader)
{
    DialogSprite::setNameTable(loader);
    for (const char* n : kChecklistNumbers)
        show(n, false);
    for (const char* m : kChecklistMarks)
        show(m, false);
    for (const char* hidden : {"tripcompletemileage", "hiddenitemtip", "BestTimeTrailer"})
        show(hidden, false);
    for (const char* counter : {"odometernumbers", "numtripcomplete"})
        if (sprite::NumberSprite* n = number(counter))
            n->setValue(0);
    for (const char* part : kTripParts)
        show(part, false);
    if (sprite::NumberSprite* best = number("BestTimeTrailer"))
        best->addKind(sprite::NumberSprite::kindClock);
    std::vector<int32_t> numbers;
    for (int32_t i = 0; i < loader->numbers.length(); ++i)
        numbers.push_back(loader->numbers[i]);
    if (numbers.size() < size_t(RoadRules::kDataNumbers))
        std::fprintf(stderr, "Larder4: the road map has %zu of its %d numbers; the rest read 0\n", numbers.size(),
                     RoadRules::kDataNumbers);
    m_rules.load(numbers);
    for (int32_t n = 1; n <= 16; ++n) {
        show(withNumber("RoadShop", n), false);
        show(withNumber("animCommonRoad", n), false);
    }
    sprite::SpriteBase* anchor = sprite("tripcomplete_dialog");
    sprite::SpriteBase* full = named("starfull");
    sprite::SpriteBase* pulsing = named("starpulsing");
    for (int32_t n = 1; n <= 17; ++n) {
        sprite::SpriteBase* back = named(withNumber("starbackground", n));
        const int32_t x = back ? back->x() : 0;
        const int32_t y = back ? back->y() : 0;
        if (back)
            back->setVisible(false);
        for (int32_t v = 0; v < 5; ++v) {
            for (auto [templ, stars, ox, oy] :
                 {std::tuple{full, &m_fullStars, m_rules.fullStarOffset(v, 0), m_rules.fullStarOffset(v, 1)},
                  std::tuple{pulsing, &m_pulsingStars, m_rules.pulsingStarOffset(v, 0),
                             m_rules.pulsingStarOffset(v, 1)}}) {
                sprite::SpriteBase* star = templ ? templ->clone() : nullptr;
                stars->push_back(star);
                if (!star)
                    continue;
                star->setPosition(x + ox, y + oy);
                star->setVisible(false);
                insertSpriteBelow(star, anchor);
                star->release();
            }
        }
    }
    for (int32_t n = 1; n <= 16; ++n)
        show(withNumber("pushpin_", n), false);
    hideStars();
    imagesLoaded = true;
}

// Queries the canvas's screen flow asks.

void RoadMap::settlePosition()
{
    Larder4Canvas* c = canvas();
    ProgressRecord& r = record();
    if (!c || r.gameCompleted || pagingLeft || pagingRight)
        return;
    c->setPosition(1);
    for (int32_t i = 0; i < 16; ++i) {
        const int32_t p = positionIndex();
        if (!m_rules.positionComplete(r, p) || !r.positionDone[p - 1])
            break;
        c->setPosition(r.position + 1);
    }
}

bool RoadMap::allStopsDone() { return m_rules.positionComplete(record(), positionIndex()); }

int32_t RoadMap::nextStop()
{
    int32_t done = 0;
    for (uint8_t flag : record().stopDone[positionIndex() - 1])
        done += flag != 0;
    return done + 1;
}

int32_t RoadMap::visitOf(int32_t shop) { return m_rules.visitOf(record(), positionIndex(), shop); }

int32_t RoadMap::shopForStop(int32_t k) { return m_rules.stop(positionIndex(), k - 1); }

// Showing the map.

void RoadMap::setVisible(bool flag)
{
    if (flag) {
        DialogSprite::setVisible(true);
        showWholeMap();
        return;
    }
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
    computeStopStates();
    for (int32_t n = 1; n <= 17; ++n)
        if (stopState[size_t(n)] != 0)
            if (sprite::SpriteBase* back = named(withNumber("starbackground", n))) {
                back->setAlphaBalance(0);
                back->setAlphaDestination(40, 10, false);
                back->setVisible(true);
            }
    layoutMarkers();
    updateArrows();
    for (int32_t n = 1; n <= 17; ++n) {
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
            if (!s->isVisible())
                s->setAlphaDestination(128, 10, false);
            s->setVisible(true);
        }
        setFrame(sprite(withNumber("animCommonRoad", n)), 1);
    }
    showStars();
    if (r.furthestPosition == r.position && r.bonusShop != -1)
        clearChecklist();
    else
        updateChecklist(carShop);
    if (sprite::NumberSprite* total = number("numtripcomplete"))
        total->setValue(r.odometerMiles);
    schedule(25, "Activate city");
    if (r.position == r.furthestPosition) {
        showTrailer(false);
    } else {
        showTrailer(true);
        acceptInput();
    }
    updateOdometer();
    if (m_rules.positionComplete(r, positionIndex()) && !r.positionDone[positionIndex() - 1]) {
        showTrailer(true);
        acceptInput();
        setPlayEnabled(true);
        carShop = -1;
        closeShopPictures(true);
    }
    show("glow_odometer", false);
}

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

void RoadMap::hideStars()
{
    for (auto* stars : {&m_fullStars, &m_pulsingStars})
        for (sprite::SpriteBase* s : *stars)
            if (s) {
                s->setAlphaBalance(0);
                s->setVisible(false);
            }
}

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
    const size_t index = size_t((shop - 1) * 5 + std::clamp(v, 1, 5) - 1);
    if (shop <= 16 && r.roundScores[shop - 1][index % 5] < 10)
        if (sprite::SpriteBase* star = m_fullStars[index]) {
            setFrame(star, 0);
            star->setColorBalance(128, 128, 128, 128);
            star->setVisible(true);
        }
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

// Trip markers and arrows.

void RoadMap::layoutMarkers()
{
    const ProgressRecord& r = record();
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

void RoadMap::slideMarkers(bool right)
{
    const int32_t a = record().position;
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
    bool left = r.position != 1;
    bool right = r.position == 1 ? r.position < r.furthestPosition
                                 : !(r.furthestPosition == 16 || r.position == 16 || r.position >= r.furthestPosition);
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
    if (on)
        acceptInput();
}

void RoadMap::refreshBonusTime()
{
    const ProgressRecord& r = record();
    const Larder4Canvas* c = canvas();
    const int32_t level = c ? c->positionShop(positionIndex()) : 0;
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
    if (!record().gameCompleted)
        return;
    sprite::NumberSprite* best = number("BestTimeTrailer");
    const bool timed = best && best->getDisplayValue() > 0;
    show("trailertimeholder", timed);
    show("BestTimeTrailer", timed);
    enableButton(trailer, true);
    if (trailer)
        trailer->setVisible(true);
    acceptInput();
}

// The checklist and the odometer.

void RoadMap::updateChecklist(int32_t shop)
{
    if (shop < 1 || shop > ProgressRecord::kLevels)
        return;
    const ProgressRecord& r = record();
    const int32_t i = shop - 1;
    const int32_t squirrels = r.squirrelFound[i][0] + r.squirrelFound[i][1] + r.squirrelFound[i][2];
    int32_t hints = 0;
    for (uint8_t found : r.hintFound[i])
        hints += found != 0;
    const int32_t thermometers = (r.thermometerFound[i][0] != 0) + (r.thermometerFound[i][1] != 0);
    const int32_t left[] = {3 - squirrels, r.licencePlateFound[i] ? 0 : 1, 5 - hints, r.magnetFound[i] ? 0 : 1,
                            std::max(2 - thermometers, 0)};
    for (size_t k = 0; k < 5; ++k) {
        show(kChecklistMarks[k], left[k] <= 0);
        sprite::NumberSprite* n = number(kChecklistNumbers[k]);
        if (!n)
            continue;
        n->setValue(std::max(left[k], 0));
        n->setVisible(left[k] > 0);
    }
}

void RoadMap::clearChecklist()
{
    for (size_t k = 0; k < 5; ++k) {
        show(kChecklistMarks[k], false);
        if (sprite::NumberSprite* n = number(kChecklistNumbers[k])) {
            n->setValue(0);
            n->setVisible(true);
        }
    }
}

void RoadMap::showMiles()
{
    for (const char* counter : {"odometernumbers", "numtripcomplete"})
        if (sprite::NumberSprite* n = number(counter))
            n->setValue(record().odometerMiles);
}

void RoadMap::updateOdometer()
{
    const int32_t miles = record().odometerMiles;
    sprite::NumberSprite* odometer = number("odometernumbers");
    if (!odometer)
        return;
    const int32_t shown = odometer->getDisplayValue();
    if (miles == 0) {
        odometer->setValue(0);
    } else if (shown < miles) {
        sound(70);
        odometer->countTo(miles);
    } else if (shown > miles) {
        odometer->setValue(miles);
    }
}

// Driving.

void RoadMap::driveTo(int32_t shop, bool moveCar)
{
    if (travelFrames >= 0)
        return;
    const bool tripDialog = showing(sprite("tripcomplete_dialog"));
    if (!tripDialog)
        blockInput();
    markVisit(shop);
    if (tripDialog) {
        schedule(25, "Activate city");
        return;
    }
    const Larder4Canvas* c = canvas();
    if (c && c->currentShop >= 17) {
        setPlayEnabled(true);
        return;
    }
    if (shop >= 17 || shop < 1)
        return;
    sprite::AnimateSprite* road = animated(withNumber("animCommonRoad", shop));
    sprite::AnimateSprite* picture = animated(withNumber("RoadShop", shop));
    if ((shop == carShop && road && !road->isVisible()) || (road && road->currentFrame > 15)) {
        setPlayEnabled(true);
        return;
    }
    sound(63);
    if (moveCar) {
        carShop = shop;
        closeShopPictures(false);
    }
    updateChecklist(carShop);
    if (picture) {
        picture->playAnimation(0, 25, 0, 1, false, 1);
        picture->setVisible(true);
    }
    if (road) {
        road->playAnimation(1, 27, 0, 1, false, 1);
        road->setVisible(true);
        setCompletion(road, this, "Start loopCar");
    }
    const ProgressRecord& r = record();
    travelFrames = RoadRules::driveFrames(r.position, r.visit);
    setCursor(window::Cursor::waitCursor);
    schedule(0, "PreloadAll");
    sprite::SpriteBase* anchor = sprite("tripcomplete_dialog");
    if (road)
        insertSpriteBelow(road, anchor);
    if (picture)
        insertSpriteBelow(picture, anchor);
}

void RoadMap::closeShopPictures(bool all)
{
    for (int32_t i = 1; i <= 16; ++i) {
        if (!all && i == carShop)
            continue;
        sprite::AnimateSprite* picture = dynamic_cast<sprite::AnimateSprite*>(sprite(withNumber("RoadShop", i)));
        if (picture && picture->currentFrame == 25)
            playDown(picture, 25, 15);
    }
}

// Input.

bool RoadMap::childHit(const char* childName, int32_t lx, int32_t ly)
{
    sprite::SpriteBase* s = sprite(childName);
    if (!s)
        return false;
    // A button answers only while enabled: a disabled arrow must not page
    // past the furthest trip. The play area over the road and the hidden
    // items' tip area are rectangle buttons, which are never drawn.
    if (sprite::ButtonMixin* button = sprite::ButtonMixin::of(s))
        return button->hittestAndEnabled(lx, ly);
    return showing(s) && s->hittest(lx, ly);
}

bool RoadMap::stopHit(int32_t shop, int32_t lx, int32_t ly)
{
    for (const char* prefix : {"RoadShop", "animCommonRoad"}) {
        auto* s = dynamic_cast<sprite::AnimateSprite*>(sprite(withNumber(prefix, shop)));
        if (s && s->isVisible() && s->hittestImage(lx, ly))
            return true;
    }
    return false;
}

int32_t RoadMap::enterCommand(const lang::String& entered)
{
    command = entered;
    armedName = "";
    return 1;
}

int32_t RoadMap::mousePressed(window::Event* event)
{
    if (!isVisible() || !hittest(event->x, event->y))
        return 3;
    int32_t result = DialogSprite::mousePressed(event);
    if (inputBlocked)
        return result;
    const int32_t lx = event->x - left();
    const int32_t ly = event->y - top();
    ProgressRecord& r = record();
    Larder4Canvas* c = canvas();
    if (showing(sprite("clicktocontinue"))) {
        continueStep();
        return result;
    }
    if (childHit("Trailer", lx, ly)) {
        schedule(0, "Update entire map", 8);
        setCursor(window::Cursor::waitCursor);
        sound(65);
        const int32_t w = r.position > 17 ? r.position : (c ? c->positionShop(positionIndex()) : 0);
        r.bonusShop = w;
        return enterCommand(lang::String("EnterShop") + w + "_1");
    }
    const bool right = childHit("btn_right", lx, ly);
    if (right || childHit("btn_left", lx, ly)) {
        pageBy(right ? 1 : -1);
        return result;
    }
    if (childHit("btnback", lx, ly)) {
        sound(66);
        return enterCommand("RoadMapBackButton");
    }
    if (childHit("btnplay", lx, ly) || childHit("tripstarter", lx, ly)) {
        setCursor(window::Cursor::waitCursor);
        pagingLeft = pagingRight = false;
        if (c)
            c->scheduleAction(8, "startStinger", 0, c, nullptr);
        sound(67);
        for (int32_t n = 1; n <= 16; ++n) {
            sprite::SpriteBase* picture = sprite(withNumber("RoadShop", n));
            if (picture && frameOf(picture) >= 3 && picture->alphaBalance() == 128) {
                r.visit = m_rules.visitOf(r, positionIndex(), n);
                return enterCommand(lang::String("EnterShop") + n + "_" + r.visit);
            }
        }
        const int32_t p = positionIndex();
        if (m_rules.positionComplete(r, p) && !r.positionDone[p - 1] && c) {
            r.bonusShop = c->currentShop;
            r.currentShop = 1;
            return enterCommand(lang::String("EnterShop") + c->positionShop(r.position) + "_1");
        }
        return result;
    }
    for (int32_t i = 1; i <= 16; ++i) {
        sprite::SpriteBase* pin = sprite(withNumber("pushpin_", i));
        if ((pin && pin->isVisible()) || !stopHit(i, lx, ly))
            continue;
        if (travelFrames >= 0) {
            sound(58);
            return result;
        }
        setCursor(window::Cursor::arrowCursor);
        if (event->count >= 2 || i == carShop) {
            setCursor(window::Cursor::waitCursor);
            pagingLeft = pagingRight = false;
            event->count = 0;
            sound(67);
            r.currentShop = i;
            r.visit = m_rules.visitOf(r, positionIndex(), i);
            return enterCommand(lang::String("EnterShop") + i + "_" + r.visit);
        }
        driveTo(i, true);
        event->count = 0;
        return result;
    }
    return result;
}

void RoadMap::pageBy(int32_t step)
{
    ProgressRecord& r = record();
    Larder4Canvas* c = canvas();
    blockInput();
    if (step < 0) {
        schedule(15, "Accept user input");
        carShop = -1;
    }
    closeShopPictures(true);
    if (c)
        c->stopSound(64);
    pagingRight = step > 0;
    pagingLeft = step < 0;
    slideMarkers(step > 0);
    const int32_t to = r.position + step;
    if (c && to >= 1 && to <= 16)
        c->setPosition(to);
    const int32_t first = m_rules.stop(positionIndex(), 0);
    r.currentShop = first > 0 ? first : 1;
    movedLeft = step < 0;
    if (r.position == r.furthestPosition) {
        showTrailer(false);
    } else {
        showTrailer(true);
        acceptInput();
    }
    updateArrows();
    setPlayEnabled(false);
    schedule(15, "Update entire map");
}

bool RoadMap::mouseMoved(window::Event* event)
{
    const int32_t lx = event->x - left();
    const int32_t ly = event->y - top();
    if (sprite::SpriteBase* tip = sprite("hiddenitemtip"))
        tip->setVisible(childHit("hiddenitemtiprect", lx, ly) && !showing(sprite("tripcomplete_dialog")));
    for (int32_t i = 1; i <= 16; ++i) {
        if (i == carShop)
            continue;
        auto* road = dynamic_cast<sprite::AnimateSprite*>(sprite(withNumber("animCommonRoad", i)));
        if (stopHit(i, lx, ly)) {
            if (i != hoverShop) {
                if (road && road->currentFrame == 1)
                    road->setFrame(0);
                hoverShop = i;
            }
        } else if (road) {
            road->setFrame(1);
        }
    }
    if (hoverShop != -1 && !stopHit(hoverShop, lx, ly))
        hoverShop = -1;
    return DialogSprite::mouseMoved(event);
}

// Scheduled commands, completions and the per-frame step.

void RoadMap::handleAction(lang::Object* sender, const lang::String& command)
{
    if (command.equalsIgnoreCase("Activate city")) {
        for (int32_t n = 1; n <= 17; ++n)
            if (stopState[size_t(n)] == 2) {
                driveTo(n, true);
                break;
            }
    } else if (command.equalsIgnoreCase("Accept user input")) {
        acceptInput();
    } else if (command.equalsIgnoreCase("Update entire map")) {
        setVisible(true);
    } else if (command.equalsIgnoreCase("Hide trip complete dialog")) {
        hideTripComplete();
    } else if (command.equalsIgnoreCase("PreloadAll")) {
        const int32_t p = positionIndex();
        for (int32_t q : {p - 1, p + 1})
            for (int32_t k = 0; k < RoadRules::kStops; ++k) {
                const int32_t s = m_rules.stop(q, k);
                if (s >= 1 && s <= 16)
                    if (sprite::SpriteBase* picture = sprite(withNumber("RoadShop", s)))
                        picture->reloadImage();
            }
    } else if (isTripStep(command)) {
        tripStep(command);
    } else {
        DialogSprite::handleAction(sender, command);
    }
}

bool RoadMap::receive(window::Event* event)
{
    const lang::String* text = completionText(event);
    auto* sender = event ? dynamic_cast<sprite::AnimateSprite*>(event->target) : nullptr;
    if (!text || !sender)
        return false;
    sprite::ReferenceHold keep(sender);
    if (text->equalsIgnoreCase("Start loopCar")) {
        larder_shared::clearCompletion(sender);
        sender->playAnimation(27, 83, -1, 1, false, 1);
    } else if (text->equalsIgnoreCase("Hide checkmark animation")) {
        larder_shared::clearCompletion(sender);
        sender->setVisible(false);
    }
    return true;
}

bool RoadMap::update(int32_t frame, util::RectangleNM& dirtyRect, util::Region* screenArea)
{
    if (!isVisible())
        return DialogSprite::update(frame, dirtyRect, screenArea);
    Larder4Canvas* c = canvas();
    sprite::NumberSprite* odometer = number("odometernumbers");
    sprite::NumberSprite* total = number("numtripcomplete");
    if ((odometer && odometer->isCounting()) || (total && total->isCounting()))
        sound(70);
    const bool tripDialog = showing(sprite("tripcomplete_dialog"));
    if (sprite::SpriteBase* prompt = sprite("clicktocontinue")) {
        if (!tripDialog && continueBlink > 0) {
            continueBlink = -1;
            prompt->setVisible(false);
        } else if (continueBlink > 0 && prompt->isVisible()) {
            --continueBlink;
            if (continueBlink == 0) {
                prompt->setAlphaDestination(128, 30, false);
                continueBlink = -1;
            } else if (continueBlink % 50 == 0) {
                prompt->setAlphaDestination(128, 25, false);
            } else if (continueBlink % 25 == 0) {
                prompt->setAlphaDestination(0, 25, false);
            }
        }
    }
    if (glowFrame >= 0) {
        if (sprite::SpriteBase* glow = sprite("glow_odometer"); glow && glowFrame % 15 == 0) {
            if (glow->alphaBalance() > 63) {
                const bool last = glowFrame >= 61;
                glow->setAlphaDestination(0, 15, last);
                if (last)
                    glowFrame = -100;
            } else {
                glow->setAlphaDestination(128, 15, false);
            }
        }
        ++glowFrame;
    }
    for (sprite::SpriteBase* pulse : m_pulsingStars) {
        if (!pulse || !pulse->isVisible())
            continue;
        if (pulse->alphaBalance() == 1) {
            pulse->setAlphaBalance(2);
            pulse->setAlphaDestination(128, 15, false);
        } else if (pulse->alphaBalance() == 128) {
            pulse->setAlphaBalance(127);
            pulse->setAlphaDestination(1, 15, false);
        }
    }
    if (carShop >= 1 && carShop <= 16 && c && !(c->trophyRoom && c->trophyRoom->isShowing()) && !tripDialog) {
        auto* road = dynamic_cast<sprite::AnimateSprite*>(sprite(withNumber("animCommonRoad", carShop)));
        if (road && road->isVisible() && road->currentFrame == 53)
            sound(64);
    }
    for (int32_t i = 1; i <= 16; ++i) {
        if (i == carShop)
            continue;
        auto* picture = dynamic_cast<sprite::AnimateSprite*>(sprite(withNumber("RoadShop", i)));
        if (!picture || picture->currentFrame != 15 || !picture->isPlaying())
            continue;
        playDown(picture, 15, 0);
        if (auto* road = dynamic_cast<sprite::AnimateSprite*>(sprite(withNumber("animCommonRoad", i))))
            playDown(road, 15, 1);
    }
    if (travelFrames > 0 && !tripDialog && --travelFrames == 0) {
        travelFrames = -1;
        setPlayEnabled(true);
    }
    return DialogSprite::update(frame, dirtyRect, screenArea);
}

// The trip-complete sequence.

void RoadMap::showTripComplete()
{
    const ProgressRecord& r = record();
    if (r.gameCompleted && r.completionShown)
        return;
    sound(73);
    fadeIn("tripcomplete_dialog", 3);
    static const std::pair<int32_t, const char*> steps[] = {
        {1, "TripComplete show TRIP text"},
        {24, "TripComplete show COMPLETE text"},
        {35, "TripComplete show TRIPBACK sign"},
        {45, "TripComplete show trip CHECKMARK"},
        {50, "TripComplete Roll up mileage on trip complete dialog"},
        {60, "TripComplete Fade in trip complete text"},
        {80, "TripComplete Blam in trophy"},
        {90, "TripComplete Fade in click to continue button"},
        {345, "TripComplete Roll up numbers on console"},
        {350, "TripComplete Animate console trip numbers"},
    };
    for (const auto& [delay, step] : steps)
        schedule(delay, step);
}

void RoadMap::tripStep(const lang::String& command)
{
    auto is = [&command](const char* step) { return command.equalsIgnoreCase(step); };
    if (is("TripComplete show TRIP text")) {
        hideStars();
        fadeIn("texttrip", 15);
        preloadIndex = -1;
    } else if (is("TripComplete show COMPLETE text")) {
        fadeIn("textcomplete", 15);
    } else if (is("TripComplete show TRIPBACK sign")) {
        fadeIn("checkmarksign", 15);
    } else if (is("TripComplete show trip CHECKMARK")) {
        fadeIn("checkmark", 15);
        sound(75);
        if (sprite::AnimateSprite* tick = animated("checkmarkanimation")) {
            tick->setColorBalance(128, 128, 128, 128);
            tick->playAnimation(0, -1, 0, 1, false, 1);
            tick->setVisible(true);
            setCompletion(tick, this, "Hide checkmark animation");
        }
    } else if (is("TripComplete Roll up mileage on trip complete dialog")) {
        rollMileage();
    } else if (is("TripComplete Fade in trip complete text")) {
        const ProgressRecord& r = record();
        if (auto* text = dynamic_cast<sprite::NewFontSprite*>(named("TopTripCompleteFont"))) {
            text->wrapWidth = 700;
            text->setText(lang::getResourceString(lang::String("COMPLETE_TRIP_") + r.tripStartPosition));
        }
        if (r.tripStartPosition == 1)
            fadeIn("revisittrips", 10);
        fadeIn("TopTripCompleteFont", 10);
    } else if (is("TripComplete Blam in trophy")) {
        awardMileageTrophy();
    } else if (is("TripComplete Fade in click to continue button")) {
        fadeIn("clicktocontinue", 15);
        continueBlink = 200;
        acceptInput();
    }
    // The console's roll-up and animation steps arrive and change nothing.
}

void RoadMap::rollMileage()
{
    ProgressRecord& r = record();
    fadeIn("tripcompletemileage", 15);
    sound(70);
    fadeIn("numtripcomplete", 10);
    const int32_t n = m_rules.completedPositions(r, pagingLeft || pagingRight) - 1;
    const int32_t miles = m_rules.milesUpTo(n);
    if (r.odometerMiles < miles) {
        r.odometerMiles = miles;
        if (Larder4Canvas* c = canvas())
            c->saveRecord();
    }
    if (sprite::NumberSprite* total = number("numtripcomplete"))
        total->countTo(r.odometerMiles);
    if (sprite::SpriteBase* frames = named("tripcompletemileage")) {
        setFrame(frames, n);
        frames->setColorBalance(128, 128, 128, 128);
    }
}

void RoadMap::awardMileageTrophy()
{
    ProgressRecord& r = record();
    const RoadRules::Trophy trophy =
        RoadRules::mileageTrophy(m_rules.completedPositions(r, pagingLeft || pagingRight) - 1);
    if (trophy.entry < 0)
        return;
    r.trophies[trophy.entry] = 1;
    sprite::SpriteBase* picture = named("mileage_trophies");
    setFrame(picture, trophy.frame);
    sound(59);
    if (sprite::AnimateSprite* blam = animated("mileagetrophyanimation")) {
        blam->setColorBalance(128, 128, 128, 128);
        blam->playAnimation(0, -1, -1, 1, false, 1);
        blam->setVisible(true);
    }
    fadeIn(picture, 10);
}

void RoadMap::hideTripComplete()
{
    if (Larder4Canvas* c = canvas())
        c->tripCompletePending = false;
    for (const char* part : kTripParts)
        show(part, false);
    continueBlink = -1;
}

void RoadMap::continueStep()
{
    hideStars();
    showStars();
    hideTripComplete();
    updateOdometer();
    ProgressRecord& r = record();
    if (r.positionDone[15]) {
        r.gameCompleted = 1;
        sound(74);
        if (Larder4Canvas* c = canvas())
            c->showCompletion(true);
        return;
    }
    glowFrame = 0;
    if (sprite::SpriteBase* glow = named("glow_odometer")) {
        glow->setAlphaBalance(0);
        glow->setVisible(true);
    }
}

} // namespace larder4
