#include "games/larder/LarderShop.h"

#include "games/larder/Completion.h"
#include "games/larder/Customer.h"
#include "games/larder/LarderCanvas.h"
#include "games/larder/ProgressRecord.h"
#include "games/larder/ShopItem.h"
#include "games/larder/SparkleSprite.h"
#include "games/larder/engine/ButtonSprite.h"
#include "games/larder/engine/Cursor.h"
#include "games/larder/engine/Event.h"
#include "games/larder/engine/NewFontSprite.h"
#include "games/larder/engine/NumberSprite.h"
#include "games/larder/engine/ParticleSprite.h"
#include "games/larder_shared/rules/CustomerLook.h"
#include "games/larder_shared/rules/ItemNameFormat.h"
#include "games/larder_shared/rules/ItemShowing.h"
#include "games/larder_shared/rules/ItemTableScene.h"
#include "games/larder_shared/rules/ResultText.h"
#include "games/larder_shared/rules/ShopCompletion.h"
#include "games/larder_shared/rules/ShopDayRules.h"
#include "oldengine/lang/ResourceString.h"
#include "oldengine/sprite/ActionSchedule.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

namespace larder {

LarderShop::LarderShopClass larderShopClass;

namespace {

using larder_shared::kLarderDay;
using larder_shared::kLarderRhythm;

// Presses above the top bar and on the customers' strip are never wrong
// clicks.
constexpr int32_t kFirstSceneRow = 31;
constexpr int32_t kLastSceneRow = 514;
constexpr int32_t kTopBar = 30;

// Sounds of the day.
constexpr int32_t kArrivalSound = 12;
constexpr int32_t kDeliveredSound = 14;
constexpr int32_t kEarlyServeSound = 15;
constexpr int32_t kRisingServeSound = 16;
constexpr int32_t kLastServeSound = 17;
constexpr int32_t kWishSound = 18;
constexpr int32_t kServeSound = 19;
constexpr int32_t kGoalSound = 20;
constexpr int32_t kResultSound = 21;
constexpr int32_t kGoldSound = 22;
constexpr int32_t kShortSound = 23;
constexpr int32_t kHintButtonSound = 43;
constexpr int32_t kClickSound = 44;
constexpr int32_t kTickingSound = 46;
constexpr int32_t kTimeUpSound = 47;
constexpr int32_t kLockoutSound = 48;
constexpr int32_t kHintSound = 49;
constexpr int32_t kStarSound = 52;
constexpr int32_t kMusic = 53;
// The opening sound of shops 1-12.
constexpr int32_t kOpeningSounds[12] = {28, 30, 32, 26, 29, 38, 35, 27, 36, 34, 37, 31};

using lang::withNumber;

void showChild(DialogSprite* dialog, const char* childName, bool shown)
{
    if (Sprite* s = dialog ? dialog->sprite(childName) : nullptr)
        s->setVisible(shown);
}

void setText(Sprite* sprite, const lang::String& text)
{
    if (auto* label = dynamic_cast<NewFontSprite*>(sprite))
        label->setText(text);
}

void setFrame(Sprite* sprite, int32_t n)
{
    if (auto* anim = dynamic_cast<AnimateSprite*>(sprite))
        anim->setFrame(n);
}

void setButtonState(Sprite* sprite, int32_t state)
{
    if (auto* button = dynamic_cast<ButtonSprite*>(sprite))
        button->setState(state);
}

} // namespace

LarderShop::LarderShop() : ambience(kLarderRhythm, [this](int32_t max) { return random.nextInt(max); })
{
    // The bursts are the shop's own, drawn above its scene.
    itemBurst = new ParticleSprite;
    addSprite(itemBurst);
    starBurst = new ParticleSprite;
    addSprite(starBurst);
}

LarderShop::~LarderShop()
{
    for (Customer*& c : customers)
        lang::release(c);
    for (Customer* c : leavingCustomers)
        c->release();
    lang::release(itemTable);
    lang::release(itemBurst);
    lang::release(starBurst);
}

bool LarderShop::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "LarderShop") || DialogSprite::isInstanceOf(className);
}

LarderCanvas* LarderShop::canvas() const { return LarderCanvas::instance(); }

bool LarderShop::recordShop() const { return record && shopNumber >= 1 && shopNumber <= ProgressRecord::kShops; }

bool LarderShop::recordDay() const { return recordShop() && day >= 1 && day <= ProgressRecord::kDays; }

bool LarderShop::tutorialDay() const
{
    return kLarderRhythm.tutorialShopDay(shopNumber, day) && record && !record->hintTutorialSeen;
}

bool LarderShop::firstHintMissing() const
{
    // Hint 1 of the tutorial shop, taught on its first day.
    return kLarderRhythm.tutorialShopDay(shopNumber, day) && record
        && !record->hintFound[kLarderRhythm.tutorialShop - 1][0];
}

// The record's tables of this shop; values outside them are not touched.

int16_t* LarderShop::lastAskedDay(int32_t index)
{
    if (!recordShop() || index < 0 || index >= ProgressRecord::kItems)
        return nullptr;
    return &record->itemPlannedDay[shopNumber - 1][index];
}

int16_t* LarderShop::foundDay(int32_t index)
{
    if (!recordShop() || index < 0 || index >= ProgressRecord::kItems)
        return nullptr;
    return &record->itemSoldDay[shopNumber - 1][index];
}

int16_t* LarderShop::dayRequests() { return recordDay() ? record->plannedNames[shopNumber - 1][day - 1] : nullptr; }

int16_t* LarderShop::bestServedToday() { return recordDay() ? &record->bestServed[shopNumber - 1][day - 1] : nullptr; }

int16_t* LarderShop::ownedHints() { return record ? &record->hintsOwned : nullptr; }

int32_t LarderShop::storedDay(const int16_t* value)
{
    // A stored day outside the calendar's counts as never.
    return larder_shared::recordedDay(value, ProgressRecord::kDays);
}

// Named children, sounds and steps.

Sprite* LarderShop::needed(const char* childName)
{
    Sprite* found = sprite(childName);
    if (!found)
        logOnce("no sprite " + std::string(childName) + " in " + name.c_str() + "; step skipped");
    return found;
}

void LarderShop::logOnce(const std::string& message)
{
    if (std::find(m_logged.begin(), m_logged.end(), message) != m_logged.end())
        return;
    m_logged.push_back(message);
    std::fprintf(stderr, "Larder: %s\n", message.c_str());
}

void LarderShop::setChildShown(const lang::String& childName, bool shown)
{
    if (Sprite* s = sprite(childName))
        s->setVisible(shown);
}

void LarderShop::bringChildToFront(Sprite* child)
{
    if (child)
        addSprite(child);
}

void LarderShop::playSound(int32_t index)
{
    if (LarderCanvas* c = canvas())
        c->playSound(index);
}

void LarderShop::stopSound(int32_t index)
{
    if (LarderCanvas* c = canvas())
        c->stopSound(index);
}

void LarderShop::schedule(int32_t count, const char* command, uint32_t flags)
{
    if (LarderCanvas* c = canvas())
        c->scheduleAction(count, command, flags, c, this);
}

// Set-up.

void LarderShop::setNameTable(lang::Object* table)
{
    DialogSprite::setNameTable(table);
    money = dynamic_cast<AnimateSprite*>(sprite("money"));
    lang::release(itemTable);
    itemTable = new util::Hashtable;
    itemTable->setStringKeys(true);
    if (auto* clock = dynamic_cast<NumberSprite*>(sprite("numtimeleft"))) {
        clock->colonWidth = 1;
        clock->minDigits = 3;
    }
    twinkles = dynamic_cast<SparkleSprite*>(sprite("Twinkles"));
    if (twinkles)
        twinkles->setVisible(false);
}

void LarderShop::setVisible(bool flag)
{
    if (!flag) {
        if (itemTable)
            itemTable->clear();
        itemNames.clear();
    }
    DialogSprite::setVisible(flag);
}

ShopItem* LarderShop::itemNamed(const lang::String& text)
{
    return itemTable ? dynamic_cast<ShopItem*>(itemTable->get(text)) : nullptr;
}

std::vector<ShopItem*> LarderShop::items()
{
    std::vector<ShopItem*> out;
    if (!itemTable)
        return out;
    std::unique_ptr<util::Hashtable::HTEnum, void (*)(util::Hashtable::HTEnum*)> all(
        itemTable->elements(), [](util::Hashtable::HTEnum* e) { e->release(); });
    while (all->hasMoreElements())
        if (auto* item = dynamic_cast<ShopItem*>(all->nextElement()))
            out.push_back(item);
    return out;
}

void LarderShop::buildItemTable()
{
    if (!itemTable) {
        itemTable = new util::Hashtable;
        itemTable->setStringKeys(true);
    }
    itemTable->clear();
    itemNames.clear();
    itemCount = 0;
    // The pictures are numbered without gaps: the first missing one ends them.
    for (int32_t n = 1; n <= kMaxItems; ++n) {
        Sprite* picture = sprite(lang::String("item_small_") + n + "_1");
        if (!picture)
            break;
        itemCount = n;
        lang::String key = lang::String("ITEM_") + shopNumber + "_" + n;
        if (shopNumber == 12)
            key = key + "_" + day;
        const lang::String text = lang::getResourceString(key);
        if (text.isEmpty()) {
            logOnce("no text " + std::string(key.c_str()) + "; its picture is left out");
            continue;
        }
        ShopItem* item = itemNamed(text);
        if (!item) {
            const int32_t category = larder_shared::kLarder2Names.category(text);
            item = new ShopItem(category >= 1 && category <= 4 ? category : 1);
            itemTable->put(text, item);
            item->release();
        }
        item->add(picture, n - 1);
        if (std::none_of(itemNames.begin(), itemNames.end(),
                         [&text](const lang::String& known) { return known.equals(text); }))
            itemNames.push_back(text);
    }
    // A day whose requests were stored was played before: they come again.
    // Blitz keeps none.
    if (!recordDay())
        return;
    if (larder_shared::dayPlayedBefore(day, itemCount, [this](int32_t k) { return storedDay(lastAskedDay(k)); }))
        if (const int16_t* row = dayRequests())
            loadReplayRow(row, int32_t(itemNames.size()));
}

void LarderShop::showItemsForDay()
{
    larder_shared::ItemShowing showing(day, kLarderDay.hideCap(shopNumber));
    for (ShopItem* item : items())
        showing.show(*item, [this](int32_t slot) { return storedDay(foundDay(slot)) != 0; });
}

void LarderShop::resetDay(int32_t dayNumber)
{
    day = dayNumber;
    resetClicks();
    resetCustomers();
    resetHintCounts();
    comboStep = 0;
    for (Customer* customer : customers)
        if (customer)
            customerLeaves(customer);
    m_logged.clear();
}

void LarderShop::showScene()
{
    for (const char* hidden : {"pauseScreen", "noGoCursor", "lowtime"})
        setChildShown(hidden, false);
    if (twinkles)
        twinkles->setVisible(false);
    if (auto* lowTime = dynamic_cast<AnimateSprite*>(sprite("lowtime")))
        lowTime->setAlphaDestination(0, 1, 0);
    for (const char* star : {"bronzeStar", "silverStar", "goldStar", "particleStar"})
        for (int32_t n = 1; n <= kSlots; ++n)
            setChildShown(withNumber(star, n), false);
    if (money)
        money->setVisible(false);
    for (int32_t n = 1; n <= kDayCustomers; ++n)
        setChildShown(withNumber("star", n), false);

    hintsInScene = 0;
    for (int32_t n = 1; n <= ProgressRecord::kHints; ++n) {
        Sprite* hint = sprite(withNumber("hint_", n));
        if (!hint)
            continue;
        const bool collected = recordShop() && record->hintFound[shopNumber - 1][n - 1];
        const bool shown = day == 0 || kLarderDay.hintShown(n, day, collected);
        hint->setVisible(shown);
        if (shown)
            ++hintsInScene;
    }
    // Hint 7 belongs to the tutorial alone; hint 1 stays counted and comes
    // back with the hints page.
    if (tutorialDay()) {
        setChildShown("hint_1", false);
        if (Sprite* tutorial = needed("hint_7")) {
            tutorial->setVisible(true);
            ++hintsInScene;
        }
    } else {
        setChildShown("hint_7", false);
    }
    hintTutorialActive = false;
    setChildShown("hint_popup_bubble", false);
    setChildShown("morehints", hintsInScene > 0);
}

void LarderShop::startDay(int32_t dayNumber)
{
    resetDay(dayNumber);
    showScene();
    setDayMix(day, kLarderDay.foundBudget);
    buildItemTable();
    showItemsForDay();

    const bool blitz = day == 0;
    startClock(blitz);
    startHints(blitz, ownedHints());
    idle = {};
    customersAtOnce = kSlots;
    if (!blitz) {
        for (const char* hidden : {"blitzmenucover", "numcur", "numgoal"})
            setChildShown(hidden, false);
    } else {
        startBlitz(int32_t(itemNames.size()));
        if (auto* current = dynamic_cast<NumberSprite*>(sprite("numcur")))
            current->setValue(customersServed);
        if (auto* goal = dynamic_cast<NumberSprite*>(sprite("numgoal")))
            goal->setValue(customersGoal);
        for (const char* shown : {"blitzmenucover", "numcur", "numgoal"})
            setChildShown(shown, true);
    }
    showClock();
    ambience.start(timeLeft);
    showOpeningPage();
    changeHints(0);
    setButtonState(sprite("buttonhint"), ButtonSprite::disabled);
    dayOver = false;
    started = true;
}

void LarderShop::showCanvasDialog(DialogSprite* dialog)
{
    if (dialog)
        dialog->setVisible(true);
}

void LarderShop::showOpeningPage()
{
    LarderCanvas* c = canvas();
    auto* howTo = c ? dynamic_cast<DialogSprite*>(c->sprite("HowToPlayDlg")) : nullptr;
    const bool firstDay = kLarderRhythm.tutorialShopDay(shopNumber, day);
    const bool blitzIntro = day == 0 && record && !record->blitzIntroSeen;
    if (firstDay || blitzIntro) {
        if (blitzIntro)
            record->blitzIntroSeen = 1;
        paused = true;
        if (Sprite* shade = needed("blackdrop")) {
            bringChildToFront(shade);
            shade->setVisible(true);
        }
        if (!howTo) {
            logOnce("no sprite HowToPlayDlg; the day waits for GSHTPPlay");
            return;
        }
        showChild(howTo, "blitzmodetitle", blitzIntro);
        setText(howTo->sprite("GSHTPText"), lang::getResourceString(blitzIntro ? "BlitzShopText" : "GSHTPText"));
        showCanvasDialog(howTo);
        return;
    }
    setChildShown("blackdrop", false);
    setPaused(false);
    schedule(3, "startMusic");
}

// The running day.

bool LarderShop::update(int32_t frameNumber, util::RectangleNM& dirtyOut, util::Region& region)
{
    // Only arrivals and the clock wait while the day is halted or over:
    // tweens, stars and the leaving customers go on.
    if (visible && !paused && !dayOver && !hintTutorialActive) {
        if (customerDue())
            spawnCustomer();
        if (secondPassed())
            clockSecond();
    }
    removeLeavingCustomers();
    return DialogSprite::update(frameNumber, dirtyOut, region);
}

void LarderShop::clockSecond()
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
    else if (timeLeft <= ambience.nextAt())
        playAmbientSound();
}

void LarderShop::lowTimeWarnings()
{
    if (timeLeft == 15)
        if (auto* lowTime = dynamic_cast<AnimateSprite*>(sprite("lowtime"))) {
            lowTime->setVisible(true);
            lowTime->setAlphaDestination(128, 24, 0);
            notifyOnCompletion(lowTime, this, "fadeOutLowtime");
        }
    if (timeLeft == 10)
        if (LarderCanvas* c = canvas())
            c->loopSound(kTickingSound);
}

void LarderShop::showClock()
{
    if (auto* clock = dynamic_cast<NumberSprite*>(sprite("numtimeleft")))
        clock->setValue(std::max(day == 0 ? kBlitzClock - timeLeft : timeLeft, 0));
}

void LarderShop::autoSparkleRule()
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

void LarderShop::setPaused(bool flag)
{
    if (flag == paused)
        return;
    paused = flag;
    setChildShown("pauseScreen", flag);
    if (auto* menu = dynamic_cast<ButtonSprite*>(sprite("buttonmenu")))
        menu->enable(!flag);
    if (flag)
        setButtonState(sprite("buttonhint"), ButtonSprite::disabled);
    else
        changeHints(0);
    setChildrenPaused(flag);
    LarderCanvas* c = canvas();
    if (flag) {
        if (Sprite* pause = sprite("pauseScreen"))
            bringChildToFront(pause);
        if (c)
            c->fadeOutSound(kMusic, 8);
        stopSound(kTickingSound);
        stopAmbientSounds();
        return;
    }
    if (!dayOver && c) {
        c->fadeInSound(kMusic, 8);
        if (timeLeft <= 10)
            c->loopSound(kTickingSound);
    }
    if (c)
        c->screen = LarderCanvas::shopDay;
}

void LarderShop::startMusic()
{
    // A step still due when the day has ended starts nothing.
    if (dayOver || paused || !visible || shopNumber < 1 || shopNumber > 12)
        return;
    playSound(kOpeningSounds[shopNumber - 1]);
    if (LarderCanvas* c = canvas())
        c->fadeInSound(kMusic, 150);
}

void LarderShop::playAmbientSound()
{
    const int32_t sound = ambience.second(timeLeft);
    if (sound >= 0)
        playSound(sound);
}

void LarderShop::stopAmbientSounds()
{
    for (int32_t n = 0; n < kLarderRhythm.ambientSounds; ++n)
        stopSound(n);
}

// Customers.

int32_t LarderShop::customerCount() const
{
    return int32_t(std::count_if(customers.begin(), customers.end(), [](Customer* c) { return c != nullptr; }));
}

int32_t LarderShop::freeCustomerSlot() const
{
    for (int32_t slot = 0; slot < kSlots; ++slot)
        if (!customers[size_t(slot)])
            return slot;
    return -1;
}

int32_t LarderShop::customerWanting(Sprite* item)
{
    for (int32_t slot = 0; slot < kSlots; ++slot)
        if (Customer* customer = customers[size_t(slot)]; customer && customer->wantsItem(item))
            return slot;
    return -1;
}

int32_t LarderShop::pickCustomerLook()
{
    return larder_shared::freeCustomerLook<Customer>(customers, Customer::faceCount(), random);
}

bool LarderShop::chooseRequest(Customer* customer)
{
    const int32_t names = int32_t(itemNames.size());
    larder_shared::ItemTableScene<LarderShop> scene(
        *this, [this](int32_t slot) { return storedDay(lastAskedDay(slot)); },
        [this](int32_t slot) { return storedDay(foundDay(slot)); });
    const larder_shared::RequestChoice choice = chooseNext(
        scene, kLarderDay.requests, [this](int32_t max) { return random.nextInt(max); }, day, shopNumber == 12, names);
    if (choice.name < 0)
        return false;
    ShopItem* item = scene.item(choice.name);
    item->requested = true;
    util::Vector pictures(10);
    std::vector<int32_t> slots;
    for (int32_t c : choice.copies) {
        pictures.addElement(item->rec(c)->sprite);
        slots.push_back(item->rec(c)->index);
    }
    if (day != 0) {
        for (int32_t index : slots)
            if (int16_t* asked = lastAskedDay(index))
                *asked = int16_t(day);
        larder_shared::rememberRequest(dayRequests(), choice.name);
    }
    customer->setRequest(pictures, slots, choice.count, itemNames[size_t(choice.name)]);
    return true;
}

void LarderShop::spawnCustomer()
{
    nextCustomerDelay = kLarderDay.arrivalDelay(customersSpawned, customersAtOnce, day == 0);
    if (customerCount() >= customersAtOnce || customersSpawned >= customersTotal)
        return;
    if (itemNames.empty()) {
        logOnce("no item texts in " + std::string(name.c_str()) + "; no customer comes");
        return;
    }
    auto* customer = new Customer(pickCustomerLook());
    customer->setVisible(true);
    if (!chooseRequest(customer) && day == 0) {
        // Every text left was dropped from the day: no one comes for it.
        customer->release();
        lastCustomerServed();
        return;
    }
    ++customersSpawned;
    if (customersSpawned == customersAtOnce)
        changeHints(0);
    customer->showRequest(1);
    if (Sprite* menu = sprite("buttonmenu"))
        insertSprite(customer, menu);
    else
        addSprite(customer);
    const int32_t slot = freeCustomerSlot();
    customers[size_t(slot)] = customer;
    customer->setPosition(kSlotLeft + kSlotWidth * slot, kArrivalY);
    if (customersSpawned > 5)
        playSound(kArrivalSound);
    arrangeCustomers();
}

void LarderShop::arrangeCustomers()
{
    for (int32_t slot = 0; slot < kSlots; ++slot)
        if (Customer* customer = customers[size_t(slot)])
            customer->setDestination(kSlotLeft + kSlotWidth * slot, kStandY, 25);
}

void LarderShop::customerLeaves(Customer* customer)
{
    for (Customer*& c : customers)
        if (c == customer) {
            c = nullptr;
            leavingCustomers.push_back(customer);
        }
}

void LarderShop::removeLeavingCustomers()
{
    for (auto it = leavingCustomers.rbegin(); it != leavingCustomers.rend(); ++it) {
        removeSprite(*it);
        (*it)->release();
    }
    leavingCustomers.clear();
}

// Presses.

int32_t LarderShop::mousePressed(Event* e)
{
    getBounds();
    if (!hittest(e->x, e->y))
        return notTaken;
    const int32_t px = e->x - x;
    const int32_t py = e->y - y;
    const int32_t result = DialogSprite::mousePressed(e);
    if (paused || dayOver || lockedOut) {
        if (Sprite* pause = sprite("pauseScreen"); pause && pause->isVisible())
            setPaused(false);
        return result;
    }
    if (kLarderRhythm.tutorialShopDay(shopNumber, day) && hintTutorialActive) {
        Sprite* hint = sprite("hint_7");
        if (hint && hint->isVisible() && hint->hittestPixel(px, py)) {
            setChildShown("hint_popup_bubble", false);
            collectHint(hint);
        }
        return result;
    }
    if (pressHints(px, py))
        return result;
    if (!pressItems(px, py) && py >= kFirstSceneRow && py <= kLastSceneRow)
        wrongClick(px, py);
    return result;
}

bool LarderShop::pressHints(int32_t px, int32_t py)
{
    bool collected = false;
    for (int32_t n = 1; n <= 7; ++n) {
        Sprite* hint = sprite(withNumber("hint_", n));
        if (!hint || !hint->isVisible() || !hint->hittestPixel(px, py))
            continue;
        if (tutorialDay())
            startHintTutorial(false);
        collectHint(hint);
        collected = true;
    }
    if (Sprite* more = sprite("morehints"); more && more->isVisible() && more->hittest(px, py)) {
        if (tutorialDay())
            startHintTutorial(true);
        else
            showHintsPage();
    }
    return collected;
}

bool LarderShop::pressItems(int32_t px, int32_t py)
{
    // The item table's order decides between overlapping copies.
    for (ShopItem* item : items())
        for (int32_t c = 0; c < item->sprites.count(); ++c) {
            SpriteRec* rec = item->rec(c);
            Sprite* picture = rec->sprite;
            if (!picture->isVisible() || !picture->hittestPixel(px, py) || customerWanting(picture) < 0)
                continue;
            serveItem(rec);
            return true;
        }
    return false;
}

void LarderShop::serveItem(SpriteRec* rec)
{
    Sprite* item = rec->sprite;
    wrongClicks = 0;
    idle.found();
    if (twinkles)
        twinkles->setVisible(false);
    changeHints(0);
    const int32_t slot = customerWanting(item);
    if (slot < 0)
        return;
    customers[size_t(slot)]->itemFound(item);

    const auto& flights = kLarderDay.flightSteps(day == 0);
    if (auto* copy = dynamic_cast<AnimateSprite*>(item->clone())) {
        addSprite(copy);
        copy->release();
        copy->setPosition(item->getX(), item->getY());
        copy->setVisible(true);
        copy->setDestination(item->getX(), item->getY(), flights[0]);
        notifyOnCompletion(copy, this, withNumber("showchosenitem", slot).c_str());
    }
    servingSound();

    itemBurst->burst(ParticleSprite::fountain, ParticleSprite::white);
    itemBurst->setVisible(true);
    itemBurst->setPosition(item->getX(), item->getY());
    bringChildToFront(itemBurst);
    item->setVisible(false);

    if (day != 0)
        if (int16_t* found = foundDay(rec->index))
            *found = int16_t(day);
}

void LarderShop::servingSound()
{
    ++comboStep;
    if (customersServed == customersGoal - 5)
        comboStep = 0;
    LarderCanvas* c = canvas();
    if (customersServed < customersTotal - 6) {
        playSound(kEarlyServeSound);
    } else if (customersServed < customersTotal - 1) {
        // The result page comes soon: its pictures are loaded now.
        if (auto* done = c ? dynamic_cast<DialogSprite*>(c->sprite("RoundCompleteDlg")) : nullptr)
            done->reloadImages();
        if (c)
            c->playComboSound(kRisingServeSound, comboStep);
    } else {
        playSound(kLastServeSound);
    }
    playSound(kServeSound);
}

bool LarderShop::mouseMoved(Event* e)
{
    const int32_t px = e->x - x;
    const int32_t py = e->y - y;
    if (lockedOut && py > kTopBar)
        showNoGo(px, py);
    else if (Sprite* cursor = sprite("noGoCursor"); cursor && cursor->isVisible())
        hideNoGo();
    return DialogSprite::mouseMoved(e);
}

void LarderShop::showNoGo(int32_t px, int32_t py)
{
    if (LarderCanvas* c = canvas())
        c->setCursor(Cursor::cursor107);
    if (Sprite* cursor = sprite("noGoCursor")) {
        bringChildToFront(cursor);
        cursor->setVisible(true);
        cursor->setPosition(px - 16, py - 16);
    }
}

void LarderShop::hideNoGo()
{
    setChildShown("noGoCursor", false);
    if (LarderCanvas* c = canvas())
        c->setCursor(Cursor::arrowCursor);
}

void LarderShop::wrongClick(int32_t px, int32_t py)
{
    const Click click = countWrongClick();
    if (click == Click::ignored)
        return;
    schedule(2, "bogusClickExpiry", sprite::ActionSchedule::inSeconds);
    if (click != Click::locksOut)
        return;
    showNoGo(px, py);
    schedule(4, "bogusClickLockoutExpiry", sprite::ActionSchedule::inSeconds);
    playSound(kLockoutSound);
}

// The serving chain, the stars and the end of the day.

void LarderShop::sendCopyToCustomer(AnimateSprite* copy, int32_t slot)
{
    clearCompletion(copy);
    if (Customer* customer = slot >= 0 ? customers[size_t(slot)] : nullptr)
        copy->setDestination(customer->getX() + customer->getWidth() / 2, customer->getY() + customer->getHeight() / 2,
                             kLarderDay.flightSteps(day == 0)[1]);
    else
        copy->setDestination(copy->getX(), copy->getY(), 1);
    notifyOnCompletion(copy, this, withNumber("itemreachedlocation", slot).c_str());
}

void LarderShop::itemArrived(AnimateSprite* copy, int32_t slot)
{
    clearCompletion(copy);
    copy->setColorBalance(128, 128, 128, 128);
    copy->setAlphaDestination(0, kLarderDay.flightSteps(day == 0)[2], 0);
    notifyOnCompletion(copy, this, "itemfadeoutdone");
    Customer* customer = slot >= 0 ? customers[size_t(slot)] : nullptr;
    if (!customer)
        return;
    customer->itemDelivered();
    if (customer->toDeliver > 0) {
        playSound(kDeliveredSound);
        return;
    }
    playSound(kWishSound);
    if (money && (customersServed < 9 || day == 0)) {
        money->setFrame(random.nextInt(std::max(money->getFrameCount(), 1) - 1));
        money->setPosition(customer->getX() + customer->getWidth() / 2 - money->getWidth() / 2, customer->getY() + 25);
        money->setColorBalance(128, 128, 128, 128);
        money->setDestination(money->getX(), money->getY() - 100, 50);
        money->setAlphaDestination(0, 50, 0);
        notifyOnCompletion(money, this, "showfalse");
        money->setVisible(true);
    }
    if (day != 0)
        shootStar(slot);
    customerLeaves(customer);
    ++customersServed;
    if (day != 0) {
        keepBestServed(bestServedToday());
    } else if (auto* current = dynamic_cast<NumberSprite*>(sprite("numcur"))) {
        current->setValue(customersServed);
    }
    if (customersServed == 11 && tutorialDay())
        startHintTutorial(true);
    if (customersServed == customersGoal)
        playSound(kGoalSound);
    lastCustomerServed();
}

void LarderShop::lastCustomerServed()
{
    if (!allServed() || dayOver)
        return;
    // The music fades; a low-time ticking goes on until the day's end.
    dayOver = true;
    if (LarderCanvas* c = canvas())
        c->fadeOutSound(kMusic, 75);
    schedule(52, "endLevel");
}

void LarderShop::shootStar(int32_t slot)
{
    const int32_t k = customersServed + 1;
    if (k < 10) {
        showStar(k);
        return;
    }
    const char* kind = k < 13 ? "bronzeStar" : k < 15 ? "silverStar" : "goldStar";
    auto* star = dynamic_cast<AnimateSprite*>(needed(withNumber(kind, slot + 1).c_str()));
    Customer* customer = slot >= 0 && slot < kSlots ? customers[size_t(slot)] : nullptr;
    if (!star || !customer)
        return;
    const int32_t frames = std::max(star->getFrameCount(), 1);
    star->setPosition(customer->getX() + customer->getWidth() / 2 - star->getWidth() / 2,
                      customer->getY() + customer->getHeight() / 2 - star->getHeight() / 2);
    star->setFrame(0);
    star->setFrameRange(0, frames - 1);
    star->setFrameRate(1, 0);
    star->setPlaying(1, false);
    star->setColorBalance(100, 128, 128, 128);
    star->setAlphaDestination(128, frames, 0);
    const int32_t fromX = star->getX(), fromY = star->getY();
    star->setDestination(fromX, fromY - 80, frames);
    star->setVisible(true);
    notifyOnCompletion(star, this, withNumber("shootstar", k).c_str());
    auto* trail = dynamic_cast<AnimateSprite*>(sprite(withNumber("particleStar", slot + 1)));
    if (!trail)
        return;
    trail->setPosition(fromX, fromY);
    trail->setFrameRate(1, 0);
    trail->setPlaying(1, true);
    trail->setColorBalance(100, 128, 128, 128);
    trail->setAlphaDestination(128, frames, 0);
    trail->setDestination(fromX, fromY - 80, frames);
    trail->setVisible(true);
}

void LarderShop::flyStarToBar(AnimateSprite* star, int32_t k)
{
    clearCompletion(star);
    star->setFrame(0);
    Sprite* place = sprite(withNumber("star", k));
    if (!place)
        return;
    const int32_t fromX = star->getX(), fromY = star->getY();
    const int32_t toX = place->getX() + place->getWidth() / 2 - star->getWidth() / 2;
    const int32_t toY = place->getY() + place->getHeight() / 2 - star->getHeight() / 2;
    star->setDestination(toX, toY, 17);
    notifyOnCompletion(star, this, withNumber("starreacheddest", k).c_str());
    for (int32_t n = 1; n <= kSlots; ++n)
        if (auto* trail = dynamic_cast<AnimateSprite*>(sprite(withNumber("particleStar", n)));
            trail && trail->isVisible() && trail->getX() == fromX && trail->getY() == fromY)
            trail->setDestination(toX, toY, 17);
}

void LarderShop::landStar(AnimateSprite* star, int32_t k)
{
    playSound(kStarSound);
    clearCompletion(star);
    star->setVisible(false);
    showStar(k);
    for (int32_t n = 1; n <= kSlots; ++n)
        if (Sprite* trail = sprite(withNumber("particleStar", n));
            trail && trail->isVisible() && trail->getX() == star->getX() && trail->getY() == star->getY())
            trail->setVisible(false);
}

void LarderShop::showStar(int32_t n)
{
    Sprite* star = needed(withNumber("star", n).c_str());
    if (!star)
        return;
    star->setVisible(true);
    if (n < 10)
        return;
    starBurst->burst(ParticleSprite::smallRing, ParticleSprite::yellow);
    starBurst->setVisible(true);
    starBurst->setPosition(spriteCentreX(star), spriteCentreY(star));
    bringChildToFront(starBurst);
}

void LarderShop::endDay(bool abandon)
{
    LarderCanvas* c = canvas();
    stopSound(kTickingSound);
    if (shopNumber >= 1 && shopNumber <= 12)
        stopSound(kOpeningSounds[shopNumber - 1]);
    // An opening step still due would start the day's music after it.
    schedule(0, "startMusic", sprite::ActionSchedule::cancel);
    if (auto* lowTime = dynamic_cast<AnimateSprite*>(sprite("lowtime"))) {
        lowTime->setAlphaDestination(0, 24, 0);
        clearCompletion(lowTime);
    }
    for (Customer* customer : customers)
        if (customer)
            customerLeaves(customer);
    if (c)
        c->fadeOutSound(kMusic, 75);
    stopAmbientSounds();
    dayOver = true;
    if (abandon) {
        if (c)
            c->endShopDay(true);
        return;
    }
    paused = true;
    if (Sprite* shade = needed("blackdrop")) {
        bringChildToFront(shade);
        shade->setVisible(true);
    }
    using larder_shared::DayResult;
    const DayResult result = larder_shared::dayResult(day, shopNumber, customersServed);
    if (result == DayResult::blitz) {
        blitzResult();
        return;
    }
    keepBestServed(bestServedToday());
    if (result == DayResult::failed) {
        failedResult();
        return;
    }
    // The own shop's last day sounds its medal too, then the upgrades page
    // takes over.
    playSound(customersServed >= kDayCustomers ? kGoldSound : kResultSound);
    if (result == DayResult::ownShopFinale) {
        if (c)
            c->endShopDay(false);
        return;
    }
    passedResult();
}

void LarderShop::failedResult()
{
    LarderCanvas* c = canvas();
    auto* fail = c ? dynamic_cast<DialogSprite*>(c->sprite("RoundFailDlg")) : nullptr;
    if (!fail) {
        logOnce("no sprite RoundFailDlg; step skipped");
        return;
    }
    setText(fail->sprite("RFText"), larder_shared::servedText("RFText", customersServed));
    showCanvasDialog(fail);
}

void LarderShop::passedResult()
{
    const int32_t rating = larder_shared::dayMedal(customersServed);
    LarderCanvas* c = canvas();
    auto* done = c ? dynamic_cast<DialogSprite*>(c->sprite("RoundCompleteDlg")) : nullptr;
    if (!done) {
        logOnce("no sprite RoundCompleteDlg; step skipped");
        return;
    }
    showChild(done, "newrecordtitle", false);
    showChild(done, "Star", true);
    setFrame(done->sprite("Star"), rating - 1);
    showChild(done, "goodjobtitle", rating < 3);
    showChild(done, "perfecttitle", rating == 3);
    setText(done->sprite("RCText"), larder_shared::passedDayText(shopNumber, customersServed));
    showCanvasDialog(done);
}

void LarderShop::blitzResult()
{
    // Whole seconds: the steps of the unfinished second do not count, and a
    // time equal to the best is no record.
    const int32_t time = blitzSeconds(timeLeft);
    int32_t* best = recordShop() ? &record->blitzBestTimes[shopNumber - 1] : nullptr;
    const bool newBest = best && (*best == -1 || *best > time);
    if (newBest)
        *best = time;
    playSound(newBest ? kGoldSound : kResultSound);
    LarderCanvas* c = canvas();
    auto* done = c ? dynamic_cast<DialogSprite*>(c->sprite("RoundCompleteDlg")) : nullptr;
    if (!done) {
        logOnce("no sprite RoundCompleteDlg; step skipped");
        return;
    }
    setText(done->sprite("RCText"), lang::getResourceString(withNumber("RCText", newBest ? 14 : 13)));
    showChild(done, "Star", false);
    showChild(done, "goodjobtitle", !newBest);
    showChild(done, "newrecordtitle", newBest);
    showChild(done, "perfecttitle", false);
    showCanvasDialog(done);
}

// Scheduled steps, dialog commands and completion texts.

void LarderShop::handleAction(lang::Object*, const lang::String& command)
{
    auto is = [&command](const char* text) { return command.equalsIgnoreCase(text); };
    if (is("bogusClickExpiry")) {
        forgetWrongClick();
    } else if (is("bogusClickLockoutExpiry")) {
        if (endLockout())
            hideNoGo();
    } else if (is("endLevel")) {
        endDay(false);
    } else if (is("startMusic")) {
        startMusic();
    }
}

int32_t LarderShop::dialogAction(const lang::String& text)
{
    DialogSprite::dialogAction(text);
    auto is = [&text](const char* command) { return text.equalsIgnoreCase(command); };
    LarderCanvas* c = canvas();
    auto canvasDialog = [c](const char* dialogName) {
        return c ? dynamic_cast<DialogSprite*>(c->sprite(dialogName)) : nullptr;
    };
    if (is("buttonmenu")) {
        if (!dayOver) {
            playSound(kClickSound);
            setPaused(true);
            if (DialogSprite* menu = canvasDialog("MiniMenuDlg")) {
                const bool blitz = day == 0;
                showChild(menu, "MMblitzbtn", blitz);
                showChild(menu, "MMCalendar", !blitz);
                if (auto* shown = dynamic_cast<ButtonSprite*>(menu->sprite(blitz ? "MMblitzbtn" : "MMCalendar")))
                    shown->enable(true);
                showCanvasDialog(menu);
            }
        }
    } else if (is("MMContinue")) {
        playSound(kClickSound);
        if (DialogSprite* menu = canvasDialog("MiniMenuDlg"))
            menu->setVisible(false);
        setPaused(false);
    } else if (is("GSHTPPlay")) {
        playSound(kClickSound);
        if (DialogSprite* howTo = canvasDialog("HowToPlayDlg"))
            howTo->setVisible(false);
        setChildShown("blackdrop", false);
        setPaused(false);
        schedule(3, "startMusic");
    } else if (is("HContinue")) {
        closeHintsPage();
    }
    bool replay = false;
    if (is("RCContinue")) {
        playSound(kClickSound);
        for (const char* dialogName : {"RoundCompleteDlg", "RoundFailDlg"})
            if (DialogSprite* d = canvasDialog(dialogName))
                d->setVisible(false);
        setChildShown("blackdrop", false);
        if (c)
            c->endShopDay(false);
    } else if (is("RFReplay")) {
        playSound(kClickSound);
        if (DialogSprite* fail = canvasDialog("RoundFailDlg"))
            fail->setVisible(false);
        setChildShown("blackdrop", false);
        startDay(day);
        replay = true;
    }
    if (!replay && is("buttonhint"))
        useHint();
    return 0;
}

bool LarderShop::receive(Event* event)
{
    const lang::String* found = completionText(event);
    auto* sender = event ? dynamic_cast<AnimateSprite*>(event->target) : nullptr;
    if (!found || !sender)
        return false;
    const lang::String text(*found);
    sender->addRef();
    using Kind = larder_shared::ShopCompletion::Kind;
    const larder_shared::ShopCompletion done = larder_shared::ShopCompletion::read(text.c_str());
    switch (done.kind) {
    case Kind::showChosenItem: sendCopyToCustomer(sender, done.number); break;
    case Kind::itemReachedLocation: itemArrived(sender, done.number); break;
    case Kind::itemFadeOutDone:
        clearCompletion(sender);
        sender->setVisible(false);
        removeSprite(sender);
        break;
    case Kind::showFalse:
        clearCompletion(sender);
        sender->setVisible(false);
        break;
    case Kind::fadeOutLowTime:
    case Kind::fadeInLowTime: {
        const bool out = done.kind == Kind::fadeOutLowTime;
        sender->setAlphaDestination(out ? 0 : 128, 24, 0);
        notifyOnCompletion(sender, this, out ? "fadeInLowtime" : "fadeOutLowtime");
        break;
    }
    case Kind::shootStar: flyStarToBar(sender, done.number); break;
    case Kind::starReachedDest: landStar(sender, done.number); break;
    case Kind::strayStar: clearCompletion(sender); break;
    case Kind::other:
        if (text.startsWith("foundHint"))
            hintArrived(sender, int32_t(std::atol(text.c_str() + 9)));
        break;
    }
    sender->release();
    return false;
}

// Hints.

void LarderShop::changeHints(int32_t delta)
{
    const int32_t stock = changeHintStock(delta, day == 0, ownedHints());
    if (auto* count = dynamic_cast<NumberSprite*>(sprite("numhints")))
        count->setValue(stock);
    if (auto* button = dynamic_cast<ButtonSprite*>(sprite("buttonhint")))
        button->enable(stock > 0);
}

void LarderShop::useHint()
{
    if (paused || dayOver || hintTutorialActive)
        return;
    playSound(kHintButtonSound);
    ++hintsUsed;
    for (Customer* customer : customers)
        if (customer)
            customer->showHint();
    changeHints(-1);
    setButtonState(sprite("buttonhint"), ButtonSprite::disabled);
}

void LarderShop::collectHint(Sprite* hint)
{
    idle.found();
    itemBurst->burst(ParticleSprite::ring, ParticleSprite::white);
    itemBurst->setVisible(true);
    itemBurst->setPosition(hint->getX(), hint->getY());
    bringChildToFront(itemBurst);
    Sprite* clone = hint->clone();
    auto* copy = dynamic_cast<AnimateSprite*>(clone);
    hint->setVisible(false);
    const int32_t n = int32_t(std::atol(hint->name.c_str() + 5));
    if (!copy) {
        // A still picture cannot fly: the hint counts at once.
        lang::release(clone);
        hintArrived(nullptr, n);
        return;
    }
    addSprite(copy);
    copy->release();
    copy->setPosition(hint->getX(), hint->getY());
    copy->setVisible(true);
    if (Sprite* stock = sprite("numhints"))
        copy->setDestination(stock->getX(), stock->getY(), 25);
    else
        copy->setDestination(copy->getX(), copy->getY(), 25);
    notifyOnCompletion(copy, this, withNumber("foundHint", n).c_str());
    playSound(kHintSound);
}

void LarderShop::hintArrived(AnimateSprite* copy, int32_t n)
{
    if (copy) {
        clearCompletion(copy);
        copy->setVisible(false);
        removeSprite(copy);
    }
    changeHints(1);
    hintCollected();
    setChildShown("morehints", hintsInScene > 0);
    if (hintTutorialActive) {
        showHintsPage();
        hintTutorialActive = false;
    }
    // Hint 7 belongs to the tutorial and is never kept.
    if (n >= 1 && n <= ProgressRecord::kHints && day != 0 && recordShop())
        record->hintFound[shopNumber - 1][n - 1] = 1;
}

void LarderShop::showHintsPage()
{
    paused = true;
    if (Sprite* shade = needed("blackdrop")) {
        bringChildToFront(shade);
        shade->setVisible(true);
    }
    LarderCanvas* c = canvas();
    showCanvasDialog(c ? dynamic_cast<DialogSprite*>(c->sprite("HintsDlg")) : nullptr);
    if (hintTutorialActive && firstHintMissing())
        setChildShown("hint_1", true);
}

void LarderShop::closeHintsPage()
{
    playSound(kClickSound);
    LarderCanvas* c = canvas();
    if (auto* page = c ? dynamic_cast<DialogSprite*>(c->sprite("HintsDlg")) : nullptr)
        page->setVisible(false);
    setChildShown("blackdrop", false);
    // Straight back to the day: the sounds never stopped for the page.
    paused = false;
    if (firstHintMissing())
        pointAtHint();
}

bool LarderShop::pointAtHint()
{
    for (int32_t n = 1; n <= ProgressRecord::kHints; ++n) {
        Sprite* hint = sprite(withNumber("hint_", n));
        if (!hint || !hint->isVisible())
            continue;
        if (twinkles) {
            twinkles->setColorBalance(128, 128, 128, 128);
            bringChildToFront(twinkles);
            twinkles->start(75, hint->getX(), hint->getY(), 1, 0, 0);
        }
        return true;
    }
    return false;
}

void LarderShop::showAutoSparkle()
{
    if (random.nextInt(4) == 3 && pointAtHint())
        return;
    const int32_t first = random.nextInt(kSlots - 1);
    for (int32_t i = 0; i < kSlots; ++i) {
        Customer* customer = customers[size_t((first + i) % kSlots)];
        if (!customer)
            continue;
        ShopItem* item = itemNamed(customer->getName());
        if (!item || !twinkles)
            return;
        for (int32_t c = 0; c < item->sprites.count(); ++c) {
            Sprite* copy = item->rec(c)->sprite;
            if (!copy->isVisible())
                continue;
            twinkles->setColorBalance(100, 128, 128, 128);
            bringChildToFront(twinkles);
            twinkles->start(36, copy->getX(), copy->getY(), 1, 0, 0);
        }
        return;
    }
}

void LarderShop::startHintTutorial(bool withBubble)
{
    // The tutorial holds the day until "hint_7" is collected: without it
    // the day would never go on.
    Sprite* target = sprite("hint_7");
    if (!target || !target->isVisible()) {
        logOnce("no visible hint_7 in " + std::string(name.c_str()) + "; the hint tutorial does not start");
        return;
    }
    hintTutorialActive = true;
    if (record)
        record->hintTutorialSeen = 1;
    if (withBubble) {
        if (Sprite* bubble = needed("hint_popup_bubble"))
            bubble->setVisible(true);
    }
    playSound(kHintSound);
}

} // namespace larder
