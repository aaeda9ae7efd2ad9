#include "games/larder4/Larder4Shop.h"

#include "games/larder4/AmbientButterfly.h"
#include "games/larder4/Larder4Canvas.h"
#include "games/larder4/ProgressRecord.h"
#include "games/larder4/RoadMap.h"
#include "games/larder4/TrophyRules.h"
#include "games/larder_shared/Completion.h"
#include "games/larder_shared/RainSprite.h"
#include "oldengine/lang/ObjectLock.h"
#include "oldengine/lang/ResourceString.h"
#include "oldengine/sprite/AnimateSprite.h"
#include "oldengine/sprite/ButtonMixin.h"
#include "oldengine/sprite/ExplosionSpritePSX.h"
#include "oldengine/sprite/NewFontSprite.h"
#include "oldengine/sprite/NumberSprite.h"
#include "oldengine/sprite/RadialSpritePSX.h"
#include "oldengine/sprite/ReferenceHold.h"
#include "oldengine/sprite/SpriteValues.h"
#include "oldengine/window/Cursor.h"
#include "oldengine/window/Event.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace larder4 {

using larder_shared::clearCompletion;
using larder_shared::completionText;
using larder_shared::setCompletion;

Larder4Shop::Larder4ShopClass larder4ShopClass;

namespace {

// Scheduled steps whose whole effect is hiding one sprite.
struct HideStep {
    const char* label;
    const char* spriteName;
};
constexpr HideStep kHideSteps[] = {
    {"Hide thrown fish", "thrownfish"},
    {"Hide cruise ship", "cruiseship"},
    {"Hide lightning", "alamolightning"},
    {"Hide reverse lightning", "alamolightningreverse"},
    {"Hide barrel dropping", "barreldropping"},
    {"Hide guitar dropping", "guitardropping"},
    {"Hide blimp", "blimp"},
    {"Reset far cloud", "farcloud"},
    {"Reset close cloud", "closecloud"},
};

bool startsWith(const lang::String& text, const char* prefix) { return text.startsWith(prefix); }

// The decimal number after the prefix (atol: 0 when there is none).
int32_t numberAfter(const lang::String& text, const char* prefix)
{
    return int32_t(std::atol(text.c_str() + std::strlen(prefix)));
}

using lang::withNumber;

} // namespace

Larder4Shop::Larder4Shop() : ShopScene(larder_shared::kLarder4Shop)
{
    explosion = new sprite::ExplosionSpritePSX(75);
    addNamedSprite("", explosion);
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

bool Larder4Shop::isBonusLevel() const { return record().bonusShop >= 17 && record().bonusShop <= 32; }

bool Larder4Shop::bonusIn(int32_t first, int32_t last) const
{
    return record().bonusShop >= first && record().bonusShop <= last;
}

int32_t Larder4Shop::tableLevel() const { return isBonusLevel() ? record().bonusShop : levelNumber; }

int16_t* Larder4Shop::tagA(int32_t index)
{
    const int32_t level = tableLevel();
    if (index < 0 || index >= ProgressRecord::kItems || level < 1 || level > ProgressRecord::kLevels)
        return nullptr;
    return &record().itemTagsA[level - 1][index];
}

int16_t* Larder4Shop::tagB(int32_t index)
{
    const int32_t level = tableLevel();
    if (index < 0 || index >= ProgressRecord::kItems || level < 1 || level > ProgressRecord::kLevels)
        return nullptr;
    return &record().itemTagsB[level - 1][index];
}

std::vector<ShopItemSprite*> Larder4Shop::itemsTopDown()
{
    std::vector<ShopItemSprite*> items;
    lang::ObjectLock hold(&children, true);
    for (int32_t i = children.count() - 1; i >= 0; --i)
        if (auto* item = dynamic_cast<ShopItemSprite*>(childAtIndex(i)))
            items.push_back(item);
    return items;
}

// Set-up and level start.

void Larder4Shop::setNameTable(sprite::DataLoader* loader)
{
    DialogSprite::setNameTable(loader);
    clearItemTable();
    if (auto* clock = dynamic_cast<sprite::NumberSprite*>(sprite("numtimeleft"))) {
        clock->addKind(sprite::NumberSprite::kindClock);
        clock->colonWidth = 1;
        clock->setMinDigits(3);
    }
    twinkles = sprite("Twinkles");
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
            confetti = nullptr;
        }
        magnet.stopSound();
    }
    DialogSprite::setVisible(flag);
}

void Larder4Shop::resetLevelState(int32_t visitNumber)
{
    itemCount = 0;
    record().visit = visitNumber;
    jarOpened = 0;
    wrongClickSeen = false;
    wrongClicks = 0;
    lockedOut = false;
    lockouts = 0;
    replayActive = false;
    replayListCount = 0;
    replayList.clear();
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
    const bool kept = visit() != 0 && level >= 1 && level <= ProgressRecord::kLevels;
    ProgressRecord& r = record();
    for (int32_t n = 1; n <= 5; ++n) {
        if (auto* hint = dynamic_cast<ShopItemSprite*>(sprite(withNumber("hint_", n)))) {
            hint->setLabel(withNumber("hint_", n));
            ++itemCount;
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
    if (paused)
        setPaused(false, true);
    resetLevelState(visitNumber);
    Larder4Canvas* c = canvas();
    ProgressRecord& r = record();
    const bool bonusLevel = isBonusLevel();

    customersGoal = 10;
    customersTotal = bonusLevel ? 10 : kShopCustomers;
    if (bonusLevel) {
        if (sprite::SpriteBase* jar = sprite("fireflyjar")) {
            const int32_t tripBonus = c ? c->currentPositionShop() : 0;
            jar->setAlphaBalance(tripBonus == 17 || tripBonus == 19 ? 60 : 128);
            jar->setVisible(true);
        }
        if (isBuildIt())
            if (sprite::SpriteBase* complete = sprite("completeobject"))
                complete->setColorBalance(128, 64, 64, 64);
    }

    customersServed = customersSpawned = hintsUsed = autoHints = hintsFound = 0;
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
    buildItemTable();
    showItemCopies();

    frameInSecond = 0;
    nextCustomerDelay = 50;
    timeLeft = 300;
    for (int32_t n = 0; n <= 9 && isCollectIt(); ++n)
        setChildShown(withNumber("item_", n) + "_preview", false);
    foundSomething();
    customersAtOnce = bonusLevel ? 0 : kSlots;

    if (isBlitz()) {
        customersGoal = customersTotal = int32_t(itemNames.size());
        timeLeft = 30000;
        blitzHints = 0;
        setNumber(sprite("numcur"), customersServed);
        setNumber(sprite("numgoal"), customersGoal);
        for (const char* shown : {"blitzmenucover", "numcur", "numgoal"})
            setChildShown(shown, true);
        blitzOrder.clear();
        for (int32_t i = 0; i < customersGoal; ++i)
            blitzOrder.push_back(i);
    } else {
        if (!bonusLevel) {
            setChildShown("blitzmenucover", false);
            if (r.hintsHeld <= 0)
                r.hintsHeld = 1;
        }
        setChildShown("numcur", false);
        setChildShown("numgoal", false);
    }
    customersRemaining = customersTotal;
    showClock();

    if (!bonusLevel) {
        openLevelIntro();
        if (c)
            c->preloadSound(levelMusic());
        changeHints(0);
        setButtonState(sprite("buttonhint"), sprite::ButtonMixin::disabled);
    }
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
    const int32_t first = pieces || isCollectIt() ? 0 : 1;
    for (int32_t n = first; n < first + shopTable.itemNumbers; ++n) {
        const lang::String itemName = withNumber("item_", n);
        auto* registered = dynamic_cast<ShopItemSprite*>(sprite(itemName));
        if (registered)
            registered->setLabel(itemName);
        if (pieces) {
            const lang::String pieceName = itemName + "_piece";
            registered = dynamic_cast<ShopItemSprite*>(sprite(pieceName));
            if (registered)
                registered->setLabel(pieceName);
        }
        if (!registered)
            continue;
        const lang::String text =
            lang::getResourceString(lang::String("ITEM_") + level + "_" + registered->itemNumber());
        bool created = false;
        addItemCopy(text, registered, n - 1, created);
        if (created) {
            registered->setVisible(false);
            if (!registered->homeSet)
                registered->setHome();
        }
        registered->setLabel(registered->name);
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
    const int32_t v = c && c->roadMap ? c->roadMap->visitOf(level) : 0;
    if (v < 1 || v > ProgressRecord::kVisits || level < 1 || level > ProgressRecord::kLevels)
        return;
    bool asked = false;
    for (int32_t i = 0; i < std::min(itemCount, ProgressRecord::kItems); ++i)
        asked = asked || record().itemTagsA[level - 1][i] == v;
    if (!asked)
        return;
    loadReplayRow(record().visitRequests[level - 1][v - 1]);
}

void Larder4Shop::showItemCopies()
{
    for (auto& entry : itemTable) {
        ShopItem* item = entry.second;
        int32_t found = 0;
        for (SpriteRec* rec : item->sprites)
            if (int16_t* tag = tagB(rec->index); tag && *tag)
                ++found;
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
    if (isBonusLevel() && record().bonusShop == 20) {
        if (sprite::SpriteBase* piece = sprite("item_3_piece"))
            piece->setAlphaBalance(25);
        if (sprite::SpriteBase* piece = sprite("item_0_piece"))
            if (sprite::SpriteBase* bar = sprite("topuibar"))
                insertSpriteBelow(piece, bar);
    }
    const int32_t level = tableLevel();
    const bool magnetFound = level >= 1 && level <= ProgressRecord::kLevels && record().magnetFound[level - 1];
    if (sprite::SpriteBase* magnet = sprite("magnet"))
        magnet->setVisible(visit() == 0 || !magnetFound);
    magnetActive = false;
}

// Per-step update and clock.

bool Larder4Shop::update(int32_t frame, util::RectangleNM& dirtyRect, util::Region* screenArea)
{
    if (!visible)
        return DialogSprite::update(frame, dirtyRect, screenArea);
    if (!paused && !levelOver && !hintTutorialActive) {
        scenery.step();
        if (jarOpened > 0)
            ++jarOpened;
        if (!isBonusLevel())
            arrivals();
        if (secondPassed())
            clockSecond();
        customerArrivalSteps();
    }
    removeLeavingCustomers();
    return DialogSprite::update(frame, dirtyRect, screenArea);
}

void Larder4Shop::arrivals()
{
    const bool due = customerDue();
    int32_t slot = -1;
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
    showClock();
    if (timeLeft == 0) {
        levelOver = true;
        if (!isBonusLevel())
            setButtonState(sprite("buttonhint"), sprite::ButtonMixin::disabled);
        stopSound(56);
        playSound(57);
        magnet.stop();
        if (customersServed < customersGoal)
            playSound(18);
        schedule(isBuildIt() ? 52 : 25, "endLevel");
        return;
    }
    lowTimeWarnings();
    if (timeLeft == 240 && levelNumber == 2 && !record().hintTutorialShown)
        intro.showHintTutorial();
    if (isBonusLevel()) {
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
    if (timeLeft <= nextSceneryEvent)
        scenery.event();
}

// Customers.

bool Larder4Shop::addCustomer(int32_t& slot)
{
    slot = -1;
    setNextArrivalDelay();
    if (countCustomers() >= customersAtOnce || customersSpawned >= customersTotal || itemNames.empty())
        return false;
    auto* customer = new Customer(0);
    customer->owner = this;
    customer->setVisible(true);
    chooseRequest(customer);
    customer->showRequest();
    ++customersSpawned;
    if (customersSpawned == customersAtOnce)
        changeHints(0);
    if (sprite::SpriteBase* menu = sprite("buttonmenu"))
        insertSpriteBelow(customer, menu);
    else
        bringToFront(customer);
    slot = freeSlot();
    if (slot < 0) {
        customer->setVisible(false);
        leavingCustomers.push_back(customer);
        return true;
    }
    customers[size_t(slot)] = customer;
    customer->setPosition(kSlotLeft + kSlotWidth * slot, kArrivalY);
    if (customersSpawned > 5)
        playSound(slot + 1);
    slideCustomersIn();
    return true;
}

int16_t* Larder4Shop::dayRequests()
{
    const int32_t v = visit();
    const int32_t level = tableLevel();
    if (isBonusLevel() || v < 1 || v > ProgressRecord::kVisits || level < 1 || level > ProgressRecord::kLevels)
        return nullptr;
    return record().visitRequests[level - 1][v - 1];
}

void Larder4Shop::raiseCustomer(int32_t slot)
{
    Customer* customer = customers[size_t(slot)];
    if (!customer)
        return;
    if (slot < kSlots - 1)
        setCompletion(customer, this, "Add customer top of Zorder");
    else
        schedule(2, "Reorder all customer bubbles");
}

void Larder4Shop::hideCustomers()
{
    for (Customer* customer : customers)
        if (customer)
            customer->setVisible(false);
}

int32_t Larder4Shop::customerWanting(sprite::SpriteBase* item)
{
    if (isFindIt() || isCollectIt())
        return kAnyone;
    for (int32_t slot = 0; slot < kSlots; ++slot)
        if (Customer* customer = customers[size_t(slot)]; customer && customer->wantsItem(item))
            return slot;
    return -1;
}

void Larder4Shop::foundSomething()
{
    idle.found();
    idleSeconds = 0;
    autoHintInterval = 30;
}

void Larder4Shop::serveItem(ShopItemSprite* item)
{
    wrongClicks = 0;
    foundSomething();
    if (twinkles)
        twinkles->setVisible(false);
    if (sprite::SpriteBase* m = sprite("magnetPickUp"); m && m->isShowing())
        if (++magnetUses >= 5 || customersRemaining == 0) {
            magnet.resetTarget();
            magnet.stop();
        }
    schedule(isBlitz() ? 30 : 50, "enableHint");
    const int32_t slot = customerWanting(item);
    if (slot < 0 || slot >= kSlots)
        return;
    Customer* customer = customers[size_t(slot)];
    if (visit() != 0 && customer->hintHeld && ++servedOnOneHint == 5 && !record().trophies[3] && !oneHintTrophyShown) {
        oneHintTrophyShown = true;
        playSound(9);
        awardTrophy(3);
    }
    customer->itemFound(item);
    if (customer->toFind == 0)
        --customersRemaining;

    sprite::SpriteBase* flying = launchServedCopy(item, slot);
    playSound(15);
    playItemExplosion(flying->left() + flying->width() / 2 - 125, flying->top() + flying->height() / 2 - 125);
    item->setVisible(false);

    if (visit() == 0)
        return;
    for (auto& entry : itemTable)
        for (SpriteRec* rec : entry.second->sprites)
            if (rec->sprite == item)
                if (int16_t* found = tagB(rec->index))
                    *found = int16_t(visit());
}

void Larder4Shop::itemArrived(sprite::SpriteBase* clone, int32_t slot)
{
    Customer* customer = slot >= 0 ? customers[size_t(slot)] : nullptr;
    // The customer's thermometer goes off with the last delivery.
    const bool thermometer = customer && customer->thermometerOn;
    if (!deliverCopy(clone, slot))
        return;
    const bool blitz = isBlitz();
    if (!blitz && thermometer && ++thermometerServed == 5 && !record().trophies[0] && !thermometerTrophyShown) {
        thermometerTrophyShown = true;
        playSound(9);
        awardTrophy(0);
    }
    if (!blitz)
        shootStar(slot);
    ++customersServed;
    const int32_t v = visit();
    const int32_t level = tableLevel();
    if (!blitz && customersServed == kShopCustomers)
        hideCustomers();
    if (!isBonusLevel() && v >= 1 && v <= ProgressRecord::kVisits && level >= 1 && level <= ProgressRecord::kLevels) {
        int16_t& best = record().roundScores[level - 1][v - 1];
        best = int16_t(std::max<int32_t>(best, customersServed));
    }
    if (blitz)
        setNumber(sprite("numcur"), customersServed);
    const bool tutorialLevel = levelNumber == 2 || levelNumber == 3 || v == 4;
    if (customersServed == 11 && tutorialLevel && !record().hintTutorialShown)
        intro.showHintTutorial();
    if (customersServed == customersGoal)
        playSound(0);
    releaseCustomer(customer);
    if (customersServed >= customersTotal && !levelOver) {
        setButtonState(sprite("buttonhint"), sprite::ButtonMixin::disabled);
        levelOver = true;
        magnet.stop();
        if (Larder4Canvas* c = canvas())
            c->fadeSound(levelMusic(), 0, 75, 1);
        schedule(shopTable.endAfterLastSteps, "endLevel");
    }
}

// Stars and the result.

void Larder4Shop::endLevel()
{
    paused = true;
    Larder4Canvas* c = canvas();
    ProgressRecord& r = record();
    if (isBlitz()) {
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
        newRecord = c && c->keepBestBonusSeconds(r.bonusShop, 300 - timeLeft);
    }
    schedule(25, "Delay check trophies");
}

void Larder4Shop::showOnTop(sprite::DialogSprite* dialog)
{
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
    c->replayedWin = false;
    if (c->roadMap && c->roadMap->allStopsDone() && visit() != 0)
        record().visit = 1;
    scenery.stopLoops();
    stopSound(56);
    stopSound(levelNumber + 28);
    if (sprite::SpriteBase* lowTime = sprite("lowtime")) {
        lowTime->setAlphaDestination(0, 24, false);
        clearCompletion(lowTime);
    }
    for (Customer* customer : customers)
        if (customer)
            releaseCustomer(customer);
    c->fadeSound(levelMusic(), 0, 25, 1);
    c->hideLevelTitles();
    if (leaveAtOnce) {
        c->finishRound(true);
        c->setTimersPaused(false);
        return;
    }
    paused = true;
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
    const int32_t v = r.visit;
    if (v >= 1 && v <= ProgressRecord::kVisits && levelNumber >= 1 && levelNumber <= ProgressRecord::kLevels)
        r.visitPassed[levelNumber - 1][v - 1] = 1;
    const int32_t position = c->positionIndex();
    const int32_t shop = r.currentShop;
    // The stop table holds road positions 1-16 and shops 1-17.
    if (position >= 1 && position <= ProgressRecord::kPositions && shop >= 1 && shop <= 17) {
        uint8_t& done = r.stopDone[position - 1][shop - 1];
        if (done)
            c->replayedWin = true;
        done = 1;
    }
    if (r.position == r.furthestPosition) {
        ++r.stopIndex;
    } else {
        r.position = r.furthestPosition;
        r.visit = r.furthestVisit;
    }
    playSound(customersServed >= kShopCustomers ? 17 : 16);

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
        rating = customersServed >= 13 ? 2 : 1;
        for (const char* name : {"goodjobtitle", "RCReplay", "MMRoadmapgoodjob"})
            shown(name, true);
    }
    if (star)
        star->setFrame(rating - 1);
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
    if (customersRemaining == 0) {
        playSound(17);
        const int32_t position = c->positionIndex();
        if (position >= 1 && position <= ProgressRecord::kLevels) {
            uint8_t& done = r.positionDone[position - 1];
            c->firstWin = !done;
            if (done)
                c->replayedWin = true;
            done = 1;
            r.levelSeconds[position - 1] = 300 - timeLeft;
        }
        c->tripFinished = true;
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

// Input.

int32_t Larder4Shop::mousePressed(window::Event* event)
{
    if (!hittest(event->x, event->y))
        return 0;
    const int32_t r = DialogSprite::mousePressed(event);
    const int32_t lx = event->x - left();
    const int32_t ly = event->y - top();
    if (twinkles && twinkles->isVisible())
        twinkles->setVisible(false);
    auto pixelHit = [lx, ly](sprite::SpriteBase* s) {
        auto* item = dynamic_cast<ShopItemSprite*>(s);
        return item && item->isVisible() && item->hittestPixel(lx, ly, 1) ? item : nullptr;
    };
    const bool hintTutorialLevel = levelNumber == 2 && visit() == 1;
    if (hintTutorialLevel && hintTutorialActive) {
        if (ShopItemSprite* hint = pixelHit(sprite("hint_1"))) {
            setChildShown("hint_popup_bubble", false);
            hints.collectHint(hint);
        }
        return r;
    }
    if (sprite::SpriteBase* more = sprite("morehints"); more && more->isVisible() && more->hittest(lx, ly)) {
        if (levelNumber == 2 && !record().hintTutorialShown)
            intro.showHintTutorial();
        else
            intro.showGameHints();
    }
    // The top bar takes no clicks of the level.
    if (ly < 27)
        return r;
    constexpr int32_t handled = 3;
    if (paused || levelOver || lockedOut) {
        if (lockedOut)
            playSound(shopTable.wrongClickSound);
        if (sprite::SpriteBase* pause = sprite("pauseScreen"); pause && pause->isVisible())
            setPaused(false, false);
        return handled;
    }
    if (isBonusLevel()) {
        sprite::SpriteBase* spot = sprite("fireflyspotlight");
        if ((spotlightLit || (spot && spot->alphaBalance() > 0)) && jarOpened > 24)
            collectibles.scatterFireflies();
        for (AmbientButterfly* butterfly : butterflies)
            if (butterfly->isVisible() && butterfly->getBounds().contains(lx, ly))
                butterfly->startle();
    } else {
        if (sprite::SpriteBase* m = sprite("magnetPickUp"); m && m->isVisible())
            if (ShopItemSprite* item = magnet.press(lx, ly)) {
                sprite::ReferenceHold keep(item);
                serveItem(item);
                return handled;
            }
        if (sprite::SpriteBase* pickup = sprite("magnet"); pickup && pickup->isVisible() && pickup->hittest(lx, ly)
            && (visit() == 0 || customersServed < kShopCustomers)) {
            pickup->setVisible(false);
            magnet.pickUp(pickup->x(), pickup->y());
            return r;
        }
    }
    if (!isBonusLevel()) {
        bool hintHit = false;
        for (int32_t n = 1; n <= 5; ++n)
            if (ShopItemSprite* hint = pixelHit(sprite(withNumber("hint_", n)))) {
                if (hintTutorialLevel && !record().hintTutorialShown)
                    intro.showHintTutorial();
                hints.collectHint(hint);
                hintHit = true;
            }
        if (hintHit)
            return handled;
        if (ShopItemSprite* plate = pixelHit(sprite("license"))) {
            collectibles.findLicencePlate(plate);
            return handled;
        }
        bool squirrelHit = false;
        for (int32_t n = 1; n <= 3; ++n)
            if (ShopItemSprite* squirrel = pixelHit(sprite(withNumber("squirrel_", n)))) {
                collectibles.findSquirrel(squirrel);
                squirrelHit = true;
            }
        if (squirrelHit)
            return handled;
    } else {
        auto* jar = dynamic_cast<sprite::AnimateSprite*>(sprite("fireflyjar"));
        const bool jarHit = jarOpened == 0 && jar && jar->isVisible() && jar->hittestImage(lx, ly);
        autoHintInterval = 30;
        if (jarHit) {
            collectibles.openJar();
            return handled;
        }
        if (bonus.carriedPiece && bonus.dropOnPress(lx, ly)) {
            if (twinkles)
                twinkles->setVisible(false);
            return handled;
        }
    }
    int32_t result = r;
    if (!bonus.carriedPiece && pressItems(lx, ly, result))
        return result;
    if (!levelOver && !lockedOut && customersSpawned >= customersAtOnce)
        for (int32_t n = 1; n <= 2; ++n)
            if (ShopItemSprite* thermometer = pixelHit(sprite(withNumber("therm_", n)))) {
                hints.findThermometer(thermometer);
                return handled;
            }
    if (ly >= 31 && ly <= 514) {
        if (isBuildIt() && !bonus.carriedPiece && ly < 294 && lx > 480) {
            autoHintInterval = 15;
        } else {
            wrongClickSeen = true;
            playSound(shopTable.wrongClickSound);
            wrongClick(lx, ly);
        }
        return handled;
    }
    return r;
}

bool Larder4Shop::pressItems(int32_t lx, int32_t ly, int32_t& result)
{
    constexpr int32_t handled = 3;
    lang::ObjectLock hold(&children, true);
    for (int32_t i = children.count() - 1; i >= 0; --i) {
        auto* item = dynamic_cast<ShopItemSprite*>(childAtIndex(i));
        // Served copies on their way to a customer carry a completion text;
        // they are no longer part of the scene.
        if (!item || !item->isVisible() || item->completionCommand || !item->hittestPixel(lx, ly, 1))
            continue;
        sprite::ReferenceHold keep(item);
        if (isBuildIt() || isMoveIt()) {
            if (!bonus.pickUpPiece(item))
                continue;
            autoHintInterval = 30;
            return true;
        }
        if (isFindIt() || isCollectIt()) {
            if (sprite::SpriteBase* bar = sprite("ui_bar");
                isCollectIt() && bar && lx > 800 - bar->width() && ly < bar->height())
                return true;
            bonus.collectItem(item);
            result = handled;
            return true;
        }
        if (customerWanting(item) >= 0) {
            serveItem(item);
            result = handled;
            return true;
        }
    }
    return false;
}

int32_t Larder4Shop::mouseReleased(window::Event* event)
{
    if (isBonusLevel() && bonus.carriedPiece && bonus.dropOnRelease(event->x - left(), event->y - top()))
        return 1;
    return DialogSprite::mouseReleased(event);
}

bool Larder4Shop::mouseMoved(window::Event* event)
{
    const int32_t lx = event->x - left();
    const int32_t ly = event->y - top();
    if (visible) {
        followPointer(lx, ly);
        if (isBonusLevel())
            bonus.moveCarried(lx, ly);
        hints.pointerX = lx;
        hints.pointerY = ly;
        hints.updateThermometers(lx, ly);
        Larder4Canvas* c = canvas();
        if (magnetActive && !(c && c->hintsDialog && c->hintsDialog->isVisible()))
            magnet.pointerMoved(lx, ly);
    }
    return DialogSprite::mouseMoved(event);
}

int32_t Larder4Shop::keyTyped(window::Event* event)
{
    if (event->key == 'P' || event->key == 'p')
        setPaused(!(paused || levelOver || lockedOut), false);
    return 0;
}

void Larder4Shop::setPaused(bool on, bool keepSounds)
{
    if (on == paused)
        return;
    paused = on;
    setChildShown("pauseScreen", on);
    enableButton(sprite("buttonmenu"), !on);
    if (!isBonusLevel()) {
        if (on)
            setButtonState(sprite("buttonhint"), sprite::ButtonMixin::disabled);
        else
            changeHints(0);
    }
    setChildrenPaused(on);
    Larder4Canvas* c = canvas();
    if (c) {
        c->setTimersPaused(on);
        c->levelPauseChanged(on);
    }
    for (Customer* customer : customers)
        if (customer)
            customer->setPaused(on);
    if (on) {
        if (sprite::SpriteBase* pause = sprite("pauseScreen"))
            bringToFront(pause);
        if (c)
            c->fadeSound(levelMusic(), 0, 8, 1);
        stopSound(56);
        scenery.stopLoops();
        return;
    }
    if (levelOver || keepSounds || isBonusLevel() || !c)
        return;
    c->fadeSound(levelMusic(), c->musicVolume(), 8, 0);
    c->loopSound(levelMusic());
    if (timeLeft <= 10)
        c->loopSound(56);
    scenery.startLevelLoop();
}

int32_t Larder4Shop::dialogAction(const lang::String& pending)
{
    if (!intro.dialogAction(pending))
        DialogSprite::dialogAction(pending);
    return 0;
}

// Scheduled steps.

void Larder4Shop::handleAction(lang::Object*, const lang::String& label)
{
    auto is = [&label](const char* text) { return label.equalsIgnoreCase(text); };
    if (is("bogusClickExpiry")) {
        wrongClickExpired();
        return;
    }
    if (is("Fade license plate")) {
        collectibles.fadeLicencePlate();
        return;
    }
    if (is("Reorder all customer bubbles")) {
        for (int32_t slot = kSlots - 1; slot >= 0; --slot)
            if (Customer* customer = customers[size_t(slot)]) {
                clearCompletion(customer);
                bringToFront(customer);
            }
        return;
    }
    if (is("Do dino eyes")) {
        scenery.startDinoEyes();
        return;
    }
    if (is("fade dino smoke")) {
        if (sprite::SpriteBase* smoke = sprite("dinonostrilsmoke"))
            smoke->setAlphaDestination(0, 48, true);
        return;
    }
    if (is("Play firefly explosion sound")) {
        playSound(71);
        return;
    }
    if (is("Fade last frame of firefly jar explosion")) {
        if (auto* blast = dynamic_cast<sprite::AnimateSprite*>(sprite("fireflyjarexplosion"))) {
            blast->setPlaying(0, false);
            blast->setFrame(30);
            blast->setAlphaDestination(0, 10, true);
        }
        playSound(61);
        return;
    }
    if (is("Delay check trophies")) {
        checkTrophies();
        return;
    }
    for (const HideStep& step : kHideSteps)
        if (is(step.label)) {
            setChildShown(step.spriteName, false);
            return;
        }
    if (is("Toot cruise ship horn")) {
        playSound(84);
        return;
    }
    if (is("Scurry mouse close")) {
        setChildShown("mousefar", false);
        if (auto* mouse = dynamic_cast<sprite::AnimateSprite*>(sprite("mouseclose"))) {
            mouse->setFrame(0);
            mouse->setFrameRate(2, 0);
            mouse->setPlaying(1, true);
            mouse->setPosition(631, 404);
            mouse->setDestination(46, 404, 55);
            setCompletion(mouse, this, "Hide close mouse");
            mouse->setVisible(true);
        }
        return;
    }
    if (is("Drop barrel over falls") || is("Drop guitar over falls")) {
        const bool barrel = is("Drop barrel over falls");
        setChildShown(barrel ? "barrelfloating" : "guitarfloating", false);
        auto* falling = dynamic_cast<sprite::AnimateSprite*>(sprite(barrel ? "barreldropping" : "guitardropping"));
        const int32_t d = 10 + random.nextInt(5);
        if (falling) {
            if (!barrel) {
                falling->setFrame(0);
                falling->setFrameRate(3, 0);
                falling->setPlaying(1, false);
            }
            falling->setPosition(barrel ? 732 : 600, barrel ? 76 : 58);
            falling->setDestination(barrel ? 646 : 564, barrel ? 180 : 200, d);
            falling->setVisible(true);
        }
        schedule(d, barrel ? "Hide barrel dropping" : "Hide guitar dropping");
        return;
    }
    if (is("Fade old faithful")) {
        if (auto* geyser = dynamic_cast<sprite::AnimateSprite*>(sprite("geiser"))) {
            geyser->setPlaying(0, false);
            geyser->setColorBalance(128, 128, 128, 128);
            geyser->setAlphaDestination(0, 10, true);
        }
        return;
    }
    if (is("bogusClickLockoutExpiry")) {
        lockoutExpired();
        return;
    }
    if (is("Initialize ambients")) {
        scenery.start();
        return;
    }
    if (is("endLevel")) {
        endLevel();
        return;
    }
    if (is("reallyEndLevel")) {
        showLevelResult(false);
        return;
    }
    if (is("showNext")) {
        if (sprite::SpriteBase* next = sprite("nextbutton")) {
            next->setVisible(true);
            if (sprite::ButtonMixin* button = sprite::ButtonMixin::of(next);
                button && button->state != sprite::ButtonMixin::down && button->state != sprite::ButtonMixin::downHover)
                button->setState(sprite::ButtonMixin::up);
            next->setAlphaDestination(128, 6, false);
        }
        return;
    }
    if (is("enableHint")) {
        changeHints(0);
        return;
    }
    if (is("showBonusItem")) {
        setChildShown(withNumber("bonus_", visit()), true);
        return;
    }
    if (is("doSquirrelLicenseHint")) {
        intro.offerSquirrelTutorial();
        return;
    }
    if (is("magnetAlmostDone")) {
        magnet.almostDone();
        return;
    }
    if (is("magnetDone"))
        magnet.done();
}

// Completion texts.

bool Larder4Shop::receive(window::Event* event)
{
    const lang::String* found = completionText(event);
    auto* sender = event ? dynamic_cast<sprite::SpriteBase*>(event->target) : nullptr;
    if (!found || !sender)
        return false;
    const lang::String text(*found);
    sprite::ReferenceHold keep(sender);
    if (receiveShopText(text, sender)) {
        return false;
    } else if (startsWith(text, "foundHint")) {
        hints.hintArrived(sender, numberAfter(text, "foundHint"));
    } else if (startsWith(text, "thermreachedlocation")) {
        hints.thermometerArrived(sender, slotNumber(text, 20));
    } else if (text.equalsIgnoreCase("Add customer top of Zorder")) {
        bringToFront(sender);
        clearCompletion(sender);
    } else if (text.equalsIgnoreCase("Hide item explosion")) {
        if (auto* blast = dynamic_cast<sprite::AnimateSprite*>(sender); blast && blast->currentFrame == 37) {
            blast->setVisible(false);
            clearCompletion(blast);
        }
    } else if (text.equalsIgnoreCase("Fade license explosion")) {
        if (auto* blast = dynamic_cast<sprite::AnimateSprite*>(sender); blast && blast->currentFrame == 30) {
            blast->setAlphaDestination(0, 15, true);
            clearCompletion(blast);
        }
    } else if (text.equals("Firefly spotlight totally on")) {
        sender->setAlphaDestination(0, 80, true);
    } else if (text.equals("Hide far mouse")) {
        setChildShown("mousefar", false);
    } else if (text.equals("Hide close mouse")) {
        setChildShown("mouseclose", false);
    } else if (startsWith(text, "crossOut_")) {
        clearCompletion(sender);
        removeSprite(sender);
        bonus.crossOutItem(text.substring(9));
    } else if (startsWith(text, "Flash Preview ") || startsWith(text, "Fade Preview ")) {
        const bool flash = startsWith(text, "Flash Preview ");
        // One digit after the prefix.
        const char d = text.c_str()[flash ? 14 : 13];
        clearCompletion(sender);
        if (flash)
            removeSprite(sender);
        if (flash)
            bonus.flashPreview(d >= '0' && d <= '9' ? d - '0' : -1);
        else
            bonus.fadePreview(d >= '0' && d <= '9' ? d - '0' : -1);
    } else if (text.equals("startfadeout")) {
        sender->setAlphaDestination(0, 25, false);
        setCompletion(sender, this, "itemfadeoutdone");
    } else if (startsWith(text, "initAmbientAnim")) {
        scenery.start();
    } else if (startsWith(text, "TrophyBlingDone")) {
        trophies.flashStep(sender, text);
    }
    return false;
}

} // namespace larder4
