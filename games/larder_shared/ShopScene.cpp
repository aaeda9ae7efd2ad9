#include "games/larder_shared/ShopScene.h"

#include "games/larder_shared/Completion.h"
#include "games/larder_shared/SharedGame.h"
#include "games/larder_shared/ShopItemSprite.h"
#include "games/larder_shared/rules/ItemTableScene.h"
#include "games/larder_shared/rules/ResultText.h"
#include "games/larder_shared/rules/ShopCompletion.h"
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

namespace {

// Wrong clicks counted within two seconds that lock the player out.
// The top bar takes no part in the lockout's pointer.
constexpr int32_t kTopBar = 30;

} // namespace

ShopScene::ShopScene(const ShopTable& rules) : shopTable(rules)
{
    starBurst = new sprite::RadialSpritePSX(3, 3);
    addNamedSprite("", starBurst);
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
    if (!found)
        logOnce("no sprite " + std::string(childName) + " in " + name.c_str() + "; step skipped");
    return found;
}

void ShopScene::logOnce(const std::string& message)
{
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

ShopItem* ShopScene::itemNamed(const lang::String& text)
{
    const auto found = itemTable.find(text.c_str());
    return found == itemTable.end() ? nullptr : found->second;
}

void ShopScene::setNameTable(sprite::DataLoader* loader)
{
    DialogSprite::setNameTable(loader);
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
    const lang::String text(*found);
    sprite::ReferenceHold keep(sender);
    if (!receiveShopText(text, sender))
        receiveGameText(text, sender);
    return false;
}

void ShopScene::clearItemTable()
{
    for (auto& entry : itemTable)
        entry.second->release();
    itemTable.clear();
    itemNames.clear();
}

int32_t ShopScene::itemCategory(const lang::String& text) const
{
    const int32_t category = shopTable.customer.names.category(text);
    return category >= 1 && category <= 4 ? category : 1;
}

ShopItem* ShopScene::addItemCopy(const lang::String& text, ShopItemSprite* copy, int32_t index, bool& created)
{
    ShopItem* item = itemNamed(text);
    created = !item;
    if (!item) {
        item = new ShopItem(itemCategory(text));
        itemTable[text.c_str()] = item;
    }
    item->add(copy, index);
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
    if (sprite::SpriteBase* menu = sprite("buttonmenu"))
        insertSpriteBelow(customer, menu);
    else
        bringToFront(customer);
    const int32_t slot = freeSlot();
    if (slot < 0) {
        customer->setVisible(false);
        leavingCustomers.push_back(customer);
        return slot;
    }
    customers[size_t(slot)] = customer;
    customer->setPosition(kSlotLeft + kSlotWidth * slot, kArrivalY);
    slideCustomersIn();
    return slot;
}

bool ShopScene::chooseRequest(Customer* customer)
{
    return chooseShopRequest(*this, *customer, *this, shopTable.requests, dayNumber(), false);
}

// The serving chain and the stars.

sprite::SpriteBase* ShopScene::launchServedCopy(sprite::SpriteBase* item, int32_t slot)
{
    sprite::SpriteBase* copy = item->clone();
    bringToFront(copy);
    copy->release();
    copy->setAlphaBalance(128);
    copy->setVisible(true);
    copy->setDestination(item->x(), item->y(), kLarder2Day.flightSteps(isBlitz())[0]);
    setCompletion(copy, this, lang::String("showchosenitem") + slot);
    return copy;
}

void ShopScene::sendCopyToCustomer(sprite::SpriteBase* copy, int32_t slot)
{
    clearCompletion(copy);
    if (Customer* customer = slot >= 0 ? customers[size_t(slot)] : nullptr)
        copy->setDestination(customer->x() + customer->width() / 2 - copy->width() / 2,
                             customer->y() + customer->height() / 2 - copy->height() / 2,
                             kLarder2Day.flightSteps(isBlitz())[1]);
    else
        copy->setDestination(copy->x(), copy->y(), 1);
    setCompletion(copy, this, lang::String("itemreachedlocation") + slot);
}

bool ShopScene::deliverCopy(sprite::SpriteBase* copy, int32_t slot)
{
    clearCompletion(copy);
    copy->setColorBalance(128, 128, 128, 128);
    copy->setAlphaDestination(0, kLarder2Day.flightSteps(isBlitz())[2], false);
    setCompletion(copy, this, "itemfadeoutdone");
    Customer* customer = slot >= 0 ? customers[size_t(slot)] : nullptr;
    if (!customer)
        return false;
    customer->itemDelivered();
    if (customer->getToDeliver() > 0) {
        playSound(shopTable.deliveredSound);
        return false;
    }
    playSound(shopTable.wishCompleteSound);
    return true;
}

void ShopScene::shootStar(int32_t slot)
{
    const int32_t k = customersServed + 1;
    if (k < kFirstFlyingStar) {
        showStar(k);
        return;
    }
    auto* star = dynamic_cast<sprite::AnimateSprite*>(needed((lang::String(flyingStar(k)) + (slot + 1)).c_str()));
    Customer* customer = slot >= 0 && slot < kSlots ? customers[size_t(slot)] : nullptr;
    if (!star || !customer)
        return;
    const int32_t frames = std::max(star->cellCount(), 1);
    star->setPosition(customer->x() + customer->width() / 2 - star->width() / 2,
                      customer->y() + customer->height() / 2 - star->height() / 2);
    star->playAnimation(0, -1, 0, 1, false, 1);
    star->setColorBalance(100, 128, 128, 128);
    star->setAlphaDestination(128, frames, false);
    const int32_t fromX = star->x(), fromY = star->y();
    star->setDestination(fromX, fromY - 80, frames);
    star->setVisible(true);
    setCompletion(star, this, lang::String("shootstar") + k);
    auto* trail = dynamic_cast<sprite::AnimateSprite*>(sprite(lang::String("particleStar") + (slot + 1)));
    if (!trail)
        return;
    trail->setPosition(fromX, fromY);
    trail->playAnimation(0, -1, -1, 1, false, 1);
    if (shopTable.trailFadesIn) {
        trail->setColorBalance(100, 128, 128, 128);
        trail->setAlphaDestination(128, frames, false);
    }
    trail->setDestination(fromX, fromY - 80, frames);
    trail->setVisible(true);
}

void ShopScene::showStar(int32_t n)
{
    sprite::SpriteBase* star = needed((lang::String("star") + n).c_str());
    if (!star)
        return;
    star->setVisible(true);
    if (n < kFirstFlyingStar)
        return;
    starBurst->setCenter(star->left() + star->width() / 2, star->top() + star->height() / 2);
    starBurst->setPattern(8, 4);
    starBurst->setVisible(true);
    bringToFront(starBurst);
    playSound(shopTable.bigStarSounds[n <= 12 ? 0 : n <= 14 ? 1 : 2]);
}

void ShopScene::flyStarToBar(sprite::SpriteBase* star, int32_t m)
{
    sprite::SpriteBase* place = sprite(lang::String("star") + m);
    if (!place)
        return;
    const int32_t fromX = star->x(), fromY = star->y();
    const int32_t toX = place->left() + place->width() / 2 - star->width() / 2;
    const int32_t toY = place->top() + place->height() / 2 - star->height() / 2;
    star->setDestination(toX, toY, 17);
    setCompletion(star, this, lang::String("starreacheddest") + m);
    for (int32_t n = 1; n <= kSlots; ++n)
        if (sprite::SpriteBase* trail = sprite(lang::String("particleStar") + n);
            trail && trail->isVisible() && trail->x() == fromX && trail->y() == fromY)
            trail->setDestination(toX, toY, 17);
}

void ShopScene::landStar(sprite::SpriteBase* star, int32_t m)
{
    playSound(shopTable.starLandsSound);
    clearCompletion(star);
    star->setVisible(false);
    showStar(m);
    for (int32_t n = 1; n <= kSlots; ++n)
        if (sprite::SpriteBase* trail = sprite(lang::String("particleStar") + n);
            trail && trail->isVisible() && trail->x() == star->x() && trail->y() == star->y())
            trail->setVisible(false);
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
    if (newRecord)
        sprite::setFrame(page->sprite("Star"), shopTable.recordStarFrame);
    show("Star", newRecord);
    show("newrecordtitle", newRecord);
    show("goodjobtitle", !newRecord);
    sprite::setText(page->sprite("RCText"), lang::getResourceString(lang::String("RCText") + (newRecord ? 14 : 13)));
    sprite::enableButton(page->sprite("RCSubmit"), true);
    show("RCSubmit", true);
}

void ShopScene::showClock()
{
    if (auto* clock = dynamic_cast<sprite::NumberSprite*>(sprite("numtimeleft")))
        clock->setValue(shownSeconds(isBlitz()));
}

void ShopScene::lowTimeWarnings()
{
    if (timeLeft == kLowTime)
        if (sprite::SpriteBase* lowTime = sprite("lowtime")) {
            lowTime->setVisible(true);
            lowTime->setAlphaDestination(128, 24, false);
            setCompletion(lowTime, this, "fadeOutLowtime");
        }
    if (timeLeft == kTicking)
        if (sprite::GameCanvas3* c = SharedGame::canvas())
            c->loopSound(shopTable.tickingSound);
}

void ShopScene::pulseLowTime(bool fadeOut)
{
    if (sprite::SpriteBase* lowTime = sprite("lowtime")) {
        lowTime->setAlphaDestination(fadeOut ? 0 : 128, 24, false);
        setCompletion(lowTime, this, fadeOut ? "fadeInLowtime" : "fadeOutLowtime");
    }
}

bool ShopScene::receiveShopText(const lang::String& text, sprite::SpriteBase* sender)
{
    using Kind = ShopCompletion::Kind;
    const ShopCompletion done = ShopCompletion::read(text.c_str());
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
    case Kind::fadeInLowTime: pulseLowTime(done.kind == Kind::fadeOutLowTime); break;
    case Kind::shootStar:
        if (auto* star = dynamic_cast<sprite::AnimateSprite*>(sender); star && shopTable.starRestartsAtTop)
            star->setFrame(0);
        flyStarToBar(sender, done.number);
        break;
    case Kind::starReachedDest: landStar(sender, done.number); break;
    case Kind::strayStar: clearCompletion(sender); break;
    case Kind::other: return false;
    }
    return true;
}

// Wrong clicks and the lockout.

void ShopScene::showNoGo(int32_t x, int32_t y, window::Cursor* pointer)
{
    if (sprite::GameCanvas3* c = SharedGame::canvas())
        c->setCursor(pointer);
    if (sprite::SpriteBase* cursor = sprite("noGoCursor")) {
        bringToFront(cursor);
        cursor->setVisible(true);
        cursor->setPosition(x - 16, y - 16);
    }
}

void ShopScene::hideNoGo()
{
    setChildShown("noGoCursor", false);
    if (sprite::GameCanvas3* c = SharedGame::canvas())
        c->setCursor(window::Cursor::arrowCursor);
}

void ShopScene::wrongClick(int32_t x, int32_t y)
{
    const Click click = countWrongClick();
    if (click == Click::ignored)
        return;
    schedule(2, "bogusClickExpiry", sprite::GameCanvas3::inSeconds);
    if (click != Click::locksOut)
        return;
    showNoGo(x, y, window::Cursor::cursor107);
    schedule(4, "bogusClickLockoutExpiry", sprite::GameCanvas3::inSeconds);
    playSound(shopTable.lockoutSound);
}

void ShopScene::wrongClickExpired() { forgetWrongClick(); }

void ShopScene::lockoutExpired()
{
    if (endLockout())
        hideNoGo();
}

void ShopScene::followPointer(int32_t x, int32_t y)
{
    if (lockedOut && y > kTopBar) {
        showNoGo(x, y, *shopTable.lockedMoveCursor);
        return;
    }
    if (sprite::SpriteBase* cursor = sprite("noGoCursor"); cursor && cursor->isVisible())
        hideNoGo();
}

// Small rules.

int32_t ShopScene::slotNumber(const lang::String& text, int32_t prefixLength)
{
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
    return seconds * 10 + (frameInSecond * 20 + 25) / 50;
}

} // namespace larder_shared
