/*
 * Runs a shop day from scene set-up to its result page, deciding when customers come, when hints,
 * sounds and pages appear and when the day is over. startDay sets the day up; from then on stepDay
 * drives arrivals and the clock, while presses, dialog commands and scheduled steps come in
 * through pressDay, dialogCommand and handleStep. These paths meet in the flags paused, dayOver
 * and hintTutorialActive, which stop arrivals and the clock. An ending day sets dayOver first and
 * schedules "endLevel", and that step brings endDay and the result.
 */
#include "games/larder_shared/rules/ShopDaySteps.h"

#include "games/larder_shared/rules/ResultText.h"
#include "oldengine/lang/ResourceString.h"
#include "oldengine/lang/TextFunctions.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace larder_shared {

namespace {

using Page = ShopDaySprites::Page;

// Presses above the top bar and on the customers' strip are never wrong
// clicks.
constexpr int32_t kFirstSceneRow = 31;
// Both limits count as scene: a missed press at y 31 or 514 is a wrong click, one at 30 or 515 is
// not.
constexpr int32_t kLastSceneRow = 514;
// Customer slots, and the scene hints a record keeps.
constexpr int32_t kDaySlots = 5;
// Hint 7 is left out here because the record does not keep it; showScene and pressHints treat it
// on their own.
constexpr int32_t kSceneHints = 6;
// "endLevel" follows the last served customer after these steps.
constexpr int32_t kEndAfterLastSteps = 52;

} // namespace

// The sprites and the record are abstract interfaces held by reference, so both must outlive this
// object.
ShopDaySteps::ShopDaySteps(const ShopDayTable& table, ShopDayState& state, ShopDaySprites& sprites,
                           ShopDayRecord& record, AmbientCycle::Draw draw)
    : ambience(table.rhythm, std::move(draw)), dayTable(table), m_state(state), m_sprites(sprites), m_record(record)
{
}

// Turns false as soon as startHintTutorial marks the tutorial seen, even in the middle of the day,
// so code running after that must test hintTutorialActive or the shop and day instead. Without a
// record there is no tutorial.
bool ShopDaySteps::tutorialDay()
{
    const uint8_t* seen = m_record.hintTutorialSeen();
    return dayTable.rhythm.tutorialShopDay(shopNumber, day) && seen && !*seen;
}

// Does not ask whether the tutorial was seen, so it stays true after the tutorial has started,
// until hint 1 is in the record. A record without the field counts as nothing missing.
bool ShopDaySteps::firstHintMissing()
{
    if (!dayTable.rhythm.tutorialShopDay(shopNumber, day))
        return false;
    const uint8_t* found = m_record.hintFound(1);
    return found && !*found;
}

// A negative index in the sound table means the game has no such sound.
void ShopDaySteps::playDaySound(int32_t index)
{
    if (index >= 0)
        m_sprites.playSound(index);
}

// The start of the day.

void ShopDaySteps::resetDay(int32_t dayNumber)
{
    // The day number has to be in place before showScene and the rest of startDay, which choose by
    // it.
    day = dayNumber;
    m_state.resetClicks();
    m_state.resetCustomers();
    m_state.resetHintCounts();
    comboStep = 0;
    m_sprites.releaseCustomers();
    m_sprites.forgetMissing();
}

// Puts the named children into their state for the day's first moment and counts the hints on
// show. It needs the day set by resetDay and leaves the item copies to startDay.
void ShopDaySteps::showScene()
{
    for (const char* hidden : {"pauseScreen", "noGoCursor", "lowtime"})
        m_sprites.showChild(hidden, false);
    m_sprites.hideTwinkles();
    m_sprites.fadeChild("lowtime", 0, 1, nullptr);
    // The names are built from prefix and slot, "bronzeStar1" to "particleStar5", twenty children
    // in all.
    for (const char* star : {"bronzeStar", "silverStar", "goldStar", "particleStar"})
        for (int32_t n = 1; n <= kDaySlots; ++n)
            m_sprites.showChild((lang::String(star) + n).c_str(), false);
    m_sprites.showChild("money", false);
    for (int32_t n = 1; n <= ShopDay::kDayCustomers; ++n)
        m_sprites.showChild((lang::String("star") + n).c_str(), false);
    m_sprites.reloadCustomerPictures();

    // Counted anew here; hintArrived later uses the count to decide whether "morehints" stays.
    m_state.hintsInScene = 0;
    for (int32_t n = 1; n <= kSceneHints; ++n) {
        const lang::String hint = lang::String("hint_") + n;
        if (!m_sprites.hasChild(hint.c_str()))
            continue;
        const uint8_t* found = m_record.hintFound(n);
        // Blitz is asked first because its day is 0, for which hintShown would hold back hints 1
        // to 5. On day 3 with nothing collected, hints 1, 2 and 3 show, and hint 6 too when
        // hintSixWaits is false.
        const bool shown = blitzDay() || dayTable.rules.hintShown(n, day, found && *found);
        m_sprites.showChild(hint.c_str(), shown);
        if (shown)
            ++m_state.hintsInScene;
    }
    // Hint 7 belongs to the tutorial alone.
    if (tutorialDay()) {
        // Hint 1 is hidden although the loop may just have shown it; showHintsPage brings it back
        // once the tutorial's hint has arrived.
        m_sprites.showChild("hint_1", false);
        if (dayTable.tutorialHidesHintSix) {
            m_sprites.showChild("hint_6", false);
            m_sprites.showChild("hint_7", true);
            // Set rather than added to: hint 7 now, and hint 1 when it comes back, make two.
            m_state.hintsInScene = 2;
        } else if (m_sprites.showNeeded("hint_7")) {
            // Hint 1 stays counted and comes back with the hints page.
            ++m_state.hintsInScene;
        }
    } else {
        m_sprites.showChild("hint_7", false);
    }
    hintTutorialActive = false;
    m_sprites.showChild("hint_popup_bubble", false);
    m_sprites.showChild("morehints", m_state.hintsInScene > 0);
}

// Sets up the whole day, and its order matters: the day number comes before everything that
// chooses by it, the item table before the copies shown from it, and the clock before the ambient
// sounds that count from it.
void ShopDaySteps::startDay(int32_t dayNumber)
{
    resetDay(dayNumber);
    showScene();
    m_state.setDayMix(day, dayTable.rules.foundBudget);
    m_sprites.buildItemTable();
    m_sprites.showItemsForDay();
    m_sprites.sceneLaidOut();

    const bool blitz = blitzDay();
    m_state.startClock(blitz);
    m_state.startHints(blitz, m_record.ownedHints());
    idle = {};
    m_state.customersAtOnce = kDaySlots;
    if (!blitz) {
        for (const char* hidden : {"blitzmenucover", "numcur", "numgoal"})
            m_sprites.showChild(hidden, false);
    } else {
        // Comes before the two numbers are set, so that they show the blitz day's own goal.
        m_state.startBlitz(m_sprites.itemNameCount());
        m_sprites.setNumber("numcur", m_state.customersServed);
        m_sprites.setNumber("numgoal", m_state.customersGoal);
        for (const char* shown : {"blitzmenucover", "numcur", "numgoal"})
            m_sprites.showChild(shown, true);
    }
    m_sprites.showClock();
    // After the blitz set-up: a blitz day's ambient sounds count from its
    // own clock.
    ambience.start(m_state.timeLeft);
    m_sprites.startScenery();
    showOpeningPage();
    m_sprites.preloadMusic();
    // changeHints enables the button whenever there is stock, so the disabling has to follow it.
    // The button comes back with a later changeHints(0), such as the one in spawnCustomer once the
    // first customers are all there.
    changeHints(0);
    m_sprites.disableButton("buttonhint");
    // Cleared only after the opening page. When a day starts after a finished one,
    // setPaused(false) in showOpeningPage still sees the old day as over and fades in no music
    // ahead of the opening step.
    dayOver = false;
    started = true;
}

// Ends in one of three ways: the how-to-play page waits for its button, the game holds the opening
// for itself, or the day runs and its opening step is scheduled.
void ShopDaySteps::showOpeningPage()
{
    // Asks only for shop and day, so the page returns whenever this day is started again, while
    // the blitz introduction shows once per record.
    const bool firstDay = dayTable.rhythm.tutorialShopDay(shopNumber, day);
    uint8_t* introSeen = m_record.blitzIntroSeen();
    const bool blitzIntro = blitzDay() && introSeen && !*introSeen;
    if (firstDay || blitzIntro) {
        if (blitzIntro)
            *introSeen = 1;
        // Set directly and not through setPaused, which would show "pauseScreen"; pressDay resumes
        // the day on any press while that child shows, and the page would be bypassed.
        paused = true;
        m_sprites.raiseNeeded("blackdrop");
        m_sprites.showPageChild(Page::howToPlay, "blitzmodetitle", blitzIntro);
        m_sprites.setPageText(Page::howToPlay, "GSHTPText",
                              lang::getResourceString(blitzIntro ? "BlitzShopText" : "GSHTPText"));
        // The day waits for "GSHTPPlay".
        m_sprites.showPage(Page::howToPlay);
        return;
    }
    m_sprites.showChild("blackdrop", false);
    if (m_sprites.holdOpening()) {
        paused = true;
        return;
    }
    setPaused(false);
    m_sprites.schedule(dayTable.openingDelay, dayTable.openingStep);
}

// The running day.

void ShopDaySteps::stepDay()
{
    // Only arrivals and the clock wait while the day is halted or over:
    // tweens, stars and the leaving customers go on.
    if (m_sprites.dialogShown() && !paused && !dayOver && !hintTutorialActive) {
        // The customer check and the clock both stand still under the condition above, so a pause
        // costs the player no time.
        if (m_state.customerDue())
            spawnCustomer();
        if (m_state.secondPassed())
            clockSecond();
    }
    m_sprites.removeLeavingCustomers();
}

// Handles one passed second. At zero it closes the day and returns; otherwise warnings come first,
// then at most one of tutorial and sparkle, then the ambient sound.
void ShopDaySteps::clockSecond()
{
    m_sprites.showClock();
    if (m_state.timeLeft == 0) {
        m_sprites.stopSound(dayTable.sounds.ticking);
        // Stops the clock in stepDay, so this branch runs once, and makes lastCustomerServed
        // return, so "endLevel" is not scheduled twice.
        dayOver = true;
        playDaySound(dayTable.sounds.timeUp);
        if (m_state.customersServed < m_state.customersGoal)
            playDaySound(dayTable.sounds.shortOfGoal);
        m_sprites.schedule(40, "endLevel");
        return;
    }
    m_sprites.lowTimeWarnings();
    // Asked before the tutorial check so that the idle count also advances in a second which the
    // tutorial takes.
    const bool sparkleDue = idle.second();
    bool tookTheSecond = true;
    if (m_state.timeLeft == 120 && tutorialDay())
        startHintTutorial(true);
    else if (sparkleDue)
        autoSparkleRule();
    else
        tookTheSecond = false;
    // The comparison is not an equality, so a sound held back is only late: one due at 90 that
    // gives way to a sparkle is still due at 89.
    if (!(tookTheSecond && dayTable.ambientWaitsForSparkle) && m_state.timeLeft <= ambience.nextAt())
        playAmbientSound();
    m_sprites.sceneryStep();
}

// Chooses what an idle player gets: the tutorial while it is unseen, nothing once the goal is
// reached, otherwise a counted sparkle.
void ShopDaySteps::autoSparkleRule()
{
    if (tutorialDay()) {
        startHintTutorial(true);
        return;
    }
    if (m_state.customersServed >= m_state.customersGoal)
        return;
    ++m_state.autoHints;
    idle.sparkled();
    m_sprites.showAutoSparkle();
}

// Does nothing when the flag already has this value. Code that sets paused directly therefore
// skips all the effects here, yet a later setPaused(false) still carries out the resuming half.
void ShopDaySteps::setPaused(bool flag)
{
    if (flag == paused)
        return;
    paused = flag;
    m_sprites.showChild("pauseScreen", flag);
    m_sprites.enableButton("buttonmenu", !flag);
    // On resuming, changeHints(0) enables the button only if there is stock, instead of enabling
    // it outright.
    if (flag)
        m_sprites.disableButton("buttonhint");
    else
        changeHints(0);
    m_sprites.pauseChildren(flag);
    if (flag) {
        m_sprites.raiseChild("pauseScreen");
        m_sprites.fadeOutMusic(8);
        m_sprites.stopSound(dayTable.sounds.ticking);
        stopAmbientSounds();
        return;
    }
    // A day already over resumes without music or ticking. Otherwise the ticking, which the pause
    // stopped, has to be looped again if the clock is already in its last stretch.
    if (!dayOver) {
        m_sprites.fadeInMusic(8);
        if (m_state.timeLeft <= DayClock::kTicking)
            m_sprites.loopSound(dayTable.sounds.ticking);
        m_sprites.resumeAmbience();
    }
    m_sprites.shopPlaying();
}

// Sound.

void ShopDaySteps::startOpeningSound()
{
    // A step still due when the day has ended starts nothing.
    if (dayOver || paused || !m_sprites.dialogShown())
        return;
    // With no opening sound the return also skips the music step below, so the music waits as
    // well.
    const int32_t sound = m_sprites.openingSound();
    if (sound < 0)
        return;
    playDaySound(sound);
    if (dayTable.musicStep)
        m_sprites.schedule(dayTable.musicDelay, dayTable.musicStep);
    else
        startMusic();
}

// A step arriving during a pause is dropped; setPaused(false) then fades the music in itself, over
// 8 steps instead of 150.
void ShopDaySteps::startMusic()
{
    if (dayOver || paused || !m_sprites.dialogShown())
        return;
    m_sprites.fadeInMusic(150);
    m_sprites.resumeAmbience();
}

// A negative answer means that nothing plays this second.
void ShopDaySteps::playAmbientSound()
{
    const int32_t sound = ambience.second(m_state.timeLeft);
    if (sound >= 0)
        playDaySound(sound);
}

// The ambient sounds hold the indexes from 0 up to ambientSounds, so the loop can stop them by
// number.
void ShopDaySteps::stopAmbientSounds()
{
    m_sprites.stopShopLoops();
    for (int32_t n = 0; n < dayTable.rhythm.ambientSounds; ++n)
        m_sprites.stopSound(n);
}

// Customers.

void ShopDaySteps::spawnCustomer()
{
    // Set before the returns below, so a check that brings no one also waits. It uses the count
    // before this customer: with five at once, none spawned gives 4 steps, five give 9, and six
    // give the late delay.
    m_state.nextCustomerDelay =
        dayTable.rules.arrivalDelay(m_state.customersSpawned, m_state.customersAtOnce, blitzDay());
    if (m_sprites.customerCount() >= m_state.customersAtOnce || m_state.customersSpawned >= m_state.customersTotal)
        return;
    if (m_sprites.itemNameCount() == 0) {
        m_sprites.logOnce("no item texts in " + m_sprites.dialogName() + "; no customer comes");
        return;
    }
    // Only a blitz day turns the customer away when no request could be chosen; on a normal day
    // the customer is seated all the same.
    if (!m_sprites.newCustomer() && blitzDay()) {
        // Every text left was dropped from the day: no one comes for it.
        m_sprites.dropNewCustomer();
        lastCustomerServed();
        return;
    }
    // Counted after the returns above, so a customer who was dropped is not among those spawned.
    ++m_state.customersSpawned;
    if (m_state.customersSpawned == m_state.customersAtOnce)
        changeHints(0);
    m_sprites.seatNewCustomer();
    // The first five come silently; the sound starts with the sixth.
    if (m_state.customersSpawned > 5)
        playDaySound(dayTable.sounds.arrival);
}

// Takes the served customer's slot through flourish, star and leaving, then counts and lets the
// new count trigger its effects.
void ShopDaySteps::customerServed(int32_t slot)
{
    // The count is still the old one here, so on a normal day customers 1 to 9 bring the money
    // flourish and the tenth does not.
    if (m_state.customersServed < 9 || blitzDay())
        m_sprites.flyMoney(slot);
    // Must run before the count goes up, as shootStar works for the next served customer.
    if (!blitzDay())
        m_sprites.shootStar(slot);
    m_sprites.customerLeaves(slot);
    ++m_state.customersServed;
    // Kept at every customer, so a day abandoned through the menu, which skips the saving in
    // endDay, still leaves its best count.
    if (!blitzDay())
        m_state.keepBestServed(m_record.bestServedToday());
    else
        m_sprites.setNumber("numcur", m_state.customersServed);
    // One of several starts for an unseen tutorial, beside 120 seconds left, an idle player and a
    // press on a hint or "morehints".
    if (m_state.customersServed == 11 && tutorialDay())
        startHintTutorial(true);
    // An equality, so the sound marks the moment of reaching the goal and not each customer after
    // it.
    if (m_state.customersServed == m_state.customersGoal)
        playDaySound(dayTable.sounds.goal);
    lastCustomerServed();
}

// Closes the day early once everyone is served. The dayOver test keeps a second "endLevel" from
// being scheduled when the clock has already ended the day.
void ShopDaySteps::lastCustomerServed()
{
    if (!m_state.allServed() || dayOver)
        return;
    dayOver = true;
    if (dayTable.lastServedQuiets) {
        m_sprites.stopSound(dayTable.sounds.ticking);
        if (const int32_t opening = m_sprites.openingSound(); opening >= 0)
            m_sprites.stopSound(opening);
        stopAmbientSounds();
    }
    m_sprites.fadeOutMusic(75);
    m_sprites.schedule(kEndAfterLastSteps, "endLevel");
}

// The end of the day.

void ShopDaySteps::endDay(bool abandon)
{
    // Ends the day for both outcomes: sounds, due steps and customers go first, then an abandoned
    // day returns to the canvas at once and a finished one gets its result.
    m_sprites.stopSound(dayTable.sounds.ticking);
    if (const int32_t opening = m_sprites.openingSound(); opening >= 0)
        m_sprites.stopSound(opening);
    stopAmbientSounds();
    // Opening steps still due would start the day's music after it.
    m_sprites.cancelStep(dayTable.openingStep);
    if (dayTable.musicStep)
        m_sprites.cancelStep(dayTable.musicStep);
    m_sprites.fadeChild("lowtime", 0, 24, nullptr);
    m_sprites.clearChildCompletion("lowtime");
    m_sprites.releaseCustomers();
    m_sprites.fadeOutMusic(75);
    dayOver = true;
    if (abandon) {
        m_sprites.endShopDay(true);
        m_sprites.dayEnded();
        return;
    }
    paused = true;
    m_sprites.raiseNeeded("blackdrop");
    // Failure is decided before the finale: shop 12 on day 5 with 9 served has failed, with 10 it
    // goes on to the upgrades page.
    const DayResult result = dayResult(day, shopNumber, m_state.customersServed);
    // A blitz day has no best served count; its result is a time, kept by blitzResult.
    if (result != DayResult::blitz)
        m_state.keepBestServed(m_record.bestServedToday());
    switch (result) {
    case DayResult::blitz: m_sprites.blitzResult(); break;
    case DayResult::failed: failedResult(); break;
    case DayResult::ownShopFinale:
        if (dayTable.finaleSoundsMedal)
            playDaySound(dayMedal(m_state.customersServed) == 3 ? dayTable.sounds.gold : dayTable.sounds.result);
        // The upgrades page takes over.
        m_sprites.endShopDay(false);
        break;
    case DayResult::passed: passedResult(); break;
    }
    m_sprites.dayEnded();
}

void ShopDaySteps::failedResult()
{
    m_sprites.setPageText(Page::roundFail, "RFText", servedText("RFText", m_state.customersServed));
    m_sprites.showPage(Page::roundFail);
}

// Needs at least ten served, which dayResult ensures, since a medal of 0 would give frame -1.
void ShopDaySteps::passedResult()
{
    const int32_t rating = dayMedal(m_state.customersServed);
    playDaySound(rating == 3 ? dayTable.sounds.gold : dayTable.sounds.result);
    m_sprites.showPageChild(Page::roundComplete, "newrecordtitle", false);
    m_sprites.showPageChild(Page::roundComplete, "RCSubmit", false);
    m_sprites.showPageChild(Page::roundComplete, "Star", true);
    // The frames count from 0: 13 served is medal 2, so frame 1 with "goodjobtitle"; 15 served is
    // medal 3, so frame 2 with "perfecttitle" and the gold sound.
    m_sprites.setPageFrame(Page::roundComplete, "Star", rating - 1);
    m_sprites.showPageChild(Page::roundComplete, "goodjobtitle", rating < 3);
    m_sprites.showPageChild(Page::roundComplete, "perfecttitle", rating == 3);
    m_sprites.setPageText(Page::roundComplete, "RCText", passedDayText(shopNumber, m_state.customersServed));
    m_sprites.showPage(Page::roundComplete);
}

// Presses.

void ShopDaySteps::pressDay(int32_t x, int32_t y)
{
    // A press in a halted day is swallowed. It resumes the day only if "pauseScreen" shows, so
    // pages that set paused directly are not closed by it.
    if (paused || dayOver || m_state.lockedOut) {
        if (m_sprites.childShown("pauseScreen"))
            setPaused(false);
        return;
    }
    // tutorialDay() would not do here, as starting the tutorial has already marked it seen. While
    // the tutorial runs, hint 7 is the only thing that answers a press.
    if (dayTable.rhythm.tutorialShopDay(shopNumber, day) && hintTutorialActive) {
        if (m_sprites.hitsPixel("hint_7", x, y)) {
            m_sprites.showChild("hint_popup_bubble", false);
            collectHint("hint_7");
        }
        return;
    }
    if (pressHints(x, y))
        return;
    // Items get the press first; only a miss within the scene rows counts as wrong.
    if (!m_sprites.pressItems(x, y) && y >= kFirstSceneRow && y <= kLastSceneRow)
        m_sprites.wrongClick(x, y);
}

// Goes through all seven hints without stopping at the first, so overlapping pictures under one
// point are all collected.
bool ShopDaySteps::pressHints(int32_t x, int32_t y)
{
    bool collected = false;
    for (int32_t n = 1; n <= 7; ++n) {
        const lang::String hint = lang::String("hint_") + n;
        if (!m_sprites.hitsPixel(hint.c_str(), x, y))
            continue;
        // Started before collecting, so that hintArrived finds the tutorial active and opens the
        // hints page. No bubble is needed, as the player has already found a hint.
        if (tutorialDay())
            startHintTutorial(false);
        collectHint(hint.c_str());
        collected = true;
    }
    if (m_sprites.hits("morehints", x, y)) {
        if (tutorialDay())
            startHintTutorial(true);
        else
            showHintsPage();
    }
    return collected;
}

// Hints.

void ShopDaySteps::changeHints(int32_t delta)
{
    // A delta of 0 changes no stock and only brings the number and the button up to date.
    const int32_t stock = m_state.changeHintStock(delta, blitzDay(), m_record.ownedHints());
    m_sprites.setNumber("numhints", stock);
    m_sprites.enableButton("buttonhint", stock > 0);
}

void ShopDaySteps::useHint()
{
    if (paused || dayOver || hintTutorialActive)
        return;
    playDaySound(dayTable.sounds.hintButton);
    ++m_state.hintsUsed;
    m_sprites.customersShowHint();
    changeHints(-1);
    // Has to follow changeHints, which enables the button again while stock is left; the
    // "enableHint" step gives it back later.
    m_sprites.disableButton("buttonhint");
}

void ShopDaySteps::collectHint(const char* name)
{
    idle.found();
    // Skips the five characters of "hint_", so "hint_7" gives 7.
    const int32_t n = lang::parseLong(name + 5);
    // When the flight starts, the stock, the record and the tutorial all wait for hintArrived.
    if (!m_sprites.collectHint(name)) {
        // A picture that cannot fly counts at once.
        hintArrived(n);
        return;
    }
    playDaySound(dayTable.sounds.hint);
}

void ShopDaySteps::hintArrived(int32_t n)
{
    changeHints(1);
    // Takes the hint off the scene's count before "morehints" is shown or hidden by it.
    m_state.hintCollected();
    m_sprites.showChild("morehints", m_state.hintsInScene > 0);
    if (hintTutorialActive) {
        // The page must open before the flag is cleared, because showHintsPage brings hint 1 back
        // only while the tutorial is active.
        showHintsPage();
        hintTutorialActive = false;
    }
    // Hint 7 belongs to the tutorial and is never kept.
    if (!blitzDay())
        if (uint8_t* found = m_record.hintFound(n))
            *found = 1;
}

void ShopDaySteps::showHintsPage()
{
    // Halts arrivals and the clock without setPaused, so music, tweens and customers go on behind
    // the page.
    paused = true;
    m_sprites.raiseNeeded("blackdrop");
    m_sprites.showPage(Page::hints);
    if (hintTutorialActive && firstHintMissing())
        m_sprites.showChild("hint_1", true);
}

void ShopDaySteps::closeHintsPage()
{
    playDaySound(dayTable.sounds.hintsPageClosed);
    m_sprites.hidePage(Page::hints);
    m_sprites.showChild("blackdrop", false);
    // Straight back to the day: the sounds never stopped for the page.
    paused = false;
    // Not limited to the tutorial's own page: on that shop day the pointer comes each time the
    // page closes while hint 1 is uncollected.
    if (firstHintMissing())
        m_sprites.pointAtHint();
}

void ShopDaySteps::startHintTutorial(bool withBubble)
{
    // The tutorial holds the day until "hint_7" is collected: without it
    // the day would never go on.
    if (!m_sprites.childShown("hint_7")) {
        // Neither flag is set on this path, so the tutorial stays unseen and the next occasion
        // tries again.
        m_sprites.logOnce("no visible hint_7 in " + m_sprites.dialogName() + "; the hint tutorial does not start");
        return;
    }
    hintTutorialActive = true;
    // Marked at the start and not when hint 7 is collected, which keeps the other occasions from
    // starting it a second time.
    if (uint8_t* seen = m_record.hintTutorialSeen())
        *seen = 1;
    if (withBubble) {
        if (dayTable.tutorialBubbleNeeded)
            m_sprites.showNeeded("hint_popup_bubble");
        else
            m_sprites.showChild("hint_popup_bubble", true);
    }
    playDaySound(dayTable.sounds.hint);
}

// Commands and scheduled steps.

void ShopDaySteps::dialogCommand(const lang::String& pending)
{
    auto is = [&pending](const char* text) { return pending.equalsIgnoreCase(text); };
    if (is("buttonmenu")) {
        if (!dayOver) {
            playDaySound(dayTable.sounds.click);
            // Pausing comes before the page, so sounds and children have stopped when the menu
            // shows. The menu then offers the blitz button or the calendar, whichever fits the
            // day.
            setPaused(true);
            const bool blitz = blitzDay();
            m_sprites.showPageChild(Page::miniMenu, "MMblitzbtn", blitz);
            m_sprites.showPageChild(Page::miniMenu, "MMCalendar", !blitz);
            m_sprites.enablePageButton(Page::miniMenu, blitz ? "MMblitzbtn" : "MMCalendar");
            m_sprites.showPage(Page::miniMenu);
        }
    } else if (is("MMContinue")) {
        playDaySound(dayTable.sounds.click);
        m_sprites.hidePage(Page::miniMenu);
        setPaused(false);
    } else if (is("GSHTPPlay")) {
        playDaySound(dayTable.sounds.click);
        m_sprites.hidePage(Page::howToPlay);
        m_sprites.showChild("blackdrop", false);
        setPaused(false);
        // showOpeningPage returned before scheduling this step, so leaving the page has to do it.
        m_sprites.schedule(dayTable.openingDelay, dayTable.openingStep);
    } else if (is("HContinue")) {
        closeHintsPage();
    } else if (is("buttonhint")) {
        useHint();
    } else if (is("RCContinue")) {
        playDaySound(dayTable.sounds.click);
        // The passed and the failed page share this command, so both are hidden, whichever was
        // showing.
        m_sprites.hidePage(Page::roundComplete);
        m_sprites.hidePage(Page::roundFail);
        m_sprites.showChild("blackdrop", false);
        m_sprites.endShopDay(false);
    } else if (is("RFReplay")) {
        playDaySound(dayTable.sounds.click);
        m_sprites.hidePage(Page::roundFail);
        m_sprites.showChild("blackdrop", false);
        m_sprites.replayDay();
    } else {
        m_sprites.otherCommand(pending);
    }
}

void ShopDaySteps::handleStep(const lang::String& label)
{
    // The null test is needed for musicStep, which a game may leave out; its branch then matches
    // no label.
    auto is = [&label](const char* text) { return text && label.equalsIgnoreCase(text); };
    if (is("bogusClickExpiry")) {
        m_state.forgetWrongClick();
    } else if (is("bogusClickLockoutExpiry")) {
        if (m_state.endLockout())
            m_sprites.hideNoGo();
    } else if (is("endLevel")) {
        // Both the clock running out and the last served customer arrive here; abandoning does not
        // come through this step.
        endDay(false);
    } else if (is("enableHint")) {
        changeHints(0);
    } else if (is(dayTable.openingStep)) {
        startOpeningSound();
    } else if (is(dayTable.musicStep)) {
        startMusic();
    } else {
        m_sprites.otherStep(label);
    }
}

} // namespace larder_shared
