/*
 * Carries out the steps of a shop day by passing them to the game's shop, m_shop, or to the canvas
 * it answers. Children are looked up by name at the moment of use, so no child pointer is kept
 * between steps. A child or canvas that is absent turns the step into a no-op or a false answer in
 * the methods that look it up here. Customers stay in the shop's slots; the one customer pointer
 * touched outside them is m_newCustomer. Shop and Customer need no common base class, just members
 * of the names used here.
 */
#pragma once
#include "games/larder_shared/rules/CommonDaySprites.h"
#include "oldengine/sprite/ActionSchedule.h"

// The common steps of a shop day's sprites; a game's adapter source
// includes this once and instantiates CommonDaySprites for its shop.

namespace larder_shared {

template <class Shop, class Customer>
bool CommonDaySprites<Shop, Customer>::hasChild(const char* name)
{
    return m_shop.sprite(name) != nullptr;
}

// A child that does not exist counts as not shown, so a false answer does not tell hidden from
// absent; hasChild does.
template <class Shop, class Customer>
bool CommonDaySprites<Shop, Customer>::childShown(const char* name)
{
    auto* s = m_shop.sprite(name);
    return s && s->isVisible();
}

template <class Shop, class Customer>
void CommonDaySprites<Shop, Customer>::showChild(const char* name, bool shown)
{
    m_shop.setChildShown(name, shown);
}

// Goes through the shop's needed lookup instead of sprite. The pointer turns into the answer: true
// when the child was there and is now visible, false when there was nothing to show.
template <class Shop, class Customer>
bool CommonDaySprites<Shop, Customer>::showNeeded(const char* name)
{
    auto* s = m_shop.needed(name);
    if (s)
        s->setVisible(true);
    return s;
}

template <class Shop, class Customer>
bool CommonDaySprites<Shop, Customer>::hits(const char* name, int32_t x, int32_t y)
{
    // The order of the tests matters: the null check guards the two calls after it, and a hidden
    // child is never hit, even with the point inside its area.
    auto* s = m_shop.sprite(name);
    return s && s->isVisible() && s->hittest(x, y);
}

template <class Shop, class Customer>
bool CommonDaySprites<Shop, Customer>::dialogShown()
{
    return m_shop.visible;
}

// The shop decides whether the message was logged before; no memory of it is kept here.
template <class Shop, class Customer>
void CommonDaySprites<Shop, Customer>::logOnce(const std::string& message)
{
    m_shop.logOnce(message);
}

template <class Shop, class Customer>
void CommonDaySprites<Shop, Customer>::forgetMissing()
{
    m_shop.forgetMissing();
}

// Answers a std::string built from the name's characters, so the caller's text does not depend on
// the shop's own string object.
template <class Shop, class Customer>
std::string CommonDaySprites<Shop, Customer>::dialogName()
{
    return m_shop.name.c_str();
}

template <class Shop, class Customer>
void CommonDaySprites<Shop, Customer>::playSound(int32_t index)
{
    m_shop.playSound(index);
}

template <class Shop, class Customer>
void CommonDaySprites<Shop, Customer>::stopSound(int32_t index)
{
    m_shop.stopSound(index);
}

// Unlike playSound and stopSound, which the shop handles, looping is asked of the canvas directly,
// and nothing happens while there is none.
template <class Shop, class Customer>
void CommonDaySprites<Shop, Customer>::loopSound(int32_t index)
{
    if (auto* c = m_shop.canvas())
        c->loopSound(index);
}

template <class Shop, class Customer>
void CommonDaySprites<Shop, Customer>::fadeInMusic(int32_t steps)
{
    // The track is asked of the shop at each call, here and in fadeOutMusic, so a fade applies to
    // whatever music() answers at that moment.
    if (auto* c = m_shop.canvas())
        c->fadeInSound(m_shop.music(), steps);
}

template <class Shop, class Customer>
void CommonDaySprites<Shop, Customer>::fadeOutMusic(int32_t steps)
{
    if (auto* c = m_shop.canvas())
        c->fadeOutSound(m_shop.music(), steps);
}

template <class Shop, class Customer>
void CommonDaySprites<Shop, Customer>::schedule(int32_t count, const char* label)
{
    m_shop.schedule(count, label);
}

template <class Shop, class Customer>
void CommonDaySprites<Shop, Customer>::scheduleSeconds(int32_t count, const char* label)
{
    // The flag marks the count as seconds; schedule passes none and leaves the unit to the shop's
    // default.
    m_shop.schedule(count, label, sprite::ActionSchedule::inSeconds);
}

template <class Shop, class Customer>
void CommonDaySprites<Shop, Customer>::cancelStep(const char* label)
{
    // A cancel takes the same route as a new step, with the label saying which one is meant; the
    // count of 0 is no delay here.
    m_shop.schedule(0, label, sprite::ActionSchedule::cancel);
}

template <class Shop, class Customer>
void CommonDaySprites<Shop, Customer>::endShopDay(bool abandon)
{
    if (auto* c = m_shop.canvas())
        c->endShopDay(abandon);
}

template <class Shop, class Customer>
void CommonDaySprites<Shop, Customer>::buildItemTable()
{
    m_shop.buildItemTable();
}

template <class Shop, class Customer>
void CommonDaySprites<Shop, Customer>::showItemsForDay()
{
    m_shop.showItemsForDay();
}

template <class Shop, class Customer>
int32_t CommonDaySprites<Shop, Customer>::itemNameCount()
{
    // Names are addressed by index, so the valid ones run from 0 to this count less one.
    return int32_t(m_shop.itemNames.size());
}

template <class Shop, class Customer>
void CommonDaySprites<Shop, Customer>::showClock()
{
    m_shop.showClock();
}

template <class Shop, class Customer>
void CommonDaySprites<Shop, Customer>::lowTimeWarnings()
{
    m_shop.lowTimeWarnings();
}

template <class Shop, class Customer>
int32_t CommonDaySprites<Shop, Customer>::customerCount()
{
    return m_shop.countCustomers();
}

// Needs a new customer to be present, as the pointer is used unchecked. It is cleared right after
// the release because the object may be gone once this reference is given up.
template <class Shop, class Customer>
void CommonDaySprites<Shop, Customer>::dropNewCustomer()
{
    m_newCustomer->release();
    m_newCustomer = nullptr;
}

template <class Shop, class Customer>
void CommonDaySprites<Shop, Customer>::releaseCustomers()
{
    // The pointer is copied out of the slot because releaseCustomer, as CustomerSlots does it,
    // sets that slot to null during the walk. The null check keeps empty slots out: a null passed
    // on would match the empty slots and be queued as a leaving customer.
    for (Customer* customer : m_shop.customers)
        if (customer)
            m_shop.releaseCustomer(customer);
}

template <class Shop, class Customer>
void CommonDaySprites<Shop, Customer>::removeLeavingCustomers()
{
    m_shop.removeLeavingCustomers();
}

template <class Shop, class Customer>
void CommonDaySprites<Shop, Customer>::customersShowHint()
{
    for (Customer* customer : m_shop.customers)
        if (customer)
            customer->showHint();
}

template <class Shop, class Customer>
void CommonDaySprites<Shop, Customer>::shootStar(int32_t slot)
{
    m_shop.shootStar(slot);
}

template <class Shop, class Customer>
void CommonDaySprites<Shop, Customer>::customerLeaves(int32_t slot)
{
    // The slot must be in range and hold a customer. With CustomerSlots the slot is free at once,
    // while the customer stays queued until the leaving ones are removed.
    m_shop.releaseCustomer(m_shop.customers[size_t(slot)]);
}

template <class Shop, class Customer>
bool CommonDaySprites<Shop, Customer>::pressItems(int32_t x, int32_t y)
{
    return m_shop.pressItems(x, y);
}

template <class Shop, class Customer>
void CommonDaySprites<Shop, Customer>::wrongClick(int32_t x, int32_t y)
{
    m_shop.wrongClick(x, y);
}

template <class Shop, class Customer>
void CommonDaySprites<Shop, Customer>::hideNoGo()
{
    m_shop.hideNoGo();
}

template <class Shop, class Customer>
bool CommonDaySprites<Shop, Customer>::pointAtHint()
{
    return m_shop.pointAtHint();
}

template <class Shop, class Customer>
void CommonDaySprites<Shop, Customer>::showAutoSparkle()
{
    m_shop.showAutoSparkle();
}

template <class Shop, class Customer>
void CommonDaySprites<Shop, Customer>::hideTwinkles()
{
    // A shop may have no twinkles, hence the check; this step hides them and never shows them.
    if (m_shop.twinkles)
        m_shop.twinkles->setVisible(false);
}

template <class Shop, class Customer>
void CommonDaySprites<Shop, Customer>::blitzResult()
{
    m_shop.blitzResult();
}

} // namespace larder_shared
