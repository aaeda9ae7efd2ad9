/*
 * Runs one upgrade stage as a chain of timed steps. setNameTable fills the check-mark positions
 * that open reads, and open resets the children for the stage. Pressing the upgrade button starts
 * a zoom, whose completion notice arrives in receive; from there handleAction runs showList,
 * doCheck and showNext, the first two each scheduling the next. The next button ends the shop day
 * and clears the twinkles.
 */
#include "games/larder/UpgradeMyShop.h"

#include "games/larder/Completion.h"
#include "games/larder/LarderCanvas.h"
#include "games/larder/SparkleSprite.h"
#include "games/larder/engine/ButtonSprite.h"
#include "games/larder/engine/MagnifySprite.h"
#include "oldengine/sprite/ManifestLoader.h"
#include "oldengine/util/Random.h"

#include <cstdio>

namespace larder {

UpgradeMyShop::UpgradeMyShopClass upgradeMyShopClass;

using lang::withNumber;

UpgradeMyShop::UpgradeMyShop() { modal = true; }

UpgradeMyShop::~UpgradeMyShop()
{
    clearTwinkles();
    lang::release(upgradePicture);
}

bool UpgradeMyShop::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "UpgradeMyShop") || DialogSprite::isInstanceOf(className);
}

void UpgradeMyShop::setNameTable(lang::Object* table)
{
    DialogSprite::setNameTable(table);
    const lang::IntArray* numbers =
        table && table->isInstanceOf("DataLoader") ? &static_cast<sprite::ManifestLoader*>(table)->numbers : nullptr;
    // A missing table, or one that is not a DataLoader, counts as 0 numbers, and every position
    // becomes 0.
    const int32_t count = numbers ? numbers->length() : 0;
    if (count < 2 * kStages)
        std::fprintf(stderr, "Larder: the upgrades screen has %d of its 12 check-mark numbers; the rest stand at 0\n",
                     count);
    // Numbers lie in x, y pairs: stage 3 has i = 2 and reads entries 4 and 5. With 5 numbers it
    // gets its x, while its y becomes 0.
    for (int32_t i = 0; i < kStages; ++i) {
        checkX[i] = int16_t(2 * i < count ? (*numbers)[2 * i] : 0);
        checkY[i] = int16_t(2 * i + 1 < count ? (*numbers)[2 * i + 1] : 0);
    }
    imagesLoaded = true;
}

void UpgradeMyShop::showChild(const lang::String& childName, bool shown)
{
    if (Sprite* child = sprite(childName))
        child->setVisible(shown);
}

void UpgradeMyShop::schedule(int32_t steps, const char* command)
{
    if (LarderCanvas* canvas = LarderCanvas::instance())
        canvas->scheduleAction(steps, command, 0, this, this);
}

void UpgradeMyShop::playSound(int32_t index)
{
    if (LarderCanvas* canvas = LarderCanvas::instance())
        canvas->playSound(index);
}

// Returns at once when there is no picture, so open and sparkleUpgrade can call it
// unconditionally. The sprite leaves the dialog before this class drops its own reference.
void UpgradeMyShop::removePicture()
{
    if (!upgradePicture)
        return;
    removeSprite(upgradePicture);
    lang::release(upgradePicture);
}

void UpgradeMyShop::open(int32_t stageShown)
{
    removePicture();
    // Clamped because stage - 1 indexes the check-mark arrays: 0 becomes 1 and 9 becomes 6.
    stage = stageShown < 1 ? 1 : stageShown > kStages ? kStages : stageShown;
    upgradeDone = false;
    for (int32_t i = 1; i <= kStages; ++i) {
        // Only finished stages show: at stage 3, Upgrade1 and Upgrade2 are visible and Upgrade3 to
        // Upgrade6 are not.
        showChild(withNumber("Upgrade", i), i < stage);
        showChild(withNumber("textBox", i), false);
    }
    showChild(withNumber("textBox", stage), true);
    if (auto* list = dynamic_cast<AnimateSprite*>(sprite("upgrade_list"))) {
        list->setFrame(stage - 1);
        // Brings alpha to 0 on the next update without hiding the sprite, which gives the fade in
        // showList its start.
        list->setAlphaDestination(0, 1, 0);
    }
    if (auto* check = dynamic_cast<AnimateSprite*>(sprite("upgrade_checkmark"))) {
        check->setPosition(checkX[stage - 1], checkY[stage - 1]);
        check->setFrame(0);
        check->setVisible(false);
    }
    if (auto* next = dynamic_cast<ButtonSprite*>(sprite("nextbutton"))) {
        next->setAlphaDestination(0, 1, 0);
        next->setState(ButtonSprite::disabled);
        next->setVisible(false);
    }
    if (auto* take = dynamic_cast<ButtonSprite*>(sprite("UpgradeUpgrade"))) {
        take->setVisible(true);
        if (!take->isDown())
            take->enable(true);
    }
}

int32_t UpgradeMyShop::mousePressed(Event* e)
{
    getBounds();
    if (!hittest(e->x, e->y))
        return used;
    const int32_t result = DialogSprite::mousePressed(e);
    if (result != command)
        return result;
    if (commandString.equalsIgnoreCase("UpgradeUpgrade")) {
        playSound(stage == kStages ? kLastStageSound : kStageSound);
        showChild(withNumber("textBox", stage), false);
        showChild("UpgradeUpgrade", false);
        sparkleUpgrade();
        upgradeDone = true;
    } else if (commandString.equalsIgnoreCase("nextbutton")) {
        playSound(kNextSound);
        if (LarderCanvas* canvas = LarderCanvas::instance())
            canvas->endShopDay(false);
        setVisible(false);
        clearTwinkles();
    }
    // The command is still returned after being handled here, so the caller sees it too.
    return result;
}

// Puts a zooming picture of the stage's upgrade on the dialog, in place of one left from before,
// and scatters twinkles over it. open left the row itself hidden; only its image is used.
void UpgradeMyShop::sparkleUpgrade()
{
    Sprite* row = sprite(withNumber("Upgrade", stage));
    removePicture();
    upgradePicture = new MagnifySprite;
    if (row && row->getImage())
        upgradePicture->setImage(row->getImage());
    upgradePicture->startZoom(100, 100, false, 60, true, 0, 128, 0.0);
    // This text is what receive looks for; if the two differ, the chain never gets to the list.
    notifyOnCompletion(upgradePicture, this, "sparkleInDone");
    upgradePicture->setPosition(400, 300);
    upgradePicture->setVisible(true);
    insertSprite(upgradePicture, row);

    auto* templ = dynamic_cast<SparkleSprite*>(sprite("Twinkles"));
    // Without the template there are no twinkles, but the zoom and its notice are already set up,
    // so the chain still goes on.
    if (!templ)
        return;
    auto* random = new util::Random;
    // A point that hittestPixel turns down is dropped without a replacement, so 1500 is a ceiling:
    // if a third of the points hit, about 500 twinkles appear.
    for (int32_t i = 0; i < kTwinkleTries; ++i) {
        const int32_t x = 10 + random->nextInt(780);
        const int32_t y = 10 + random->nextInt(580);
        if (!upgradePicture->hittestPixel(x, y))
            continue;
        Sprite* twinkle = templ->clone();
        if (auto* sparkle = dynamic_cast<SparkleSprite*>(twinkle))
            sparkle->start(25 + random->nextInt(25), x, y, 10, 0.0, 0.0);
        addSprite(twinkle);
        twinkle->setVisible(true);
        upgradeTwinkles.addElement(twinkle);
        twinkle->release();
    }
    random->release();
}

// The vector keeps its entries until each sprite has been taken off the dialog, and is emptied
// last. With no twinkles it does nothing harmful, so the destructor can call it too.
void UpgradeMyShop::clearTwinkles()
{
    for (int32_t i = 0; i < upgradeTwinkles.count(); ++i)
        removeSprite(upgradeTwinkles.elementAt(i));
    upgradeTwinkles.removeAllElements();
}

bool UpgradeMyShop::receive(Event* event)
{
    const lang::String* text = completionText(event);
    // Other events are answered with false and leave the chain where it is.
    if (!text || !text->startsWith("sparkleInDone"))
        return false;
    schedule(20, "showList");
    return true;
}

void UpgradeMyShop::handleAction(lang::Object*, const lang::String& text)
{
    if (text.equalsIgnoreCase("showList")) {
        showChild("upgrade_list", true);
        if (auto* list = dynamic_cast<AnimateSprite*>(sprite("upgrade_list")))
            list->setAlphaDestination(128, 8, 0);
        schedule(24, "doCheck");
    } else if (text.equalsIgnoreCase("doCheck")) {
        playSound(kCheckSound);
        if (auto* check = dynamic_cast<AnimateSprite*>(sprite("upgrade_checkmark"))) {
            check->setVisible(true);
            // Steps one cell on every second frame number, from the frame 0 that open set. With
            // looping off it stops at the end, unless ping-pong is set.
            check->setFrameRate(2, 0);
            check->setPlaying(1, false);
        }
        schedule(18, "showNext");
    } else if (text.equalsIgnoreCase("showNext")) {
        if (auto* next = dynamic_cast<ButtonSprite*>(sprite("nextbutton"))) {
            next->setVisible(true);
            if (!next->isDown())
                next->enable(true);
            // Fades in over 6 updates from the alpha of 0 that open asked for.
            next->setAlphaDestination(128, 6, 0);
        }
    }
}

} // namespace larder
