/*
 * Runs the main menu's hover rattle and its start sequence through the sprite functions that a
 * game's menu supplies. A press on start plays burst1, whose completion text leads to burst2,
 * whose own completion schedules the start. The enabled flag gates both hovering and starting, so
 * open must run before either has an effect again.
 */
#include "games/larder_shared/rules/MainMenuScreen.h"

namespace larder_shared {

const MainMenuGame kLarderMainMenu = {25, 24};
const MainMenuGame kLarder2MainMenu = {31, 30};

void MainMenuScreen::setUpAnimations()
{
    m_sprites.setUpRattle();
    m_sprites.setUpBurst("burst1");
    m_sprites.setUpBurst("burst2");
}

void MainMenuScreen::enableButtons(bool on)
{
    for (const char* name : {kStartButton, "bexit", "bchangeprofile", "instructions_btn", "options_btn", "bBlitz"})
        m_sprites.enableChild(name, on);
    // The flag follows the buttons because pointerOver and startSequence test it, not the buttons
    // themselves.
    enabled = on;
}

void MainMenuScreen::open()
{
    enableButtons(true);
    // A start sequence leaves hovering as it was; cleared here, the next pointer entry counts as
    // new and starts the rattle.
    hovering = false;
    m_sprites.stopRattle();
    m_sprites.showChild("rattle", true);
    m_sprites.resetBurst("burst1");
    m_sprites.resetBurst("burst2");
}

void MainMenuScreen::pointerOver(bool over)
{
    if (!enabled)
        return;
    // Only a change of state acts, so repeated reports of the same pointer state neither restart
    // the animation nor fade the sound again.
    if (over && !hovering) {
        hovering = true;
        m_sprites.startRattle();
        m_sprites.fadeInSound(m_game.rattleSound, 4);
    } else if (!over && hovering) {
        hovering = false;
        m_sprites.stopRattle();
        m_sprites.fadeOutSound(m_game.rattleSound, 8);
    }
}

void MainMenuScreen::startSequence()
{
    if (!enabled)
        return;
    // Disabling first makes a second press during the bursts return at the check above.
    enableButtons(false);
    m_sprites.fadeOutSound(m_game.rattleSound, 8);
    m_sprites.playSound(m_game.startSound);
    m_sprites.stopRattle();
    m_sprites.showChild("rattle", false);
    m_sprites.playBurst("burst1", 0, "finishburst1");
}

// Takes the texts that playBurst was given, in any letter case, and moves the sequence one step
// on. False means the text is not part of it and is left to the caller.
bool MainMenuScreen::completed(const lang::String& text)
{
    if (text.equalsIgnoreCase("finishburst1")) {
        m_sprites.showChild("burst1", false);
        m_sprites.playBurst("burst2", 10, "finishburst2");
    } else if (text.equalsIgnoreCase("finishburst2")) {
        m_sprites.scheduleStart(kStartDelay);
    } else {
        return false;
    }
    return true;
}

} // namespace larder_shared
