/*
 * Shows how far the player is with each shop and turns a press on a shop button into a command for
 * the canvas. setVisible refreshes the shops through showShop and, when none is available,
 * schedules an action that handleAction answers with the how-to-play page. helpPending spans that
 * time: takeCommand refuses the shop buttons until dialogAction has closed the page.
 */
#include "games/larder_shared/BlitzMenu.h"

#include "games/larder_shared/BlitzProgress.h"
#include "games/larder_shared/SharedGame.h"
#include "games/larder_shared/SpriteShowing.h"
#include "oldengine/lang/ResourceString.h"
#include "oldengine/lang/TextFunctions.h"
#include "oldengine/sprite/AnimateSprite.h"
#include "oldengine/sprite/ButtonSprite.h"
#include "oldengine/sprite/GameCanvas3.h"
#include "oldengine/sprite/NewFontSprite.h"

#include <cstdio>

namespace larder_shared {

namespace {

using lang::withNumber;

} // namespace

BlitzMenu::BlitzMenu() : DialogSprite(true) {}

bool BlitzMenu::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "BlitzMenu") || DialogSprite::isInstanceOf(className);
}

void BlitzMenu::setNameTable(sprite::DataLoader* loader)
{
    DialogSprite::setNameTable(loader);
    imagesLoaded = true;
}

void BlitzMenu::setVisible(bool flag)
{
    const BlitzTable* table = SharedGame::table().blitz;
    // Without a blitz row or a progress record the shops stay as they are and only the visibility
    // changes.
    if (flag && table && progress) {
        showSprite(sprite("blackdrop"), false);
        showSprite(sprite("BlitzTimes"), false);
        helpPending = false;
        bool anyAvailable = false;
        for (int32_t n = 1; n <= table->shops; ++n) {
            // Comes before the question below, because showShop may mark the shop reached and
            // completed, which available reads.
            showShop(n);
            anyAvailable = anyAvailable || progress->available(n);
        }
        if (!anyAvailable) {
            progress->markHelpShown();
            // The action names this menu as its target, so the page appears later through
            // handleAction and not within this call.
            if (sprite::GameCanvas3* canvas = SharedGame::canvas())
                canvas->scheduleAction(12, "doBlitzMenuDialog", 0, canvas, this);
            // Set at once and not when the page appears, so that no shop button counts in between.
            helpPending = true;
        }
    }
    DialogSprite::setVisible(flag);
}

void BlitzMenu::showShop(int32_t n)
{
    const BlitzTable& table = *SharedGame::table().blitz;
    auto* button = dynamic_cast<sprite::ButtonSprite*>(sprite(withNumber("blitz_", n)));
    if (!button)
        std::fprintf(stderr, "%s: the blitz menu has no blitz_%d\n", SharedGame::table().gameName, n);
    if (button) {
        // The button starts out disabled with the plain picture; the branches below open it or
        // choose another disabled picture.
        button->setStateFrames(1, 0, kDisabledFrame, -1, -1, 1, -1);
        button->setState(sprite::ButtonMixin::disabled);
    }
    // The flags are brought up to date before available is asked, so a shop whose results now
    // suffice opens in this same pass.
    if (table.menuUpdatesShopFlags) {
        // Best counts of 12, 10, 15, 11 and 10 complete the shop, while a single 9 among them does
        // not. For reached, one customer on the first visit is enough.
        bool allTen = true;
        for (int32_t v = 1; v <= 5; ++v)
            allTen = allTen && progress->bestServed(n, v) >= 10;
        if (progress->bestServed(n, 1) > 0)
            progress->markReached(n);
        if (allTen)
            progress->markCompleted(n);
    }
    sprite::SpriteBase* marker = sprite(withNumber("BestTime_", n));
    auto* time = dynamic_cast<sprite::NewFontSprite*>(sprite(withNumber("time_", n)));
    if (progress->available(n)) {
        if (button && button->state != sprite::ButtonMixin::down && button->state != sprite::ButtonMixin::downHover)
            button->setState(sprite::ButtonMixin::up);
        // The times are ascending, so the first is the best, and -1 there means that the shop has
        // no time yet.
        const int32_t best = progress->blitzTimes(n)[0];
        showSprite(marker, best > -1);
        if (time && best > -1)
            time->setText(lang::formatTime(best));
        showSprite(time, best > -1);
    } else {
        // The player's progress picks the disabled picture; the plain one is already set, so only
        // a different one needs setting.
        const int32_t cell = disabledFrame(progress->started(), progress->reached(n), progress->completed(n));
        if (button && cell != kDisabledFrame) {
            button->setStateFrames(1, 0, cell, -1, -1, 1, -1);
            button->setState(sprite::ButtonMixin::disabled);
        }
        showSprite(marker, false);
        showSprite(time, false);
    }
    for (int32_t v = 1; v <= 5; ++v) {
        auto* star = dynamic_cast<sprite::AnimateSprite*>(sprite(lang::String("star_") + n + "_" + v));
        // A star that the menu's data lacks is skipped without affecting the others.
        if (!star)
            continue;
        // A negative frame leaves the star's picture as it is; the star is shown either way.
        if (const int32_t frame = starFrame(progress->bestServed(n, v)); frame >= 0)
            star->setFrame(frame);
        star->setVisible(true);
    }
}

void BlitzMenu::handleAction(lang::Object*, const lang::String& command)
{
    if (!command.equalsIgnoreCase("doBlitzMenuDialog"))
        return;
    showSprite(sprite("blackdrop"), true);
    sprite::GameCanvas3* canvas = SharedGame::canvas();
    if (!howToPlay || !canvas)
        return;
    // The page stands in front of the menu on the canvas, so the menu's
    // modal presses do not reach past it.
    canvas->bringToFront(howToPlay->name, howToPlay, -1);
    showSprite(howToPlay->sprite("blitzmodetitle"), true);
    if (auto* text = dynamic_cast<sprite::NewFontSprite*>(howToPlay->sprite("GSHTPText")))
        text->setText(lang::getResourceString("BlitzMenuText"));
    howToPlay->setVisible(true);
}

int32_t BlitzMenu::dialogAction(const lang::String& command)
{
    // The base dialog has the first say, and a nonzero answer from it ends the handling here.
    if (const int32_t taken = DialogSprite::dialogAction(command))
        return taken;
    if (!command.equalsIgnoreCase("GSHTPPlay"))
        return 0;
    if (const BlitzTable* table = SharedGame::table().blitz)
        SharedGame::playSound(table->clickSound);
    showSprite(howToPlay, false);
    showSprite(sprite("blackdrop"), false);
    // From here on takeCommand accepts the shop buttons again.
    helpPending = false;
    return 1;
}

int32_t BlitzMenu::takeCommand(const lang::String& pending, lang::String& out)
{
    const BlitzTable* table = SharedGame::table().blitz;
    if (!pending.startsWith("blitz_") || helpPending || !table)
        return 0;
    const int32_t n = shopOf(pending, table->shops, SharedGame::table().gameName);
    if (n == 0)
        return 0;
    // For shop 3 the canvas gets EnterShop3_0.
    out = lang::String("EnterShop") + n + "_0";
    SharedGame::playSound(table->clickSound);
    setVisible(false);
    return 1;
}

} // namespace larder_shared
