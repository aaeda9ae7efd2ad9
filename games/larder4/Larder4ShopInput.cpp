// A shop level's presses, pointer moves and keys, and its pause.
#include "games/larder4/Larder4Shop.h"

#include "games/larder4/AmbientButterfly.h"
#include "games/larder4/Larder4Canvas.h"
#include "games/larder4/ProgressRecord.h"
#include "games/larder4/TrophyRules.h"
#include "oldengine/lang/ObjectLock.h"
#include "oldengine/sprite/AnimateSprite.h"
#include "oldengine/sprite/ButtonMixin.h"
#include "oldengine/sprite/ReferenceHold.h"
#include "oldengine/sprite/SpriteValues.h"
#include "oldengine/window/Event.h"

namespace larder4 {

using lang::withNumber;

// Input.

int32_t Larder4Shop::mousePressed(window::Event* event)
{
    // The tests below run in order of priority, and most that claim a press return at once.
    // Handled presses mostly return 3, while r passes on the base dialog's own answer when the
    // level has none.
    if (!hittest(event->x, event->y))
        return 0;
    const int32_t r = DialogSprite::mousePressed(event);
    const int32_t lx = event->x - left();
    const int32_t ly = event->y - top();
    if (twinkles && twinkles->isVisible())
        twinkles->setVisible(false);
    auto pixelHit = [lx, ly](sprite::SpriteBase* s) {
        auto* item = dynamic_cast<ShopItemSprite*>(s);
        return item && item->isVisible() && item->hittestPixel(lx, ly, 1) ? item : nullptr;
    };
    const bool hintTutorialLevel = levelNumber == 2 && visit() == 1;
    // While the tutorial is active, hint_1 is the one sprite of the level that reacts; the return
    // keeps the press from the other tests.
    if (hintTutorialLevel && hintTutorialActive) {
        if (ShopItemSprite* hint = pixelHit(sprite("hint_1"))) {
            setChildShown("hint_popup_bubble", false);
            hints.collectHint(hint);
        }
        return r;
    }
    if (sprite::SpriteBase* more = sprite("morehints"); more && more->isVisible() && more->hittest(lx, ly)) {
        if (levelNumber == 2 && !record().hintTutorialShown)
            intro.showHintTutorial();
        else
            intro.showGameHints();
    }
    // The top bar takes no clicks of the level.
    if (ly < 27)
        return r;
    constexpr int32_t handled = 3;
    // A press on the pause screen resumes the level and is used up by that, so it cannot also take
    // the item beneath it.
    if (paused || levelOver || lockedOut) {
        if (lockedOut)
            playSound(shopTable.wrongClickSound);
        if (sprite::SpriteBase* pause = sprite("pauseScreen"); pause && pause->isVisible())
            setPaused(false, false);
        return handled;
    }
    if (isBonusLevel()) {
        sprite::SpriteBase* spot = sprite("fireflyspotlight");
        // The spotlight still counts while it fades, as long as its alpha is above 0. Neither
        // scattering the fireflies nor startling a butterfly uses up the press, which can still
        // take an item.
        if ((spotlightLit || (spot && spot->alphaBalance() > 0)) && jarOpened > 24)
            collectibles.scatterFireflies();
        for (AmbientButterfly* butterfly : butterflies)
            if (butterfly->isVisible() && butterfly->getBounds().contains(lx, ly))
                butterfly->startle();
    } else {
        if (sprite::SpriteBase* m = sprite("magnetPickUp"); m && m->isVisible())
            if (ShopItemSprite* item = magnet.press(lx, ly)) {
                // The hold keeps the item alive until serveItem has finished with it.
                sprite::ReferenceHold keep(item);
                serveItem(item);
                return handled;
            }
        // Outside blitz the magnet can no longer be picked up once kShopCustomers have been
        // served; blitz has no such limit.
        if (sprite::SpriteBase* pickup = sprite("magnet"); pickup && pickup->isVisible() && pickup->hittest(lx, ly)
            && (visit() == 0 || customersServed < kShopCustomers)) {
            pickup->setVisible(false);
            magnet.pickUp(pickup->x(), pickup->y());
            return r;
        }
    }
    if (!isBonusLevel()) {
        bool hintHit = false;
        // All five hints are tested before returning, so one press collects every hint that
        // overlaps at that point. The squirrels below work the same way.
        for (int32_t n = 1; n <= 5; ++n)
            if (ShopItemSprite* hint = pixelHit(sprite(withNumber("hint_", n)))) {
                if (hintTutorialLevel && !record().hintTutorialShown)
                    intro.showHintTutorial();
                hints.collectHint(hint);
                hintHit = true;
            }
        if (hintHit)
            return handled;
        if (ShopItemSprite* plate = pixelHit(sprite("license"))) {
            collectibles.findLicencePlate(plate);
            return handled;
        }
        bool squirrelHit = false;
        for (int32_t n = 1; n <= 3; ++n)
            if (ShopItemSprite* squirrel = pixelHit(sprite(withNumber("squirrel_", n)))) {
                collectibles.findSquirrel(squirrel);
                squirrelHit = true;
            }
        if (squirrelHit)
            return handled;
    } else {
        auto* jar = dynamic_cast<sprite::AnimateSprite*>(sprite("fireflyjar"));
        const bool jarHit = jarOpened == 0 && jar && jar->isVisible() && jar->hittestImage(lx, ly);
        // A bonus-level press that gets this far restores the 30-second wait. The build-it case
        // near the end can still cut it to 15 afterwards.
        autoHintInterval = 30;
        if (jarHit) {
            collectibles.openJar();
            return handled;
        }
        // If dropOnPress refuses, the press goes on, but pressItems is skipped while a piece is
        // carried, so a second one cannot be picked up.
        if (bonus.carriedPiece && bonus.dropOnPress(lx, ly)) {
            if (twinkles)
                twinkles->setVisible(false);
            return handled;
        }
    }
    // pressItems can claim a press without setting result, so it starts out as the base dialog's
    // answer.
    int32_t result = r;
    if (!bonus.carriedPiece && pressItems(lx, ly, result))
        return result;
    // Thermometers come after the items, so a wanted item lying over one is served first. They
    // cannot be found until the opening group has arrived.
    if (!levelOver && !lockedOut && customersSpawned >= customersAtOnce)
        for (int32_t n = 1; n <= 2; ++n)
            if (ShopItemSprite* thermometer = pixelHit(sprite(withNumber("therm_", n)))) {
                hints.findThermometer(thermometer);
                return handled;
            }
    // Just the band from 31 to 514 counts as a wrong click. In build-it with empty hands, the
    // upper right part is exempt: a press at (600, 200) merely shortens the idle wait to 15, while
    // one at (600, 300) is wrong.
    if (ly >= 31 && ly <= 514) {
        if (isBuildIt() && !bonus.carriedPiece && ly < 294 && lx > 480) {
            autoHintInterval = 15;
        } else {
            wrongClickSeen = true;
            playSound(shopTable.wrongClickSound);
            wrongClick(lx, ly);
        }
        return handled;
    }
    return r;
}

// True means that the press is used up; false lets mousePressed go on to thermometers and wrong
// clicks. An item nobody wants does not block the press, as the walk goes on to the items beneath
// it.
bool Larder4Shop::pressItems(int32_t lx, int32_t ly, int32_t& result)
{
    constexpr int32_t handled = 3;
    // The child list stays locked for the whole walk, because serving and bonus play run while i
    // still indexes it.
    lang::ObjectLock hold(&children, true);
    for (int32_t i = children.count() - 1; i >= 0; --i) {
        auto* item = dynamic_cast<ShopItemSprite*>(childAtIndex(i));
        if (!inScene(item) || !item->hittestPixel(lx, ly, 1))
            continue;
        sprite::ReferenceHold keep(item);
        if (isBuildIt() || isMoveIt()) {
            // A piece that cannot be picked up leaves the press to the one below it.
            if (!bonus.pickUpPiece(item))
                continue;
            autoHintInterval = 30;
            return true;
        }
        if (isFindIt() || isCollectIt()) {
            // An item hit behind the bar in the top right corner is not collected, yet the press
            // is used up. With a bar 300 wide and 60 high, that covers x above 500 and y below 60.
            if (sprite::SpriteBase* bar = sprite("ui_bar");
                isCollectIt() && bar && lx > 800 - bar->width() && ly < bar->height())
                return true;
            bonus.collectItem(item);
            result = handled;
            return true;
        }
        if (customerWanting(item) >= 0) {
            serveItem(item);
            result = handled;
            return true;
        }
    }
    return false;
}

int32_t Larder4Shop::mouseReleased(window::Event* event)
{
    if (isBonusLevel() && bonus.carriedPiece && bonus.dropOnRelease(event->x - left(), event->y - top()))
        return 1;
    return DialogSprite::mouseReleased(event);
}

bool Larder4Shop::mouseMoved(window::Event* event)
{
    const int32_t lx = event->x - left();
    const int32_t ly = event->y - top();
    if (visible) {
        followPointer(lx, ly);
        if (isBonusLevel())
            bonus.moveCarried(lx, ly);
        hints.pointerX = lx;
        hints.pointerY = ly;
        hints.updateThermometers(lx, ly);
        Larder4Canvas* c = canvas();
        // The magnet stays where it is while the hints dialog is open.
        if (magnetActive && !(c && c->hintsDialog && c->hintsDialog->isVisible()))
            magnet.pointerMoved(lx, ly);
    }
    return DialogSprite::mouseMoved(event);
}

int32_t Larder4Shop::keyTyped(window::Event* event)
{
    // A finished or locked level counts as paused here, so the key asks for false. If the level is
    // not paused, setPaused then returns without doing anything, and P cannot pause it.
    if (event->key == 'P' || event->key == 'p')
        setPaused(!(paused || levelOver || lockedOut), false);
    return 0;
}

void Larder4Shop::setPaused(bool on, bool keepSounds)
{
    // Repeated calls with the same state stop here, so sounds are not faded or restarted twice.
    if (on == paused)
        return;
    paused = on;
    setChildShown("pauseScreen", on);
    enableButton(sprite("buttonmenu"), !on);
    if (!isBonusLevel()) {
        if (on)
            setButtonState(sprite("buttonhint"), sprite::ButtonMixin::disabled);
        else
            changeHints(0);
    }
    setChildrenPaused(on);
    Larder4Canvas* c = canvas();
    if (c) {
        c->setTimersPaused(on);
        c->levelPauseChanged(on);
    }
    for (Customer* customer : customers)
        if (customer)
            customer->setPaused(on);
    if (on) {
        if (sprite::SpriteBase* pause = sprite("pauseScreen"))
            bringToFront(pause);
        if (c)
            c->fadeSound(levelMusic(), 0, 8, 1);
        stopSound(56);
        scenery.stopLoops();
        return;
    }
    // The music comes back just for a running shop or blitz level. With keepSounds the caller
    // leaves the sounds as they are.
    if (levelOver || keepSounds || isBonusLevel() || !c)
        return;
    c->fadeSound(levelMusic(), c->musicVolume(), 8, 0);
    c->loopSound(levelMusic());
    // Pausing stopped sound 56, so it is looped again when timeLeft is 10 or lower.
    if (timeLeft <= 10)
        c->loopSound(56);
    scenery.startLevelLoop();
}

int32_t Larder4Shop::dialogAction(const lang::String& pending)
{
    // The intro gets the text first; the base dialog sees what the intro does not take.
    if (!intro.dialogAction(pending))
        DialogSprite::dialogAction(pending);
    return 0;
}

} // namespace larder4
