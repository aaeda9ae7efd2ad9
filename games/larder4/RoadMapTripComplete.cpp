// The trip-complete sequence: the dialog, the rolling mileage, the mileage
// trophy and the click that continues.
#include "games/larder4/Larder4Canvas.h"
#include "games/larder4/ProgressRecord.h"
#include "games/larder4/RoadMap.h"
#include "games/larder_shared/Completion.h"
#include "oldengine/lang/ResourceString.h"
#include "oldengine/sprite/AnimateSprite.h"
#include "oldengine/sprite/NewFontSprite.h"
#include "oldengine/sprite/NumberSprite.h"
#include "oldengine/sprite/SpriteValues.h"

namespace larder4 {

// hideTripComplete walks this list to clear the screen, so a sprite added to the sequence must be
// named here too or it stays up after the click.
const char* const RoadMap::kTripParts[] = {"tripcomplete_dialog", "texttrip",
                                           "textcomplete",        "checkmarksign",
                                           "checkmark",           "tripcompletemileage",
                                           "numtripcomplete",     "TopTripCompleteFont",
                                           "mileage_trophies",    "clicktocontinue",
                                           "checkmarkanimation",  "mileagetrophyanimation",
                                           "revisittrips"};

namespace {

using larder_shared::setCompletion;

} // namespace

// Opens the dialog and queues the rest. Each queued text comes back to tripStep as a command, so
// apart from the last two it must match a branch there, ignoring case. Once the finished game has
// had its completion shown, nothing starts.
void RoadMap::showTripComplete()
{
    const ProgressRecord& r = record();
    if (r.gameCompleted && r.completionShown)
        return;
    sound(73);
    fadeIn("tripcomplete_dialog", 3);
    // Delays count from this call and not from the step before: the checkmark at 45 follows its
    // sign at 35 by 10.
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
        // The map's stars give way to the dialog; continueStep brings them back.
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
            // The text is looked up by the position where the trip began: a start at 4 asks for
            // COMPLETE_TRIP_4.
            text->setText(lang::getResourceString(lang::String("COMPLETE_TRIP_") + r.tripStartPosition));
        }
        // The extra picture belongs only to the trip that starts at position 1.
        if (r.tripStartPosition == 1)
            fadeIn("revisittrips", 10);
        fadeIn("TopTripCompleteFont", 10);
    } else if (is("TripComplete Blam in trophy")) {
        awardMileageTrophy();
    } else if (is("TripComplete Fade in click to continue button")) {
        fadeIn("clicktocontinue", 15);
        // A value above zero starts the blink, and hideTripComplete ends it with -1. Input opens
        // only at this step, after the mileage and trophy steps have had their turn.
        continueBlink = 200;
        acceptInput();
    }
    // The console's roll-up and animation steps arrive and change nothing.
}

// Brings the odometer up to the finished trips and shows it counting.
void RoadMap::rollMileage()
{
    ProgressRecord& r = record();
    fadeIn("tripcompletemileage", 15);
    sound(70);
    fadeIn("numtripcomplete", 10);
    // completedPositions gives the first unfinished position, so one less is the number finished
    // in a row. With 1 to 4 finished it returns 5, n is 4 and the first four mileages are summed.
    // While paging, n is 0 and so are the miles.
    const int32_t n = m_rules.completedPositions(r, pagingLeft || pagingRight) - 1;
    const int32_t miles = m_rules.milesUpTo(n);
    // The odometer only rises, so replaying an early trip cannot lower it, and the record is saved
    // only when it changed. The counter below runs to the stored value, which may be more than
    // miles.
    if (r.odometerMiles < miles) {
        r.odometerMiles = miles;
        if (Larder4Canvas* c = canvas())
            c->saveRecord();
    }
    if (sprite::NumberSprite* total = number("numtripcomplete"))
        total->countTo(r.odometerMiles);
    if (sprite::SpriteBase* frames = named("tripcompletemileage")) {
        // The finished count doubles as the frame number, from 0 to 16.
        setFrame(frames, n);
        frames->setColorBalance(128, 128, 128, 128);
    }
}

void RoadMap::awardMileageTrophy()
{
    ProgressRecord& r = record();
    const RoadRules::Trophy trophy =
        RoadRules::mileageTrophy(m_rules.completedPositions(r, pagingLeft || pagingRight) - 1);
    // Most counts earn no trophy and give entry -1, which must not reach the array index below.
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

// Also clears the canvas's pending flag, so the sequence no longer counts as waiting once its
// parts are gone.
void RoadMap::hideTripComplete()
{
    if (Larder4Canvas* c = canvas())
        c->tripCompletePending = false;
    for (const char* part : kTripParts)
        show(part, false);
    continueBlink = -1;
}

// Runs after the click. The stars are cleared before showStars, so that only those the record
// supports come back. The dialog is closed before either ending: the completion of the whole game
// or the odometer's glow.
void RoadMap::continueStep()
{
    hideStars();
    showStars();
    hideTripComplete();
    updateOdometer();
    ProgressRecord& r = record();
    // Entry 15 belongs to position 16, the last one. This path returns before the glow is set up.
    if (r.positionDone[15]) {
        r.gameCompleted = 1;
        sound(74);
        if (Larder4Canvas* c = canvas())
            c->showCompletion(true);
        return;
    }
    // The glow starts at its first frame and fully transparent; showWholeMap hides it again.
    glowFrame = 0;
    if (sprite::SpriteBase* glow = named("glow_odometer")) {
        glow->setAlphaBalance(0);
        glow->setVisible(true);
    }
}

} // namespace larder4
