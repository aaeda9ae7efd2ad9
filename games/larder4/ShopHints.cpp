/*
 * Spends, refills and points out the hints of a level and runs its thermometers. The hint button
 * makes the customers show their wish and takes one hint from the stock; a hint found in the scene
 * sends a copy to the counter, and the stock rises only when that copy arrives. A thermometer
 * works in the same two steps, with one copy flying to each customer. The completion labels set on
 * the copies carry the number or slot that the arrival methods get back. The idle twinkle takes a
 * path of its own in bonus levels.
 */
#include "games/larder4/ShopHints.h"

#include "games/larder4/Customer.h"
#include "games/larder4/LabelNumber.h"
#include "games/larder4/Larder4Canvas.h"
#include "games/larder4/Larder4Shop.h"
#include "games/larder4/ShopIntro.h"
#include "games/larder4/ShopItemSprite.h"
#include "games/larder4/ThermometerReading.h"
#include "games/larder4/TrophyRules.h"
#include "games/larder_shared/Completion.h"
#include "games/larder_shared/SparkleSprite.h"
#include "oldengine/sprite/AnimateSprite.h"
#include "oldengine/sprite/ButtonMixin.h"

#include <cstdio>
#include <cstdlib>

namespace larder4 {

using larder_shared::clearCompletion;
using larder_shared::setCompletion;

namespace {

constexpr int32_t kHints = 5;
constexpr int32_t kThermometers = 2;

// The idle twinkle's period in a bonus level, by the seconds left.
int32_t bonusPeriod(int32_t timeLeft)
{
    // The bounds themselves belong to the next step: 301 left gives 170, 300 gives 210, and from
    // 200 down it stays at 250.
    return timeLeft > 500 ? 80 : timeLeft > 400 ? 100 : timeLeft > 300 ? 170 : timeLeft > 200 ? 210 : 250;
}

} // namespace

ShopHints::ShopHints(Larder4Shop& shop) : m_shop(shop), m_aids(shop.shopTable.hints, shop, shop.random) {}

void ShopHints::setTwinkles(sprite::SpriteBase* twinkles)
{
    // A sprite of another class becomes null in the cast, so the aids must cope with having no
    // twinkles.
    m_aids.setTwinkles(dynamic_cast<larder_shared::SparkleSprite*>(twinkles));
}

void ShopHints::changeHints(int32_t delta)
{
    if (m_shop.isBonusLevel())
        return;
    // A delta of 0 also has a use: customerHintDone() passes it to have the display redone with a
    // fresh answer from anyHintShowing().
    m_aids.showHints(m_shop.changeHintStock(delta, m_shop.isBlitz(), &m_shop.record().hintsHeld), anyHintShowing());
}

bool ShopHints::anyHintShowing() const
{
    for (Customer* c : m_shop.customers)
        if (c && c->hintHeld)
            return true;
    return false;
}

int32_t ShopHints::countVisibleHints()
{
    int32_t n = 0;
    for (int32_t i = 1; i <= kHints; ++i)
        if (sprite::SpriteBase* s = m_shop.sprite(lang::String("hint_") + i); s && s->isVisible())
            ++n;
    return n;
}

void ShopHints::useHint()
{
    // One press serves all customers, so a second press while a hint still shows must not spend
    // another one.
    if (m_shop.customersRemaining <= 0 || anyHintShowing())
        return;
    m_shop.playSound(m_shop.shopTable.hints.buttonSound);
    m_shop.servedOnOneHint = 0;
    ++m_shop.hintsUsed;
    // The customers are told before changeHints() runs, because that call reads their hintHeld
    // through anyHintShowing().
    for (Customer* c : m_shop.customers)
        if (c)
            c->showHint();
    changeHints(-1);
    if (sprite::SpriteBase* s = m_shop.sprite("buttonhint"))
        if (sprite::ButtonMixin* button = sprite::ButtonMixin::of(s))
            button->setState(sprite::ButtonMixin::disabled);
}

void ShopHints::customerHintDone()
{
    // A customer who is no longer visible does not hold up the refresh, even with hintHeld still
    // set.
    for (Customer* c : m_shop.customers)
        if (c && c->isVisible() && c->hintHeld)
            return;
    changeHints(0);
}

void ShopHints::collectHint(ShopItemSprite* hint)
{
    ProgressRecord& r = m_shop.record();
    // The found hint is hidden only further down, so it is still visible in the scene while
    // showGameHints() counts the hints that are left.
    if (!r.hintTutorialShown)
        m_shop.intro.showGameHints();
    r.hintTutorialShown = 1;
    m_shop.foundSomething();
    if (auto* blast = dynamic_cast<sprite::AnimateSprite*>(m_shop.sprite("hintexplosion"))) {
        blast->setPosition(hint->x() - 75, hint->y() - 75);
        blast->setColorBalance(128, 128, 128, 128);
        blast->setFrame(0);
        blast->setFrameRate(1, 0);
        blast->setPlaying(1, false);
        blast->setAlphaDestination(0, 80, true);
        blast->setVisible(true);
    }
    // The copy goes to bringToFront() before release() gives up the reference from clone(). It is
    // used after that, so the order must stay.
    sprite::SpriteBase* copy = hint->clone();
    m_shop.bringToFront(copy);
    copy->release();
    copy->setVisible(true);
    copy->setPosition(hint->x(), hint->y());
    hint->setVisible(false);
    // The number follows the five characters of "hint_": "hint_3" gives 3, and the copy reports
    // "foundHint3" on arrival.
    const int32_t n = labelNumber(hint->getLabel(), 5);
    // Without a counter the copy gets its own place as destination, so that the completion and the
    // stock increase do not depend on that sprite.
    if (sprite::SpriteBase* counter = m_shop.sprite("numhints"))
        copy->setDestination(counter->x(), counter->y(), 25);
    else
        copy->setDestination(copy->x(), copy->y(), 25);
    setCompletion(copy, &m_shop, lang::String("foundHint") + n);
    m_shop.playSound(m_shop.shopTable.hints.collectSound);
}

void ShopHints::hintArrived(sprite::SpriteBase* copy, int32_t n)
{
    // The completion goes first, so that this copy cannot report a second arrival and add another
    // hint.
    clearCompletion(copy);
    copy->setVisible(false);
    m_shop.removeSprite(copy);
    changeHints(1);
    m_shop.hintCollected();
    m_shop.setChildShown("morehints", countVisibleHints() > 0);
    m_shop.hintTutorialActive = false;
    const int32_t level = m_shop.tableLevel();
    // Numbers and levels count from 1 and the array from 0: hint 2 of level 3 sets
    // hintFound[2][1]. Blitz, with visit 0, keeps no finds.
    if (labelNumberInRange(n, 1, kHints, "hint") && m_shop.visit() >= 1 && level >= 1
        && level <= ProgressRecord::kLevels) {
        ProgressRecord& r = m_shop.record();
        r.hintFound[level - 1][n - 1] = 1;
        // Tested after the find is stored, so the last missing hint earns the trophy at once.
        if (!r.trophies[14] && TrophyRules::allHintsFound(r)) {
            m_shop.playSound(9);
            m_shop.trophies.flash(14);
        }
    }
}

void ShopHints::findThermometer(ShopItemSprite* thermometer)
{
    m_shop.foundSomething();
    m_shop.playSound(8);
    thermometer->setVisible(false);
    const int32_t n = labelNumber(thermometer->getLabel(), 6);
    const int32_t level = m_shop.tableLevel();
    if (labelNumberInRange(n, 1, kThermometers, "thermometer") && m_shop.visit() >= 1 && level >= 1
        && level <= ProgressRecord::kLevels)
        m_shop.record().thermometerFound[level - 1][n - 1] = 1;
    for (int32_t slot = 0; slot < Larder4Shop::kSlots; ++slot) {
        Customer* c = m_shop.customers[size_t(slot)];
        if (!c)
            continue;
        // The original is already hidden, so each copy has its alpha and visibility set here.
        sprite::SpriteBase* copy = thermometer->clone();
        m_shop.bringToFront(copy);
        copy->release();
        copy->setAlphaBalance(128);
        copy->setVisible(true);
        copy->setPosition(thermometer->x(), thermometer->y());
        // Centres the copy on the customer: x 100, width 120 and a copy 40 wide give 100 + 60 - 20
        // = 140.
        copy->setDestination(c->x() + c->width() / 2 - copy->width() / 2,
                             c->top() + c->height() / 2 - copy->height() / 2, 12);
        // The label names the slot and not the customer, who may be gone when the copy lands.
        setCompletion(copy, &m_shop, lang::String("thermreachedlocation") + slot);
    }
}

void ShopHints::thermometerArrived(sprite::SpriteBase* copy, int32_t slot)
{
    clearCompletion(copy);
    // An empty or impossible slot starts no meter, but the copy still fades out.
    if (Customer* c = slot >= 0 && slot < Larder4Shop::kSlots ? m_shop.customers[size_t(slot)] : nullptr)
        c->startThermometer();
    copy->setAlphaDestination(0, 5, true);
    // Uses the last known pointer place, so the new meter has a reading before the pointer moves
    // again.
    updateThermometers(pointerX, pointerY);
    m_shop.intro.offerThermometerTutorial();
}

void ShopHints::updateThermometers(int32_t x, int32_t y)
{
    // The bubbles keep their last frames while the tutorial page is open.
    Larder4Canvas* canvas = m_shop.canvas();
    if (canvas && canvas->hintsDialog && canvas->hintsDialog->isVisible())
        return;
    for (Customer* c : m_shop.customers) {
        if (!c || !c->thermometerOn)
            continue;
        if (c->toFind <= 0) {
            c->setBubbleFrame(ThermometerReading::kOnItem);
            continue;
        }
        // Each copy of the item gets the reading so far and returns the new one, so the result
        // covers all copies.
        int32_t r = 0;
        if (ShopItem* item = m_shop.itemNamed(Customer::getName(*c)))
            for (SpriteRec* rec : item->sprites)
                r = ThermometerReading::withCopy(rec->sprite, r, x, y);
        c->setBubbleFrame(r);
    }
}

bool ShopHints::twinkleOnSprite(const char* name)
{
    sprite::SpriteBase* s = m_shop.sprite(name);
    if (!s || !s->isVisible())
        return false;
    m_aids.twinkleAt(s, larder_shared::HintAids::kHintPeriod, 128);
    return true;
}

void ShopHints::giveAutoHint()
{
    if (!m_shop.isBonusLevel()) {
        // An empty slot answers false. A customer answers true even when no copy of the item is
        // visible, and the list then stays empty.
        m_aids.autoTwinkle([this](int32_t slot, std::vector<sprite::SpriteBase*>& copies) {
            Customer* c = m_shop.customers[size_t(slot)];
            if (!c)
                return false;
            if (ShopItem* item = m_shop.itemNamed(Customer::getName(*c)))
                for (SpriteRec* rec : item->sprites)
                    if (rec->sprite->isVisible())
                        copies.push_back(rec->sprite);
            return true;
        });
        return;
    }
    // One call in four tries a hint in the scene first; if none can twinkle, the bonus target gets
    // its turn after all.
    if (m_shop.random.nextInt(4) == 3 && m_aids.twinkleOnHint())
        return;
    bonusTwinkle();
}

void ShopHints::bonusTwinkle()
{
    sprite::SpriteBase* target = bonusTarget();
    if (!target)
        return;
    if (m_shop.timeLeft > 200 && m_shop.timeLeft <= 300)
        m_shop.idle.sparkled();
    m_aids.twinkleAt(target, bonusPeriod(m_shop.timeLeft), 128);
    // After the first twinkle an interval of 30 drops to 15; other values stay as they are.
    if (m_shop.autoHintInterval == 30)
        m_shop.autoHintInterval = 15;
}

sprite::SpriteBase* ShopHints::bonusTarget()
{
    auto visible = [this](const lang::String& name) -> sprite::SpriteBase* {
        sprite::SpriteBase* s = m_shop.sprite(name);
        return s && s->isVisible() ? s : nullptr;
    };
    auto item = [](int32_t i) { return lang::String("item_") + i; };
    // With one or none left to find, the second rounds below are skipped, so a call may end
    // without a target.
    const bool fewLeft = m_shop.customersRemaining < 2;
    if (m_shop.isFindIt()) {
        // The start is 1 to 8 and the search does not wrap: from 6 it looks at 6 to 10 only, and a
        // later call draws a new start.
        for (int32_t i = m_shop.random.nextInt(8) + 1; i <= 10; ++i)
            if (sprite::SpriteBase* s = visible(item(i)))
                return s;
        return nullptr;
    }
    if (m_shop.isCollectIt()) {
        // From the start to item 9, then once more from item 1.
        const int32_t start = m_shop.random.nextInt(8);
        for (int32_t i = start; i <= 9; ++i)
            if (sprite::SpriteBase* s = visible(item(i)))
                return s;
        for (int32_t i = 1; i <= 9 && !fewLeft; ++i)
            if (sprite::SpriteBase* s = visible(item(i)))
                return s;
        return nullptr;
    }
    // Build-it and move-it: a piece that stands away from its place.
    auto displaced = [&](int32_t i) -> sprite::SpriteBase* {
        sprite::SpriteBase* place = visible(item(i));
        sprite::SpriteBase* piece = visible(item(i) + "_piece");
        // A piece that shares one coordinate with its place does not count: with the place at
        // (200, 150), a piece at (200, 400) is passed over.
        return place && piece && piece->x() != place->x() && piece->y() != place->y() ? piece : nullptr;
    };
    const int32_t start = 1 + m_shop.random.nextInt(8);
    for (int32_t i = start; i <= 10; ++i)
        if (sprite::SpriteBase* s = displaced(i))
            return s;
    for (int32_t i = 2; i <= 10 && !fewLeft; ++i)
        if (sprite::SpriteBase* s = displaced(i))
            return s;
    return nullptr;
}

} // namespace larder4
