#include "games/larder/MainMenu.h"

#include "games/larder/Completion.h"
#include "games/larder/LarderCanvas.h"
#include "games/larder/ProgressRecord.h"
#include "games/larder/engine/ButtonSprite.h"

namespace larder {

MainMenu::MainMenuClass mainMenuClass;

bool MainMenu::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "MainMenu") || DialogSprite::isInstanceOf(className);
}

void MainMenu::setNameTable(lang::Object* table)
{
    DialogSprite::setNameTable(table);
    if (auto* rattle = dynamic_cast<AnimateSprite*>(sprite("rattle"))) {
        rattle->setFrameRange(1, rattle->getFrameCount() - 1);
        rattle->setFrameRate(3, 0);
        rattle->setPlaying(0, true);
    }
    for (const char* burst : {"burst1", "burst2"})
        if (auto* anim = dynamic_cast<AnimateSprite*>(sprite(burst))) {
            anim->setVisible(false);
            anim->setFrameRate(2, 0);
        }
}

void MainMenu::enableButtons(bool on)
{
    for (const char* name : {kStartButton, "bexit", "bchangeprofile", "instructions_btn", "options_btn", "bBlitz"})
        if (auto* button = dynamic_cast<ButtonSprite*>(sprite(name)))
            button->enable(on);
}

void MainMenu::setVisible(bool flag)
{
    if (flag) {
        startPressed = false;
        enableButtons(true);
        hovering = false;
        if (auto* rattle = dynamic_cast<AnimateSprite*>(sprite("rattle"))) {
            rattle->setPlaying(0, true);
            rattle->setFrame(0);
            rattle->setVisible(true);
        }
        for (const char* burst : {"burst1", "burst2"})
            if (auto* anim = dynamic_cast<AnimateSprite*>(sprite(burst))) {
                anim->setFrame(0);
                anim->setVisible(false);
            }
        if (Sprite* banner = sprite("blitz_banner"))
            banner->setVisible(record && record->anyShopFinished());
    }
    DialogSprite::setVisible(flag);
}

bool MainMenu::mouseMoved(Event* e)
{
    const bool used = DialogSprite::mouseMoved(e);
    Sprite* start = sprite(kStartButton);
    if (startPressed || !start)
        return used;
    const bool over = start->hittest(e->x - x, e->y - y);
    LarderCanvas* canvas = LarderCanvas::instance();
    auto* rattle = dynamic_cast<AnimateSprite*>(sprite("rattle"));
    if (over && !hovering) {
        hovering = true;
        if (rattle) {
            rattle->setFrame(1);
            rattle->setPlaying(1, true);
        }
        if (canvas)
            canvas->fadeInEffect(kRattleSound, 4);
    } else if (!over && hovering) {
        hovering = false;
        if (rattle) {
            rattle->setPlaying(0, true);
            rattle->setFrame(0);
        }
        if (canvas)
            canvas->fadeOutSound(kRattleSound, 8);
    }
    return used;
}

int32_t MainMenu::takeCommand(const lang::String& pending, lang::String& out)
{
    if (startPressed)
        return used;
    if (!pending.equalsIgnoreCase(kStartButton))
        return DialogSprite::takeCommand(pending, out);
    startSequence();
    return used;
}

void MainMenu::startSequence()
{
    startPressed = true;
    enableButtons(false);
    if (LarderCanvas* canvas = LarderCanvas::instance()) {
        canvas->fadeOutSound(kRattleSound, 8);
        canvas->playSound(kStartSound);
    }
    if (auto* rattle = dynamic_cast<AnimateSprite*>(sprite("rattle"))) {
        rattle->setPlaying(0, true);
        rattle->setVisible(false);
    }
    if (auto* burst = dynamic_cast<AnimateSprite*>(sprite("burst1"))) {
        burst->setVisible(true);
        burst->setFrame(0);
        burst->setPlaying(1, false);
        notifyOnCompletion(burst, this, "finishburst1");
    }
}

bool MainMenu::receive(Event* event)
{
    const lang::String* text = completionText(event);
    if (!text)
        return false;
    if (text->equalsIgnoreCase("finishburst1")) {
        if (Sprite* first = sprite("burst1"))
            first->setVisible(false);
        if (auto* burst = dynamic_cast<AnimateSprite*>(sprite("burst2"))) {
            burst->setVisible(true);
            burst->setFrame(0);
            burst->pauseFor(10);
            burst->setPlaying(1, false);
            notifyOnCompletion(burst, this, "finishburst2");
        }
    } else if (text->equalsIgnoreCase("finishburst2")) {
        if (LarderCanvas* canvas = LarderCanvas::instance())
            canvas->scheduleAction(kStartDelay, "buttonstart", 0, this, nullptr);
    }
    return true;
}

} // namespace larder
