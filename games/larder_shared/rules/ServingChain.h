#pragma once
#include "games/larder_shared/rules/ClickLockout.h"
#include "games/larder_shared/rules/DayClock.h"
#include "games/larder_shared/rules/ShopCompletion.h"
#include "games/larder_shared/rules/ShopDayRules.h"
#include "oldengine/lang/String.h"
#include "oldengine/sprite/ActionSchedule.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace larder_shared {

// What the serving chain of one game does differently.
struct ServingTable {
    // The served copies' flights.
    const ShopDayRules* day;
    // Heard when a served item reaches a customer who wants more, and when
    // it completes the customer's wish (-1: none).
    int32_t deliveredSound;
    int32_t wishCompleteSound;
    // Heard when a flying star reaches its place (-1: none).
    int32_t starLandsSound;
    // Heard at the press that starts the lockout (-1: none).
    int32_t lockoutSound;
    // Looped from ten seconds left.
    int32_t tickingSound;
    // A served copy flies to put its own centre on the customer's;
    // otherwise its corner lands there.
    bool copyCentred;
    // The trail of a flying star fades in with it; otherwise it shows at
    // once.
    bool trailFadesIn;
    // A star shows its first frame again when it starts for the bar.
    bool starRestartsAtTop;
};

// The serving chain of a shop day, whatever the sprite layer: a served
// copy's flight to its customer and its fade, the stars of served
// customers rising and flying to the bar, the low-time pulse, the wrong
// clicks' lockout and its pointer, and the completion texts that drive
// them. The shop derives from it with itself as Shop.
//
// Layer gives the types Sprite, Mover (a sprite with tweens and a
// completion action), Animate (one with frames) and Cursor, and the
// functions x, y (the point setPosition takes), left, top, width, height,
// mover and animate (casts, null when the sprite is none), cloneOf (a
// tweening copy, or null), showCopy (the copy as its item shows), frameCount,
// playOnce (the frames once from the first), playLooped (from where it
// stands), notify, clear (the completion action) and canvas (loopSound,
// setCursor).
//
// The shop gives (a friend may reach private ones): sprite, needed,
// setChildShown, bringToFront, removeSprite, playSound, schedule, the
// customer slots (customers, kSlots), the day's counts (customersServed,
// timeLeft, lockedOut, countWrongClick), isBlitz, showStar, itemArrived
// and lockedMoveCursor.
//
// A shop's header declares the instantiation for it extern and its source
// defines it.
template <class Layer, class Shop>
class ServingChain {
public:
    // The top bar takes no part in the lockout's pointer.
    static constexpr int32_t kTopBar = 30;

    explicit ServingChain(const ServingTable& table) : servingTable(table) {}

    // A served item's copy appears on top where the item was and, after a
    // short pause, answers "showchosenitem" + slot; null when the item
    // gives no copy that tweens.
    typename Layer::Mover* launchServedCopy(typename Layer::Sprite* item, int32_t slot)
    {
        Shop& shop = self();
        auto* copy = Layer::cloneOf(item);
        if (!copy)
            return nullptr;
        shop.bringToFront(copy);
        copy->release();
        Layer::showCopy(copy, item);
        copy->setVisible(true);
        copy->setDestination(Layer::x(item), Layer::y(item), flights()[0]);
        Layer::notify(copy, &shop, lang::withNumber("showchosenitem", slot));
        return copy;
    }

    // The served copy, shown where its item was, flies to the customer of
    // the slot (or stays for a step when the slot is empty); its next text
    // is "itemreachedlocation" + slot.
    void sendCopyToCustomer(typename Layer::Mover* copy, int32_t slot)
    {
        Shop& shop = self();
        Layer::clear(copy);
        if (auto* customer = slot >= 0 ? shop.customers[size_t(slot)] : nullptr) {
            const int32_t ownX = servingTable.copyCentred ? Layer::width(copy) / 2 : 0;
            const int32_t ownY = servingTable.copyCentred ? Layer::height(copy) / 2 : 0;
            copy->setDestination(Layer::x(customer) + Layer::width(customer) / 2 - ownX,
                                 Layer::y(customer) + Layer::height(customer) / 2 - ownY, flights()[1]);
        } else {
            copy->setDestination(Layer::x(copy), Layer::y(copy), 1);
        }
        Layer::notify(copy, &shop, lang::withNumber("itemreachedlocation", slot));
    }

    // The copy reached the slot: it fades out and leaves the dialog, the
    // customer takes it. True when that completed the customer's wish
    // (the customer is still in its slot then).
    bool deliverCopy(typename Layer::Mover* copy, int32_t slot)
    {
        Shop& shop = self();
        Layer::clear(copy);
        copy->setColorBalance(128, 128, 128, 128);
        copy->setAlphaDestination(0, flights()[2], false);
        Layer::notify(copy, &shop, "itemfadeoutdone");
        auto* customer = slot >= 0 ? shop.customers[size_t(slot)] : nullptr;
        if (!customer)
            return false;
        customer->itemDelivered();
        if (customer->getToDeliver() > 0) {
            shop.playSound(servingTable.deliveredSound);
            return false;
        }
        shop.playSound(servingTable.wishCompleteSound);
        return true;
    }

    // Served customer k = customersServed + 1 leaves slot: stars 1-9 show
    // in the bar at once, later ones rise from the customer and fly there.
    void shootStar(int32_t slot)
    {
        Shop& shop = self();
        const int32_t k = shop.customersServed + 1;
        if (k < kFirstFlyingStar) {
            shop.showStar(k);
            return;
        }
        auto* star = Layer::animate(shop.needed(lang::withNumber(flyingStar(k), slot + 1).c_str()));
        auto* customer = slot >= 0 && slot < Shop::kSlots ? shop.customers[size_t(slot)] : nullptr;
        if (!star || !customer)
            return;
        const int32_t frames = std::max(Layer::frameCount(star), 1);
        star->setPosition(Layer::x(customer) + Layer::width(customer) / 2 - Layer::width(star) / 2,
                          Layer::y(customer) + Layer::height(customer) / 2 - Layer::height(star) / 2);
        Layer::playOnce(star);
        star->setColorBalance(100, 128, 128, 128);
        star->setAlphaDestination(128, frames, false);
        const int32_t fromX = Layer::x(star), fromY = Layer::y(star);
        star->setDestination(fromX, fromY - 80, frames);
        star->setVisible(true);
        Layer::notify(star, &shop, lang::withNumber("shootstar", k));
        auto* trail = Layer::animate(shop.sprite(lang::withNumber("particleStar", slot + 1)));
        if (!trail)
            return;
        trail->setPosition(fromX, fromY);
        Layer::playLooped(trail);
        if (servingTable.trailFadesIn) {
            trail->setColorBalance(100, 128, 128, 128);
            trail->setAlphaDestination(128, frames, false);
        }
        trail->setDestination(fromX, fromY - 80, frames);
        trail->setVisible(true);
    }

    // A flying star rose above its customer: it flies to its place m in
    // the bar, its trail with it; "starreacheddest" + m follows.
    void flyStarToBar(typename Layer::Mover* star, int32_t m)
    {
        Shop& shop = self();
        Layer::clear(star);
        if (servingTable.starRestartsAtTop)
            if (auto* frames = Layer::animate(star))
                frames->setFrame(0);
        auto* place = shop.sprite(lang::withNumber("star", m));
        if (!place)
            return;
        const int32_t fromX = Layer::x(star), fromY = Layer::y(star);
        const int32_t toX = Layer::left(place) + Layer::width(place) / 2 - Layer::width(star) / 2;
        const int32_t toY = Layer::top(place) + Layer::height(place) / 2 - Layer::height(star) / 2;
        star->setDestination(toX, toY, 17);
        Layer::notify(star, &shop, lang::withNumber("starreacheddest", m));
        for (int32_t n = 1; n <= Shop::kSlots; ++n)
            if (auto* trail = Layer::mover(shop.sprite(lang::withNumber("particleStar", n)));
                trail && trail->isVisible() && Layer::x(trail) == fromX && Layer::y(trail) == fromY)
                trail->setDestination(toX, toY, 17);
    }

    // The star reached its place: it hides, star m shows, its trail hides.
    void landStar(typename Layer::Mover* star, int32_t m)
    {
        Shop& shop = self();
        shop.playSound(servingTable.starLandsSound);
        Layer::clear(star);
        star->setVisible(false);
        shop.showStar(m);
        for (int32_t n = 1; n <= Shop::kSlots; ++n)
            if (auto* trail = shop.sprite(lang::withNumber("particleStar", n));
                trail && trail->isVisible() && Layer::x(trail) == Layer::x(star) && Layer::y(trail) == Layer::y(star))
                trail->setVisible(false);
    }

    // The warnings of a clock second: the low-time picture pulses from 15
    // seconds left, the ticking loops from 10.
    void lowTimeWarnings()
    {
        Shop& shop = self();
        if (shop.timeLeft == DayClock::kLowTime)
            if (auto* lowTime = Layer::mover(shop.sprite("lowtime"))) {
                lowTime->setVisible(true);
                lowTime->setAlphaDestination(128, 24, false);
                Layer::notify(lowTime, &shop, "fadeOutLowtime");
            }
        if (shop.timeLeft == DayClock::kTicking)
            if (auto* c = Layer::canvas())
                c->loopSound(servingTable.tickingSound);
    }

    // The completion texts of the serving chain, the stars and the low-time
    // pulse; false for any other text.
    bool receiveShopText(const lang::String& text, typename Layer::Mover* sender)
    {
        Shop& shop = self();
        using Kind = ShopCompletion::Kind;
        const ShopCompletion done = ShopCompletion::read(text.c_str());
        switch (done.kind) {
        case Kind::showChosenItem: sendCopyToCustomer(sender, done.number); break;
        case Kind::itemReachedLocation: shop.itemArrived(sender, done.number); break;
        case Kind::itemFadeOutDone:
            Layer::clear(sender);
            sender->setVisible(false);
            shop.removeSprite(sender);
            break;
        case Kind::showFalse:
            Layer::clear(sender);
            sender->setVisible(false);
            break;
        case Kind::fadeOutLowTime:
        case Kind::fadeInLowTime: {
            const bool out = done.kind == Kind::fadeOutLowTime;
            sender->setAlphaDestination(out ? 0 : 128, 24, false);
            Layer::notify(sender, &shop, out ? "fadeInLowtime" : "fadeOutLowtime");
            break;
        }
        case Kind::shootStar: flyStarToBar(sender, done.number); break;
        case Kind::starReachedDest: landStar(sender, done.number); break;
        case Kind::strayStar: Layer::clear(sender); break;
        case Kind::other: return false;
        }
        return true;
    }

    // A wrong click counts; the one that locks the player out shows the
    // no-go picture for four seconds.
    void wrongClick(int32_t x, int32_t y)
    {
        Shop& shop = self();
        const ClickLockout::Click click = shop.countWrongClick();
        if (click == ClickLockout::Click::ignored)
            return;
        shop.schedule(2, "bogusClickExpiry", sprite::ActionSchedule::inSeconds);
        if (click != ClickLockout::Click::locksOut)
            return;
        showNoGo(x, y, Layer::Cursor::cursor107);
        shop.schedule(4, "bogusClickLockoutExpiry", sprite::ActionSchedule::inSeconds);
        shop.playSound(servingTable.lockoutSound);
    }

    // The no-go picture follows a locked-out pointer below the top bar.
    void followPointer(int32_t x, int32_t y)
    {
        Shop& shop = self();
        if (shop.lockedOut && y > kTopBar) {
            showNoGo(x, y, shop.lockedMoveCursor());
            return;
        }
        if (auto* cursor = shop.sprite("noGoCursor"); cursor && cursor->isVisible())
            hideNoGo();
    }

    void hideNoGo()
    {
        self().setChildShown("noGoCursor", false);
        if (auto* c = Layer::canvas())
            c->setCursor(Layer::Cursor::arrowCursor);
    }

protected:
    void showNoGo(int32_t x, int32_t y, typename Layer::Cursor* pointer)
    {
        Shop& shop = self();
        if (auto* c = Layer::canvas())
            c->setCursor(pointer);
        if (auto* cursor = shop.sprite("noGoCursor")) {
            shop.bringToFront(cursor);
            cursor->setVisible(true);
            cursor->setPosition(x - 16, y - 16);
        }
    }

    const ServingTable& servingTable;

private:
    Shop& self() { return static_cast<Shop&>(*this); }
    const std::array<int32_t, 3>& flights() { return servingTable.day->flightSteps(self().isBlitz()); }
};

} // namespace larder_shared
