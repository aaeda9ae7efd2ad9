#include "games/larder2/Larder2Shop.h"

#include "games/larder2/Larder2Canvas.h"
#include "games/larder2/ProgressRecord.h"
#include "games/larder_shared/Completion.h"
#include "games/larder_shared/ShopItemSprite.h"
#include "oldengine/lang/ObjectLock.h"
#include "oldengine/lang/ResourceString.h"
#include "oldengine/sprite/AnimateSprite.h"
#include "oldengine/sprite/ButtonMixin.h"
#include "oldengine/sprite/NewFontSprite.h"
#include "oldengine/sprite/NumberSprite.h"
#include "oldengine/sprite/RadialSpritePSX.h"
#include "oldengine/sprite/ReferenceHold.h"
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

constexpr int32_t kPassMark = 10;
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
constexpr int32_t kNextSound = 49;
constexpr int32_t kClickSound = 51;
constexpr int32_t kTickingSound = 53;
constexpr int32_t kTimeUpSound = 54;
constexpr int32_t kShopMusic = 60;
constexpr int32_t kBlitzMusic = 61;

void setNumber(sprite::SpriteBase* s, int32_t value)
{
    if (auto* number = dynamic_cast<sprite::NumberSprite*>(s))
        number->setValue(value);
}

void setText(sprite::SpriteBase* s, const lang::String& text)
{
    if (auto* font = dynamic_cast<sprite::NewFontSprite*>(s))
        font->setText(text);
}

void setFrame(sprite::SpriteBase* s, int32_t frame)
{
    if (auto* animated = dynamic_cast<sprite::AnimateSprite*>(s))
        animated->setFrame(frame);
}

void setButtonState(sprite::SpriteBase* s, int32_t state)
{
    if (sprite::ButtonMixin* button = s ? sprite::ButtonMixin::of(s) : nullptr)
        button->setState(state);
}

void enableButton(sprite::SpriteBase* s, bool on)
{
    if (sprite::ButtonMixin* button = s ? sprite::ButtonMixin::of(s) : nullptr)
        button->enable(on);
}

void showChild(sprite::DialogSprite* dialog, const char* childName, bool shown)
{
    if (sprite::SpriteBase* s = dialog ? dialog->sprite(childName) : nullptr)
        s->setVisible(shown);
}

lang::String withNumber(const char* text, int32_t n) { return lang::String(text) + n; }

} // namespace

Larder2Shop::Larder2Shop() : ShopScene(larder_shared::kLarder2Shop)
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

bool Larder2Shop::tutorialDay() const { return shopNumber == 11 && day == 1 && record && !record->hintTutorialSeen; }

int32_t Larder2Shop::music() const { return isBlitz() ? kBlitzMusic : kShopMusic; }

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
    if (twinkles)
        twinkles->setVisible(false);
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
    bool played = false;
    for (int32_t k = 0; k < itemCount && !played; ++k)
        played = storedDay(lastAskedDay(k)) == day;
    if (played)
        if (int16_t* row = dayRequests())
            loadReplayRow(row);
}

void Larder2Shop::showItemsForDay()
{
    constexpr int32_t kHeldBackOnDayOne = 18;
    int32_t heldBack = 0;
    for (auto& entry : itemTable) {
        ShopItem* item = entry.second;
        if (day == 1 && item->category > 2 && heldBack < kHeldBackOnDayOne) {
            ++heldBack;
            for (SpriteRec* rec : item->sprites)
                rec->sprite->setVisible(false);
            continue;
        }
        auto sold = [this](SpriteRec* rec) { return storedDay(foundDay(rec->index)) != 0; };
        const int32_t soldCount = int32_t(std::count_if(item->sprites.begin(), item->sprites.end(), sold));
        const bool some = soldCount != 0 && soldCount != int32_t(item->sprites.size()) && day != 0;
        for (SpriteRec* rec : item->sprites)
            rec->sprite->setVisible(!(some && sold(rec)));
    }
}

void Larder2Shop::resetDay(int32_t dayNumber, bool upgrade)
{
    day = dayNumber;
    upgradeMode = upgrade;
    wrongClicks = 0;
    lockedOut = false;
    lockouts = 0;
    replayActive = false;
    replayListCount = 0;
    replayList.clear();
    customersGoal = 10;
    customersTotal = kDayCustomers;
    customersServed = 0;
    customersSpawned = 0;
    hintsUsed = 0;
    autoHints = 0;
    hintsFound = 0;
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
        const bool shown = isBlitz() || !((n > day && n != 6) || collected);
        hint->setVisible(shown);
        if (shown)
            ++hintsInScene;
    }
    if (shopNumber == 11) {
        if (tutorialDay()) {
            setChildShown("hint_1", false);
            setChildShown("hint_6", false);
            setChildShown("hint_7", true);
            hintsInScene = 2;
        } else {
            setChildShown("hint_7", false);
        }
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
    // The upgrade choice of shop 12 shows only its way on for now.
    upgradeIndex = day + 5;
    if (shopNumber == 12)
        setChildShown("nextbutton", upgradeMode);

    frameInSecond = 0;
    nextCustomerDelay = 50;
    timeLeft = 300;
    idleSeconds = 0;
    autoHintGiven = false;
    customersAtOnce = kSlots;
    if (!isBlitz()) {
        if (record && record->hintsOwned < 1)
            record->hintsOwned = 1;
        for (const char* hidden : {"blitzmenucover", "numcur", "numgoal"})
            setChildShown(hidden, false);
    } else {
        customersGoal = customersTotal = int32_t(itemNames.size());
        timeLeft = kBlitzClock;
        blitzHints = 0;
        setNumber(sprite("numcur"), customersServed);
        setNumber(sprite("numgoal"), customersGoal);
        for (const char* shown : {"blitzmenucover", "numcur", "numgoal"})
            setChildShown(shown, true);
        blitzOrder.clear();
        for (int32_t i = 0; i < customersGoal; ++i)
            blitzOrder.push_back(i);
    }
    showClock();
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
    const bool firstDay = shopNumber == 11 && day == 1;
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
        if (nextCustomerDelay-- == 0)
            spawnCustomer();
        if (frameInSecond++ >= 25)
            clockSecond();
    }
    removeLeavingCustomers();
    return DialogSprite::update(frame, dirtyRect, screenArea);
}

void Larder2Shop::clockSecond()
{
    --timeLeft;
    ++idleSeconds;
    frameInSecond = 0;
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
    if (timeLeft == 120 && tutorialDay())
        startHintTutorial(true);
    else
        autoSparkleRule();
}

void Larder2Shop::autoSparkleRule()
{
    if (idleSeconds < 43 && !(autoHintGiven && idleSeconds >= 17))
        return;
    idleSeconds = 0;
    if (tutorialDay()) {
        startHintTutorial(true);
        return;
    }
    if (customersServed >= customersGoal)
        return;
    ++autoHints;
    autoHintGiven = true;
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
        stopSound(shopNumber + 5);
        for (int32_t ambient = 0; ambient <= 5; ++ambient)
            stopSound(ambient);
        return;
    }
    if (!dayOver && c) {
        c->fadeInSound(music(), 8);
        if (timeLeft <= 10)
            c->loopSound(kTickingSound);
        startAmbience();
    }
    if (c)
        c->setShopPlaying();
}

// Customers.

int32_t Larder2Shop::pickCustomerLook()
{
    const int32_t faces = Customer::faceCount();
    const int32_t first = random.nextInt(faces - 1);
    for (int32_t i = 0; i < faces; ++i) {
        const int32_t look = (first + i) % faces;
        if (std::none_of(customers.begin(), customers.end(), [look](Customer* c) { return c && c->look == look; }))
            return look;
    }
    return first;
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
        else if (result == 1 && shopNumber == 12 && upgradeMode && armedName.equals("nextbutton"))
            endUpgradeMode();
        return result;
    }
    if (shopNumber == 11 && day == 1 && hintTutorialActive) {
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
    idleSeconds = 0;
    autoHintGiven = false;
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

    itemBurst->setCenter(item->left() + item->width() / 2, item->top() + item->height() / 2);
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
    removeUpgradeTwinkles();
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
        if (record && shopNumber >= 1 && shopNumber <= ProgressRecord::kShops && day >= 1
            && day <= ProgressRecord::kDays) {
            int16_t& best = record->bestServed[shopNumber - 1][day - 1];
            best = int16_t(std::max<int32_t>(best, customersServed));
        }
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
    if (customersServed < customersTotal || dayOver)
        return;
    dayOver = true;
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
    stopSound(shopNumber + 5);
    if (sprite::SpriteBase* lowTime = sprite("lowtime")) {
        lowTime->setAlphaDestination(0, 24, false);
        clearCompletion(lowTime);
    }
    for (Customer* customer : customers)
        if (customer)
            customerLeaves(customer);
    if (c)
        c->fadeOutSound(music(), 75);
    for (int32_t ambient = 0; ambient <= 5; ++ambient)
        stopSound(ambient);
    dayOver = true;
    if (abandon) {
        if (c)
            c->endShopDay(true);
        removeUpgradeTwinkles();
        return;
    }
    paused = true;
    if (sprite::SpriteBase* shade = needed("blackdrop")) {
        bringToFront(shade);
        shade->setVisible(true);
    }
    if (isBlitz()) {
        blitzResult();
    } else {
        if (record && shopNumber >= 1 && shopNumber <= ProgressRecord::kShops && day >= 1
            && day <= ProgressRecord::kDays) {
            int16_t& best = record->bestServed[shopNumber - 1][day - 1];
            best = int16_t(std::max<int32_t>(best, customersServed));
        }
        if (customersServed < kPassMark)
            failedResult();
        else if (shopNumber == 12 && day == 5 && c)
            c->endShopDay(false);
        else
            passedResult();
    }
    removeUpgradeTwinkles();
}

void Larder2Shop::failedResult()
{
    Larder2Canvas* c = canvas();
    sprite::DialogSprite* fail = c ? c->roundFailDialog : nullptr;
    if (!fail)
        return;
    lang::String text = lang::getResourceString("RFText");
    text.replace("%", lang::String(customersServed).c_str());
    setText(fail->sprite("RFText"), text);
    showCanvasDialog(fail);
}

void Larder2Shop::passedResult()
{
    static const char* const kMedals[] = {"IDS_BRONZE", "IDS_SILVER", "IDS_GOLD"};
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
    lang::String text = lang::getResourceString(withNumber("RCText", shopNumber));
    text.replace("%", lang::String(customersServed).c_str());
    text.replace("^", lang::getResourceString(kMedals[rating - 1]).c_str());
    setText(done->sprite("RCText"), text);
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
    if (best)
        setFrame(done->sprite("Star"), 0);
    setText(done->sprite("RCText"), lang::getResourceString(withNumber("RCText", best ? 14 : 13)));
    showChild(done, "Star", best);
    showChild(done, "goodjobtitle", !best);
    showChild(done, "newrecordtitle", best);
    showChild(done, "perfecttitle", false);
    if (sprite::SpriteBase* submit = done->sprite("RCSubmit")) {
        if (sprite::ButtonMixin* button = sprite::ButtonMixin::of(submit);
            button && button->state != sprite::ButtonMixin::down)
            button->enable(true);
        submit->setVisible(true);
    }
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
        showHintsPage();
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
    receiveShopText(text, sender);
    return false;
}

} // namespace larder2
