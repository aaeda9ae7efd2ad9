/*
 * Supplies the scene's side of a shop level: the table of items by text, the seating of customers,
 * the stars, the result pages and the clock. Completion texts of sprites arrive in receive, which
 * offers them to the shop's handler first and then to the game's. addItemCopy fills the item
 * table, and recordOf searches it to trace a sprite back to its record. Sounds and scheduled steps
 * go through the canvas of SharedGame and are dropped while there is none.
 */
#include "games/larder_shared/ShopScene.h"

#include "games/larder_shared/Completion.h"
#include "games/larder_shared/SharedGame.h"
#include "games/larder_shared/ShopItemSprite.h"
#include "games/larder_shared/rules/ItemTableScene.h"
#include "games/larder_shared/rules/ResultText.h"
#include "games/larder_shared/rules/ShopDayRules.h"
#include "oldengine/lang/ResourceString.h"
#include "oldengine/sprite/AnimateSprite.h"
#include "oldengine/sprite/ButtonMixin.h"
#include "oldengine/sprite/GameCanvas3.h"
#include "oldengine/sprite/NumberSprite.h"
#include "oldengine/sprite/RadialSpritePSX.h"
#include "oldengine/sprite/ReferenceHold.h"
#include "oldengine/sprite/SpriteValues.h"
#include "oldengine/util/Vector.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace larder_shared {

ShopScene::ShopScene(const ShopTable& rules) : ServingChain(rules.serving), shopTable(rules)
{
    itemTable.setStringKeys(true);
    starBurst = new sprite::RadialSpritePSX(3, 3);
    addNamedSprite("", starBurst);
    // Drops the reference from new; the scene's own hold keeps the burst alive for showStar.
    starBurst->release();
    starBurst->setVisible(false);
}

ShopScene::~ShopScene()
{
    dropCustomers();
    clearItemTable();
}

bool ShopScene::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "ShopScene") || DialogSprite::isInstanceOf(className);
}

// Named children, sounds and steps.

sprite::SpriteBase* ShopScene::needed(const char* childName)
{
    sprite::SpriteBase* found = sprite(childName);
    // Callers get null after the message and have to skip their step.
    if (!found)
        logOnce("no sprite " + std::string(childName) + " in " + name.c_str() + "; step skipped");
    return found;
}

void ShopScene::logOnce(const std::string& message)
{
    // A step that fails again and again is reported once per distinct message.
    if (std::find(m_logged.begin(), m_logged.end(), message) != m_logged.end())
        return;
    m_logged.push_back(message);
    std::fprintf(stderr, "%s: %s\n", shopTable.gameName, message.c_str());
}

void ShopScene::setChildShown(const lang::String& childName, bool shown)
{
    if (sprite::SpriteBase* s = sprite(childName))
        s->setVisible(shown);
}

void ShopScene::playSound(int32_t index)
{
    // A negative index in the shop's table means no sound.
    if (index >= 0)
        SharedGame::playSound(index);
}

void ShopScene::stopSound(int32_t index)
{
    if (sprite::GameCanvas3* c = SharedGame::canvas())
        c->stopSound(index);
}

void ShopScene::schedule(int32_t count, const char* label, uint32_t flags)
{
    if (sprite::GameCanvas3* c = SharedGame::canvas())
        c->scheduleAction(count, label, flags, c, this);
}

// The item table.

ShopItem* ShopScene::itemNamed(const lang::String& text) { return dynamic_cast<ShopItem*>(itemTable.get(text)); }

void ShopScene::setNameTable(sprite::DataLoader* loader)
{
    DialogSprite::setNameTable(loader);
    // Items of the previous set-up go here, so copies must be added after this call.
    clearItemTable();
    if (auto* clock = dynamic_cast<sprite::NumberSprite*>(sprite("numtimeleft"))) {
        clock->addKind(sprite::NumberSprite::kindClock);
        clock->colonWidth = 1;
        clock->setMinDigits(3);
    }
    twinkles = sprite("Twinkles");
}

bool ShopScene::receive(window::Event* event)
{
    const lang::String* found = completionText(event);
    auto* sender = event ? dynamic_cast<sprite::SpriteBase*>(event->target) : nullptr;
    if (!found || !sender)
        return false;
    // The text is copied and the sender held before a handler runs, so both stay usable if the
    // handler drops the sprite or gives it a new completion.
    const lang::String text(*found);
    sprite::ReferenceHold keep(sender);
    if (!receiveShopText(text, sender))
        receiveGameText(text, sender);
    // The result is false even when a handler took the text.
    return false;
}

void ShopScene::clearItemTable()
{
    itemTable.clear();
    itemNames.clear();
}

SpriteRec* ShopScene::recordOf(sprite::SpriteBase* s)
{
    // Compares pointers, so a clone shown by a customer is not found, only a copy that was added
    // to the table.
    for (ShopItem* item : items())
        for (SpriteRec* rec : item->sprites)
            if (rec->sprite == s)
                return rec;
    return nullptr;
}

void ShopScene::recordFound(sprite::SpriteBase* item)
{
    // Blitz play leaves the found days untouched; otherwise the day is written only if the sprite
    // has a record and foundDay yields a place for it.
    if (isBlitz())
        return;
    if (SpriteRec* rec = recordOf(item))
        if (int16_t* found = foundDay(rec->index))
            *found = int16_t(dayNumber());
}

int32_t ShopScene::itemCategory(const lang::String& text) const
{
    const int32_t category = shopTable.customer.names.category(text);
    // A category outside 1-4, such as 0 or 7, counts as 1.
    return category >= 1 && category <= 4 ? category : 1;
}

ShopItem* ShopScene::addItemCopy(const lang::String& text, ShopItemSprite* copy, int32_t index, bool& created)
{
    ShopItem* item = itemNamed(text);
    created = !item;
    if (!item) {
        item = new ShopItem(itemCategory(text));
        itemTable.put(text, item);
        // The table holds its own reference, so the one from new is given back and the item lives
        // until the table is cleared.
        item->release();
    }
    item->add(copy, index);
    // Each text is listed once, in the order of first appearance, however many copies follow.
    if (std::none_of(itemNames.begin(), itemNames.end(),
                     [&text](const lang::String& known) { return known.equals(text); }))
        itemNames.push_back(text);
    return item;
}

// Customers.

int32_t ShopScene::customerWanting(sprite::SpriteBase* item) { return CustomerSlots::customerWanting(item); }

void ShopScene::setNextArrivalDelay()
{
    // Larder4 keeps Larder2's timing of customers and of served items.
    nextCustomerDelay = kLarder2Day.arrivalDelay(customersSpawned, customersAtOnce, isBlitz());
}

void ShopScene::slideCustomersIn() { moveToPlaces(kSlotLeft, kSlotWidth, shopTable.standY, shopTable.riseSteps); }

int32_t ShopScene::seatCustomer(Customer* customer)
{
    // Placed below the menu button, a customer can't cover it.
    if (sprite::SpriteBase* menu = sprite("buttonmenu"))
        insertSpriteBelow(customer, menu);
    else
        bringToFront(customer);
    const int32_t slot = freeSlot();
    // Without a free slot the customer is hidden and handed to the leaving list, and the negative
    // slot tells the caller that nobody was seated.
    if (slot < 0) {
        customer->setVisible(false);
        leavingCustomers.push_back(customer);
        return slot;
    }
    customers[size_t(slot)] = customer;
    // The slot and the arrival position are set first, so that the slide starts from there.
    customer->setPosition(kSlotLeft + kSlotWidth * slot, kArrivalY);
    slideCustomersIn();
    return slot;
}

bool ShopScene::chooseRequest(Customer* customer)
{
    return chooseShopRequest(*this, *customer, *this, shopTable.requests, dayNumber(), false);
}

// The serving chain and the stars.

void ShopScene::showStar(int32_t n)
{
    sprite::SpriteBase* star = needed((lang::String("star") + n).c_str());
    if (!star)
        return;
    star->setVisible(true);
    // Lower stars just appear; from kFirstFlyingStar on, a burst and a sound are added.
    if (n < kFirstFlyingStar)
        return;
    // Centres the burst on the star: left 100 and width 40 give x 120.
    starBurst->setCenter(star->left() + star->width() / 2, star->top() + star->height() / 2);
    starBurst->setPattern(8, 4);
    starBurst->setVisible(true);
    bringToFront(starBurst);
    // Stars up to 12 use the first sound, 13 and 14 the second, later ones the third.
    playSound(shopTable.bigStarSounds[n <= 12 ? 0 : n <= 14 ? 1 : 2]);
}

// The clock.

lang::String ShopScene::servedText(const lang::String& key) const
{
    return larder_shared::servedText(key, customersServed);
}

void ShopScene::fillFailedPage(sprite::DialogSprite* page) const
{
    sprite::setText(page->sprite("RFText"), servedText("RFText"));
}

void ShopScene::fillBlitzPage(sprite::DialogSprite* page, bool newRecord) const
{
    auto show = [page](const char* childName, bool on) {
        if (sprite::SpriteBase* s = page->sprite(childName))
            s->setVisible(on);
    };
    // The frame matters only for a record, as the star is hidden otherwise.
    if (newRecord)
        sprite::setFrame(page->sprite("Star"), shopTable.recordStarFrame);
    show("Star", newRecord);
    show("newrecordtitle", newRecord);
    show("goodjobtitle", !newRecord);
    // A new record reads the string RCText14, any other result RCText13.
    sprite::setText(page->sprite("RCText"), lang::getResourceString(lang::String("RCText") + (newRecord ? 14 : 13)));
    sprite::enableButton(page->sprite("RCSubmit"), true);
    show("RCSubmit", true);
}

void ShopScene::showClock()
{
    if (auto* clock = dynamic_cast<sprite::NumberSprite*>(sprite("numtimeleft")))
        clock->setValue(shownSeconds(isBlitz()));
}

// Wrong clicks and the lockout.

void ShopScene::wrongClickExpired() { forgetWrongClick(); }

void ShopScene::lockoutExpired()
{
    // The sign stays up unless endLockout reports that the lockout has ended.
    if (endLockout())
        hideNoGo();
}

// Small rules.

int32_t ShopScene::slotNumber(const lang::String& text, int32_t prefixLength)
{
    // Skips the prefix without a length check, so the text must have at least prefixLength
    // characters.
    return completionSlot(text.c_str() + prefixLength);
}

int32_t ShopScene::medal(int32_t served) { return dayMedal(served); }

int32_t ShopScene::storedDay(const int16_t* value)
{
    constexpr int16_t kLastDay = 5;
    return recordedDay(value, kLastDay);
}

int32_t ShopScene::blitzTenths(int32_t seconds, int32_t frameInSecond)
{
    // A frame counts as 0.4 tenths, rounded to the nearest: 3 seconds and 4 frames give 30 + 105 /
    // 50 = 32. Frame 24 already yields 10 tenths, a full second.
    return seconds * 10 + (frameInSecond * 20 + 25) / 50;
}

} // namespace larder_shared

// Instantiates every member of the chain for this layer and scene, used or not, so a change to
// ServingLayer or ShopScene that breaks one of them fails to compile here.
template class larder_shared::ServingChain<larder_shared::ServingLayer, larder_shared::ShopScene>;
