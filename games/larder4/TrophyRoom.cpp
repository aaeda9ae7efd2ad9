/*
 * Shows the player's trophies, with hover bubbles and a sparkle that wanders over the earned ones.
 * setNameTable() reads the places from the loader's numbers; setVisible(true) then sets the trophy
 * frames from the record, fades in those not shown before and starts the sparkle chain. A sparkle
 * schedules the next one through the canvas and handleAction(), until the room is hidden or
 * nothing is earned. Trophy numbers run from 1 in names and in the bag, while the record and the
 * place arrays count from 0.
 */
#include "games/larder4/TrophyRoom.h"

#include "games/larder4/Larder4Canvas.h"
#include "games/larder4/ProgressRecord.h"
#include "games/larder_shared/SparkleSprite.h"
#include "oldengine/lang/ObjectLock.h"
#include "oldengine/sprite/AnimateSprite.h"
#include "oldengine/sprite/DataLoader.h"
#include "oldengine/sprite/SpriteValues.h"
#include "oldengine/window/Event.h"

#include <cstdio>

namespace larder4 {

TrophyRoom::TrophyRoomClass trophyRoomClass;

namespace {

// Frames of a trophy: earned, earned under the pointer, not earned, not
// earned under the pointer.
enum TrophyFrame : int32_t { earned = 0, notEarned = 2, hovered = 1 };

lang::String trophyName(int32_t n) { return lang::String("trophy_") + n; }

lang::String reflectionName(int32_t n) { return trophyName(n) + "_shadow_reflection"; }

} // namespace

bool TrophyRoom::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "TrophyRoom") || DialogSprite::isInstanceOf(className);
}

void TrophyRoom::setNameTable(sprite::DataLoader* loader)
{
    DialogSprite::setNameTable(loader);
    const lang::IntArray& n = loader->numbers;
    if (n.length() < 4 * kTrophies)
        std::fprintf(stderr, "Larder4: the trophy room has %d of its %d numbers; the rest read 0\n", n.length(),
                     4 * kTrophies);
    // Places on the screen, kept on the plane: the twinkle is aimed at a
    // trophy's place plus its half size.
    auto number = [&n](int32_t i) { return i < n.length() ? util::keptOnPlane(n[i]) : 0; };
    // The numbers hold all trophy x, y pairs first, then all bubble pairs. The third trophy (i 2)
    // reads its place at 4 and 5 and its bubble at 4 and 5 past 2 * kTrophies.
    for (int32_t i = 0; i < kTrophies; ++i) {
        trophyX[i] = number(2 * i);
        trophyY[i] = number(2 * i + 1);
        bubbleXY[i][0] = number(2 * kTrophies + 2 * i);
        bubbleXY[i][1] = number(2 * kTrophies + 2 * i + 1);
    }
    twinkles = dynamic_cast<larder_shared::SparkleSprite*>(sprite("Twinkles"));
    if (twinkles)
        twinkles->setVisible(false);
    else
        std::fprintf(stderr, "Larder4: the trophy room has no Twinkles; no sparkles\n");
    imagesLoaded = true;
}

void TrophyRoom::setVisible(bool flag)
{
    if (flag) {
        ProgressRecord& r = Larder4Canvas::record();
        Larder4Canvas* canvas = Larder4Canvas::instance();
        int32_t delay = 0;
        for (int32_t n = 1; n <= kTrophies; ++n) {
            const bool got = r.trophies[n - 1] != 0;
            sprite::SpriteBase* trophy = sprite(trophyName(n));
            sprite::SpriteBase* reflection = hasReflection(n) ? sprite(reflectionName(n)) : nullptr;
            if (trophy) {
                setFrame(trophy, got ? earned : notEarned);
                trophy->setVisible(true);
            }
            if (reflection)
                reflection->setVisible(got);
            // Only trophies earned since the last showing go on to the fade-in below.
            if (r.trophiesShown[n - 1] >= r.trophies[n - 1])
                continue;
            // Each new trophy waits one kRevealFrames longer than the one before, so three new
            // ones start at one, two and three times that count, each with its sound.
            delay += kRevealFrames;
            for (sprite::SpriteBase* s : {trophy, reflection}) {
                if (!s)
                    continue;
                s->setAlphaBalance(0);
                s->setAlphaDestination(128, kRevealFrames, false);
                s->pauseFor(delay);
            }
            if (canvas)
                canvas->scheduleAction(delay, "playGotTrophySFX", 0, this, nullptr);
            // Marked at once, not after the fade, so hiding the room midway does not repeat the
            // reveal next time.
            r.trophiesShown[n - 1] = r.trophies[n - 1];
        }
        if (twinkles)
            twinkles->setVisible(false);
        refillBag();
        // A new showing starts a new sparkle chain: the last one's is dropped.
        if (canvas)
            canvas->scheduleAction(0, "sparkleTrophy",
                                   sprite::GameCanvas3::cancel | sprite::GameCanvas3::sameSenderAndTarget, canvas,
                                   this);
        scheduleSparkle(2 + random.nextInt(10));
    }
    // Hiding cancels no pending sparkle; handleAction() drops it when it finds the room hidden.
    DialogSprite::setVisible(flag);
}

void TrophyRoom::refillBag()
{
    const ProgressRecord& r = Larder4Canvas::record();
    sparkleBag.clear();
    for (int32_t n = 1; n <= kTrophies; ++n)
        if (r.trophies[n - 1])
            sparkleBag.push_back(n);
}

void TrophyRoom::scheduleSparkle(int32_t seconds)
{
    if (Larder4Canvas* canvas = Larder4Canvas::instance())
        canvas->scheduleAction(seconds, "sparkleTrophy", sprite::GameCanvas3::inSeconds, canvas, this);
}

void TrophyRoom::handleAction(lang::Object* sender, const lang::String& command)
{
    if (!command.equals("sparkleTrophy")) {
        DialogSprite::handleAction(sender, command);
        return;
    }
    // Returning without scheduling ends the chain; setVisible(true) starts a new one.
    if (!isVisible())
        return;
    // The bag is refilled only when empty, so within a showing every earned trophy is picked once
    // before one repeats.
    if (sparkleBag.empty())
        refillBag();
    if (sparkleBag.empty())
        return;
    // The bound is the last index, so the bag must not be empty here: with 5 trophies left the
    // pick is 0 to 4.
    const size_t pick = size_t(random.nextInt(int32_t(sparkleBag.size()) - 1));
    const int32_t n = sparkleBag[pick];
    sparkleBag.erase(sparkleBag.begin() + ptrdiff_t(pick));
    if (twinkles) {
        twinkles->setColorBalance(100, 128, 128, 128);
        bringToFront(twinkles);
        twinkles->start(36, trophyX[n - 1] + 10, trophyY[n - 1] + 10, 1, 0.0, 0.0);
    }
    scheduleSparkle(10 + random.nextInt(10));
}

bool TrophyRoom::update(int32_t frame, util::RectangleNM& dirtyRect, util::Region* screenArea)
{
    if (!isVisible())
        return DialogSprite::update(frame, dirtyRect, screenArea);
    lang::ObjectLock hold(this, true);
    return DialogSprite::update(frame, dirtyRect, screenArea);
}

int32_t TrophyRoom::dialogAction(const lang::String& command)
{
    if (command.equalsIgnoreCase("playGotTrophySFX"))
        if (Larder4Canvas* canvas = Larder4Canvas::instance())
            canvas->playSound(9);
    return 0;
}

bool TrophyRoom::mouseMoved(window::Event* event)
{
    // The trophies are tested in the dialog's own coordinates, so the dialog's corner is taken off
    // the pointer's place.
    const int32_t lx = event->x - left();
    const int32_t ly = event->y - top();
    const ProgressRecord& r = Larder4Canvas::record();
    sprite::SpriteBase* bubble = sprite("itrophyinfobubble");
    bool over = false;
    // The first trophy hit ends the search, so where two overlap the lower number gets the bubble.
    for (int32_t n = 1; n <= kTrophies && !over; ++n) {
        sprite::SpriteBase* trophy = sprite(trophyName(n));
        if (!trophy || !trophy->isVisible() || !trophy->hittest(lx, ly))
            continue;
        over = true;
        if (bubble) {
            bubble->setPosition(bubbleXY[n - 1][0], bubbleXY[n - 1][1]);
            setFrame(bubble, n - 1);
            bubble->setVisible(true);
        }
        // The hover value is added to the base frame: 0 + 1 for an earned trophy, 2 + 1 for one
        // not earned.
        setFrame(trophy, (r.trophies[n - 1] ? earned : notEarned) + hovered);
    }
    if (!over) {
        for (int32_t n = 1; n <= kTrophies; ++n)
            setFrame(sprite(trophyName(n)), r.trophies[n - 1] ? earned : notEarned);
        if (bubble)
            bubble->setVisible(false);
    }
    return DialogSprite::mouseMoved(event);
}

} // namespace larder4
