/*
 * Runs the menu where the player picks a shop for blitz mode. Showing it refreshes each shop's
 * button, best time and stars from the progress record. If no shop can be played, it schedules an
 * action on the canvas that comes back through handleAction and opens the how-to-play page, which
 * dialogAction closes again. While helpPending is set, takeCommand turns shop choices away;
 * otherwise it translates a shop's button into the canvas's command and hides the menu.
 */
#include "games/larder/BlitzMenu.h"

#include "games/larder/LarderCanvas.h"
#include "games/larder/ProgressRecord.h"
#include "games/larder/engine/ButtonSprite.h"
#include "games/larder/engine/NewFontSprite.h"
#include "games/larder/engine/NumberSprite.h"
#include "oldengine/lang/ResourceString.h"

#include <cstdio>

namespace larder {

using lang::withNumber;

BlitzMenu::BlitzMenu() { modal = true; }

bool BlitzMenu::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "BlitzMenu") || DialogSprite::isInstanceOf(className);
}

void BlitzMenu::showChild(const lang::String& childName, bool shown)
{
    if (Sprite* child = sprite(childName))
        child->setVisible(shown);
}

void BlitzMenu::setNameTable(lang::Object* table)
{
    // The base class goes first, because the loop below looks children up by name.
    DialogSprite::setNameTable(table);
    // Whole seconds: a clock colon half a digit wide.
    for (int32_t n = 1; n <= kShops; ++n)
        if (auto* time = dynamic_cast<NumberSprite*>(sprite(withNumber("time_", n))))
            time->colonWidth = 1;
    imagesLoaded = true;
}

void BlitzMenu::setVisible(bool flag)
{
    // Refreshed on each showing, so results won since the last one appear. Without a record the
    // children stay as they are and only the visibility changes.
    if (flag && record) {
        showChild("blackdrop", false);
        helpPending = false;
        bool anyAvailable = false;
        for (int32_t n = 1; n <= kShops; ++n)
            anyAvailable = showShop(n) || anyAvailable;
        if (!anyAvailable) {
            record->blitzDialogSeen = 1;
            if (LarderCanvas* canvas = LarderCanvas::instance())
                canvas->scheduleAction(kHelpDelay, "doBlitzMenuDialog", 0, canvas, this);
            helpPending = true;
        }
    }
    DialogSprite::setVisible(flag);
}

// Shops and days count from 1 in the sprite names but from 0 in the record: "star_3_2" shows
// bestServed[2][1].
bool BlitzMenu::showShop(int32_t n)
{
    const bool open = record->shopOpen[n - 1] != 0;
    const bool finished = record->shopFinished[n - 1] != 0;
    const bool available = open && finished;
    const int32_t best = record->blitzBestTimes[n - 1];
    auto* button = dynamic_cast<ButtonSprite*>(sprite(withNumber("blitz_", n)));
    if (!button)
        std::fprintf(stderr, "Larder: the blitz menu has no blitz_%d\n", n);
    if (button) {
        const int32_t disabled = available ? kDisabledFrame : disabledFrame(record->storySeen != 0, open, finished);
        button->setStateFrames(1, 0, disabled, -1, -1, -2, -2);
        // The state is read back after being set, so a playable shop's button that still reports
        // being held down is not forced up.
        button->setState(ButtonSprite::disabled);
        const int32_t state = button->getState();
        if (available && state != ButtonSprite::down && state != ButtonSprite::downHover)
            button->setState(ButtonSprite::up);
    }
    // A negative best time means none yet, so 0 would count as a time. Time and stars exclude each
    // other: a shop with a time hides its stars.
    const bool showsTime = available && best > -1;
    showChild(withNumber("BestTime_", n), showsTime);
    auto* time = dynamic_cast<NumberSprite*>(sprite(withNumber("time_", n)));
    if (time && showsTime)
        time->setValue(best);
    if (time)
        time->setVisible(showsTime);
    for (int32_t d = 1; d <= ProgressRecord::kDays; ++d) {
        auto* star = dynamic_cast<AnimateSprite*>(sprite(lang::String("star_") + n + "_" + d));
        if (!star)
            continue;
        if (showsTime) {
            star->setVisible(false);
            continue;
        }
        // A negative frame number means no change of picture; the star is still shown.
        if (const int32_t frame = starFrame(record->bestServed[n - 1][d - 1]); frame >= 0)
            star->setFrame(frame);
        star->setVisible(true);
    }
    return available;
}

void BlitzMenu::handleAction(lang::Object*, const lang::String& command)
{
    if (!command.equalsIgnoreCase("doBlitzMenuDialog"))
        return;
    showChild("blackdrop", true);
    LarderCanvas* canvas = LarderCanvas::instance();
    auto* page = canvas ? dynamic_cast<DialogSprite*>(canvas->sprite("HowToPlayDlg")) : nullptr;
    if (!page) {
        std::fprintf(stderr, "Larder: no HowToPlayDlg; blitz mode goes unexplained\n");
        return;
    }
    // The page is the menu's front-most child, so the menu's modal presses
    // reach its button.
    addSprite(page);
    // The page is the canvas's own, so its title and text are set for blitz mode before it
    // appears.
    if (Sprite* title = page->sprite("blitzmodetitle"))
        title->setVisible(true);
    if (auto* text = dynamic_cast<NewFontSprite*>(page->sprite("GSHTPText")))
        text->setText(lang::getResourceString("BlitzMenuText"));
    page->setVisible(true);
}

int32_t BlitzMenu::dialogAction(const lang::String& text)
{
    if (!text.equalsIgnoreCase("GSHTPPlay"))
        return 0;
    LarderCanvas* canvas = LarderCanvas::instance();
    if (canvas)
        canvas->playSound(kClickSound);
    if (SpriteBase* page = canvas ? canvas->sprite("HowToPlayDlg") : nullptr)
        page->setVisible(false);
    showChild("blackdrop", false);
    // From here on takeCommand accepts shop buttons again.
    helpPending = false;
    // Answered 0, so the dialogs below are offered the command too.
    return 0;
}

// Returns 1 with the command in out when a shop was chosen, for example "EnterShop5_0" for shop 5.
// Otherwise it returns 0 and leaves out untouched.
int32_t BlitzMenu::takeCommand(const lang::String& pending, lang::String& out)
{
    if (helpPending)
        return 0;
    const int32_t n = shopOf(pending, kShops, "Larder");
    if (n == 0)
        return 0;
    out = lang::String("EnterShop") + n + "_0";
    if (LarderCanvas* canvas = LarderCanvas::instance())
        canvas->playSound(kClickSound);
    setVisible(false);
    return 1;
}

} // namespace larder
