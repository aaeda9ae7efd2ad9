/*
 * Prepares the road map's children, answers questions about the current trip and runs the map's
 * frame-by-frame animation. The parts meet in shared counters: driveTo() sets carShop and
 * travelFrames, and update() counts the travel down and then calls setPlayEnabled(true), which
 * also gives input back. Delayed steps leave through schedule() and return as text commands in
 * handleAction(), while finished animations report back through receive(). The star lists and the
 * rules are empty of data until setNameTable() has run. Lookups by position rely on
 * positionIndex() staying within 1-16.
 */
#include "games/larder4/RoadMap.h"

#include "games/larder4/Larder4Canvas.h"
#include "games/larder4/ProgressRecord.h"
#include "games/larder4/TrophyRoom.h"
#include "games/larder_shared/Completion.h"
#include "oldengine/sprite/AnimateSprite.h"
#include "oldengine/sprite/DataLoader.h"
#include "oldengine/sprite/NumberSprite.h"
#include "oldengine/sprite/ReferenceHold.h"
#include "oldengine/window/Cursor.h"
#include "oldengine/window/Event.h"

#include <algorithm>
#include <cstdio>

namespace larder4 {

RoadMap::RoadMapClass roadMapClass;

namespace {

using lang::withNumber;
using larder_shared::completionText;

// The trailing space is part of the prefix, and unlike the other commands this one is matched with
// its exact case.
bool isTripStep(const lang::String& command) { return command.startsWith("TripComplete "); }

} // namespace

RoadMap::RoadMap() : DialogSprite(true) {}

bool RoadMap::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "RoadMap") || DialogSprite::isInstanceOf(className);
}

// Accepts null, so callers can pass the result of a sprite() lookup directly.
bool RoadMap::showing(sprite::SpriteBase* s) { return s && s->isShowing(); }

// Plays the frames from the higher one down to the lower once, one a logic
// frame. The engine's frame range runs upwards, so the range is given low to
// high and the step goes backwards from its top.
void RoadMap::playDown(sprite::AnimateSprite* s, int32_t from, int32_t to)
{
    s->playAnimation(to, from, 0, 1, false, -1);
    s->setFrame(from);
}

// Reaching the canvas, the record and the children.

Larder4Canvas* RoadMap::canvas() const { return Larder4Canvas::instance(); }

ProgressRecord& RoadMap::record() const { return Larder4Canvas::record(); }

// Callers index arrays with the result minus one, so anything outside 1 to kPositions falls back
// to 1. Without a canvas the record's own position is used.
int32_t RoadMap::positionIndex() const
{
    const Larder4Canvas* c = canvas();
    const int32_t p = c ? c->positionIndex() : record().position;
    return p >= 1 && p <= RoadRules::kPositions ? p : 1;
}

// Null is a normal result that callers have to test. m_logged remembers the names already
// reported, so a child that is asked for on every frame still prints one line.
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

// The result is also null when the child exists but is of another sprite type, and that case is
// not logged.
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
    // The alpha drops to 0 before the sprite becomes visible, so it does not flash at its old
    // strength before the fade to 128 begins.
    s->setAlphaBalance(0);
    s->setAlphaDestination(128, frames, false);
    s->setVisible(true);
}

void RoadMap::fadeIn(const char* childName, int32_t frames) { fadeIn(named(childName), frames); }

// The command text comes back to handleAction(), so it has to match one of the strings compared
// there. Without a canvas nothing is scheduled.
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

// The flag and the cursor change together here and in blockInput(). Each block needs a later
// accept, from setPlayEnabled(true), showTrailer() or a scheduled "Accept user input", or
// mousePressed() goes on ignoring the map's own clicks.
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
    // A short table is reported but still loaded, so the map comes up with incomplete data instead
    // of stopping.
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
    // Each of the 17 backgrounds gets five full and five pulsing stars, cloned from the two
    // templates and placed relative to the background. Both lists are filled in the same order, so
    // the star for background n and variant v is at (n - 1) * 5 + v; for n = 3 and v = 2 that is
    // index 12.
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
                // A null is stored too when the template is missing, which keeps the later indexes
                // in step. Users of the lists must therefore test each entry.
                stars->push_back(star);
                if (!star)
                    continue;
                star->setPosition(x + ox, y + oy);
                star->setVisible(false);
                insertSpriteBelow(star, anchor);
                // Gives up the reference that came with the clone. The lists hold plain pointers
                // and do not own the stars, which live on as children of the map.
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
    // A completed game may rest on any trip, and a player who is paging is looking at another trip
    // on purpose, so neither is moved.
    if (!c || r.gameCompleted || pagingLeft || pagingRight)
        return;
    // Starts again from trip 1 and walks forward. With trips 1 and 2 finished and 3 open, it goes
    // 1, 2, 3 and stops there. The loop bound ends the walk when all 16 are finished.
    c->setPosition(1);
    for (int32_t i = 0; i < 16; ++i) {
        const int32_t p = positionIndex();
        // Both conditions are needed: a trip whose stops are done but whose positionDone flag is
        // not yet set still has its bonus round to play, so the walk stays on it.
        if (!m_rules.positionComplete(r, p) || !r.positionDone[p - 1])
            break;
        c->setPosition(r.position + 1);
    }
}

bool RoadMap::allStopsDone() { return m_rules.positionComplete(record(), positionIndex()); }

// Counts the finished stops instead of looking for the first gap, so three finished stops give 4
// whichever three they are. When all are done the result is one past the last.
int32_t RoadMap::nextStop()
{
    int32_t done = 0;
    for (uint8_t flag : record().stopDone[positionIndex() - 1])
        done += flag != 0;
    return done + 1;
}

int32_t RoadMap::visitOf(int32_t shop) { return m_rules.visitOf(record(), positionIndex(), shop); }

// k is 1-based here, while the rules count stops from 0.
int32_t RoadMap::shopForStop(int32_t k) { return m_rules.stop(positionIndex(), k - 1); }

// Scheduled commands, completions and the per-frame step.

void RoadMap::handleAction(lang::Object* sender, const lang::String& command)
{
    if (command.equalsIgnoreCase("Activate city")) {
        // Only the lowest-numbered stop in state 2 is driven to, because the loop ends after the
        // first match. driveTo() schedules this command again while the trip-complete dialog is
        // open, so the stop is looked up afresh at each try.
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
        // Reloads the pictures of the trips on either side of the current one, the two that a
        // single page step can reach. The range check on s drops stops without a shop.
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
    // Keeps the sender alive until the handler is done with it.
    sprite::ReferenceHold keep(sender);
    if (text->equalsIgnoreCase("Start loopCar")) {
        // The old completion is cleared before the looping part starts, so that "Start loopCar" is
        // not left attached to it. driveTo() played the road up to frame 27, where this loop takes
        // over.
        larder_shared::clearCompletion(sender);
        sender->playAnimation(27, 83, -1, 1, false, 1);
    } else if (text->equalsIgnoreCase("Hide checkmark animation")) {
        larder_shared::clearCompletion(sender);
        sender->setVisible(false);
    }
    // Any completion text from an animated sprite counts as handled, even one that matches neither
    // branch.
    return true;
}

bool RoadMap::update(int32_t frame, util::RectangleNM& dirtyRect, util::Region* screenArea)
{
    // While the map is hidden its counters stand still: travel, blinking and glow resume where
    // they left off.
    if (!isVisible())
        return DialogSprite::update(frame, dirtyRect, screenArea);
    Larder4Canvas* c = canvas();
    sprite::NumberSprite* odometer = number("odometernumbers");
    sprite::NumberSprite* total = number("numtripcomplete");
    if ((odometer && odometer->isCounting()) || (total && total->isCounting()))
        sound(70);
    const bool tripDialog = showing(sprite("tripcomplete_dialog"));
    if (sprite::SpriteBase* prompt = sprite("clicktocontinue")) {
        // If the dialog closes during the blinking, the prompt is hidden and its counter is
        // switched off.
        if (!tripDialog && continueBlink > 0) {
            continueBlink = -1;
            prompt->setVisible(false);
        } else if (continueBlink > 0 && prompt->isVisible()) {
            --continueBlink;
            // Zero is tested first because it is also a multiple of 50. Counting down, the prompt
            // fades out at 75, in at 50, out at 25, and at 0 fades in for good; -1 then marks the
            // blinking as over.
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
        // A new fade starts every 15 frames, its direction chosen by the present alpha. From dark,
        // the glow rises at 0, 30 and 60 and falls at 15, 45 and 75. 75 is the first multiple of
        // 15 past 61, so that fall is the last.
        if (sprite::SpriteBase* glow = sprite("glow_odometer"); glow && glowFrame % 15 == 0) {
            if (glow->alphaBalance() > 63) {
                const bool last = glowFrame >= 61;
                glow->setAlphaDestination(0, 15, last);
                // Low enough that the increment below leaves it at -99, still negative, which ends
                // the glow.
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
        // The stars swing between 1 and 128. Nudging the alpha to 2 or 127 moves it off the value
        // tested here, so the same end does not start its fade again on the next frame.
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
        // Frame 53 lies inside the 27-83 driving loop, so the sound comes round with the loop. It
        // is left out under the trophy room or the trip-complete dialog.
        if (road && road->isVisible() && road->currentFrame == 53)
            sound(64);
    }
    for (int32_t i = 1; i <= 16; ++i) {
        // The car's own picture also passes frame 15 while it opens, and must not be turned back.
        if (i == carShop)
            continue;
        auto* picture = dynamic_cast<sprite::AnimateSprite*>(sprite(withNumber("RoadShop", i)));
        // Second half of closing a shop. closeShopPictures() plays a picture from 25 down to 15;
        // when it gets there, the picture goes on to 0 and its road runs back to frame 1, the
        // resting frame that mouseMoved() uses.
        if (!picture || picture->currentFrame != 15 || !picture->isPlaying())
            continue;
        playDown(picture, 15, 0);
        if (auto* road = dynamic_cast<sprite::AnimateSprite*>(sprite(withNumber("animCommonRoad", i))))
            playDown(road, 15, 1);
    }
    // The countdown waits while the trip-complete dialog is open. It ends at -1 rather than 0,
    // because driveTo() refuses a new drive while the value is 0 or more.
    if (travelFrames > 0 && !tripDialog && --travelFrames == 0) {
        travelFrames = -1;
        setPlayEnabled(true);
    }
    return DialogSprite::update(frame, dirtyRect, screenArea);
}

} // namespace larder4
