/*
 * Runs the main menu and the animation that plays between a press on the start button and the
 * command it sends. mousePressed disables the buttons and sets startPressed; update then counts
 * animationStep, swaps the animations at fixed steps and finally schedules "buttonstart" on the
 * canvas. Showing the menu again enables the buttons and puts the animations back to rest.
 */
#include "games/larder4/MainMenu.h"

#include "games/larder4/Larder4Canvas.h"
#include "oldengine/lang/ObjectLock.h"
#include "oldengine/sprite/AnimateSprite.h"
#include "oldengine/sprite/ButtonMixin.h"
#include "oldengine/window/Event.h"

namespace larder4 {

MainMenu::MainMenuClass mainMenuClass;

namespace {

// In the start sequence kBigIdle plays first, kHit from step 35 and kIdle from step 41. At rest
// only kBigIdle is shown, on frame 0.
constexpr const char* kStartButton = "buttonstartNEW";
constexpr const char* kBigIdle = "ianim_mainmenu_big";
constexpr const char* kHit = "anim_hitStartButton";
constexpr const char* kIdle = "ianim_mainmenu";

} // namespace

bool MainMenu::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "MainMenu") || DialogSprite::isInstanceOf(className);
}

void MainMenu::resetAnimation(const char* childName, bool shown)
{
    if (auto* anim = dynamic_cast<sprite::AnimateSprite*>(sprite(childName))) {
        anim->setPlaying(0, false);
        anim->setFrame(0);
        anim->setVisible(shown);
    }
}

void MainMenu::playOnce(const char* childName)
{
    // A child that is absent or not an animation is skipped silently, here and in resetAnimation.
    if (auto* anim = dynamic_cast<sprite::AnimateSprite*>(sprite(childName))) {
        anim->setVisible(true);
        anim->playAnimation(0, -1, 0, 2, false, 1);
    }
}

void MainMenu::enableButtons(bool enabled)
{
    for (const char* name :
         {"bexit", "bchangeprofile", "instructions_btn", "options_btn", "bBlitz", "btn_trophy1", kStartButton}) {
        sprite::SpriteBase* button = sprite(name);
        if (sprite::ButtonMixin* b = button ? sprite::ButtonMixin::of(button) : nullptr)
            b->enable(enabled);
    }
    if (sprite::SpriteBase* start = sprite(kStartButton))
        start->setVisible(true);
    // The animations are reset whether the buttons are being enabled or disabled, so an animation
    // meant to run must be started after this call.
    resetAnimation(kHit, false);
    resetAnimation(kIdle, false);
    resetAnimation(kBigIdle, true);
}

void MainMenu::setVisible(bool flag)
{
    if (flag) {
        enableButtons(true);
        // Makes the next three updates reload one animation each: 3 is kBigIdle, 2 is kIdle and 1
        // is kHit.
        reloadCountdown = 3;
    }
    DialogSprite::setVisible(flag);
}

int32_t MainMenu::mousePressed(window::Event* e)
{
    // update takes the same lock, so a press cannot change startPressed and animationStep in the
    // middle of a step.
    lang::ObjectLock lock(this, true);
    const int32_t result = DialogSprite::mousePressed(e);
    sprite::SpriteBase* start = sprite(kStartButton);
    sprite::ButtonMixin* button = start ? sprite::ButtonMixin::of(start) : nullptr;
    // The event's position is made relative to the menu's corner before the hit test. startPressed
    // keeps a second press from restarting the sequence.
    if (!startPressed && button && isShowing() && button->hittestAndEnabled(e->x - left(), e->y - top())) {
        if (Larder4Canvas* canvas = Larder4Canvas::instance())
            canvas->playSound(kStartSound);
        // This has to come before playOnce, because it stops and rewinds kBigIdle.
        enableButtons(false);
        startPressed = true;
        animationStep = 0;
        playOnce(kBigIdle);
    }
    return result;
}

bool MainMenu::update(int32_t frame, util::RectangleNM& dirtyRect, util::Region* screenArea)
{
    // Steps are counted only while the menu is showing, so hiding it pauses the start sequence.
    if (isShowing()) {
        lang::ObjectLock lock(this, true);
        if (reloadCountdown >= 1 && reloadCountdown <= 3) {
            const char* names[] = {kHit, kIdle, kBigIdle};
            if (sprite::SpriteBase* anim = sprite(names[reloadCountdown - 1]))
                anim->reloadImage();
            --reloadCountdown;
        }
        if (startPressed) {
            ++animationStep;
            if (animationStep == 35) {
                if (sprite::SpriteBase* start = sprite(kStartButton))
                    start->setVisible(false);
                playOnce(kHit);
            } else if (animationStep == 41) {
                if (sprite::SpriteBase* big = sprite(kBigIdle))
                    big->setVisible(false);
                playOnce(kIdle);
            } else if (animationStep > 59) {
                // The sequence is closed before the command is scheduled, so it is sent once. The
                // buttons stay disabled until enableButtons(true) is called.
                animationStep = -1;
                startPressed = false;
                if (Larder4Canvas* canvas = Larder4Canvas::instance())
                    canvas->scheduleAction(18, "buttonstart", 0, this, nullptr);
            }
        }
    }
    return DialogSprite::update(frame, dirtyRect, screenArea);
}

} // namespace larder4
