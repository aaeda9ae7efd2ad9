#include "games/larder2/Larder2Shop.h"

#include "games/larder2/Larder2Canvas.h"
#include "games/larder2/Larder2Sounds.h"
#include "games/larder2/ProgressRecord.h"
#include "games/larder2/UpgradeButtons.h"
#include "games/larder_shared/Completion.h"
#include "games/larder_shared/ShopItemSprite.h"
#include "games/larder_shared/SparkleSprite.h"
#include "games/larder_shared/SpriteShowing.h"
#include "games/larder_shared/rules/CustomerLook.h"
#include "games/larder_shared/rules/ItemShowing.h"
#include "games/larder_shared/rules/ResultText.h"
#include "games/larder_shared/rules/ShopDayRules.h"
#include "oldengine/lang/ObjectLock.h"
#include "oldengine/lang/ResourceString.h"
#include "oldengine/sprite/AnimateSprite.h"
#include "oldengine/sprite/ButtonMixin.h"
#include "oldengine/sprite/NewFontSprite.h"
#include "oldengine/sprite/NumberSprite.h"
#include "oldengine/sprite/RadialSpritePSX.h"
#include "oldengine/sprite/ReferenceHold.h"
#include "oldengine/sprite/SpriteValues.h"
#include "oldengine/window/Event.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace larder2 {

using larder_shared::clearCompletion;
using larder_shared::completionText;
using larder_shared::setCompletion;

Larder2Shop::Larder2ShopClass larder2ShopClass;

namespace {

// Presses above the top bar and below it on the customers' strip are never
// wrong clicks.
constexpr int32_t kFirstSceneRow = 31;
constexpr int32_t kLastSceneRow = 514;

// Sounds of the day.
constexpr int32_t kArrivalSound = 18;
constexpr int32_t kEarlyServeSound = 21;
constexpr int32_t kLastServeSound = 23;
constexpr int32_t kServeSound = 25;
constexpr int32_t kGoalSound = 26;
constexpr int32_t kResultSound = 27;
constexpr int32_t kGoldSound = 28;
constexpr int32_t kShortSound = 29;
constexpr int32_t kUpgradeSound = 47;
constexpr int32_t kHintButtonSound = 50;
constexpr int32_t kHintSound = 56;
constexpr int32_t kClickSound = 51;
constexpr int32_t kTickingSound = 53;
constexpr int32_t kTimeUpSound = 54;

using lang::withNumber;
using larder_shared::showChild;

} // namespace

Larder2Shop::Larder2Shop()
    : ShopScene(larder_shared::kLarder2Shop),
      ambience(larder_shared::kLarder2Rhythm, [this](int32_t max) { return random.nextInt(max); }),
      hintAids(shopTable.hints, *this, random)
{
    itemBurst = new sprite::RadialSpritePSX(3, 3);
    addNamedSprite("", itemBurst);
    itemBurst->release();
    itemBurst->setVisible(false);
}

bool Larder2Shop::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "Larder2Shop") || ShopScene::isInstanceOf(className);
}

Larder2Canvas* Larder2Shop::canvas() const { return Larder2Canvas::instance(); }

bool Larder2Shop::tutorialDay() const
{
    return larder_shared::kLarder2Rhythm.tutorialShopDay(shopNumber, day) && record && !record->hintTutorialSeen;
}

bool Larder2Shop::firstHintMissing() const
{
    // Hint 1 of the tutorial shop, taught on its first day.
    return larder_shared::kLarder2Rhythm.tutorialShopDay(shopNumber, day) && record
        && !record->hintFound[larder_shared::kLarder2Rhythm.tutorialShop - 1][0];
}

bool Larder2Shop::recordShop() const { return record && shopNumber >= 1 && shopNumber <= ProgressRecord::kShops; }

int16_t* Larder2Shop::upgradeChoice(int32_t u) const
{
    return record && u >= 0 && u < ProgressRecord::kUpgrades ? &record->upgradeChoices[u] : nullptr;
}

int32_t Larder2Shop::music() const { return isBlitz() ? kBlitzMusic : kShopMusic; }

int16_t* Larder2Shop::bestServedToday()
{
    return recordShop() && day >= 1 && day <= ProgressRecord::kDays ? &record->bestServed[shopNumber - 1][day - 1]
                                                                    : nullptr;
}

int16_t* Larder2Shop::ownedHints() { return record ? &record->hintsOwned : nullptr; }

// The record's tables of this shop; values outside them are not touched.

int16_t* Larder2Shop::lastAskedDay(int32_t index)
{
    if (!record || shopNumber < 1 || shopNumber > ProgressRecord::kShops || index < 0
        || index >= ProgressRecord::kItems)
        return nullptr;
    return &record->itemPlannedDay[shopNumber - 1][index];
}

int16_t* Larder2Shop::foundDay(int32_t index)
{
    if (!record || shopNumber < 1 || shopNumber > ProgressRecord::kShops || index < 0
        || index >= ProgressRecord::kItems)
        return nullptr;
    return &record->itemSoldDay[shopNumber - 1][index];
}

int16_t* Larder2Shop::dayRequests()
{
    if (!record || shopNumber < 1 || shopNumber > ProgressRecord::kShops || day < 1 || day > ProgressRecord::kDays)
        return nullptr;
    return record->plannedNames[shopNumber - 1][day - 1];
}

// Set-up.

void Larder2Shop::setNameTable(sprite::DataLoader* loader)
{
    DialogSprite::setNameTable(loader);
    money = sprite("money");
    clearItemTable();
    if (auto* clock = dynamic_cast<sprite::NumberSprite*>(sprite("numtimeleft"))) {
        clock->addKind(sprite::NumberSprite::kindClock);
        clock->colonWidth = 1;
        clock->setMinDigits(3);
    }
    twinkles = sprite("Twinkles");
    hintAids.setTwinkles(dynamic_cast<larder_shared::SparkleSprite*>(twinkles));
    if (twinkles)
        twinkles->setVisible(false);
    // Shop 12's upgrade list, shown only in its upgrade mode.
    for (int32_t row = 7; row <= 11; ++row) {
        setUpgradeRowLooks(*this, row);
        setChildShown(withNumber("btnupgrade", row), false);
    }
}

void Larder2Shop::setVisible(bool flag)
{
    if (!flag)
        clearItemTable();
    DialogSprite::setVisible(flag);
}

void Larder2Shop::buildItemTable()
{
    clearItemTable();
    itemCount = 0;
    for (int32_t n = 1; n <= shopTable.itemNumbers; ++n) {
        auto* copy = dynamic_cast<ShopItemSprite*>(sprite(withNumber("item_", n)));
        if (!copy)
            continue;
        itemCount = n;
        const lang::String key = lang::String("ITEM_") + shopNumber + "_" + copy->itemNumber();
        const lang::String text = lang::getResourceString(key);
        if (text.isEmpty()) {
            logOnce("no text " + std::string(key.c_str()) + "; its copy is left out");
            continue;
        }
        bool created = false;
        addItemCopy(text, copy, n - 1, created);
    }
    // A day whose requests were stored was played before: they come again.
    // Blitz keeps none.
    if (day < 1 || day > ProgressRecord::kDays)
        return;
    if (larder_shared::dayPlayedBefore(day, itemCount, [this](int32_t k) { return storedDay(lastAskedDay(k)); }))
        if (int16_t* row = dayRequests())
            loadReplayRow(row);
}

void Larder2Shop::showItemsForDay()
{
    larder_shared::ItemShowing showing(day, larder_shared::kLarder2Day.hideCap(shopNumber));
    for (auto& entry : itemTable)
        showing.show(*entry.second, [this](int32_t slot) { return storedDay(foundDay(slot)) != 0; });
}

void Larder2Shop::resetDay(int32_t dayNumber, bool upgrade)
{
    day = dayNumber;
    upgradeMode = upgrade;
    resetClicks();
    resetCustomers();
    resetHintCounts();
    comboStep = 0;
    for (Customer* customer : customers)
        if (customer)
            releaseCustomer(customer);
    forgetMissing();
}

void Larder2Shop::showScene()
{
    for (const char* hidden : {"pauseScreen", "noGoCursor", "lowtime"})
        setChildShown(hidden, false);
    if (twinkles)
        twinkles->setVisible(false);
    if (sprite::SpriteBase* lowTime = sprite("lowtime"))
        lowTime->setAlphaDestination(0, 1, false);
    for (const char* star : {"bronzeStar", "silverStar", "goldStar", "particleStar"})
        for (int32_t n = 1; n <= kSlots; ++n)
            setChildShown(withNumber(star, n), false);
    if (money)
        money->setVisible(false);
    for (int32_t n = 1; n <= kDayCustomers; ++n)
        setChildShown(withNumber("star", n), false);
    Customer::reloadTemplateImages();

    hintsInScene = 0;
    for (int32_t n = 1; n <= 6; ++n) {
        sprite::SpriteBase* hint = sprite(withNumber("hint_", n));
        if (!hint)
            continue;
        const bool collected = record && shopNumber >= 1 && shopNumber <= ProgressRecord::kShops
            && record->hintFound[shopNumber - 1][n - 1];
        const bool shown = isBlitz() || larder_shared::kLarder2Day.hintShown(n, day, collected);
        hint->setVisible(shown);
        if (shown)
            ++hintsInScene;
    }
    // Hint 7 belongs to the tutorial alone.
    if (tutorialDay()) {
        setChildShown("hint_1", false);
        setChildShown("hint_6", false);
        setChildShown("hint_7", true);
        hintsInScene = 2;
    } else {
        setChildShown("hint_7", false);
    }
    hintTutorialActive = false;
    setChildShown("hint_popup_bubble", false);
    setChildShown("morehints", hintsInScene > 0);
}

void Larder2Shop::startDay(int32_t dayNumber, bool upgrade)
{
    resetDay(dayNumber, upgrade);
    showScene();
    setDayMix(day);
    buildItemTable();
    showItemsForDay();
    if (shopNumber == 12)
        setUpgradeScene();

    startClock(isBlitz());
    startHints(isBlitz(), ownedHints());
    idle = {};
    customersAtOnce = kSlots;
    if (!isBlitz()) {
        for (const char* hidden : {"blitzmenucover", "numcur", "numgoal"})
            setChildShown(hidden, false);
    } else {
        startBlitz(int32_t(itemNames.size()));
        setNumber(sprite("numcur"), customersServed);
        setNumber(sprite("numgoal"), customersGoal);
        for (const char* shown : {"blitzmenucover", "numcur", "numgoal"})
            setChildShown(shown, true);
    }
    showClock();
    // After the blitz set-up: a blitz day's ambient sounds count from its
    // own clock.
    ambience.start(timeLeft);
    initScenery();
    showOpeningPage();
    if (Larder2Canvas* c = canvas())
        c->preloadSound(music());
    changeHints(0);
    setButtonState(sprite("buttonhint"), sprite::ButtonMixin::disabled);
    dayOver = false;
    started = true;
}

void Larder2Shop::showOpeningPage()
{
    Larder2Canvas* c = canvas();
    sprite::DialogSprite* howTo = c ? c->howToPlayDialog : nullptr;
    const bool firstDay = larder_shared::kLarder2Rhythm.tutorialShopDay(shopNumber, day);
    const bool blitzIntro = isBlitz() && record && !record->blitzIntroSeen;
    if (firstDay || blitzIntro) {
        if (blitzIntro)
            record->blitzIntroSeen = 1;
        paused = true;
        if (sprite::SpriteBase* shade = needed("blackdrop")) {
            bringToFront(shade);
            shade->setVisible(true);
        }
        if (!howTo)
            return;
        showChild(howTo, "blitzmodetitle", blitzIntro);
        setText(howTo->sprite("GSHTPText"), lang::getResourceString(blitzIntro ? "BlitzShopText" : "GSHTPText"));
        c->bringToFront(howTo->name, howTo, -1);
        howTo->setVisible(true);
        return;
    }
    setChildShown("blackdrop", false);
    if (upgradeMode) {
        setChildrenPaused(false);
        paused = true;
        return;
    }
    setPaused(false);
    schedule(8, "startStinger");
}

// The running day.

bool Larder2Shop::update(int32_t frame, util::RectangleNM& dirtyRect, util::Region* screenArea)
{
    // Only arrivals and the clock wait while the day is halted: tweens,
    // stars and the leaving customers go on.
    if (visible && !paused && !dayOver && !hintTutorialActive) {
        if (customerDue())
            spawnCustomer();
        if (secondPassed())
            clockSecond();
    }
    removeLeavingCustomers();
    return DialogSprite::update(frame, dirtyRect, screenArea);
}

void Larder2Shop::clockSecond()
{
    showClock();
    if (timeLeft == 0) {
        stopSound(kTickingSound);
        dayOver = true;
        playSound(kTimeUpSound);
        if (customersServed < customersGoal)
            playSound(kShortSound);
        schedule(40, "endLevel");
        return;
    }
    lowTimeWarnings();
    const bool sparkleDue = idle.second();
    if (timeLeft == 120 && tutorialDay())
        startHintTutorial(true);
    else if (sparkleDue)
        autoSparkleRule();
    if (timeLeft <= ambience.nextAt())
        playAmbientSound();
    if (timeLeft <= nextSceneryEvent)
        playSceneryEvent();
}

void Larder2Shop::autoSparkleRule()
{
    if (tutorialDay()) {
        startHintTutorial(true);
        return;
    }
    if (customersServed >= customersGoal)
        return;
    ++autoHints;
    idle.sparkled();
    showAutoSparkle();
}

void Larder2Shop::setPaused(bool flag)
{
    if (flag == paused)
        return;
    paused = flag;
    setChildShown("pauseScreen", flag);
    enableButton(sprite("buttonmenu"), !flag);
    if (flag)
        setButtonState(sprite("buttonhint"), sprite::ButtonMixin::disabled);
    else
        changeHints(0);
    setChildrenPaused(flag);
    for (Customer* customer : customers)
        if (customer)
            customer->setPaused(flag);
    Larder2Canvas* c = canvas();
    if (flag) {
        if (sprite::SpriteBase* pause = sprite("pauseScreen"))
            bringToFront(pause);
        if (c)
            c->fadeOutSound(music(), 8);
        stopSound(kTickingSound);
        stopAmbientSounds();
        return;
    }
    if (!dayOver && c) {
        c->fadeInSound(music(), 8);
        if (timeLeft <= 10)
            c->loopSound(kTickingSound);
        startShopAmbience();
    }
    if (c)
        c->setShopPlaying();
}

// Customers.

int32_t Larder2Shop::pickCustomerLook()
{
    return larder_shared::freeCustomerLook<Customer>(customers, Customer::faceCount(), random);
}

void Larder2Shop::spawnCustomer()
{
    setNextArrivalDelay();
    if (countCustomers() >= customersAtOnce || customersSpawned >= customersTotal)
        return;
    if (itemNames.empty()) {
        logOnce("no item texts in " + std::string(name.c_str()) + "; no customer comes");
        return;
    }
    auto* customer = new Customer(pickCustomerLook(), &shopTable.customer);
    customer->owner = this;
    customer->setVisible(true);
    if (!chooseRequest(customer) && isBlitz()) {
        // Every text left was dropped from the day: no one comes for it.
        customer->release();
        lastCustomerServed();
        return;
    }
    ++customersSpawned;
    if (customersSpawned == customersAtOnce)
        changeHints(0);
    customer->showRequest();
    if (sprite::SpriteBase* menu = sprite("buttonmenu"))
        insertSpriteBelow(customer, menu);
    else
        bringToFront(customer);
    const int32_t slot = freeSlot();
    customers[size_t(slot)] = customer;
    customer->setPosition(kSlotLeft + kSlotWidth * slot, kArrivalY);
    if (customersSpawned > 5)
        playSound(kArrivalSound);
    slideCustomersIn();
}

// Presses.

int32_t Larder2Shop::mousePressed(window::Event* event)
{
    if (!hittest(event->x, event->y))
        return 0;
    const int32_t x = event->x - left();
    const int32_t y = event->y - top();
    const int32_t result = DialogSprite::mousePressed(event);
    if (paused || dayOver || lockedOut) {
        if (sprite::SpriteBase* pause = sprite("pauseScreen"); pause && pause->isVisible())
            setPaused(false);
        else if (shopNumber == 12 && upgradeMode
                 && ((result == 1 && command.equals("nextbutton"))
                     || (result == 3 && armedName.equals("nextbutton")))) {
            // The press itself starts the day: no release fires the button.
            armedName = "";
            endUpgradeMode();
            return 1;
        }
        return result;
    }
    if (larder_shared::kLarder2Rhythm.tutorialShopDay(shopNumber, day) && hintTutorialActive) {
        auto* hint = dynamic_cast<sprite::ImageSprite*>(sprite("hint_7"));
        if (hint && hint->isVisible() && hint->hittestPixel(x, y, 1)) {
            setChildShown("hint_popup_bubble", false);
            collectHint(hint);
        }
        return result;
    }
    if (pressHints(x, y))
        return result;
    if (!pressItems(x, y) && y >= kFirstSceneRow && y <= kLastSceneRow)
        wrongClick(x, y);
    return result;
}

bool Larder2Shop::pressHints(int32_t x, int32_t y)
{
    bool collected = false;
    for (int32_t n = 1; n <= 7; ++n) {
        auto* hint = dynamic_cast<sprite::ImageSprite*>(sprite(withNumber("hint_", n)));
        if (!hint || !hint->isVisible() || !hint->hittestPixel(x, y, 1))
            continue;
        if (tutorialDay())
            startHintTutorial(false);
        collectHint(hint);
        collected = true;
    }
    if (sprite::SpriteBase* more = sprite("morehints"); more && more->isVisible() && more->hittest(x, y)) {
        if (tutorialDay())
            startHintTutorial(true);
        else
            showHintsPage();
    }
    return collected;
}

SpriteRec* Larder2Shop::recordOf(sprite::SpriteBase* s)
{
    for (auto& entry : itemTable)
        for (SpriteRec* rec : entry.second->sprites)
            if (rec->sprite == s)
                return rec;
    return nullptr;
}

bool Larder2Shop::pressItems(int32_t x, int32_t y)
{
    lang::ObjectLock hold(&children, true);
    for (int32_t i = children.count() - 1; i >= 0; --i) {
        auto* item = dynamic_cast<ShopItemSprite*>(childAtIndex(i));
        if (!item || !item->isVisible() || !item->hittestPixel(x, y, 1) || !recordOf(item) || customerWanting(item) < 0)
            continue;
        sprite::ReferenceHold keep(item);
        serveItem(item);
        return true;
    }
    return false;
}

void Larder2Shop::serveItem(ShopItemSprite* item)
{
    wrongClicks = 0;
    idle.found();
    if (twinkles)
        twinkles->setVisible(false);
    schedule(isBlitz() ? 30 : 50, "enableHint");
    const int32_t slot = customerWanting(item);
    if (slot < 0)
        return;
    customers[size_t(slot)]->itemFound(item);

    launchServedCopy(item, slot);

    Larder2Canvas* c = canvas();
    if (customersServed < customersTotal - 6) {
        comboStep = 0;
        playSound(kEarlyServeSound);
    } else if (customersServed < customersTotal - 1) {
        if (comboStep < 0 || comboStep > 30)
            comboStep = 0;
        // The result page comes soon: its pictures are loaded now.
        if (c && c->roundCompleteDialog)
            c->roundCompleteDialog->reloadVisibleImages();
        if (c)
            c->playComboSound(comboStep);
        ++comboStep;
    } else {
        playSound(kLastServeSound);
    }
    playSound(kServeSound);

    itemBurst->setPosition(item->x(), item->y());
    itemBurst->setPattern(3, 3);
    itemBurst->setVisible(true);
    bringToFront(itemBurst);
    item->setVisible(false);

    if (isBlitz())
        return;
    if (SpriteRec* rec = recordOf(item))
        if (int16_t* found = foundDay(rec->index))
            *found = int16_t(day);
}

void Larder2Shop::endUpgradeMode()
{
    playSound(kNextSound);
    if (Larder2Canvas* c = canvas())
        c->endShopDay(true);
    command = lang::String("EnterShop") + shopNumber + "_" + day;
    clearUpgradeTwinkles();
}

bool Larder2Shop::mouseMoved(window::Event* event)
{
    followPointer(event->x - left(), event->y - top());
    return DialogSprite::mouseMoved(event);
}

// The serving chain, the stars and the end of the day.

void Larder2Shop::itemArrived(sprite::SpriteBase* copy, int32_t slot)
{
    if (!deliverCopy(copy, slot))
        return;
    Customer* customer = customers[size_t(slot)];
    if (auto* flourish = dynamic_cast<sprite::AnimateSprite*>(money); flourish && (customersServed < 9 || isBlitz())) {
        flourish->setFrame(random.nextInt(std::max(flourish->cellCount(), 1) - 1));
        flourish->setPosition(customer->x() + customer->width() / 2 - flourish->width() / 2, customer->y() + 25);
        flourish->setColorBalance(128, 128, 128, 128);
        flourish->setDestination(flourish->x(), flourish->y() - 100, 50);
        flourish->setAlphaDestination(0, 50, false);
        setCompletion(flourish, this, "showfalse");
        flourish->setVisible(true);
    }
    if (!isBlitz())
        shootStar(slot);
    customerLeaves(customer);
    ++customersServed;
    if (!isBlitz()) {
        keepBestServed(bestServedToday());
    } else {
        setNumber(sprite("numcur"), customersServed);
    }
    if (customersServed == 11 && tutorialDay())
        startHintTutorial(true);
    if (customersServed == customersGoal)
        playSound(kGoalSound);
    lastCustomerServed();
}

void Larder2Shop::lastCustomerServed()
{
    if (!allServed() || dayOver)
        return;
    dayOver = true;
    stopSound(kTickingSound);
    stopSound(shopNumber + 33);
    stopAmbientSounds();
    if (Larder2Canvas* c = canvas())
        c->fadeOutSound(music(), 75);
    schedule(shopTable.endAfterLastSteps, "endLevel");
}

void Larder2Shop::showCanvasDialog(sprite::DialogSprite* dialog)
{
    if (Larder2Canvas* c = canvas())
        c->bringToFront(dialog->name, dialog, -1);
    dialog->setVisible(true);
}

void Larder2Shop::endDay(bool abandon)
{
    Larder2Canvas* c = canvas();
    stopSound(kTickingSound);
    stopSound(shopNumber + 33);
    stopAmbientSounds();
    // Opening steps still due would start the day's music after it.
    schedule(0, "startStinger", sprite::GameCanvas3::cancel);
    schedule(0, "startBackgroundMusic", sprite::GameCanvas3::cancel);
    if (sprite::SpriteBase* lowTime = sprite("lowtime")) {
        lowTime->setAlphaDestination(0, 24, false);
        clearCompletion(lowTime);
    }
    for (Customer* customer : customers)
        if (customer)
            customerLeaves(customer);
    if (c)
        c->fadeOutSound(music(), 75);
    dayOver = true;
    if (abandon) {
        if (c)
            c->endShopDay(true);
        clearUpgradeTwinkles();
        return;
    }
    paused = true;
    if (sprite::SpriteBase* shade = needed("blackdrop")) {
        bringToFront(shade);
        shade->setVisible(true);
    }
    using larder_shared::DayResult;
    const DayResult result = larder_shared::dayResult(day, shopNumber, customersServed);
    if (result != DayResult::blitz)
        keepBestServed(bestServedToday());
    switch (result) {
    case DayResult::blitz: blitzResult(); break;
    case DayResult::failed: failedResult(); break;
    case DayResult::ownShopFinale:
        // Without a canvas the passed page stands in for the upgrades page.
        if (c)
            c->endShopDay(false);
        else
            passedResult();
        break;
    case DayResult::passed: passedResult(); break;
    }
    clearUpgradeTwinkles();
}

void Larder2Shop::failedResult()
{
    Larder2Canvas* c = canvas();
    sprite::DialogSprite* fail = c ? c->roundFailDialog : nullptr;
    if (!fail)
        return;
    fillFailedPage(fail);
    showCanvasDialog(fail);
}

void Larder2Shop::passedResult()
{
    const int32_t rating = medal(customersServed);
    playSound(rating == 3 ? kGoldSound : kResultSound);
    Larder2Canvas* c = canvas();
    sprite::DialogSprite* done = c ? c->roundCompleteDialog : nullptr;
    if (!done)
        return;
    showChild(done, "newrecordtitle", false);
    showChild(done, "RCSubmit", false);
    showChild(done, "Star", true);
    setFrame(done->sprite("Star"), rating - 1);
    showChild(done, "goodjobtitle", rating < 3);
    showChild(done, "perfecttitle", rating == 3);
    setText(done->sprite("RCText"), larder_shared::passedDayText(shopNumber, customersServed));
    showCanvasDialog(done);
}

void Larder2Shop::blitzResult()
{
    Larder2Canvas* c = canvas();
    const bool best = c && c->addBlitzTime(shopNumber, blitzTenths(kBlitzClock - timeLeft, frameInSecond));
    playSound(best ? kGoldSound : kResultSound);
    sprite::DialogSprite* done = c ? c->roundCompleteDialog : nullptr;
    if (!done)
        return;
    fillBlitzPage(done, best);
    showChild(done, "perfecttitle", false);
    showCanvasDialog(done);
}

// Scheduled steps, dialog commands and completion texts.

void Larder2Shop::handleAction(lang::Object*, const lang::String& label)
{
    auto is = [&label](const char* text) { return label.equalsIgnoreCase(text); };
    if (is("bogusClickExpiry"))
        wrongClickExpired();
    else if (is("bogusClickLockoutExpiry"))
        lockoutExpired();
    else if (is("endLevel"))
        endDay(false);
    else if (is("enableHint"))
        changeHints(0);
    else if (is("startStinger"))
        startStinger();
    else if (is("startBackgroundMusic"))
        startBackgroundMusic();
    else if (is("showNext"))
        showNextButton();
}

int32_t Larder2Shop::dialogAction(const lang::String& pending)
{
    DialogSprite::dialogAction(pending);
    auto is = [&pending](const char* text) { return pending.equalsIgnoreCase(text); };
    Larder2Canvas* c = canvas();
    if (is("buttonmenu")) {
        if (!dayOver) {
            playSound(kClickSound);
            setPaused(true);
            if (sprite::DialogSprite* menu = c ? c->miniMenu : nullptr) {
                showChild(menu, "MMblitzbtn", isBlitz());
                showChild(menu, "MMCalendar", !isBlitz());
                enableButton(menu->sprite(isBlitz() ? "MMblitzbtn" : "MMCalendar"), true);
                showCanvasDialog(menu);
            }
        }
    } else if (is("MMContinue")) {
        playSound(kClickSound);
        if (c && c->miniMenu)
            c->miniMenu->setVisible(false);
        setPaused(false);
    } else if (is("GSHTPPlay")) {
        playSound(kClickSound);
        if (c && c->howToPlayDialog)
            c->howToPlayDialog->setVisible(false);
        setChildShown("blackdrop", false);
        setPaused(false);
        schedule(8, "startStinger");
    } else if (is("HContinue")) {
        closeHintsPage();
    } else if (is("buttonhint")) {
        useHint();
    } else if (shopNumber == 12 && upgradeMode) {
        const lang::String chosen = lang::String("upgrade") + (upgradeIndex + 1) + "-";
        if (pending.startsWith(chosen.c_str()))
            chooseUpgrade(int32_t(std::atol(pending.c_str() + chosen.length())));
        else if (pending.startsWith("btnupgrade"))
            lookAtUpgrade(int32_t(std::atol(pending.c_str() + 10)));
    }
    if (is("RCContinue")) {
        playSound(kClickSound);
        for (sprite::DialogSprite* d : {c ? c->roundCompleteDialog : nullptr, c ? c->roundFailDialog : nullptr})
            if (d)
                d->setVisible(false);
        setChildShown("blackdrop", false);
        if (c)
            c->endShopDay(false);
    } else if (is("RFReplay")) {
        playSound(kClickSound);
        if (c && c->roundFailDialog)
            c->roundFailDialog->setVisible(false);
        setChildShown("blackdrop", false);
        startDay(day, false);
    }
    return 0;
}

bool Larder2Shop::receive(window::Event* event)
{
    const lang::String* found = completionText(event);
    auto* sender = event ? dynamic_cast<sprite::SpriteBase*>(event->target) : nullptr;
    if (!found || !sender)
        return false;
    const lang::String text(*found);
    sprite::ReferenceHold keep(sender);
    if (receiveShopText(text, sender))
        return false;
    if (text.startsWith("foundHint"))
        hintArrived(sender, int32_t(std::atol(text.c_str() + 9)));
    else if (text.startsWith("initAmbientAnim"))
        initScenery();
    else if (text.startsWith("sparkleInDone"))
        upgradeShown();
    return false;
}

// Hints.

void Larder2Shop::changeHints(int32_t delta)
{
    int32_t stock = changeHintStock(delta, isBlitz(), ownedHints());
    hintAids.changeHints(stock, 0, false);
}

void Larder2Shop::useHint()
{
    if (paused || dayOver || hintTutorialActive)
        return;
    playSound(kHintButtonSound);
    ++hintsUsed;
    for (Customer* customer : customers)
        if (customer)
            customer->showHint();
    changeHints(-1);
    setButtonState(sprite("buttonhint"), sprite::ButtonMixin::disabled);
}

void Larder2Shop::collectHint(sprite::SpriteBase* hint)
{
    idle.found();
    itemBurst->setPosition(hint->x(), hint->y());
    itemBurst->setPattern(2, 3);
    itemBurst->setVisible(true);
    bringToFront(itemBurst);
    sprite::SpriteBase* copy = hint->clone();
    bringToFront(copy);
    copy->release();
    copy->setPosition(hint->x(), hint->y());
    copy->setVisible(true);
    hint->setVisible(false);
    const int32_t n = int32_t(std::atol(hint->name.c_str() + 5));
    if (sprite::SpriteBase* stock = sprite("numhints"))
        copy->setDestination(stock->x(), stock->y(), 25);
    else
        copy->setDestination(copy->x(), copy->y(), 25);
    setCompletion(copy, this, withNumber("foundHint", n));
    playSound(kHintSound);
}

void Larder2Shop::hintArrived(sprite::SpriteBase* copy, int32_t n)
{
    clearCompletion(copy);
    copy->setVisible(false);
    removeSprite(copy);
    changeHints(1);
    hintCollected();
    setChildShown("morehints", hintsInScene > 0);
    if (hintTutorialActive) {
        showHintsPage();
        hintTutorialActive = false;
    }
    // Hint 7 belongs to the tutorial and is never kept.
    if (n >= 1 && n <= ProgressRecord::kHints && !isBlitz() && recordShop())
        record->hintFound[shopNumber - 1][n - 1] = 1;
}

void Larder2Shop::showHintsPage()
{
    paused = true;
    if (sprite::SpriteBase* shade = needed("blackdrop")) {
        bringToFront(shade);
        shade->setVisible(true);
    }
    Larder2Canvas* c = canvas();
    if (sprite::DialogSprite* page = c ? c->hintsDialog : nullptr)
        showCanvasDialog(page);
    if (hintTutorialActive && firstHintMissing())
        setChildShown("hint_1", true);
}

void Larder2Shop::closeHintsPage()
{
    Larder2Canvas* c = canvas();
    if (sprite::DialogSprite* page = c ? c->hintsDialog : nullptr)
        page->setVisible(false);
    setChildShown("blackdrop", false);
    // Straight back to the day: the sounds never stopped for the page.
    paused = false;
    if (firstHintMissing())
        pointAtHint();
}

bool Larder2Shop::pointAtHint() { return hintAids.twinkleOnFirst("hint_", ProgressRecord::kHints); }

void Larder2Shop::showAutoSparkle()
{
    hintAids.autoTwinkle([this](int32_t slot, std::vector<sprite::SpriteBase*>& copies) {
        Customer* customer = customers[size_t(slot)];
        if (!customer)
            return false;
        if (ShopItem* item = itemNamed(Customer::getName(*customer)))
            for (SpriteRec* rec : item->sprites)
                if (rec->sprite->isVisible())
                    copies.push_back(rec->sprite);
        return true;
    });
}

void Larder2Shop::startHintTutorial(bool withBubble)
{
    // The tutorial holds the day until "hint_7" is collected: without it
    // the day would never go on.
    sprite::SpriteBase* target = sprite("hint_7");
    if (!target || !target->isVisible()) {
        logOnce("no visible hint_7 in " + std::string(name.c_str()) + "; the hint tutorial does not start");
        return;
    }
    hintTutorialActive = true;
    if (record)
        record->hintTutorialSeen = 1;
    if (withBubble)
        setChildShown("hint_popup_bubble", true);
    playSound(kHintSound);
}

// Sound and scenery.

void Larder2Shop::startStinger()
{
    if (dayOver || paused || !visible)
        return;
    playSound(shopNumber + 33);
    schedule(50, "startBackgroundMusic");
}

void Larder2Shop::startBackgroundMusic()
{
    if (dayOver || paused || !visible)
        return;
    if (Larder2Canvas* c = canvas())
        c->fadeInSound(music(), 150);
    startShopAmbience();
}

void Larder2Shop::startShopAmbience()
{
    // Shops 4, 9 and 11 hear their scenery instead of a loop.
    if (shopNumber == 4 || shopNumber == 9 || shopNumber == 11 || shopNumber < 1 || shopNumber > 12)
        return;
    if (Larder2Canvas* c = canvas())
        c->fadeInEffect(shopNumber + 5, 15);
}

void Larder2Shop::stopAmbientSounds()
{
    stopSound(shopNumber + 5);
    for (int32_t n = 0; n < larder_shared::kLarder2Rhythm.ambientSounds; ++n)
        stopSound(n);
}

void Larder2Shop::playAmbientSound()
{
    const int32_t sound = ambience.second(timeLeft);
    if (sound >= 0)
        playSound(sound);
}

void Larder2Shop::initScenery()
{
    lang::ObjectLock hold(this, true);
    if (shopNumber == 9) {
        struct Cloud {
            const char* name;
            int32_t fromX;
            int32_t y;
            int32_t steps;
            int32_t rate;
            const char* done;
        };
        for (const Cloud& cloud : {Cloud{"CloudFar", -25, -6, 8460, 6, "initAmbientAnim"},
                                   Cloud{"CloudClose", -300, 15, 5880, 3, nullptr}}) {
            auto* s = dynamic_cast<sprite::AnimateSprite*>(sprite(cloud.name));
            if (!s)
                continue;
            s->setPosition(cloud.fromX, cloud.y);
            s->setDestination(680, cloud.y, cloud.steps);
            if (cloud.done)
                setCompletion(s, this, cloud.done);
            s->playAnimation(0, -1, -1, cloud.rate, false, 1);
        }
    }
    if (shopNumber == 4 || shopNumber == 9 || shopNumber == 11)
        scheduleSceneryEvent();
}

void Larder2Shop::scheduleSceneryEvent()
{
    if (shopNumber == 4)
        nextSceneryEvent = timeLeft - random.nextInt(25) - 25;
    else if (shopNumber == 9)
        nextSceneryEvent = timeLeft - random.nextInt(20) - 20;
    else if (shopNumber == 11)
        nextSceneryEvent = timeLeft - random.nextInt(15) - 20;
}

void Larder2Shop::playSceneryEvent()
{
    if (shopNumber != 4 && shopNumber != 9 && shopNumber != 11)
        return;
    if (auto* anim = dynamic_cast<sprite::AnimateSprite*>(needed("ambientAnim1"))) {
        if (shopNumber == 11) {
            anim->loopsLeft = 2 + random.nextInt(2);
            anim->setFrameRate(2, 0);
            anim->setPlaying(1, true);
        } else {
            anim->bounceCount = shopNumber == 9 ? 1 : 11;
            anim->setPingPong(true);
            anim->setPlaying(1, false);
        }
        anim->setVisible(true);
    }
    playSound(shopNumber + 5);
    scheduleSceneryEvent();
}

// Shop 12's upgrade choice.

void Larder2Shop::showUpgradeMode(bool on)
{
    for (const char* dayPart : {"topuibar", "buttonmenu", "buttonhint", "numhints", "numtimeleft"})
        setChildShown(dayPart, !on);
    for (const char* listPart : {"upgrade_interior_list", "PanelBorderSprite"})
        setChildShown(listPart, on);
    sprite::SpriteBase* next = sprite("nextbutton");
    if (!next)
        return;
    const int16_t* own = upgradeChoice(day + 5);
    const bool chosen = on && own && *own != 0;
    next->setAlphaBalance(chosen ? 128 : 0);
    next->setVisible(chosen);
    enableButton(next, chosen);
}

void Larder2Shop::refreshUpgradeButtons()
{
    const int16_t* choice = upgradeChoice(upgradeIndex);
    for (int32_t r = 7; r <= 11; ++r) {
        const bool current = upgradeMode && r == upgradeIndex + 1;
        for (int32_t c = 1; c <= 3; ++c) {
            sprite::SpriteBase* option = sprite(lang::String("upgrade") + r + "-" + c);
            if (!option)
                continue;
            option->setVisible(current);
            if (!current)
                continue;
            enableButton(option, true);
            if (choice && *choice == c)
                setButtonState(option, sprite::ButtonMixin::down);
        }
        sprite::SpriteBase* row = sprite(withNumber("btnupgrade", r));
        if (!row)
            continue;
        row->setVisible(upgradeMode);
        const int32_t state = !upgradeMode ? sprite::ButtonMixin::disabled
            : current                      ? sprite::ButtonMixin::down
            : r <= day + 6                 ? sprite::ButtonMixin::up
                                           : sprite::ButtonMixin::disabled;
        setButtonState(row, state);
    }
    sprite::SpriteBase* text = sprite("txtbox2");
    if (!text)
        return;
    if (upgradeMode && upgradeIndex == day + 5 && choice && *choice == 0) {
        text->setAlphaBalance(0);
        text->setVisible(true);
        text->setAlphaDestination(128, 6, false);
    } else {
        text->setAlphaDestination(0, 6, true);
    }
}

void Larder2Shop::chooseUpgrade(int32_t option)
{
    int16_t* choice = upgradeChoice(upgradeIndex);
    if (!choice || option < 1 || option > 3 || *choice == option)
        return;
    *choice = int16_t(option);
    playSound(kUpgradeSound);
    if (upgradeIndex == day + 5)
        if (sprite::SpriteBase* text = sprite("txtbox2"))
            text->setAlphaDestination(0, 6, true);
    for (int32_t c = 1; c <= 3; ++c)
        setButtonState(sprite(lang::String("upgrade") + (upgradeIndex + 1) + "-" + c),
                       c == option ? sprite::ButtonMixin::down : sprite::ButtonMixin::disabled);
    sparkleUpgrade();
}

void Larder2Shop::lookAtUpgrade(int32_t row)
{
    // Rows after the day's own are disabled; a row outside the list is no row.
    if (row < 7 || row > day + 6 || row - 1 == upgradeIndex)
        return;
    upgradeIndex = row - 1;
    refreshUpgradeButtons();
}

lang::String Larder2Shop::upgradePictures() const
{
    return lang::String("myshop_upgrade_A_") + (upgradeIndex + 1) + "_";
}

void Larder2Shop::sparkleUpgrade()
{
    const int16_t* choice = upgradeChoice(upgradeIndex);
    if (!choice)
        return;
    // Upgrades 9 and 10 cover their old picture; it fades.
    upgradeSparkle.sparkle(upgradePictures(), *choice, upgradeIndex == 9 || upgradeIndex == 10, twinkles, this);
}

sprite::SpriteBase* Larder2Shop::visibleUpgradePicture()
{
    const int16_t* choice = upgradeChoice(upgradeIndex);
    return upgradeSparkle.oldPicture(upgradePictures(), choice ? *choice : 0);
}

void Larder2Shop::upgradeShown()
{
    if (sprite::SpriteBase* old = visibleUpgradePicture())
        old->setVisible(false);
    sprite::SpriteBase* next = sprite("nextbutton");
    if (upgradeMode && upgradeIndex == day + 5 && next && !next->isVisible())
        schedule(20, "showNext");
    refreshUpgradeButtons();
}

void Larder2Shop::showNextButton()
{
    sprite::SpriteBase* next = sprite("nextbutton");
    if (!next)
        return;
    next->setVisible(true);
    enableButton(next, true);
    next->setAlphaDestination(128, 6, false);
}

void Larder2Shop::clearUpgradeTwinkles() { upgradeSparkle.clear(); }

void Larder2Shop::setUpgradeScene()
{
    upgradeIndex = day + 5;
    showUpgradeMode(upgradeMode);
    for (int32_t u : {0, 1, 3})
        if (const int16_t* c = upgradeChoice(u))
            upgradeSparkle.showChoice(lang::String("myshop_upgrade_C_") + (u + 1) + "_", *c, 1);
    for (int32_t u = 6; u <= 10; ++u)
        if (const int16_t* c = upgradeChoice(u))
            upgradeSparkle.showChoice(lang::String("myshop_upgrade_A_") + (u + 1) + "_", *c, 0);
    if (sprite::SpriteBase* text = sprite("txtbox2")) {
        text->setVisible(upgradeMode);
        setFrame(text, day - 1);
    }
    refreshUpgradeButtons();
}

} // namespace larder2
