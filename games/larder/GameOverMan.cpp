/*
 * Stages the end-of-game screen as a timed chain of commands sent to itself. Showing it hides the
 * text and the continue button, makes a new shower and schedules "showText"; handleAction reveals
 * the text and schedules "showNext", which reveals the button. The delays come from the canvas, so
 * without one the chain does not start.
 */
#include "games/larder/GameOverMan.h"

#include "games/larder/LarderCanvas.h"
#include "games/larder/RainSprite.h"
#include "games/larder/engine/ButtonSprite.h"
#include "games/larder/engine/Event.h"

namespace larder {

GameOverMan::~GameOverMan() { lang::release(confetti); }

bool GameOverMan::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "GameOverMan") || DialogSprite::isInstanceOf(className);
}

void GameOverMan::setNameTable(lang::Object* table)
{
    DialogSprite::setNameTable(table);
    imagesLoaded = true;
}

void GameOverMan::removeConfetti()
{
    if (!confetti)
        return;
    // The shower leaves the dialog's children before this class drops its own reference.
    removeSprite(confetti);
    lang::release(confetti);
}

void GameOverMan::schedule(const char* command)
{
    if (LarderCanvas* canvas = LarderCanvas::instance())
        canvas->scheduleAction(kRevealDelay, command, 0, this, this);
}

void GameOverMan::setVisible(bool flag)
{
    if (flag) {
        for (const char* hidden : {"GameOverContinue", "textBox7"}) {
            Sprite* child = sprite(hidden);
            // Alpha is run down to 0 as well, so the later reveal has something to fade up from.
            if (auto* anim = dynamic_cast<AnimateSprite*>(child))
                anim->setAlphaDestination(0, 1, 0);
            if (child)
                child->setVisible(false);
        }
        // A second showing starts a fresh shower, never a second one.
        removeConfetti();
        confetti = new RainSprite;
        // The shower falls slowly from the three confetti pictures.
        confetti->setUp("+iconfetti", 1);
        insertSprite(confetti, sprite("FinalShop"));
        confetti->setVisible(true);
        schedule("showText");
    } else {
        removeConfetti();
    }
    DialogSprite::setVisible(flag);
}

void GameOverMan::reveal(const char* childName, int32_t fadeFrames)
{
    if (LarderCanvas* canvas = LarderCanvas::instance())
        canvas->playSound(kRevealSound);
    Sprite* child = sprite(childName);
    if (!child)
        return;
    child->setVisible(true);
    // A button that is held down keeps its state; enabling it here is only for one that is not
    // being pressed.
    if (auto* button = dynamic_cast<ButtonSprite*>(child))
        if (button->getState() != ButtonSprite::down && button->getState() != ButtonSprite::downHover)
            button->enable(true);
    if (auto* anim = dynamic_cast<AnimateSprite*>(child))
        anim->setAlphaDestination(128, fadeFrames, 0);
}

// The command that shows the text also schedules the button, so the second delay counts from the
// first reveal and not from the screen's opening.
void GameOverMan::handleAction(lang::Object*, const lang::String& command)
{
    if (command.equalsIgnoreCase("showText")) {
        reveal("textBox7", 8);
        schedule("showNext");
    } else if (command.equalsIgnoreCase("showNext")) {
        reveal("GameOverContinue", 6);
    }
}

int32_t GameOverMan::mousePressed(Event* e)
{
    getBounds();
    // Reporting the press as used keeps it from being offered further while this screen is up.
    if (isVisible() && !hittest(e->x, e->y))
        return used;
    return DialogSprite::mousePressed(e);
}

} // namespace larder
