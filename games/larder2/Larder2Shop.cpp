/*
 * Runs a shop scene: builds the table of hidden items, turns presses into served customers and
 * shows the blitz result. Each update steps the shared day rules, which reach the sprites here
 * through Larder2DaySprites; scheduled labels come back by handleAction, dialog commands by
 * dialogAction and finished animations by receiveGameText. A served item sends off a copy, and the
 * customer is served when that copy arrives in itemArrived. Shop 12 adds an upgrade choice around
 * upgradeIndex, which counts from 0 while the sprite names count from 1; the day's own upgrade is
 * at day + 5. Record, shop number and day must be set before the item table is built.
 */
#include "games/larder2/Larder2Shop.h"

#include "games/larder2/Larder2Canvas.h"
#include "games/larder2/Larder2Sounds.h"
#include "games/larder2/ProgressRecord.h"
#include "games/larder2/UpgradeButtons.h"
#include "games/larder_shared/Completion.h"
#include "games/larder_shared/ShopItemSprite.h"
#include "games/larder_shared/SparkleSprite.h"
#include "games/larder_shared/SpriteShowing.h"
#include "games/larder_shared/rules/CustomerLook.h"
#include "games/larder_shared/rules/ItemShowing.h"
#include "games/larder_shared/rules/ResultText.h"
#include "games/larder_shared/rules/ShopDayRules.h"
#include "oldengine/lang/ObjectLock.h"
#include "oldengine/lang/ResourceString.h"
#include "oldengine/lang/TextFunctions.h"
#include "oldengine/sprite/AnimateSprite.h"
#include "oldengine/sprite/ButtonMixin.h"
#include "oldengine/sprite/NewFontSprite.h"
#include "oldengine/sprite/RadialSpritePSX.h"
#include "oldengine/sprite/ReferenceHold.h"
#include "oldengine/sprite/SpriteValues.h"
#include "oldengine/window/Event.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace larder2 {

using larder_shared::clearCompletion;
using larder_shared::completionText;
using larder_shared::setCompletion;

Larder2Shop::Larder2ShopClass larder2ShopClass;

namespace {

// Sounds of the serving chain, the upgrade choice and the blitz result.
constexpr int32_t kEarlyServeSound = 21;
constexpr int32_t kLastServeSound = 23;
constexpr int32_t kServeSound = 25;
constexpr int32_t kResultSound = 27;
constexpr int32_t kGoldSound = 28;
constexpr int32_t kUpgradeSound = 47;

using lang::withNumber;
using larder_shared::showChild;

} // namespace

// ShopDaySteps is a base, so it is constructed before the members m_daySprites and m_dayRecord:
// its constructor may bind these references but must not use them yet.
Larder2Shop::Larder2Shop()
    : ShopScene(larder_shared::kLarder2Shop),
      ShopDaySteps(larder_shared::kLarder2DayTable, *this, m_daySprites, m_dayRecord,
                   [this](int32_t max) { return random.nextInt(max); }),
      hintAids(shopTable.hints, *this, random)
{
    itemBurst = new sprite::RadialSpritePSX(3, 3);
    addNamedSprite("", itemBurst);
    // The scene holds the burst from here on; itemBurst is a borrowed pointer and must not be
    // released again.
    itemBurst->release();
    itemBurst->setVisible(false);
}

bool Larder2Shop::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "Larder2Shop") || ShopScene::isInstanceOf(className);
}

Larder2Canvas* Larder2Shop::canvas() const { return Larder2Canvas::instance(); }

// Points straight into the progress record, so a write through it changes the stored choice. Null
// without a record or for an index outside 0 to kUpgrades - 1, which is why callers test it; a
// stored 0 means nothing chosen yet.
int16_t* Larder2Shop::upgradeChoice(int32_t u) const
{
    return record && u >= 0 && u < ProgressRecord::kUpgrades ? &record->upgradeChoices[u] : nullptr;
}

int32_t Larder2Shop::music() const { return isBlitz() ? kBlitzMusic : kShopMusic; }

// The record's tables of this shop; values outside them are not touched.

int16_t* Larder2Shop::lastAskedDay(int32_t index) { return m_dayRecord.lastAskedDay(index); }

int16_t* Larder2Shop::foundDay(int32_t index) { return m_dayRecord.foundDay(index); }

int16_t* Larder2Shop::dayRequests() { return m_dayRecord.dayRequests(); }

// Set-up.

void Larder2Shop::setNameTable(sprite::DataLoader* loader)
{
    ShopScene::setNameTable(loader);
    money = sprite("money");
    // The cast gives null when the scene has no sparkle sprite, and the hint helper is then handed
    // null.
    hintAids.setTwinkles(dynamic_cast<larder_shared::SparkleSprite*>(twinkles));
    if (twinkles)
        twinkles->setVisible(false);
    // Shop 12's upgrade list, shown only in its upgrade mode.
    for (int32_t row = 7; row <= 11; ++row) {
        setUpgradeRowLooks(*this, row);
        setChildShown(withNumber("btnupgrade", row), false);
    }
}

void Larder2Shop::setVisible(bool flag)
{
    if (!flag)
        clearItemTable();
    DialogSprite::setVisible(flag);
}

// Sprite numbers may have gaps: a number without a ShopItemSprite is skipped. The day must already
// be set, because the end of the method looks up whether it was played before.
void Larder2Shop::buildItemTable()
{
    clearItemTable();
    itemCount = 0;
    for (int32_t n = 1; n <= shopTable.itemNumbers; ++n) {
        auto* copy = dynamic_cast<ShopItemSprite*>(sprite(withNumber("item_", n)));
        if (!copy)
            continue;
        // Set before the text is checked, so itemCount is the highest sprite number found, not the
        // number of items entered. With sprites 1, 2 and 5 it ends as 5, which lets the loop over
        // stored slots below reach slot 4.
        itemCount = n;
        // The key takes the sprite's own item number, not n: shop 3 with item number 12 gives
        // ITEM_3_12. The slot handed on below is n - 1.
        const lang::String key = lang::String("ITEM_") + shopNumber + "_" + copy->itemNumber();
        const lang::String text = lang::getResourceString(key);
        if (text.isEmpty()) {
            logOnce("no text " + std::string(key.c_str()) + "; its copy is left out");
            continue;
        }
        bool created = false;
        addItemCopy(text, copy, n - 1, created);
    }
    // A day whose requests were stored was played before: they come again.
    // Blitz keeps none.
    if (day < 1 || day > ProgressRecord::kDays)
        return;
    if (larder_shared::dayPlayedBefore(day, itemCount, [this](int32_t k) { return storedDay(lastAskedDay(k)); }))
        if (int16_t* row = dayRequests())
            loadReplayRow(row);
}

void Larder2Shop::showItemsForDay()
{
    // The callback reports a slot as found when the record holds a day other than 0 for it.
    larder_shared::ItemShowing showing(day, larder_shared::kLarder2Day.hideCap(shopNumber));
    for (ShopItem* item : items())
        showing.show(*item, [this](int32_t slot) { return storedDay(foundDay(slot)) != 0; });
}

void Larder2Shop::startDay(int32_t dayNumber, bool upgrade)
{
    // Stored before the shared start, since setting up the scene reads upgradeMode.
    upgradeMode = upgrade;
    ShopDaySteps::startDay(dayNumber);
}

// The running day.

bool Larder2Shop::update(int32_t frame, util::RectangleNM& dirtyRect, util::Region* screenArea)
{
    // The day moves on before the sprites are updated, so what a step shows or moves is already
    // part of this frame.
    stepDay();
    return DialogSprite::update(frame, dirtyRect, screenArea);
}

// Customers.

int32_t Larder2Shop::pickCustomerLook()
{
    return larder_shared::freeCustomerLook<Customer>(customers, Customer::faceCount(), random);
}

// Presses.

int32_t Larder2Shop::mousePressed(window::Event* event)
{
    // A press outside the scene is left alone. Inside, the dialog's buttons see it first, then the
    // day's rules get it in scene coordinates; the dialog's result is returned either way.
    if (!hittest(event->x, event->y))
        return 0;
    const int32_t x = event->x - left();
    const int32_t y = event->y - top();
    const int32_t result = DialogSprite::mousePressed(event);
    // Result 1 leaves the button's name in command, result 3 in armedName, so both are checked.
    // This way out needs a day that stands still, and the pause screen must not be showing.
    if ((paused || dayOver || lockedOut) && !m_daySprites.childShown("pauseScreen") && shopNumber == 12 && upgradeMode
        && ((result == 1 && command.equals("nextbutton")) || (result == 3 && armedName.equals("nextbutton")))) {
        // The press itself starts the day: no release fires the button.
        armedName = "";
        endUpgradeMode();
        return 1;
    }
    pressDay(x, y);
    return result;
}

bool Larder2Shop::pressItems(int32_t x, int32_t y)
{
    // Keeps the child list locked while it is walked, as serving an item changes the order of the
    // children.
    lang::ObjectLock hold(&children, true);
    // Walks from the end of the list, so of two overlapping copies the later child wins. Copies
    // that are hidden, missed by the pixel test, without a record or wanted by nobody are passed
    // over, which lets a wanted item underneath still be served.
    for (int32_t i = children.count() - 1; i >= 0; --i) {
        auto* item = dynamic_cast<ShopItemSprite*>(childAtIndex(i));
        if (!item || !item->isVisible() || !item->hittestPixel(x, y, 1) || !recordOf(item) || customerWanting(item) < 0)
            continue;
        // serveItem goes on using the item after the customer has been told of it, so a reference
        // is held until it returns.
        sprite::ReferenceHold keep(item);
        serveItem(item);
        return true;
    }
    return false;
}

void Larder2Shop::serveItem(ShopItemSprite* item)
{
    wrongClicks = 0;
    idle.found();
    if (twinkles)
        twinkles->setVisible(false);
    // Scheduled before the customer is looked up, so hints come back even if no slot wants the
    // item; blitz waits 30 instead of 50.
    schedule(isBlitz() ? 30 : 50, "enableHint");
    const int32_t slot = customerWanting(item);
    if (slot < 0)
        return;
    customers[size_t(slot)]->itemFound(item);

    // The copy sets off while the item is still in view; the item itself is hidden further down.
    launchServedCopy(item, slot);

    Larder2Canvas* c = canvas();
    // Larder2 counts its rising sounds from the first of them and starts
    // again past 30 (Larder counts from five short of the goal).
    switch (larder_shared::serveBand(customersServed, customersTotal)) {
    case larder_shared::ServeBand::early:
        comboStep = 0;
        playSound(kEarlyServeSound);
        break;
    case larder_shared::ServeBand::rising:
        // The steps run from 0 to 30: a serve at step 30 plays that sound and leaves 31, so the
        // next one starts again at 0.
        if (comboStep < 0 || comboStep > 30)
            comboStep = 0;
        // The result page comes soon: its pictures are loaded now.
        if (c && c->roundCompleteDialog)
            c->roundCompleteDialog->reloadVisibleImages();
        if (c)
            c->playComboSound(comboStep);
        ++comboStep;
        break;
    case larder_shared::ServeBand::last: playSound(kLastServeSound); break;
    }
    // Plays on every serve, on top of the sound its band chose.
    playSound(kServeSound);

    // One burst sprite is shared by all serves, so a new serve moves it to the new place. It is
    // brought to the front because other children may have been raised since.
    itemBurst->setPosition(item->x(), item->y());
    itemBurst->setPattern(3, 3);
    itemBurst->setVisible(true);
    bringToFront(itemBurst);
    item->setVisible(false);
    recordFound(item);
}

void Larder2Shop::endUpgradeMode()
{
    playSound(kNextSound);
    if (Larder2Canvas* c = canvas())
        c->endShopDay(true);
    // Asks for the same shop and day again, now without the choice: shop 12 on day 3 gives
    // EnterShop12_3.
    command = lang::String("EnterShop") + shopNumber + "_" + day;
    clearUpgradeTwinkles();
}

bool Larder2Shop::mouseMoved(window::Event* event)
{
    followPointer(event->x - left(), event->y - top());
    return DialogSprite::mouseMoved(event);
}

// The serving chain, the stars and the end of the day.

void Larder2Shop::itemArrived(sprite::SpriteBase* copy, int32_t slot)
{
    // A copy that deliverCopy turns down does not count as a serve.
    if (deliverCopy(copy, slot))
        customerServed(slot);
}

// The dialog must not be null. Without a canvas it is still shown, just not raised.
void Larder2Shop::showCanvasDialog(sprite::DialogSprite* dialog)
{
    if (Larder2Canvas* c = canvas())
        c->bringToFront(dialog->name, dialog, -1);
    dialog->setVisible(true);
}

void Larder2Shop::blitzResult()
{
    Larder2Canvas* c = canvas();
    // The clock value is turned into time used by taking timeLeft from kBlitzClock. The time is
    // entered even when there is no result page to show; without a canvas it never counts as best.
    const bool best = c && c->addBlitzTime(shopNumber, blitzTenths(kBlitzClock - timeLeft, frameInSecond));
    playSound(best ? kGoldSound : kResultSound);
    sprite::DialogSprite* done = c ? c->roundCompleteDialog : nullptr;
    if (!done)
        return;
    fillBlitzPage(done, best);
    showChild(done, "perfecttitle", false);
    showCanvasDialog(done);
}

// Scheduled steps, dialog commands and completion texts.

void Larder2Shop::handleAction(lang::Object*, const lang::String& label) { handleStep(label); }

// The base class handles the command first, then the day's rules; the base's own result is dropped
// and 0 returned.
int32_t Larder2Shop::dialogAction(const lang::String& pending)
{
    DialogSprite::dialogAction(pending);
    dialogCommand(pending);
    return 0;
}

void Larder2Shop::receiveGameText(const lang::String& text, sprite::SpriteBase* sender)
{
    if (text.startsWith("foundHint")) {
        clearCompletion(sender);
        sender->setVisible(false);
        removeSprite(sender);
        // The slot follows the nine letters of "foundHint", so foundHint12 gives 12. The sender
        // has left the scene by now and is not used again.
        hintArrived(lang::parseLong(text.c_str() + 9));
    } else if (text.startsWith("initAmbientAnim"))
        initScenery();
    else if (text.startsWith("sparkleInDone"))
        upgradeShown(sender);
}

// Hints.

bool Larder2Shop::pointAtHint() { return hintAids.twinkleOnFirst("hint_", ProgressRecord::kHints); }

// A slot without a customer answers false. One with a customer answers true even if no copy of the
// wanted item is visible, leaving the list empty.
void Larder2Shop::showAutoSparkle()
{
    hintAids.autoTwinkle([this](int32_t slot, std::vector<sprite::SpriteBase*>& copies) {
        Customer* customer = customers[size_t(slot)];
        if (!customer)
            return false;
        if (ShopItem* item = itemNamed(Customer::getName(*customer)))
            for (SpriteRec* rec : item->sprites)
                if (rec->sprite->isVisible())
                    copies.push_back(rec->sprite);
        return true;
    });
}

// Sound and scenery.

void Larder2Shop::startShopAmbience()
{
    // Shops 4, 9 and 11 hear their scenery instead of a loop.
    if (shopNumber == 4 || shopNumber == 9 || shopNumber == 11 || shopNumber < 1 || shopNumber > 12)
        return;
    // Shop 1 plays entry 6 and shop 12 entry 17. Shops 4, 9 and 11 use their entries 9, 14 and 16
    // as single sounds in playSceneryEvent.
    if (Larder2Canvas* c = canvas())
        c->fadeInEffect(shopNumber + 5, 15);
}

void Larder2Shop::initScenery()
{
    lang::ObjectLock hold(this, true);
    if (shopNumber == 9) {
        struct Cloud {
            const char* name;
            int32_t fromX;
            int32_t y;
            int32_t steps;
            int32_t rate;
            const char* done;
        };
        // The far cloud covers 705 pixels in 8460 steps, the close one 980 in 5880: 1/12 against
        // 1/6 pixel a step, so the close one drifts twice as fast. Just the far one reports its
        // arrival, since it takes longer; initScenery then runs again and restarts both.
        for (const Cloud& cloud : {Cloud{"CloudFar", -25, -6, 8460, 6, "initAmbientAnim"},
                                   Cloud{"CloudClose", -300, 15, 5880, 3, nullptr}}) {
            auto* s = dynamic_cast<sprite::AnimateSprite*>(sprite(cloud.name));
            if (!s)
                continue;
            s->setPosition(cloud.fromX, cloud.y);
            s->setDestination(680, cloud.y, cloud.steps);
            if (cloud.done)
                setCompletion(s, this, cloud.done);
            s->playAnimation(0, -1, -1, cloud.rate, false, 1);
        }
    }
    if (shopNumber == 4 || shopNumber == 9 || shopNumber == 11)
        scheduleSceneryEvent();
}

// timeLeft counts down, so a later event has a smaller value. In shop 4, with 200 left and a draw
// of 10, the next event falls at 165.
void Larder2Shop::scheduleSceneryEvent()
{
    if (shopNumber == 4)
        nextSceneryEvent = timeLeft - random.nextInt(25) - 25;
    else if (shopNumber == 9)
        nextSceneryEvent = timeLeft - random.nextInt(20) - 20;
    else if (shopNumber == 11)
        nextSceneryEvent = timeLeft - random.nextInt(15) - 20;
}

void Larder2Shop::playSceneryEvent()
{
    if (shopNumber != 4 && shopNumber != 9 && shopNumber != 11)
        return;
    if (auto* anim = dynamic_cast<sprite::AnimateSprite*>(needed("ambientAnim1"))) {
        if (shopNumber == 11) {
            // Shop 11 runs its animation through in loops, while shops 4 and 9 swing back and
            // forth by bounceCount.
            anim->loopsLeft = 2 + random.nextInt(2);
            anim->setFrameRate(2, 0);
            anim->setPlaying(1, true);
        } else {
            anim->bounceCount = shopNumber == 9 ? 1 : 11;
            anim->setPingPong(true);
            anim->setPlaying(1, false);
        }
    }
    // The sound and the next event do not depend on the animation sprite being there.
    playSound(shopNumber + 5);
    scheduleSceneryEvent();
}

// Shop 12's upgrade choice.

void Larder2Shop::showUpgradeMode(bool on)
{
    for (const char* dayPart : {"topuibar", "buttonmenu", "buttonhint", "numhints", "numtimeleft"})
        setChildShown(dayPart, !on);
    for (const char* listPart : {"upgrade_interior_list", "PanelBorderSprite"})
        setChildShown(listPart, on);
    sprite::SpriteBase* next = sprite("nextbutton");
    if (!next)
        return;
    // The way on shows at once when the day's upgrade was chosen earlier. Otherwise its alpha is
    // set to 0, from which showNextButton fades it in.
    const int16_t* own = upgradeChoice(day + 5);
    const bool chosen = on && own && *own != 0;
    next->setAlphaBalance(chosen ? 128 : 0);
    next->setVisible(chosen);
    enableButton(next, chosen);
}

void Larder2Shop::refreshUpgradeButtons()
{
    const int16_t* choice = upgradeChoice(upgradeIndex);
    for (int32_t r = 7; r <= 11; ++r) {
        // Rows are numbered one above upgradeIndex: index 7 is row 8.
        const bool current = upgradeMode && r == upgradeIndex + 1;
        for (int32_t c = 1; c <= 3; ++c) {
            sprite::SpriteBase* option = sprite(lang::String("upgrade") + r + "-" + c);
            if (!option)
                continue;
            option->setVisible(current);
            if (!current)
                continue;
            enableButton(option, true);
            if (choice && *choice == c)
                setButtonState(option, sprite::ButtonMixin::down);
        }
        sprite::SpriteBase* row = sprite(withNumber("btnupgrade", r));
        if (!row)
            continue;
        row->setVisible(upgradeMode);
        // On day 2 rows 7 and 8 are open and rows 9 to 11 disabled; the row being looked at is
        // shown pressed. Outside upgrade mode each row is disabled.
        const int32_t state = !upgradeMode ? sprite::ButtonMixin::disabled
            : current                      ? sprite::ButtonMixin::down
            : r <= day + 6                 ? sprite::ButtonMixin::up
                                           : sprite::ButtonMixin::disabled;
        setButtonState(row, state);
    }
    sprite::SpriteBase* text = sprite("txtbox2");
    if (!text)
        return;
    // The text fades in just while the day's own upgrade is in view and still unchosen.
    if (upgradeMode && upgradeIndex == day + 5 && choice && *choice == 0) {
        text->setAlphaBalance(0);
        text->setVisible(true);
        text->setAlphaDestination(128, 6, false);
    } else {
        text->setAlphaDestination(0, 6, true);
    }
}

// Picking the current option again does nothing, so neither sound nor sparkle repeats. A new one
// goes straight into the record.
void Larder2Shop::chooseUpgrade(int32_t option)
{
    int16_t* choice = upgradeChoice(upgradeIndex);
    if (!choice || option < 1 || option > 3 || *choice == option)
        return;
    *choice = int16_t(option);
    playSound(kUpgradeSound);
    if (upgradeIndex == day + 5)
        if (sprite::SpriteBase* text = sprite("txtbox2"))
            text->setAlphaDestination(0, 6, true);
    // The other options are shut while the new picture comes in; the refresh in upgradeShown opens
    // them again. Index 8 with option 2 presses upgrade9-2 and disables upgrade9-1 and upgrade9-3.
    for (int32_t c = 1; c <= 3; ++c)
        setButtonState(sprite(lang::String("upgrade") + (upgradeIndex + 1) + "-" + c),
                       c == option ? sprite::ButtonMixin::down : sprite::ButtonMixin::disabled);
    sparkleUpgrade();
}

void Larder2Shop::lookAtUpgrade(int32_t row)
{
    // Rows after the day's own are disabled; a row outside the list is no row.
    if (row < 7 || row > day + 6 || row - 1 == upgradeIndex)
        return;
    upgradeIndex = row - 1;
    refreshUpgradeButtons();
}

// The start of a picture's name, without the option: index 6 gives myshop_upgrade_A_7_.
lang::String Larder2Shop::upgradePictures(int32_t u) const { return lang::String("myshop_upgrade_A_") + (u + 1) + "_"; }

void Larder2Shop::sparkleUpgrade()
{
    const int16_t* choice = upgradeChoice(upgradeIndex);
    if (!choice)
        return;
    // Upgrades 9 and 10 cover their old picture; it fades. Without a
    // picture for the choice it counts as shown at once, so that the way on
    // to the day still comes.
    if (!upgradeSparkle.sparkle(upgradePictures(upgradeIndex), *choice, upgradeIndex == 9 || upgradeIndex == 10,
                                twinkles, this))
        upgradeShown(nullptr);
}

sprite::SpriteBase* Larder2Shop::visibleUpgradePicture(int32_t u)
{
    const int16_t* choice = upgradeChoice(u);
    return upgradeSparkle.oldPicture(upgradePictures(u), choice ? *choice : 0);
}

void Larder2Shop::upgradeShown(sprite::SpriteBase* picture)
{
    // The player may have looked at another row while the new picture faded
    // in: the fade's own upgrade loses its old picture (else it would cover
    // the new one), and the way on shows when that upgrade is the day's own.
    int32_t done = upgradeSparkle.rowOf(picture, 6, 10, [this](int32_t u) { return upgradePictures(u); });
    // No picture, or one that matches no upgrade from 6 to 10, means the row in view.
    if (done < 0)
        done = upgradeIndex;
    if (sprite::SpriteBase* old = visibleUpgradePicture(done))
        old->setVisible(false);
    sprite::SpriteBase* next = sprite("nextbutton");
    // If the button already shows, a changed choice must not fade it in anew.
    if (upgradeMode && done == day + 5 && next && !next->isVisible())
        schedule(20, "showNext");
    refreshUpgradeButtons();
}

void Larder2Shop::showNextButton()
{
    sprite::SpriteBase* next = sprite("nextbutton");
    if (!next)
        return;
    next->setVisible(true);
    enableButton(next, true);
    next->setAlphaDestination(128, 6, false);
}

void Larder2Shop::clearUpgradeTwinkles() { upgradeSparkle.clear(); }

void Larder2Shop::setUpgradeScene()
{
    // Set first, because refreshUpgradeButtons at the end works on this index.
    upgradeIndex = day + 5;
    showUpgradeMode(upgradeMode);
    // These three upgrades take their pictures from the C names, such as myshop_upgrade_C_4_ for
    // index 3; indexes 6 to 10 use the A names.
    for (int32_t u : {0, 1, 3})
        if (const int16_t* c = upgradeChoice(u))
            upgradeSparkle.showChoice(lang::String("myshop_upgrade_C_") + (u + 1) + "_", *c, 1);
    for (int32_t u = 6; u <= 10; ++u)
        if (const int16_t* c = upgradeChoice(u))
            upgradeSparkle.showChoice(lang::String("myshop_upgrade_A_") + (u + 1) + "_", *c, 0);
    if (sprite::SpriteBase* text = sprite("txtbox2")) {
        text->setVisible(upgradeMode);
        // Days count from 1 and frames from 0, so day 3 shows frame 2.
        setFrame(text, day - 1);
    }
    refreshUpgradeButtons();
}

} // namespace larder2
