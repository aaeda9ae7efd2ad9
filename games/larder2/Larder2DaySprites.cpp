/*
 * Gives the shared day logic its hands in this game: it turns requests made by child name, page or
 * customer slot into calls on the shop dialog and on the canvas's dialogs. Names are looked up on
 * each call, and a sprite that is not there mostly means that nothing happens. Animations report
 * back by a completion command sent to the shop. A new customer passes through two calls,
 * newCustomer and then seatNewCustomer, with m_newCustomer holding it in between.
 */
#include "games/larder2/Larder2DaySprites.h"

#include "games/larder2/Larder2Canvas.h"
#include "games/larder2/Larder2Shop.h"
#include "games/larder_shared/Completion.h"
#include "games/larder_shared/SparkleSprite.h"
#include "games/larder_shared/SpriteShowing.h"
#include "oldengine/lang/TextFunctions.h"
#include "oldengine/sprite/AnimateSprite.h"
#include "oldengine/sprite/ButtonMixin.h"
#include "oldengine/sprite/RadialSpritePSX.h"
#include "oldengine/sprite/SpriteValues.h"

#include <algorithm>
#include <cstdlib>

template class larder_shared::CommonDaySprites<larder2::Larder2Shop, larder_shared::Customer>;

namespace larder2 {

using larder_shared::clearCompletion;
using larder_shared::setCompletion;

// The shop dialog's named children.

void Larder2DaySprites::raiseNeeded(const char* name)
{
    if (sprite::SpriteBase* s = m_shop.needed(name)) {
        m_shop.bringToFront(s);
        s->setVisible(true);
    }
}

void Larder2DaySprites::raiseChild(const char* name)
{
    if (sprite::SpriteBase* s = m_shop.sprite(name))
        m_shop.bringToFront(s);
}

void Larder2DaySprites::fadeChild(const char* name, int32_t alpha, int32_t steps, const char* completion)
{
    sprite::SpriteBase* s = m_shop.sprite(name);
    if (!s)
        return;
    s->setAlphaDestination(alpha, steps, false);
    // Without a completion name, one set earlier on the sprite is left as it was;
    // clearChildCompletion is the way to remove it.
    if (completion)
        setCompletion(s, &m_shop, completion);
}

void Larder2DaySprites::clearChildCompletion(const char* name)
{
    if (sprite::SpriteBase* s = m_shop.sprite(name))
        clearCompletion(s);
}

void Larder2DaySprites::setNumber(const char* name, int32_t value) { sprite::setNumber(m_shop.sprite(name), value); }

void Larder2DaySprites::enableButton(const char* name, bool enabled)
{
    sprite::enableButton(m_shop.sprite(name), enabled);
}

void Larder2DaySprites::disableButton(const char* name)
{
    sprite::setButtonState(m_shop.sprite(name), sprite::ButtonMixin::disabled);
}

bool Larder2DaySprites::hitsPixel(const char* name, int32_t x, int32_t y)
{
    // A hidden sprite, or one that is not an image, is not hit. The test is by pixel, so clicks on
    // clear parts of the picture can fall through.
    auto* s = dynamic_cast<sprite::ImageSprite*>(m_shop.sprite(name));
    return s && s->isVisible() && s->hittestPixel(x, y, 1);
}

void Larder2DaySprites::pauseChildren(bool paused)
{
    m_shop.setChildrenPaused(paused);
    // The customers are paused one by one, apart from the dialog's children, and empty slots are
    // null.
    for (Customer* customer : m_shop.customers)
        if (customer)
            customer->setPaused(paused);
}

// The canvas's pages.

sprite::DialogSprite* Larder2DaySprites::page(Page page) const
{
    // The pages belong to the canvas, so without one there is no page and the callers get null.
    Larder2Canvas* c = m_shop.canvas();
    if (!c)
        return nullptr;
    switch (page) {
    case Page::howToPlay: return c->howToPlayDialog;
    case Page::miniMenu: return c->miniMenu;
    case Page::hints: return c->hintsDialog;
    case Page::roundComplete: return c->roundCompleteDialog;
    case Page::roundFail: return c->roundFailDialog;
    }
    return nullptr;
}

bool Larder2DaySprites::showPage(Page p)
{
    sprite::DialogSprite* d = page(p);
    if (d)
        m_shop.showCanvasDialog(d);
    // The pointer turns into true or false: whether there was a page to show.
    return d;
}

void Larder2DaySprites::hidePage(Page p)
{
    if (sprite::DialogSprite* d = page(p))
        d->setVisible(false);
}

void Larder2DaySprites::showPageChild(Page p, const char* child, bool shown)
{
    larder_shared::showChild(page(p), child, shown);
}

void Larder2DaySprites::setPageText(Page p, const char* child, const lang::String& text)
{
    if (sprite::DialogSprite* d = page(p))
        sprite::setText(d->sprite(child), text);
}

void Larder2DaySprites::setPageFrame(Page p, const char* child, int32_t frame)
{
    if (sprite::DialogSprite* d = page(p))
        sprite::setFrame(d->sprite(child), frame);
}

void Larder2DaySprites::enablePageButton(Page p, const char* child)
{
    if (sprite::DialogSprite* d = page(p))
        sprite::enableButton(d->sprite(child), true);
}

// The opening sound, the canvas and the replay.

int32_t Larder2DaySprites::openingSound() { return m_shop.shopNumber + 33; }

void Larder2DaySprites::shopPlaying()
{
    if (Larder2Canvas* c = m_shop.canvas())
        c->setShopPlaying();
}

// A replay starts the same day again, with upgrade mode off.
void Larder2DaySprites::replayDay() { m_shop.startDay(m_shop.day, false); }

// Customers.

bool Larder2DaySprites::newCustomer()
{
    // Kept in m_newCustomer until seatNewCustomer takes it. The owner is set before chooseRequest,
    // whose answer is returned to the caller.
    m_newCustomer = new Customer(m_shop.pickCustomerLook(), &m_shop.shopTable.customer);
    m_newCustomer->owner = &m_shop;
    m_newCustomer->setVisible(true);
    return m_shop.chooseRequest(m_newCustomer);
}

void Larder2DaySprites::seatNewCustomer()
{
    // Needs a customer waiting from newCustomer. The field is emptied before the customer is
    // handed to the shop, so the same one cannot be seated twice.
    Customer* customer = m_newCustomer;
    m_newCustomer = nullptr;
    customer->showRequest();
    m_shop.seatCustomer(customer);
}

void Larder2DaySprites::flyMoney(int32_t slot)
{
    auto* flourish = dynamic_cast<sprite::AnimateSprite*>(m_shop.money);
    Customer* customer = m_shop.customers[size_t(slot)];
    if (!flourish || !customer)
        return;
    // The count is held to at least 1, so the bound passed is not negative: 4 cells pass 3, and
    // none pass 0.
    flourish->setFrame(m_shop.random.nextInt(std::max(flourish->cellCount(), 1) - 1));
    // Centred on the customer: at x 200 and width 80, a flourish 20 wide starts at 200 + 40 - 10 =
    // 230.
    flourish->setPosition(customer->x() + customer->width() / 2 - flourish->width() / 2, customer->y() + 25);
    // Set anew for each flight, because the one sprite is reused and the last flight ended with
    // its alpha at 0.
    flourish->setColorBalance(128, 128, 128, 128);
    // The rise of 100 and the fade both take 50 steps, so the flourish vanishes as it reaches the
    // top.
    flourish->setDestination(flourish->x(), flourish->y() - 100, 50);
    flourish->setAlphaDestination(0, 50, false);
    setCompletion(flourish, &m_shop, "showfalse");
    flourish->setVisible(true);
}

// Hints.

bool Larder2DaySprites::collectHint(const char* name)
{
    sprite::SpriteBase* hint = m_shop.sprite(name);
    if (!hint)
        return false;
    sprite::RadialSpritePSX* burst = m_shop.itemBurst;
    burst->setPosition(hint->x(), hint->y());
    burst->setPattern(2, 3);
    burst->setVisible(true);
    m_shop.bringToFront(burst);
    // A copy makes the flight while the hint itself is hidden in its place.
    sprite::SpriteBase* copy = hint->clone();
    m_shop.bringToFront(copy);
    // Gives up the clone's first reference once the dialog has taken the copy in. The lines below
    // still use it and rely on the dialog's hold, so this must not move above bringToFront.
    copy->release();
    copy->setPosition(hint->x(), hint->y());
    copy->setVisible(true);
    hint->setVisible(false);
    // The number is read from the sixth character on, so the name needs a prefix of exactly five.
    const int32_t n = lang::parseLong(name + 5);
    // With no stock sprite the copy is sent to where it already is, so that a movement still runs
    // and its completion still reports the hint.
    if (sprite::SpriteBase* stock = m_shop.sprite("numhints"))
        copy->setDestination(stock->x(), stock->y(), 25);
    else
        copy->setDestination(copy->x(), copy->y(), 25);
    setCompletion(copy, &m_shop, lang::withNumber("foundHint", n));
    return true;
}

// Larder2's own steps.

void Larder2DaySprites::reloadCustomerPictures() { Customer::reloadTemplateImages(); }

void Larder2DaySprites::sceneLaidOut()
{
    if (m_shop.shopNumber == 12)
        m_shop.setUpgradeScene();
}

void Larder2DaySprites::startScenery() { m_shop.initScenery(); }

void Larder2DaySprites::preloadMusic()
{
    if (Larder2Canvas* c = m_shop.canvas())
        c->preloadSound(m_shop.music());
}

bool Larder2DaySprites::holdOpening()
{
    if (!m_shop.upgradeMode)
        return false;
    // Upgrade mode has no ordinary opening: the children are set going at once and true tells the
    // caller to hold the opening.
    m_shop.setChildrenPaused(false);
    return true;
}

void Larder2DaySprites::sceneryStep()
{
    // The time left counts down, so an event is due at or below its mark; a step that jumps past
    // the exact value still triggers it.
    if (m_shop.timeLeft <= m_shop.nextSceneryEvent)
        m_shop.playSceneryEvent();
}

void Larder2DaySprites::resumeAmbience() { m_shop.startShopAmbience(); }

// The loop's sound number is the shop's plus 5, so shop 3 stops sound 8.
void Larder2DaySprites::stopShopLoops() { m_shop.stopSound(m_shop.shopNumber + 5); }

void Larder2DaySprites::otherCommand(const lang::String& pending)
{
    if (m_shop.shopNumber != 12 || !m_shop.upgradeMode)
        return;
    // The index counts from 0 and the names from 1: with upgradeIndex 2 the prefix is "upgrade3-",
    // and "upgrade3-2" chooses 2. Choices for another upgrade do not match and are ignored.
    const lang::String chosen = lang::String("upgrade") + (m_shop.upgradeIndex + 1) + "-";
    if (pending.startsWith(chosen.c_str()))
        m_shop.chooseUpgrade(lang::parseLong(pending.c_str() + chosen.length()));
    else if (pending.startsWith("btnupgrade"))
        m_shop.lookAtUpgrade(lang::parseLong(pending.c_str() + 10));
}

void Larder2DaySprites::otherStep(const lang::String& label)
{
    if (label.equalsIgnoreCase("showNext"))
        m_shop.showNextButton();
}

void Larder2DaySprites::dayEnded() { m_shop.clearUpgradeTwinkles(); }

} // namespace larder2
