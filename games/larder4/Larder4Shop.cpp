// A shop level: its construction, record tables, set-up and level start,
// and its per-step update and clock. Its customers, presses, result and
// scheduled steps have files of their own (Larder4Shop*.cpp).
#include "games/larder4/Larder4Shop.h"

#include "games/larder4/AmbientButterfly.h"
#include "games/larder4/Larder4Canvas.h"
#include "games/larder4/ProgressRecord.h"
#include "games/larder4/RoadMap.h"
#include "games/larder_shared/Completion.h"
#include "games/larder_shared/RainSprite.h"
#include "oldengine/lang/ObjectLock.h"
#include "oldengine/lang/ResourceString.h"
#include "oldengine/sprite/AnimateSprite.h"
#include "oldengine/sprite/ButtonMixin.h"
#include "oldengine/sprite/ExplosionSpritePSX.h"
#include "oldengine/sprite/NewFontSprite.h"
#include "oldengine/sprite/RadialSpritePSX.h"
#include "oldengine/sprite/SpriteValues.h"
#include "oldengine/window/Cursor.h"
#include "oldengine/window/Event.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace larder4 {

using lang::withNumber;
using larder_shared::clearCompletion;
using larder_shared::setCompletion;

// Sets up one shop level and runs it. startLevel wipes the last play, shows what is still to be
// found, fills the item table and starts the clock; update then moves the level on step by step
// until clockSecond finds no time left and schedules the end. Level and canvas share the progress
// record: its visit separates blitz (0) from normal visits, and a bonusShop of 17 to 32 turns the
// level into a bonus level without customers. Both therefore have to be right before the item
// table is built.
Larder4Shop::Larder4ShopClass larder4ShopClass;

Larder4Shop::Larder4Shop() : ShopScene(larder_shared::kLarder4Shop)
{
    explosion = new sprite::ExplosionSpritePSX(75);
    addNamedSprite("", explosion);
    // Gives up the constructor's own reference once the sprite is added, so the pointer is good
    // only while the sprite stays among the children.
    explosion->release();
}

Larder4Shop::~Larder4Shop() = default;

bool Larder4Shop::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "Larder4Shop") || DialogSprite::isInstanceOf(className);
}

Larder4Canvas* Larder4Shop::canvas() const { return Larder4Canvas::instance(); }

ProgressRecord& Larder4Shop::record() const { return Larder4Canvas::record(); }

int32_t Larder4Shop::visit() const { return record().visit; }

int32_t Larder4Shop::dayNumber() const { return visit(); }

// Decided by the record and not by levelNumber, so bonusShop must be set before the level starts
// and cleared when bonus play ends.
bool Larder4Shop::isBonusLevel() const { return record().bonusShop >= 17 && record().bonusShop <= 32; }

bool Larder4Shop::bonusIn(int32_t first, int32_t last) const
{
    return record().bonusShop >= first && record().bonusShop <= last;
}

// The row used for the record's per-level tables and the item texts. Level numbers start at 1, so
// users of the tables subtract one.
int32_t Larder4Shop::tableLevel() const { return isBonusLevel() ? record().bonusShop : levelNumber; }

namespace {

using ItemTags = int16_t[ProgressRecord::kLevels][ProgressRecord::kItems];

// The level's entry of a per-item table; null outside it.
int16_t* levelTag(ItemTags& tags, int32_t level, int32_t index)
{
    // Level 1 with index 0 is the first entry. Callers have to test for null, since an index
    // outside the table is answered that way and not reported.
    if (index < 0 || index >= ProgressRecord::kItems || level < 1 || level > ProgressRecord::kLevels)
        return nullptr;
    return &tags[level - 1][index];
}

} // namespace

int16_t* Larder4Shop::tagA(int32_t index) { return levelTag(record().itemTagsA, tableLevel(), index); }

int16_t* Larder4Shop::tagB(int32_t index) { return levelTag(record().itemTagsB, tableLevel(), index); }

std::vector<ShopItemSprite*> Larder4Shop::itemsTopDown()
{
    std::vector<ShopItemSprite*> items;
    lang::ObjectLock hold(&children, true);
    // Walks from the last child to the first, because later children lie on top.
    for (int32_t i = children.count() - 1; i >= 0; --i)
        if (auto* item = dynamic_cast<ShopItemSprite*>(childAtIndex(i)))
            items.push_back(item);
    return items;
}

// Set-up and level start.

void Larder4Shop::setNameTable(sprite::DataLoader* loader)
{
    // The base goes first, as the steps after it look sprites up by name.
    ShopScene::setNameTable(loader);
    hints.setTwinkles(twinkles);
    for (const char* hidden : {"Twinkles", "hintexplosion", "fireflyspotlight", "licenseexplosion"})
        setChildShown(hidden, false);
    collectibles.placeFireflies();
    auto* magnetSprite = dynamic_cast<sprite::AnimateSprite*>(sprite("magnetPickUp"));
    if (magnetSprite)
        magnetSprite->setFrame(0);
    magnet.setSprite(magnetSprite);
}

void Larder4Shop::setVisible(bool flag)
{
    if (!flag) {
        clearItemTable();
        if (confetti) {
            removeSprite(confetti);
            // Cleared so that hiding the level a second time does not remove the sprite again.
            confetti = nullptr;
        }
        magnet.stopSound();
    }
    DialogSprite::setVisible(flag);
}

void Larder4Shop::resetLevelState(int32_t visitNumber)
{
    itemCount = 0;
    // Written to the record before the rest of the start, because visit() reads it from there.
    record().visit = visitNumber;
    jarOpened = 0;
    wrongClickSeen = false;
    resetClicks();
    resetCustomers();
    resetHintCounts();
    servedOnOneHint = 0;
    thermometerServed = 0;
    oneHintTrophyShown = false;
    thermometerTrophyShown = false;
    magnetUses = 0;
    piecesPlaced = 0;
    spotlightLit = false;
    magnetActive = false;
    newRecord = false;
    for (int32_t slot = 0; slot < kSlots; ++slot)
        if (customers[size_t(slot)])
            releaseCustomer(customers[size_t(slot)]);
    forgetMissing();
    magnet.reset();
    bonus.dropCarried();
    bonus.fadingPreview = nullptr;
    collectibles.removeButterflies();
}

void Larder4Shop::showCollectibles()
{
    const int32_t level = tableLevel();
    // In blitz nothing counts as found, so every collectible is out again whatever the record
    // says.
    const bool kept = visit() != 0 && level >= 1 && level <= ProgressRecord::kLevels;
    ProgressRecord& r = record();
    for (int32_t n = 1; n <= 5; ++n) {
        if (auto* hint = dynamic_cast<ShopItemSprite*>(sprite(withNumber("hint_", n)))) {
            hint->setLabel(withNumber("hint_", n));
            ++itemCount;
            // For hint_3 on level 5 this reads hintFound[4][2].
            const bool found = kept && r.hintFound[level - 1][n - 1];
            hint->setVisible(!found);
            if (!found)
                ++hintsInScene;
        }
        if (auto* bonus = dynamic_cast<ShopItemSprite*>(sprite(withNumber("bonus_", n)))) {
            bonus->setLabel(withNumber("bonus_", n));
            bonus->setVisible(false);
        }
    }
    for (int32_t n = 1; n <= 2; ++n)
        if (auto* thermometer = dynamic_cast<ShopItemSprite*>(sprite(withNumber("therm_", n)))) {
            thermometer->setLabel(withNumber("therm_", n));
            ++itemCount;
            thermometer->setVisible(!(kept && r.thermometerFound[level - 1][n - 1]));
        }
}

void Larder4Shop::startLevel(int32_t visitNumber)
{
    // A level left while paused is released first, so that the new play does not begin frozen.
    if (paused)
        setPaused(false, true);
    resetLevelState(visitNumber);
    Larder4Canvas* c = canvas();
    ProgressRecord& r = record();
    const bool bonusLevel = isBonusLevel();

    if (bonusLevel) {
        // A bonus level counts ten collected things in place of customers.
        customersTotal = 10;
        if (sprite::SpriteBase* jar = sprite("fireflyjar")) {
            // The jar is drawn faint, 60 instead of 128, for bonus levels 17 and 19.
            const int32_t tripBonus = c ? c->currentPositionShop() : 0;
            jar->setAlphaBalance(tripBonus == 17 || tripBonus == 19 ? 60 : 128);
            jar->setVisible(true);
        }
        if (isBuildIt())
            if (sprite::SpriteBase* complete = sprite("completeobject"))
                complete->setColorBalance(128, 64, 64, 64);
    }

    // Must be zeroed before showCollectibles, which adds one for each hint still to be found.
    hintsInScene = 0;
    for (const char* hidden : {"Twinkles", "pauseScreen", "noGoCursor", "lowtime", "blackdrop"})
        setChildShown(hidden, false);
    if (sprite::SpriteBase* lowTime = sprite("lowtime"))
        lowTime->setAlphaBalance(0);
    if (c)
        c->hideLevelTitles();

    if (bonusLevel) {
        if (sprite::SpriteBase* collected = sprite("numCollectOf")) {
            setNumber(collected, 0);
            collected->setVisible(true);
        }
        if (sprite::SpriteBase* total = sprite("numCollectTotal")) {
            setNumber(total, customersTotal);
            total->setVisible(true);
        }
        collectibles.addButterflies();
        setChildShown("fireflyjarexplosion", false);
        // The kind of level is part of the loop condition, so on other levels the body does not
        // run at all. The ten items, 0 to 9, match the total of ten set above.
        for (int32_t n = 0; n <= 9 && (isBuildIt() || isMoveIt()); ++n)
            setChildShown(withNumber("item_", n), true);
        for (int32_t n = 1; n <= 10 && isFindIt(); ++n)
            setChildShown(withNumber("crossOut", n), false);
    }

    for (const char* star : {"bronzeStar", "silverStar", "goldStar", "particleStar"})
        for (int32_t n = 1; n <= 5; ++n)
            setChildShown(withNumber(star, n), false);
    if (!bonusLevel) {
        for (int32_t n = 1; n <= 15; ++n)
            setChildShown(withNumber("star", n), false);
        Customer::reloadTemplateImages();
    }

    showCollectibles();

    // Every start of level 1, a replay too, brings a new shower.
    if (levelNumber == 1)
        scenery.confettiShower();

    if (levelNumber == 2)
        scenery.startGrass();

    hintTutorialActive = false;
    if (levelNumber == 2 && sprite("hint_popup_bubble")) {
        setChildShown("hint_popup_bubble", false);
        paused = false;
    }
    if (!bonusLevel) {
        // Reads the visibility that showCollectibles has just set, so it cannot move ahead of that
        // call.
        bool anyHint = false;
        for (int32_t n = 1; n <= 5; ++n)
            if (sprite::SpriteBase* hint = sprite(withNumber("hint_", n)))
                anyHint = anyHint || hint->isVisible();
        setChildShown("morehints", anyHint);
    }

    if (auto* plate = dynamic_cast<ShopItemSprite*>(sprite("license"))) {
        const int32_t level = tableLevel();
        const bool found =
            visit() != 0 && level >= 1 && level <= ProgressRecord::kLevels && r.licencePlateFound[level - 1];
        ++itemCount;
        // Size, place and opacity are put back, whatever the last play left them at.
        plate->setUniformScale(1.0);
        plate->moveHome();
        plate->setAlphaBalance(128);
        plate->setVisible(!found);
    }
    for (int32_t n = 1; n <= 3; ++n)
        if (auto* squirrel = dynamic_cast<ShopItemSprite*>(sprite(withNumber("squirrel_", n)))) {
            const int32_t level = tableLevel();
            const bool found =
                visit() != 0 && level >= 1 && level <= ProgressRecord::kLevels && r.squirrelFound[level - 1][n - 1];
            squirrel->setLabel(withNumber("squirrel_", n));
            ++itemCount;
            squirrel->setVisible(!found);
        }

    setDayMix(visitNumber);
    // The order matters: showItemCopies walks the entries that buildItemTable has just made.
    buildItemTable();
    showItemCopies();

    startClock(isBlitz());
    for (int32_t n = 0; n <= 9 && isCollectIt(); ++n)
        setChildShown(withNumber("item_", n) + "_preview", false);
    foundSomething();
    customersAtOnce = bonusLevel ? 0 : kSlots;

    if (isBlitz()) {
        startBlitz(int32_t(itemNames.size()));
        // Blitz passes null here, while a normal level hands over the record's own store of hints.
        startHints(true, nullptr);
        setNumber(sprite("numcur"), customersServed);
        setNumber(sprite("numgoal"), customersGoal);
        for (const char* shown : {"blitzmenucover", "numcur", "numgoal"})
            setChildShown(shown, true);
    } else {
        if (!bonusLevel) {
            setChildShown("blitzmenucover", false);
            startHints(false, &r.hintsHeld);
        }
        setChildShown("numcur", false);
        setChildShown("numgoal", false);
    }
    // Copied only now, when the branches above have finished setting up the level's totals.
    customersRemaining = customersTotal;
    showClock();

    if (!bonusLevel) {
        // May open a tutorial dialog; startLevelNamed looks for one afterwards and then leaves the
        // level paused.
        openLevelIntro();
        if (c)
            c->preloadSound(levelMusic());
        changeHints(0);
        setButtonState(sprite("buttonhint"), sprite::ButtonMixin::disabled);
    }
    // Until this is cleared, update does not run the clock or let customers in.
    levelOver = false;
    if (isFindIt())
        bonus.fillFindList();
    if (levelNumber == 2 && visitNumber == 1 && c && c->roadMap)
        c->roadMap->showMiles();
    if (!bonusLevel)
        scenery.startLevelLoop();
    setChildrenPaused(false);
    schedule(10, "Initialize ambients");
}

void Larder4Shop::buildItemTable()
{
    clearItemTable();
    const int32_t level = tableLevel();
    const bool pieces = isBuildIt() || isMoveIt();
    // Build, move and collect levels number their items from 0 and the others from 1, so ten items
    // are 0 to 9 or 1 to 10.
    const int32_t first = pieces || isCollectIt() ? 0 : 1;
    for (int32_t n = first; n < first + shopTable.itemNumbers; ++n) {
        const lang::String itemName = withNumber("item_", n);
        auto* registered = dynamic_cast<ShopItemSprite*>(sprite(itemName));
        if (registered)
            registered->setLabel(itemName);
        if (pieces) {
            const lang::String pieceName = itemName + "_piece";
            // On these levels the piece takes the item's place in the table. If there is no such
            // piece, the cast gives null and the number is skipped.
            registered = dynamic_cast<ShopItemSprite*>(sprite(pieceName));
            if (registered)
                registered->setLabel(pieceName);
        }
        if (!registered)
            continue;
        // Item number 12 on level 5 takes its text from "ITEM_5_12".
        const lang::String text =
            lang::getResourceString(lang::String("ITEM_") + level + "_" + registered->itemNumber());
        bool created = false;
        addItemCopy(text, registered, n - 1, created);
        if (created) {
            registered->setVisible(false);
            // Home is recorded only once; otherwise a piece moved in an earlier play would take
            // its new place for home.
            if (!registered->homeSet)
                registered->setHome();
        }
        registered->setLabel(registered->name);
        // Set from the item number and not counted up, so a gap in the numbers does not lower it:
        // a last item 12 gives 13.
        itemCount = n + 1;
    }
    loadReplayList();
}

void Larder4Shop::loadReplayList()
{
    if (isBonusLevel() || isBlitz())
        return;
    const int32_t level = tableLevel();
    Larder4Canvas* c = canvas();
    // The visit comes from the road map's count, and 0 without a map makes the range check below
    // turn it away.
    const int32_t v = c && c->roadMap ? c->roadMap->visitOf(level) : 0;
    if (v < 1 || v > ProgressRecord::kVisits || level < 1 || level > ProgressRecord::kLevels)
        return;
    // The stored requests are used only if some item carries this visit in its A tag. For visit 2
    // that means a tag of 2, and the row read is [level - 1][1].
    bool asked = false;
    for (int32_t i = 0; i < std::min(itemCount, ProgressRecord::kItems); ++i)
        asked = asked || record().itemTagsA[level - 1][i] == v;
    if (!asked)
        return;
    loadReplayRow(record().visitRequests[level - 1][v - 1]);
}

void Larder4Shop::showItemCopies()
{
    for (ShopItem* item : items()) {
        int32_t found = 0;
        for (SpriteRec* rec : item->sprites)
            if (int16_t* tag = tagB(rec->index); tag && *tag)
                ++found;
        // Tagged copies are hidden only when some but not all are tagged. With one of three
        // tagged, two are shown; with all three tagged, all three come back, so the item can still
        // be asked for.
        const bool someFound = found > 0 && found < int32_t(item->sprites.size()) && visit() != 0;
        for (SpriteRec* rec : item->sprites) {
            if (someFound) {
                int16_t* tag = tagB(rec->index);
                rec->sprite->setVisible(!(tag && *tag));
                continue;
            }
            rec->sprite->setVisible(true);
            if (isBuildIt() || isMoveIt())
                rec->sprite->moveHome();
        }
    }
    // Bonus level 20 needs two adjustments: one piece is drawn very faint, and another is put
    // below the top bar so that the bar covers it.
    if (isBonusLevel() && record().bonusShop == 20) {
        if (sprite::SpriteBase* piece = sprite("item_3_piece"))
            piece->setAlphaBalance(25);
        if (sprite::SpriteBase* piece = sprite("item_0_piece"))
            if (sprite::SpriteBase* bar = sprite("topuibar"))
                insertSpriteBelow(piece, bar);
    }
    const int32_t level = tableLevel();
    const bool magnetFound = level >= 1 && level <= ProgressRecord::kLevels && record().magnetFound[level - 1];
    // Blitz shows the magnet even if the record has it as found.
    if (sprite::SpriteBase* magnet = sprite("magnet"))
        magnet->setVisible(visit() == 0 || !magnetFound);
    magnetActive = false;
}

// Per-step update and clock.

bool Larder4Shop::update(int32_t frame, util::RectangleNM& dirtyRect, util::Region* screenArea)
{
    if (!visible)
        return DialogSprite::update(frame, dirtyRect, screenArea);
    // Pause, the end of the level and the hint tutorial all freeze scenery, arrivals and clock
    // together.
    if (!paused && !levelOver && !hintTutorialActive) {
        scenery.step();
        // Zero means not opened; once set, the value counts steps from there.
        if (jarOpened > 0)
            ++jarOpened;
        if (!isBonusLevel())
            arrivals();
        if (secondPassed())
            clockSecond();
        customerArrivalSteps();
    }
    // Outside the freeze, so customers who are leaving are removed even while the level stands
    // still.
    removeLeavingCustomers();
    return DialogSprite::update(frame, dirtyRect, screenArea);
}

void Larder4Shop::arrivals()
{
    const bool due = customerDue();
    int32_t slot = -1;
    // addCustomer reports the slot through its argument; it starts at -1, so that no slot is
    // raised unless one was filled.
    if (due && addCustomer(slot) && slot >= 0)
        raiseCustomer(slot);
}

void Larder4Shop::customerArrivalSteps()
{
    for (Customer* customer : customers)
        if (customer && Larder4Canvas::spriteBottom(customer) < 560)
            customer->startBinoculars();
}

void Larder4Shop::clockSecond()
{
    // Drawn before the test, so the display reaches zero when the level ends.
    showClock();
    if (timeLeft == 0) {
        // Stops further clock seconds through the test in update, so this ending is scheduled
        // once.
        levelOver = true;
        if (!isBonusLevel())
            setButtonState(sprite("buttonhint"), sprite::ButtonMixin::disabled);
        stopSound(56);
        playSound(57);
        magnet.stop();
        // This extra sound is for a missed goal only.
        if (customersServed < customersGoal)
            playSound(18);
        schedule(isBuildIt() ? 52 : 25, "endLevel");
        return;
    }
    lowTimeWarnings();
    // On level 2 the tutorial comes at 240 seconds left, or earlier if the player idles, until the
    // record notes it as shown.
    if (timeLeft == 240 && levelNumber == 2 && !record().hintTutorialShown)
        intro.showHintTutorial();
    if (isBonusLevel()) {
        // Bonus levels keep their own idle count: with an interval of 30, the thirtieth second
        // gives a hint and the count starts again.
        if (++idleSeconds >= autoHintInterval) {
            hints.giveAutoHint();
            idleSeconds = 0;
        }
    } else if (idle.second()) {
        if (levelNumber == 2 && !record().hintTutorialShown) {
            intro.showHintTutorial();
        } else if (customersServed < customersGoal) {
            ++autoHints;
            idle.sparkled();
            hints.giveAutoHint();
        }
    }
    // The time runs down, so this also catches a mark already passed. event() has to set a lower
    // mark, or it would run every second.
    if (timeLeft <= nextSceneryEvent)
        scenery.event();
}

} // namespace larder4
