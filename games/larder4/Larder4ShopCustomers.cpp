// A shop level's customers: their arrival, the items served and delivered.
#include "games/larder4/Larder4Shop.h"

#include "games/larder4/Larder4Canvas.h"
#include "games/larder4/ProgressRecord.h"
#include "games/larder4/TrophyRules.h"
#include "games/larder_shared/Completion.h"
#include "oldengine/sprite/ButtonMixin.h"
#include "oldengine/sprite/SpriteValues.h"

namespace larder4 {

using larder_shared::setCompletion;

// Customers.

bool Larder4Shop::addCustomer(int32_t& slot)
{
    // A refused arrival leaves slot at -1, and the next delay is set before the checks, so it is
    // renewed even when nobody comes.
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
    // This equality holds once, when the opening group is complete. The delta of 0 adds no hint.
    if (customersSpawned == customersAtOnce)
        changeHints(0);
    // The first five arrivals are silent. The sixth is the first to be heard: seated in slot 2, it
    // plays sound 3.
    slot = seatCustomer(customer);
    // Each slot has its own arrival sound.
    if (slot >= 0 && customersSpawned > 5)
        playSound(slot + 1);
    return true;
}

// Level and visit count from 1, so level 3 on visit 2 gives visitRequests[2][1]. Null is the
// answer in bonus levels, in blitz (visit 0) and for numbers outside the record's tables.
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

// kAnyone is not negative but is no real slot either, so serveItem's range check stops it from
// being used as an index. Otherwise the lowest slot wins: if slots 1 and 3 want the same item,
// slot 1 gets it. -1 means that nobody does.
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

// This is the click half of serving: the item is credited to its customer here, while
// customersServed rises later, in itemArrived, when the flying copy lands. Callers hold a
// reference to the item throughout the call.
void Larder4Shop::serveItem(ShopItemSprite* item)
{
    wrongClicks = 0;
    foundSomething();
    if (twinkles)
        twinkles->setVisible(false);
    // The fifth item served while the magnet shows ends it. customersRemaining is read here before
    // this item can lower it further down.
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
    // toFind is read after itemFound, so a customer with more items to find does not lower
    // customersRemaining yet.
    if (customer->toFind == 0)
        --customersRemaining;

    sprite::SpriteBase* flying = launchServedCopy(item, slot);
    playSound(15);
    playItemExplosion(flying->left() + flying->width() / 2 - 125, flying->top() + flying->height() / 2 - 125);
    item->setVisible(false);
    recordFound(item);
}

void Larder4Shop::itemArrived(sprite::SpriteBase* clone, int32_t slot)
{
    Customer* customer = slot >= 0 ? customers[size_t(slot)] : nullptr;
    // The customer's thermometer goes off with the last delivery.
    const bool thermometer = customer && customer->thermometerOn;
    // When deliverCopy returns false, no star, count or record changes. The thermometer flag is
    // read before this call because the delivery can switch it off.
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
        // The best count is raised with each service, not just at the level's end. The maximum
        // keeps a weaker replay from lowering it: 9 served against a best of 12 leaves 12.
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
    // levelOver is set at once, so presses stop reaching items and a later arrival cannot schedule
    // endLevel again. The end itself waits for the scheduled delay.
    if (customersServed >= customersTotal && !levelOver) {
        setButtonState(sprite("buttonhint"), sprite::ButtonMixin::disabled);
        levelOver = true;
        magnet.stop();
        if (Larder4Canvas* c = canvas())
            c->fadeSound(levelMusic(), 0, 75, 1);
        schedule(shopTable.endAfterLastSteps, "endLevel");
    }
}

} // namespace larder4
