/*
 * Carries out the shared day steps on one shop's sprites. Children are looked up by name again on
 * each call, and one that is absent or of the wrong class leaves its step undone, while pages are
 * looked up in the canvas instead. A customer arrives in two calls: newCustomer makes it and holds
 * it in m_newCustomer, then seatNewCustomer puts it in a slot. Flying or fading sprites report
 * back by a completion text sent to the shop, whose receive acts on it.
 */
#include "games/larder/LarderDaySprites.h"

#include "games/larder/Completion.h"
#include "games/larder/Customer.h"
#include "games/larder/LarderCanvas.h"
#include "games/larder/LarderShop.h"
#include "games/larder/SparkleSprite.h"
#include "games/larder/engine/ButtonSprite.h"
#include "games/larder/engine/NewFontSprite.h"
#include "games/larder/engine/NumberSprite.h"
#include "games/larder/engine/ParticleSprite.h"
#include "oldengine/lang/TextFunctions.h"

#include <algorithm>
#include <cstdlib>

template class larder_shared::CommonDaySprites<larder::LarderShop, larder::Customer>;

namespace larder {

namespace {

// The opening sound of shops 1-12.
constexpr int32_t kOpeningSounds[12] = {28, 30, 32, 26, 29, 38, 35, 27, 36, 34, 37, 31};

} // namespace

// The shop dialog's named children.

void LarderDaySprites::raiseNeeded(const char* name)
{
    if (Sprite* s = m_shop.needed(name)) {
        m_shop.bringToFront(s);
        s->setVisible(true);
    }
}

// Changes only the drawing order, not the visibility; a missing child gives null, which
// bringToFront ignores.
void LarderDaySprites::raiseChild(const char* name) { m_shop.bringToFront(m_shop.sprite(name)); }

// A null completion asks for no notice. When the name has no AnimateSprite, no notice is asked for
// either, so nothing here will trigger a step that waits for that text.
void LarderDaySprites::fadeChild(const char* name, int32_t alpha, int32_t steps, const char* completion)
{
    auto* s = dynamic_cast<AnimateSprite*>(m_shop.sprite(name));
    if (!s)
        return;
    s->setAlphaDestination(alpha, steps, 0);
    if (completion)
        notifyOnCompletion(s, &m_shop, completion);
}

void LarderDaySprites::clearChildCompletion(const char* name)
{
    if (auto* s = dynamic_cast<AnimateSprite*>(m_shop.sprite(name)))
        clearCompletion(s);
}

void LarderDaySprites::setNumber(const char* name, int32_t value)
{
    if (auto* number = dynamic_cast<NumberSprite*>(m_shop.sprite(name)))
        number->setValue(value);
}

void LarderDaySprites::enableButton(const char* name, bool enabled)
{
    if (auto* button = dynamic_cast<ButtonSprite*>(m_shop.sprite(name)))
        button->enable(enabled);
}

void LarderDaySprites::disableButton(const char* name)
{
    if (auto* button = dynamic_cast<ButtonSprite*>(m_shop.sprite(name)))
        button->setState(ButtonSprite::disabled);
}

bool LarderDaySprites::hitsPixel(const char* name, int32_t x, int32_t y)
{
    Sprite* s = m_shop.sprite(name);
    return s && s->isVisible() && s->hittestPixel(x, y);
}

void LarderDaySprites::pauseChildren(bool paused) { m_shop.setChildrenPaused(paused); }

// The canvas's pages, found by name.

DialogSprite* LarderDaySprites::page(Page page) const
{
    // The name is searched anew each time and no pointer is kept. RoundFailDlg is the fallback of
    // the chain, so a new Page value needs its own branch above it.
    LarderCanvas* c = m_shop.canvas();
    if (!c)
        return nullptr;
    const char* name = page == Page::howToPlay ? "HowToPlayDlg"
        : page == Page::miniMenu               ? "MiniMenuDlg"
        : page == Page::hints                  ? "HintsDlg"
        : page == Page::roundComplete          ? "RoundCompleteDlg"
                                               : "RoundFailDlg";
    return dynamic_cast<DialogSprite*>(c->sprite(name));
}

bool LarderDaySprites::showPage(Page p)
{
    // The answer tells whether the page came up. A missing mini menu or hints page gives false
    // without a log line.
    DialogSprite* d = page(p);
    if (d) {
        d->setVisible(true);
        return true;
    }
    if (p == Page::howToPlay)
        m_shop.logOnce("no sprite HowToPlayDlg; the day waits for GSHTPPlay");
    else if (p == Page::roundComplete)
        m_shop.logOnce("no sprite RoundCompleteDlg; step skipped");
    else if (p == Page::roundFail)
        m_shop.logOnce("no sprite RoundFailDlg; step skipped");
    return false;
}

void LarderDaySprites::hidePage(Page p)
{
    if (DialogSprite* d = page(p))
        d->setVisible(false);
}

void LarderDaySprites::showPageChild(Page p, const char* child, bool shown)
{
    DialogSprite* d = page(p);
    if (Sprite* s = d ? d->sprite(child) : nullptr)
        s->setVisible(shown);
}

void LarderDaySprites::setPageText(Page p, const char* child, const lang::String& text)
{
    if (DialogSprite* d = page(p))
        if (auto* label = dynamic_cast<NewFontSprite*>(d->sprite(child)))
            label->setText(text);
}

void LarderDaySprites::setPageFrame(Page p, const char* child, int32_t frame)
{
    if (DialogSprite* d = page(p))
        if (auto* anim = dynamic_cast<AnimateSprite*>(d->sprite(child)))
            anim->setFrame(frame);
}

void LarderDaySprites::enablePageButton(Page p, const char* child)
{
    if (DialogSprite* d = page(p))
        if (auto* button = dynamic_cast<ButtonSprite*>(d->sprite(child)))
            button->enable(true);
}

// The opening sound, the canvas and the replay.

int32_t LarderDaySprites::openingSound()
{
    const int32_t shop = m_shop.shopNumber;
    // Shop 1 reads entry 0 and gets sound 28, shop 12 reads entry 11 and gets 31; a number outside
    // 1-12 gives -1 instead of reading past the table.
    return shop >= 1 && shop <= 12 ? kOpeningSounds[shop - 1] : -1;
}

void LarderDaySprites::shopPlaying()
{
    if (LarderCanvas* c = m_shop.canvas())
        c->screen = LarderCanvas::shopDay;
}

void LarderDaySprites::replayDay() { m_shop.startDay(m_shop.day); }

// Customers.

bool LarderDaySprites::newCustomer()
{
    // The look is picked while the newcomer is not yet in customers, and the customer stays in
    // m_newCustomer whatever chooseRequest answers.
    m_newCustomer = new Customer(m_shop.pickCustomerLook());
    m_newCustomer->setVisible(true);
    return m_shop.chooseRequest(m_newCustomer);
}

void LarderDaySprites::seatNewCustomer()
{
    Customer* customer = m_newCustomer;
    m_newCustomer = nullptr;
    customer->showRequest(1);
    if (Sprite* menu = m_shop.sprite("buttonmenu"))
        m_shop.insertSprite(customer, menu);
    else
        m_shop.addSprite(customer);
    // The slot number indexes customers directly, so this step relies on a slot being free.
    // arrangeCustomers runs last, once the newcomer is in the array.
    const int32_t slot = m_shop.freeSlot();
    m_shop.customers[size_t(slot)] = customer;
    customer->setPosition(LarderShop::kSlotLeft + LarderShop::kSlotWidth * slot, LarderShop::kArrivalY);
    m_shop.arrangeCustomers();
}

void LarderDaySprites::flyMoney(int32_t slot)
{
    AnimateSprite* money = m_shop.money;
    Customer* customer = m_shop.customers[size_t(slot)];
    if (!money || !customer)
        return;
    // The max keeps the argument at 0 even when the sprite reports no frames.
    money->setFrame(m_shop.random.nextInt(std::max(money->getFrameCount(), 1) - 1));
    // Centred over the customer: at x 200 and width 100, money 40 wide starts at 200 + 50 - 20 =
    // 230. It starts 25 below the customer's top and ends 75 above it.
    money->setPosition(customer->getX() + customer->getWidth() / 2 - money->getWidth() / 2, customer->getY() + 25);
    // One money sprite serves every flight, and the last one faded it to alpha 0, so the balance
    // is set again before it flies.
    money->setColorBalance(128, 128, 128, 128);
    money->setDestination(money->getX(), money->getY() - 100, 50);
    // The fade takes the same 50 steps as the climb, so the money is gone as it reaches the top.
    money->setAlphaDestination(0, 50, 0);
    notifyOnCompletion(money, &m_shop, "showfalse");
    money->setVisible(true);
}

// Hints.

bool LarderDaySprites::collectHint(const char* name)
{
    Sprite* hint = m_shop.sprite(name);
    if (!hint)
        return false;
    ParticleSprite* burst = m_shop.itemBurst;
    burst->burst(ParticleSprite::ring, ParticleSprite::white);
    burst->setVisible(true);
    burst->setPosition(hint->getX(), hint->getY());
    m_shop.bringToFront(burst);
    Sprite* clone = hint->clone();
    auto* copy = dynamic_cast<AnimateSprite*>(clone);
    hint->setVisible(false);
    if (!copy) {
        // A still picture cannot fly.
        lang::release(clone);
        return false;
    }
    m_shop.addSprite(copy);
    // The shop's sprite list holds its own reference, so the one from clone is given up here and
    // the copy lives until receive removes it.
    copy->release();
    copy->setPosition(hint->getX(), hint->getY());
    copy->setVisible(true);
    if (Sprite* stock = m_shop.sprite("numhints"))
        copy->setDestination(stock->getX(), stock->getY(), 25);
    else
        copy->setDestination(copy->getX(), copy->getY(), 25);
    // The number follows the five characters of "hint_": "hint_3" gives 3 and the text
    // "foundHint3", which receive takes apart again.
    notifyOnCompletion(copy, &m_shop, lang::withNumber("foundHint", lang::parseLong(name + 5)).c_str());
    return true;
}

} // namespace larder
