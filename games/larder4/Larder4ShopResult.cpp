// The end of a shop level: the record kept and the result page shown.
#include "games/larder4/Larder4Shop.h"

#include "games/larder4/Larder4Canvas.h"
#include "games/larder4/ProgressRecord.h"
#include "games/larder4/TrophyRules.h"
#include "games/larder4/RoadMap.h"
#include "games/larder_shared/Completion.h"
#include "oldengine/sprite/AnimateSprite.h"
#include "oldengine/sprite/ButtonMixin.h"
#include "oldengine/sprite/SpriteValues.h"

namespace larder4 {

using larder_shared::clearCompletion;

using lang::withNumber;

// Stars and the result.

void Larder4Shop::endLevel()
{
    paused = true;
    Larder4Canvas* c = canvas();
    ProgressRecord& r = record();
    if (isBlitz()) {
        // The blitz clock counts down from 30000, so the difference is the time played: 29940 left
        // means 60 units, refined by the frame within the second.
        const int32_t tenths = blitzTenths(30000 - timeLeft, frameInSecond);
        newRecord = c && c->insertBlitzTime(levelNumber, tenths);
    } else if (!isBonusLevel()) {
        r.bonusShop = -1;
        const int32_t v = r.visit;
        if (v >= 1 && v <= ProgressRecord::kVisits && levelNumber >= 1 && levelNumber <= ProgressRecord::kLevels) {
            int16_t& best = r.roundScores[levelNumber - 1][v - 1];
            best = int16_t(std::max<int32_t>(best, customersServed));
        }
    } else {
        // A bonus level starts from 300, so 220 left is kept as 80 seconds. Without a canvas there
        // is no new record.
        newRecord = c && c->keepBestBonusSeconds(r.bonusShop, 300 - timeLeft);
    }
    // No result page opens here. The record is written first, and the level goes on from this
    // scheduled step.
    schedule(25, "Delay check trophies");
}

void Larder4Shop::showOnTop(sprite::DialogSprite* dialog)
{
    // A dialog already showing is left alone; otherwise the shade would be raised over it. The
    // shade goes to the front first, and the dialog is then raised above it.
    if (!dialog || dialog->isVisible())
        return;
    if (sprite::SpriteBase* shade = needed("blackdrop")) {
        bringToFront(shade);
        shade->setVisible(true);
    }
    if (Larder4Canvas* c = canvas())
        c->bringToFront(dialog->name, dialog, -1);
    dialog->setAlphaDestination(128, 5, false);
    dialog->setVisible(true);
}

void Larder4Shop::showLevelResult(bool leaveAtOnce)
{
    Larder4Canvas* c = canvas();
    if (!c)
        return;
    // The result methods set this flag only to true, so it has to be cleared before they run.
    c->replayedWin = false;
    if (c->roadMap && c->roadMap->allStopsDone() && visit() != 0)
        record().visit = 1;
    scenery.stopLoops();
    stopSound(56);
    stopSound(levelNumber + 28);
    if (sprite::SpriteBase* lowTime = sprite("lowtime")) {
        lowTime->setAlphaDestination(0, 24, false);
        // The warning fades out, but its completion text is removed so that the end of the fade
        // triggers nothing.
        clearCompletion(lowTime);
    }
    for (Customer* customer : customers)
        if (customer)
            releaseCustomer(customer);
    c->fadeSound(levelMusic(), 0, 25, 1);
    c->hideLevelTitles();
    // Leaving at once skips the result page, and with it the pass marks and stop progress written
    // by passedResult.
    if (leaveAtOnce) {
        c->finishRound(true);
        c->setTimersPaused(false);
        return;
    }
    paused = true;
    // Blitz is tested first, and a medal of 0 decides that a shop level was failed.
    if (isBlitz())
        blitzResult();
    else if (!isBonusLevel())
        medal(customersServed) > 0 ? passedResult() : failedResult();
    else
        bonusResult();
}

void Larder4Shop::blitzResult()
{
    Larder4Canvas* c = canvas();
    sprite::DialogSprite* rc = c->roundCompleteDialog;
    if (!rc)
        return;
    if (sprite::SpriteBase* shade = needed("blackdrop"))
        shade->setVisible(true);
    playSound(newRecord ? 17 : 16);
    fillBlitzPage(rc, newRecord);
    auto shown = [rc](const char* child, bool on) {
        if (sprite::SpriteBase* s = rc->sprite(child))
            s->setVisible(on);
    };
    // Blitz shares this dialog with passedResult, so the buttons belonging to the road are
    // switched off here and the blitz menu button is switched on.
    enableButton(rc->sprite("RCContinue"), false);
    shown("RCContinue", false);
    shown("MMRoadmap", false);
    shown("RCBlitzMenu", true);
    if (sprite::SpriteBase* text = rc->sprite("RCText"))
        text->setPosition(330, newRecord ? 173 : 153);
    showOnTop(rc);
}

void Larder4Shop::passedResult()
{
    Larder4Canvas* c = canvas();
    ProgressRecord& r = record();
    // The visit is copied first because the code below can replace r.visit with the furthest one.
    const int32_t v = r.visit;
    if (v >= 1 && v <= ProgressRecord::kVisits && levelNumber >= 1 && levelNumber <= ProgressRecord::kLevels)
        r.visitPassed[levelNumber - 1][v - 1] = 1;
    const int32_t position = c->positionIndex();
    const int32_t shop = r.currentShop;
    // The stop table holds road positions 1-16 and shops 1-17.
    if (position >= 1 && position <= ProgressRecord::kPositions && shop >= 1 && shop <= 17) {
        uint8_t& done = r.stopDone[position - 1][shop - 1];
        // The old mark is read before it is set, as that is what tells a repeated win from a first
        // one.
        if (done)
            c->replayedWin = true;
        done = 1;
    }
    // A win at the furthest position moves on to the next stop. A win at an earlier one returns
    // the player to the furthest point instead: from position 4 with 6 reached, position becomes 6
    // and stopIndex stays.
    if (r.position == r.furthestPosition) {
        ++r.stopIndex;
    } else {
        r.position = r.furthestPosition;
        r.visit = r.furthestVisit;
    }
    playSound(customersServed >= kShopCustomers ? 17 : 16);

    // Progress is already recorded by now, so a missing dialog costs only the page.
    sprite::DialogSprite* rc = c->roundCompleteDialog;
    if (!rc)
        return;
    auto child = [rc](const char* childName) { return rc->sprite(childName); };
    auto shown = [&child](const char* childName, bool on) {
        if (sprite::SpriteBase* s = child(childName))
            s->setVisible(on);
    };
    shown("RCBlitzMenu", false);
    auto* star = dynamic_cast<sprite::AnimateSprite*>(child("Star"));
    int32_t rating = 1;
    if (customersServed >= kShopCustomers) {
        rating = 3;
        if (sprite::SpriteBase* roadmap = child("MMRoadmap")) {
            roadmap->setPosition(240, 359);
            roadmap->setVisible(true);
        }
        shown("perfecttitle", true);
        levelOver = false;
    } else {
        // The rating picks both the star frame and the text: 13 served, short of kShopCustomers,
        // gives rating 2, frame 1 and "RCText2".
        rating = customersServed >= 13 ? 2 : 1;
        for (const char* name : {"goodjobtitle", "RCReplay", "MMRoadmapgoodjob"})
            shown(name, true);
    }
    if (star)
        star->setFrame(rating - 1);
    // This has to follow the rating block, which may have shown the road map buttons. When the
    // last stop is done and the game is not yet marked completed, Continue takes their place.
    if (c->roadMap && c->roadMap->allStopsDone() && !r.gameCompleted) {
        if (sprite::SpriteBase* next = child("RCContinue")) {
            next->setPosition(customersServed >= kShopCustomers ? 240 : 383, 359);
            enableButton(next, true);
            next->setVisible(true);
        }
        shown("MMRoadmapgoodjob", false);
        shown("MMRoadmap", false);
    }
    if (sprite::SpriteBase* text = child("RCText")) {
        setText(text, servedText(withNumber("RCText", rating)));
        text->setPosition(rating == 3 ? 336 : 338, rating == 3 ? 190 : 173);
    }
    shown("Star", true);
    showOnTop(rc);
}

void Larder4Shop::failedResult()
{
    sprite::DialogSprite* rf = canvas()->roundFailDialog;
    if (!rf)
        return;
    fillFailedPage(rf);
    // The dialog is shared with bonusResult, which shows these two children, so they are set both
    // ways here: visible from shop 17 up, hidden below.
    const bool replay = record().currentShop >= 17;
    for (const char* childName : {"singlebuttonholder", "RFReplay1"})
        if (sprite::SpriteBase* s = rf->sprite(childName))
            s->setVisible(replay);
    if (replay)
        enableButton(rf->sprite("RFReplay1"), true);
    showOnTop(rf);
}

void Larder4Shop::bonusResult()
{
    Larder4Canvas* c = canvas();
    ProgressRecord& r = record();
    bonus.dropCarried();
    setChildShown("fireflyspotlight", false);
    // Nothing left to find means a win, which leaves through finishRound without a result page.
    // With pieces left, the fail dialog is shown.
    if (customersRemaining == 0) {
        playSound(17);
        const int32_t position = c->positionIndex();
        if (position >= 1 && position <= ProgressRecord::kLevels) {
            uint8_t& done = r.positionDone[position - 1];
            // firstWin needs the old mark, so it is taken before done becomes 1.
            c->firstWin = !done;
            if (done)
                c->replayedWin = true;
            done = 1;
            // Each win overwrites this time, even a slower one; the best time is kept separately
            // by endLevel.
            r.levelSeconds[position - 1] = 300 - timeLeft;
        }
        c->tripFinished = true;
        // The number is copied before finishRound, so the test below rests on the level just
        // played.
        const int32_t bonusShop = r.bonusShop;
        c->finishRound(false);
        if (bonusShop == 19) {
            c->switchScreen(Larder4Canvas::roadMapScreen);
            r.bonusShop = -1;
        }
        return;
    }
    sprite::DialogSprite* rf = c->roundFailDialog;
    if (!rf)
        return;
    setText(rf->sprite("RFText"), servedText("RFTextBonus"));
    for (const char* childName : {"singlebuttonholder", "RFReplay1"})
        if (sprite::SpriteBase* s = rf->sprite(childName))
            s->setVisible(true);
    enableButton(rf->sprite("RFReplay1"), true);
    showOnTop(rf);
}

} // namespace larder4
