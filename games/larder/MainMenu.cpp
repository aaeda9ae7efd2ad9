/*
 * Runs the main menu's start sequence on this game's named sprites; a hook whose child is missing
 * or is no AnimateSprite does nothing. A press on the start button sets startPressed and calls
 * startSequence. The text that playBurst asks for when an animation ends comes back through
 * receive, which hands it to completed.
 */
#include "games/larder/MainMenu.h"

#include "games/larder/Completion.h"
#include "games/larder/LarderCanvas.h"
#include "games/larder/ProgressRecord.h"
#include "games/larder/engine/ButtonSprite.h"

template class larder_shared::MainMenuDialog<larder::DialogLayer>;

namespace larder {

MainMenu::MainMenuClass mainMenuClass;

void MainMenu::setNameTable(lang::Object* table)
{
    DialogSprite::setNameTable(table);
    setUpAnimations();
}

void MainMenu::setVisible(bool flag)
{
    if (flag) {
        // Nothing else in this class clears the flag, so without this a menu shown again would
        // swallow every command.
        startPressed = false;
        open();
        if (Sprite* banner = sprite("blitz_banner"))
            banner->setVisible(record && record->anyShopFinished());
    }
    DialogSprite::setVisible(flag);
}

bool MainMenu::mouseMoved(Event* e)
{
    const bool used = DialogSprite::mouseMoved(e);
    // Subtracting x and y turns the event's position into the dialog's own. pointerOver hears
    // misses as well as hits.
    if (Sprite* start = sprite(kStartButton))
        pointerOver(start->hittest(e->x - x, e->y - y));
    return used;
}

int32_t MainMenu::takeCommand(const lang::String& pending, lang::String& out)
{
    // Larder's menu takes no command at all while its start sequence runs.
    if (startPressed)
        return used;
    if (!pending.equalsIgnoreCase(kStartButton))
        return DialogSprite::takeCommand(pending, out);
    // Set before the call, so a command arriving during startSequence is already refused.
    startPressed = true;
    startSequence();
    return used;
}

bool MainMenu::receive(Event* event)
{
    const lang::String* text = completionText(event);
    if (!text)
        return false;
    completed(*text);
    return true;
}

// The sprites of the start sequence.

void MainMenu::setUpRattle()
{
    if (auto* rattle = dynamic_cast<AnimateSprite*>(sprite("rattle"))) {
        // With eight frames the arguments are 1 and 7: frame 0 stays out, as the resting picture
        // stopRattle returns to.
        rattle->setFrameRange(1, rattle->getFrameCount() - 1);
        rattle->setFrameRate(3, 0);
        rattle->setPlaying(0, true);
    }
}

void MainMenu::setUpBurst(const char* childName)
{
    if (auto* anim = dynamic_cast<AnimateSprite*>(sprite(childName))) {
        anim->setVisible(false);
        anim->setFrameRate(2, 0);
    }
}

void MainMenu::startRattle()
{
    if (auto* rattle = dynamic_cast<AnimateSprite*>(sprite("rattle"))) {
        rattle->setFrame(1);
        rattle->setPlaying(1, true);
    }
}

void MainMenu::stopRattle()
{
    if (auto* rattle = dynamic_cast<AnimateSprite*>(sprite("rattle"))) {
        rattle->setPlaying(0, true);
        rattle->setFrame(0);
    }
}

void MainMenu::resetBurst(const char* childName)
{
    if (auto* anim = dynamic_cast<AnimateSprite*>(sprite(childName))) {
        anim->setFrame(0);
        anim->setVisible(false);
    }
}

void MainMenu::playBurst(const char* childName, int32_t pauseSteps, const char* then)
{
    auto* burst = dynamic_cast<AnimateSprite*>(sprite(childName));
    if (!burst)
        return;
    // setUpBurst and resetBurst leave the sprite hidden, so it must be shown before it plays.
    burst->setVisible(true);
    burst->setFrame(0);
    if (pauseSteps)
        burst->pauseFor(pauseSteps);
    burst->setPlaying(1, false);
    notifyOnCompletion(burst, this, then);
}

} // namespace larder
