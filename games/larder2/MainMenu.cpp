#include "games/larder2/MainMenu.h"

#include "games/larder2/CompletionNotice.h"
#include "games/larder2/Larder2Canvas.h"
#include "oldengine/sprite/AnimateSprite.h"
#include "oldengine/sprite/ButtonMixin.h"
#include "oldengine/window/Event.h"

namespace larder2 {

MainMenu::MainMenuClass mainMenuClass;

namespace {

constexpr int32_t kRattleSound = 31;
constexpr int32_t kStartSound = 30;

struct Cloud {
    const char* name;
    int32_t y;
    int32_t firstX;
    int32_t laterX;
    int32_t firstFrames;
    int32_t laterFrames;
    int32_t stepsPerCell;
};
constexpr Cloud kBigCloud{"big_cloud", 27, 132, 800, 5904, 13920, 6};
constexpr Cloud kLittleCloud{"little_cloud", 61, 500, 1168, 5160, 9168, 3};
constexpr int32_t kCloudsEndX = -360;

} // namespace

bool MainMenu::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "MainMenu") || DialogSprite::isInstanceOf(className);
}

void MainMenu::setNameTable(sprite::DataLoader* loader)
{
    DialogSprite::setNameTable(loader);
    if (auto* rattle = dynamic_cast<sprite::AnimateSprite*>(sprite("rattle"))) {
        rattle->setFrameRange(1, rattle->cellCount() - 1);
        rattle->setFrameRate(3);
        rattle->setPlaying(0, true);
    }
    for (const char* burst : {"burst1", "burst2"})
        if (auto* anim = dynamic_cast<sprite::AnimateSprite*>(sprite(burst))) {
            anim->setVisible(false);
            anim->setFrameRate(2);
        }
}

void MainMenu::enableButtons(bool on)
{
    for (const char* name : {kStartButton, "bexit", "bchangeprofile", "instructions_btn", "options_btn", "bBlitz"}) {
        sprite::SpriteBase* button = sprite(name);
        if (sprite::ButtonMixin* b = button ? sprite::ButtonMixin::of(button) : nullptr)
            b->enable(on);
    }
    enabled = on;
}

void MainMenu::setVisible(bool flag)
{
    if (flag) {
        enableButtons(true);
        hovering = false;
        if (auto* rattle = dynamic_cast<sprite::AnimateSprite*>(sprite("rattle"))) {
            rattle->setPlaying(0, true);
            rattle->setFrame(0);
            rattle->setVisible(true);
        }
        for (const char* burst : {"burst1", "burst2"})
            if (auto* anim = dynamic_cast<sprite::AnimateSprite*>(sprite(burst))) {
                anim->setFrame(0);
                anim->setVisible(false);
            }
        // Showing the menu again while it shows leaves the clouds where
        // they drift.
        if (!isVisible()) {
            startClouds(!shownBefore);
            shownBefore = true;
        }
    }
    DialogSprite::setVisible(flag);
}

void MainMenu::startClouds(bool first)
{
    for (const Cloud& c : {kBigCloud, kLittleCloud}) {
        auto* cloud = dynamic_cast<sprite::AnimateSprite*>(sprite(c.name));
        if (!cloud)
            continue;
        cloud->setPosition(first ? c.firstX : c.laterX, c.y);
        cloud->setDestination(kCloudsEndX, c.y, first ? c.firstFrames : c.laterFrames);
        cloud->playAnimation(0, -1, -1, c.stepsPerCell, false, 1);
        if (&c == &kBigCloud)
            notifyOnCompletion(cloud, this, "resetClouds");
    }
}

bool MainMenu::mouseMoved(window::Event* e)
{
    const bool used = DialogSprite::mouseMoved(e);
    sprite::SpriteBase* start = sprite(kStartButton);
    if (!enabled || !start)
        return used;
    const bool over = start->hittest(e->x - left(), e->y - top());
    Larder2Canvas* canvas = Larder2Canvas::instance();
    auto* rattle = dynamic_cast<sprite::AnimateSprite*>(sprite("rattle"));
    if (over && !hovering) {
        hovering = true;
        if (rattle) {
            rattle->setFrame(1);
            rattle->setFrameRate(3);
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
    if (!pending.equalsIgnoreCase(kStartButton))
        return DialogSprite::takeCommand(pending, out);
    if (enabled)
        startSequence();
    command = lang::String();
    return 3;
}

void MainMenu::startSequence()
{
    enableButtons(false);
    if (Larder2Canvas* canvas = Larder2Canvas::instance()) {
        canvas->fadeOutSound(kRattleSound, 8);
        canvas->playSound(kStartSound);
    }
    if (auto* rattle = dynamic_cast<sprite::AnimateSprite*>(sprite("rattle"))) {
        rattle->setPlaying(0, true);
        rattle->setVisible(false);
    }
    if (auto* burst = dynamic_cast<sprite::AnimateSprite*>(sprite("burst1"))) {
        burst->setVisible(true);
        burst->playAnimation(0, -1, 0, 2, false, 1);
        notifyOnCompletion(burst, this, "finishburst1");
    }
}

bool MainMenu::receive(window::Event* event)
{
    auto* text = event && event->source && event->source->isInstanceOf("String")
        ? static_cast<lang::String*>(event->source)
        : nullptr;
    if (!text)
        return false;
    if (text->equalsIgnoreCase("finishburst1")) {
        if (sprite::SpriteBase* first = sprite("burst1"))
            first->setVisible(false);
        if (auto* burst = dynamic_cast<sprite::AnimateSprite*>(sprite("burst2"))) {
            burst->setVisible(true);
            burst->pauseFor(10);
            burst->playAnimation(0, -1, 0, 2, false, 1);
            notifyOnCompletion(burst, this, "finishburst2");
        }
    } else if (text->equalsIgnoreCase("finishburst2")) {
        if (Larder2Canvas* canvas = Larder2Canvas::instance())
            canvas->scheduleAction(25, "buttonstart", 0, this, nullptr);
    } else if (text->equalsIgnoreCase("resetClouds")) {
        startClouds(false);
    }
    return true;
}

} // namespace larder2
