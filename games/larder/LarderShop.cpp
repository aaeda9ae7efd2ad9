/*
 * Runs a shop's day on the sprites of one dialog. buildItemTable groups the pictures into items by
 * their text, and presses, requests and idle sparkles then find items through that table. Each
 * update advances the day before the dialog draws; a press goes to the dialog first and then to
 * the day, where a wanted picture is served by launching a copy towards its customer. Completion
 * texts of moving sprites come back through receive. setNameTable has to run first, since it finds
 * the money and twinkle sprites and makes the table.
 */
#include "games/larder/LarderShop.h"

#include "games/larder/Completion.h"
#include "games/larder/Customer.h"
#include "games/larder/LarderCanvas.h"
#include "games/larder/ProgressRecord.h"
#include "games/larder/ShopItem.h"
#include "games/larder/SparkleSprite.h"
#include "games/larder/engine/ButtonSprite.h"
#include "games/larder/engine/Event.h"
#include "games/larder/engine/NewFontSprite.h"
#include "games/larder/engine/NumberSprite.h"
#include "games/larder/engine/ParticleSprite.h"
#include "games/larder_shared/rules/CustomerLook.h"
#include "games/larder_shared/rules/HashtableElements.h"
#include "games/larder_shared/rules/ItemNameFormat.h"
#include "games/larder_shared/rules/ItemShowing.h"
#include "games/larder_shared/rules/ItemTableScene.h"
#include "games/larder_shared/rules/ResultText.h"
#include "games/larder_shared/rules/ShopDayRules.h"
#include "oldengine/lang/ResourceString.h"
#include "oldengine/lang/TextFunctions.h"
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

// Sounds of serving and of the blitz result.
constexpr int32_t kEarlyServeSound = 15;
constexpr int32_t kRisingServeSound = 16;
constexpr int32_t kLastServeSound = 17;
constexpr int32_t kServeSound = 19;
constexpr int32_t kResultSound = 21;
constexpr int32_t kGoldSound = 22;

// A served copy's corner lands on its customer's centre, and a flying
// star's trail fades in with it.
constexpr larder_shared::ServingTable kServing{
    .day = &kLarderDay,
    .deliveredSound = 14,
    .wishCompleteSound = 18,
    .starLandsSound = 52,
    .lockoutSound = 48,
    .tickingSound = larder_shared::kLarderDayTable.sounds.ticking,
    .copyCentred = false,
    .trailFadesIn = true,
    .starRestartsAtTop = true,
};

using lang::withNumber;

} // namespace

LarderShop::LarderShop()
    : ShopDaySteps(larder_shared::kLarderDayTable, *this, m_daySprites, m_dayRecord,
                   [this](int32_t max) { return random.nextInt(max); }),
      ServingChain(kServing)
{
    // The bursts are the shop's own, drawn above its scene.
    itemBurst = new ParticleSprite;
    // addSprite takes its own reference; the one from new stays with the pointer until the
    // destructor releases it.
    addSprite(itemBurst);
    starBurst = new ParticleSprite;
    addSprite(starBurst);
}

LarderShop::~LarderShop()
{
    dropCustomers();
    lang::release(itemTable);
    lang::release(itemBurst);
    lang::release(starBurst);
}

bool LarderShop::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "LarderShop") || DialogSprite::isInstanceOf(className);
}

LarderCanvas* LarderShop::canvas() const { return LarderCanvas::instance(); }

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
    // The whole message is compared, so a step repeated every frame leaves one line, while each
    // different child name still gets its own.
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

void LarderShop::bringToFront(Sprite* child)
{
    // Relies on addSprite moving a sprite that is already a child to the front of the drawing
    // order.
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
    // The command is kept by the canvas, not the shop, and names this shop as its receiver. With
    // no canvas nothing is scheduled, so a chain of steps stops here.
    if (LarderCanvas* c = canvas())
        c->scheduleAction(count, command, flags, c, this);
}

// Set-up.

void LarderShop::setNameTable(lang::Object* table)
{
    // Comes first because the sprite() lookups below search the new names. money and twinkles are
    // cached here and may be null, so their users test them.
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
    // Hiding the shop empties the items and showing it does not refill them, so buildItemTable has
    // to run again before the next day.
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
    return itemTable ? larder_shared::hashtableElements<ShopItem>(*itemTable) : std::vector<ShopItem*>();
}

void LarderShop::buildItemTable()
{
    // Pictures with the same text become copies of one ShopItem, found in the table under that
    // text.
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
        // Counted before the text is looked up, so a picture left out for want of a text still
        // counts.
        itemCount = n;
        lang::String key = lang::String("ITEM_") + shopNumber + "_" + n;
        // In shop 12 the text depends on the day too: picture 7 on day 4 reads ITEM_12_7_4, while
        // in shop 3 it reads ITEM_3_7 on every day.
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
            // A category outside 1-4 falls back to 1, so 0 and 5 both become 1 and 3 stays 3.
            item = new ShopItem(category >= 1 && category <= 4 ? category : 1);
            itemTable->put(text, item);
            // The table's reference now keeps the item alive; the pointer stays usable below
            // because the table holds it, until clear() drops it.
            item->release();
        }
        // Slots count from 0: picture 1 is slot 0. The found days in the record go by this slot,
        // not by item, so each copy is remembered separately.
        item->add(picture, n - 1);
        // Keeps each text once, in picture order. Ten pictures sharing eight texts give an
        // itemCount of 10 but eight names, and the stored requests are loaded against the eight.
        if (std::none_of(itemNames.begin(), itemNames.end(),
                         [&text](const lang::String& known) { return known.equals(text); }))
            itemNames.push_back(text);
    }
    // A day whose requests were stored was played before: they come again.
    // Blitz keeps none.
    if (!m_dayRecord.recordDay())
        return;
    if (larder_shared::dayPlayedBefore(day, itemCount,
                                       [this](int32_t k) { return storedDay(m_dayRecord.lastAskedDay(k)); }))
        if (const int16_t* row = m_dayRecord.dayRequests())
            loadReplayRow(row, int32_t(itemNames.size()));
}

void LarderShop::showItemsForDay()
{
    larder_shared::ItemShowing showing(day, kLarderDay.hideCap(shopNumber));
    // A slot counts as found when its recorded day is not 0; serveItem writes that day.
    for (ShopItem* item : items())
        showing.show(*item, [this](int32_t slot) { return storedDay(m_dayRecord.foundDay(slot)) != 0; });
}

// The running day.

bool LarderShop::update(int32_t frameNumber, util::RectangleNM& dirtyOut, util::Region& region)
{
    // Before the dialog's update, so that sprites moved or shown by this step are drawn in the
    // same frame.
    stepDay();
    return DialogSprite::update(frameNumber, dirtyOut, region);
}

void LarderShop::showClock()
{
    if (auto* clock = dynamic_cast<NumberSprite*>(sprite("numtimeleft")))
        clock->setValue(shownSeconds(day == 0));
}

// Customers.

int32_t LarderShop::pickCustomerLook()
{
    // Only the customers already in slots are passed, so a newcomer does not count against itself.
    return larder_shared::freeCustomerLook<Customer>(customers, Customer::faceCount(), random);
}

bool LarderShop::chooseRequest(Customer* customer)
{
    return larder_shared::chooseShopRequest(*this, *customer, m_dayRecord, kLarderDay.requests, day, shopNumber == 12);
}

// Presses.

int32_t LarderShop::mousePressed(Event* e)
{
    getBounds();
    if (!hittest(e->x, e->y))
        return notTaken;
    // Child sprites are tested in shop coordinates: a press at x 350 on a shop standing at x 100
    // becomes 250.
    const int32_t px = e->x - x;
    const int32_t py = e->y - y;
    const int32_t result = DialogSprite::mousePressed(e);
    // The day gets the press even if a button of the dialog took it; the caller still sees only
    // the dialog's result.
    pressDay(px, py);
    return result;
}

bool LarderShop::pressItems(int32_t px, int32_t py)
{
    // The item table's order decides between overlapping copies.
    for (ShopItem* item : items())
        for (int32_t c = 0; c < item->sprites.count(); ++c) {
            SpriteRec* rec = item->rec(c);
            Sprite* picture = rec->sprite;
            // A picture that no customer wants is passed over rather than ending the search, so a
            // wanted one overlapping it can still be found. At most one copy is served per press.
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
    // A right find ends the wrong-click count and the idle wait, and hides any sparkle that was
    // pointing the way.
    wrongClicks = 0;
    idle.found();
    if (twinkles)
        twinkles->setVisible(false);
    changeHints(0);
    // Looked up again because only the record is passed in; a negative slot means nobody wants the
    // picture, and nothing is served.
    const int32_t slot = customerWanting(item);
    if (slot < 0)
        return;
    customers[size_t(slot)]->itemFound(item);

    launchServedCopy(item, slot);
    servingSound();

    itemBurst->burst(ParticleSprite::fountain, ParticleSprite::white);
    itemBurst->setVisible(true);
    itemBurst->setPosition(item->getX(), item->getY());
    bringToFront(itemBurst);
    // The launched copy flies in its place. pressItems skips hidden pictures, so this one cannot
    // be served a second time.
    item->setVisible(false);

    // Day 0 is not written, as a stored 0 reads as not found in showItemsForDay. foundDay may give
    // null, and then nothing is recorded.
    if (day != 0)
        if (int16_t* found = m_dayRecord.foundDay(rec->index))
            *found = int16_t(day);
}

void LarderShop::servingSound()
{
    // Counts serves for the rising sound. With a goal of 20, each serve made while 15 customers
    // are served sets it back to 0, and the climb starts at 1 with the first serve after that.
    ++comboStep;
    if (customersServed == customersGoal - 5)
        comboStep = 0;
    LarderCanvas* c = canvas();
    switch (larder_shared::serveBand(customersServed, customersTotal)) {
    case larder_shared::ServeBand::early: playSound(kEarlyServeSound); break;
    case larder_shared::ServeBand::rising:
        // The result page comes soon: its pictures are loaded now.
        if (auto* done = c ? dynamic_cast<DialogSprite*>(c->sprite("RoundCompleteDlg")) : nullptr)
            done->reloadImages();
        if (c)
            c->playComboSound(kRisingServeSound, comboStep);
        break;
    case larder_shared::ServeBand::last: playSound(kLastServeSound); break;
    }
    // Sounds on every serve, on top of the band's own sound.
    playSound(kServeSound);
}

bool LarderShop::mouseMoved(Event* e)
{
    followPointer(e->x - x, e->y - y);
    return DialogSprite::mouseMoved(e);
}

// The serving chain, the stars and the end of the day.

void LarderShop::itemArrived(AnimateSprite* copy, int32_t slot)
{
    // An arriving copy does not by itself finish the customer: customerServed runs only when
    // deliverCopy answers true.
    if (deliverCopy(copy, slot))
        customerServed(slot);
}

// Larder's star bursts are silent; the older engine's shops sound the later stars.
void LarderShop::showStar(int32_t n)
{
    Sprite* star = needed(withNumber("star", n).c_str());
    if (!star)
        return;
    star->setVisible(true);
    // Stars numbered below kFirstFlyingStar only appear; later ones also get a burst at their
    // centre. The one starBurst is moved from star to star.
    if (n < larder_shared::kFirstFlyingStar)
        return;
    starBurst->burst(ParticleSprite::smallRing, ParticleSprite::yellow);
    starBurst->setVisible(true);
    starBurst->setPosition(spriteCentreX(star), spriteCentreY(star));
    bringToFront(starBurst);
}

void LarderShop::blitzResult()
{
    // Whole seconds: the steps of the unfinished second do not count, and a
    // time equal to the best is no record.
    const int32_t time = blitzSeconds(timeLeft);
    // Null when there is no record to write to; the result is then never a new best. Shop 1 uses
    // entry 0.
    int32_t* best = m_dayRecord.recordShop() ? &record->blitzBestTimes[shopNumber - 1] : nullptr;
    // -1 stands for no time yet, so any time beats it. With a best of 95, a time of 94 is a record
    // and 95 is not.
    const bool newBest = best && (*best == -1 || *best > time);
    if (newBest)
        *best = time;
    playSound(newBest ? kGoldSound : kResultSound);
    using Page = larder_shared::ShopDaySprites::Page;
    // The page is filled before it is shown. A record takes RCText14 and the new-record title, any
    // other result RCText13 and the good-job title, so exactly one of the two titles is asked for.
    m_daySprites.setPageText(Page::roundComplete, "RCText",
                             lang::getResourceString(withNumber("RCText", newBest ? 14 : 13)));
    m_daySprites.showPageChild(Page::roundComplete, "Star", false);
    m_daySprites.showPageChild(Page::roundComplete, "goodjobtitle", !newBest);
    m_daySprites.showPageChild(Page::roundComplete, "newrecordtitle", newBest);
    m_daySprites.showPageChild(Page::roundComplete, "perfecttitle", false);
    m_daySprites.showPage(Page::roundComplete);
}

// Scheduled steps, dialog commands and completion texts.

void LarderShop::handleAction(lang::Object*, const lang::String& command) { handleStep(command); }

int32_t LarderShop::dialogAction(const lang::String& text)
{
    // The dialog acts on the text first, then the day reads the same text as a command. The
    // dialog's own result is dropped and the answer is 0.
    DialogSprite::dialogAction(text);
    dialogCommand(text);
    return 0;
}

bool LarderShop::receive(Event* event)
{
    const lang::String* found = completionText(event);
    auto* sender = event ? dynamic_cast<AnimateSprite*>(event->target) : nullptr;
    if (!found || !sender)
        return false;
    // The text is copied and the sender held, because the handling below may clear the completion
    // or remove the sprite, which could free both while they are still in use.
    const lang::String text(*found);
    sender->addRef();
    // The shared day texts get the first chance; only a text they leave is tried as a found hint.
    if (!receiveShopText(text, sender) && text.startsWith("foundHint")) {
        clearCompletion(sender);
        sender->setVisible(false);
        // collectHint gave up its reference to this copy, so after the removal only the addRef
        // above may be keeping it alive until release.
        removeSprite(sender);
        // Skips the nine letters of "foundHint", so "foundHint3" gives 3.
        hintArrived(lang::parseLong(text.c_str() + 9));
    }
    sender->release();
    // False even when the text was handled, so the answer does not tell whether anything was done.
    return false;
}

// Hints.

bool LarderShop::pointAtHint()
{
    // The lowest-numbered visible hint wins. The answer is true even without a twinkle sprite,
    // since it reports that a hint is there, not that it sparkled.
    for (int32_t n = 1; n <= ProgressRecord::kHints; ++n) {
        Sprite* hint = sprite(withNumber("hint_", n));
        if (!hint || !hint->isVisible())
            continue;
        if (twinkles) {
            twinkles->setColorBalance(128, 128, 128, 128);
            bringToFront(twinkles);
            twinkles->start(75, hint->getX(), hint->getY(), 1, 0, 0);
        }
        return true;
    }
    return false;
}

void LarderShop::showAutoSparkle()
{
    larder_shared::chooseIdleSparkle(
        random, [this] { return pointAtHint(); }, nullptr,
        [this](int32_t slot) {
            Customer* customer = customers[size_t(slot)];
            // False tells the chooser that the slot is empty. An occupied slot answers true even
            // if its item is unknown or has no visible copy to sparkle on.
            if (!customer)
                return false;
            // The customer's name serves as the key: it has to match the item's text in the table.
            ShopItem* item = itemNamed(customer->getName());
            if (!item || !twinkles)
                return true;
            for (int32_t c = 0; c < item->sprites.count(); ++c) {
                Sprite* copy = item->rec(c)->sprite;
                if (!copy->isVisible())
                    continue;
                twinkles->setColorBalance(100, 128, 128, 128);
                bringToFront(twinkles);
                twinkles->start(36, copy->getX(), copy->getY(), 1, 0, 0);
            }
            return true;
        });
}

} // namespace larder

// Stands outside namespace larder because an explicit instantiation has to be written in a
// namespace that encloses its template.
template class larder_shared::ServingChain<larder::ServingLayer, larder::LarderShop>;
