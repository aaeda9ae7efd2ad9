/*
 * Runs the furnishing screen on the progress record given to it, which it writes to directly.
 * open() sets the record, stage and row that the other methods read, so it has to come before a
 * click can choose anything. Clicks reach dialogAction(), which turns to a row or stores a choice
 * and starts the picture's fade. The fade's completion returns through receive() to
 * pictureShown(), which hides the old picture and, for the stage's own row, schedules the action
 * that makes handleAction() bring in the next button. Row and stage count from 0, sprite names
 * from 1.
 */
#include "games/larder2/UpgradeMyShop.h"

#include "games/larder2/Larder2Canvas.h"
#include "games/larder2/Larder2Sounds.h"
#include "games/larder2/ProgressRecord.h"
#include "games/larder2/UpgradeButtons.h"
#include "games/larder_shared/Completion.h"
#include "games/larder_shared/RainSprite.h"
#include "games/larder_shared/SharedGame.h"
#include "games/larder_shared/SpriteShowing.h"
#include "oldengine/lang/TextFunctions.h"
#include "oldengine/sprite/AnimateSprite.h"
#include "oldengine/sprite/ButtonMixin.h"
#include "oldengine/sprite/GameCanvas3.h"
#include "oldengine/window/Event.h"

#include <cstdio>
#include <cstdlib>

namespace larder2 {

UpgradeMyShop::UpgradeMyShopClass upgradeMyShopClass;

namespace {

constexpr int32_t kChosenSound = 47;
constexpr int32_t kTextSound = 56;

using larder_shared::showSprite;

// Fades in from nothing, or out and hides.
void fade(sprite::SpriteBase* s, bool in)
{
    if (!s)
        return;
    if (in) {
        // Alpha drops to 0 before the sprite shows, so it does not flash at full strength first.
        s->setAlphaBalance(0);
        s->setVisible(true);
        s->setAlphaDestination(128, 6, false);
    } else {
        s->setAlphaDestination(0, 6, true);
    }
}

lang::String optionName(int32_t row, int32_t option) { return lang::String("upgrade") + row + "-" + option; }

} // namespace

UpgradeMyShop::UpgradeMyShop() = default;

bool UpgradeMyShop::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "UpgradeMyShop") || DialogSprite::isInstanceOf(className);
}

// Points into the record, so callers read and write the stored choice itself. Null before open()
// has given a record, and on the final page, where row is 6 and kRows is 6; callers have to test
// it.
int16_t* UpgradeMyShop::choice(int32_t u) const
{
    return record && u >= 0 && u < kRows ? &record->upgradeChoices[u] : nullptr;
}

// Row 2 gives "myshop_upgrade_B_3_"; the option digit 0-3 is appended by UpgradeSparkle.
lang::String UpgradeMyShop::pictures(int32_t r) const { return lang::String("myshop_upgrade_B_") + (r + 1) + "_"; }

// Null is in no row either, so pictureShown(nullptr) settles on the current row.
int32_t UpgradeMyShop::rowOfPicture(sprite::SpriteBase* picture)
{
    const int32_t r = sparkles.rowOf(picture, 0, kRows - 1, [this](int32_t n) { return pictures(n); });
    return r >= 0 ? r : row;
}

void UpgradeMyShop::setNameTable(sprite::DataLoader* loader)
{
    DialogSprite::setNameTable(loader);
    for (int32_t i = 1; i <= kRows; ++i) {
        setUpgradeRowLooks(*this, i);
        showSprite(sprite(lang::String("btnupgrade") + i), true);
    }
    // Only a template that sparkle() clones, so it stays hidden itself.
    showSprite(sprite("Twinkles"), false);
    imagesLoaded = true;
}

void UpgradeMyShop::open(int32_t stageNumber, ProgressRecord* progress)
{
    if (stageNumber < 1 || stageNumber > kFinalPage) {
        std::fprintf(stderr, "Larder2: no upgrades stage %d; the screen stays as it is\n", stageNumber);
        return;
    }
    record = progress;
    // The screen opens on the stage's own row: stage 3 gives 2 for both. The final page gives 6, a
    // row without a choice.
    stage = stageNumber - 1;
    row = stageNumber - 1;
    const bool final = stageNumber == kFinalPage;
    showSprite(sprite("upgrade_list"), !final);
    showSprite(sprite("txtbox1"), !final);
    showSprite(sprite("congrats_overlay"), final);
    if (final) {
        if (sprite::SpriteBase* text = sprite("txtboxfinal")) {
            text->setAlphaBalance(0);
            text->setVisible(false);
        }
        // Made once per showing; setVisible(false) drops it, so the next final page makes a new
        // one.
        if (!confetti) {
            confetti = new larder_shared::RainSprite(larder_shared::kLarder2Rain);
            confetti->setUp("+iconfetti", 0);
            confetti->setPosition(12, 12);
            if (sprite::SpriteBase* overlay = sprite("congrats_overlay"))
                insertSprite(confetti, overlay);
            else
                bringToFront(confetti);
            // From here the dialog's reference keeps the confetti alive and the member only
            // borrows it.
            confetti->release();
            confetti->setVisible(true);
        }
        if (sprite::GameCanvas3* c = larder_shared::SharedGame::canvas())
            c->scheduleAction(75, "showText", 0, c, this);
    } else {
        if (auto* text = dynamic_cast<sprite::AnimateSprite*>(sprite("txtbox1")))
            text->setFrame(stage);
        showSprite(sprite("txtboxfinal"), false);
    }
    for (int32_t i = 1; i <= kRows; ++i) {
        const int16_t* c = choice(i - 1);
        // Without a record -1 is passed, which leaves the pictures as they are.
        sparkles.showChoice(lang::String("myshop_upgrade_B_") + i + "_", c ? *c : -1, 0);
        sprite::SpriteBase* rowButton = sprite(lang::String("btnupgrade") + i);
        showSprite(rowButton, !final);
        // Rows up to the stage can be clicked: at stage 3 (stage is 2) these are rows 1 to 3.
        enableButton(rowButton, !final && stage >= i - 1);
    }
    refreshRows();
    sprite::SpriteBase* nextButton = sprite("nextbutton");
    if (!nextButton)
        return;
    // A stage whose choice was made earlier offers the way on at once. Otherwise the button is
    // hidden at alpha 0, from where showNext() can fade it in; on the final page it comes only
    // through "showText".
    const int16_t* own = choice(row);
    const bool chosen = !final && own && *own != 0;
    nextButton->setAlphaBalance(chosen ? 128 : 0);
    nextButton->setVisible(chosen);
    enableButton(nextButton, chosen);
}

// Brings options, row buttons and the stage's text in line with row, stage and the record. It runs
// after every change of row and after a new picture is in.
void UpgradeMyShop::refreshRows()
{
    const bool final = stage == kFinalPage - 1;
    for (int32_t i = 1; i <= kRows; ++i) {
        const bool current = !final && i == row + 1;
        const int16_t* c = choice(i - 1);
        for (int32_t option = 1; option <= 3; ++option) {
            sprite::SpriteBase* b = sprite(optionName(i, option));
            showSprite(b, current);
            if (!current)
                continue;
            enableButton(b, true);
            if (c && *c == option)
                setButtonState(b, sprite::ButtonMixin::down);
        }
        sprite::SpriteBase* rowButton = sprite(lang::String("btnupgrade") + i);
        if (final)
            continue;
        // Rows beyond the stage match neither case and stay disabled as open() left them.
        if (i == row + 1)
            setButtonState(rowButton, sprite::ButtonMixin::down);
        else if (i <= stage + 1)
            setButtonState(rowButton, sprite::ButtonMixin::up);
    }
    const int16_t* own = choice(row);
    // The text shows only on the stage's own row while its choice is still 0. Each refresh that
    // finds it so starts the fade from nothing again.
    fade(sprite("txtbox1"), !final && row == stage && own && *own == 0);
}

void UpgradeMyShop::choose(int32_t option)
{
    int16_t* c = choice(row);
    // Choosing the same option again ends here, so it brings neither sound nor a second fade.
    if (!c || option < 1 || option > 3 || *c == option)
        return;
    *c = int16_t(option);
    larder_shared::SharedGame::playSound(kChosenSound);
    if (row == stage)
        fade(sprite("txtbox1"), false);
    // The two others stay disabled until refreshRows() runs with this row current: when the new
    // picture is in, or when the player turns away and back.
    for (int32_t other = 1; other <= 3; ++other)
        setButtonState(sprite(optionName(row + 1, other)),
                       other == option ? sprite::ButtonMixin::down : sprite::ButtonMixin::disabled);
    // Comes after the choice is stored, because it reads the option from the record.
    sparkleUpgrade();
}

void UpgradeMyShop::sparkleUpgrade()
{
    const int16_t* c = choice(row);
    if (!c)
        return;
    // Rows 3, 5 and 6 cover their old picture; it fades. Without a picture
    // for the choice it counts as shown at once, so that the way on still
    // comes.
    if (!sparkles.sparkle(pictures(row), *c, row == 2 || row == 4 || row == 5, sprite("Twinkles"), this))
        pictureShown(nullptr);
}

sprite::SpriteBase* UpgradeMyShop::visibleUpgradePicture(int32_t r)
{
    const int16_t* c = choice(r);
    return sparkles.oldPicture(pictures(r), c ? *c : 0);
}

int32_t UpgradeMyShop::dialogAction(const lang::String& pending)
{
    if (pending.startsWith("upgrade")) {
        // With row 2 only "upgrade3-" matches, so "upgrade3-2" chooses option 2. An option of
        // another row is taken as handled but changes nothing.
        const lang::String own = lang::String("upgrade") + (row + 1) + "-";
        if (pending.startsWith(own.c_str()))
            choose(lang::parseLong(pending.c_str() + own.length()));
        return 1;
    }
    if (pending.startsWith("btnupgrade")) {
        // Skips the 10 letters of "btnupgrade"; "btnupgrade4" gives 4, which needs stage to be 3
        // or more.
        const int32_t n = lang::parseLong(pending.c_str() + 10);
        if (n >= 1 && n <= stage + 1 && n - 1 != row) {
            row = n - 1;
            refreshRows();
        }
        return 1;
    }
    if (pending.equals("nextbutton")) {
        next();
        return 1;
    }
    return DialogSprite::dialogAction(pending);
}

void UpgradeMyShop::next()
{
    larder_shared::SharedGame::playSound(kNextSound);
    if (Larder2Canvas* c = Larder2Canvas::instance())
        c->endShopDay(false);
    // This removes the confetti but not the twinkles, which is why they are cleared separately.
    setVisible(false);
    clearTwinkles();
}

void UpgradeMyShop::showNext()
{
    sprite::SpriteBase* nextButton = sprite("nextbutton");
    if (!nextButton)
        return;
    nextButton->setVisible(true);
    enableButton(nextButton, true);
    nextButton->setAlphaDestination(128, 6, false);
}

bool UpgradeMyShop::receive(window::Event* event)
{
    const lang::String* text = larder_shared::completionText(event);
    if (!text || !text->startsWith("sparkleInDone"))
        return false;
    auto* sender = dynamic_cast<sprite::SpriteBase*>(event->target);
    // The completion is taken off the picture once it has come; a later choice of the same picture
    // sets it anew.
    if (sender)
        larder_shared::clearCompletion(sender);
    pictureShown(sender);
    return false;
}

void UpgradeMyShop::pictureShown(sprite::SpriteBase* picture)
{
    // The player may have turned to another row while the new picture faded
    // in: the fade's own row loses its old picture (else it would cover the
    // new one), and the way on shows when that row is the stage's own.
    const int32_t done = rowOfPicture(picture);
    if (sprite::SpriteBase* old = visibleUpgradePicture(done))
        old->setVisible(false);
    // A choice changed on an earlier row schedules nothing, since the way on depends on the
    // stage's own row.
    if (done == stage)
        if (sprite::GameCanvas3* c = larder_shared::SharedGame::canvas())
            c->scheduleAction(20, "showNext", 0, c, this);
    refreshRows();
}

// Receives the actions scheduled with this dialog as receiver. The final page chains two of them,
// so its next button starts to appear 75 + 75 = 150 scheduler units after open().
void UpgradeMyShop::handleAction(lang::Object*, const lang::String& label)
{
    if (label.equalsIgnoreCase("showText")) {
        larder_shared::SharedGame::playSound(kTextSound);
        if (sprite::SpriteBase* text = sprite("txtboxfinal")) {
            text->setVisible(true);
            text->setAlphaDestination(128, 8, false);
        }
        if (sprite::GameCanvas3* c = larder_shared::SharedGame::canvas())
            c->scheduleAction(75, "showNext", 0, c, this);
    } else if (label.equalsIgnoreCase("showNext")) {
        showNext();
    }
}

void UpgradeMyShop::setVisible(bool flag)
{
    if (!flag && confetti) {
        removeSprite(confetti);
        // Cleared because the removal may drop the last reference, and because open() tests it for
        // null.
        confetti = nullptr;
    }
    DialogSprite::setVisible(flag);
}

} // namespace larder2
