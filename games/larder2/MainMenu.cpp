/*
 * Moves the main menu's sprites: two drifting clouds, a rattle and the bursts of the start
 * sequence. The shared MainMenuDialog decides when the rattle and bursts run and calls the
 * overrides here, while takeCommand sets the sequence off. Completion texts return through
 * receive, which offers them to the shared sequence first.
 */
#include "games/larder2/MainMenu.h"

#include "games/larder2/Larder2Canvas.h"
#include "games/larder_shared/Completion.h"
#include "oldengine/sprite/AnimateSprite.h"
#include "oldengine/sprite/ButtonMixin.h"
#include "oldengine/window/Event.h"

template class larder_shared::MainMenuDialog<larder2::DialogLayer>;

namespace larder2 {

MainMenu::MainMenuClass mainMenuClass;

namespace {

// A cloud's height, its starting places for the first and later runs, and the frames each run
// takes to reach kCloudsEndX.
struct Cloud {
    const char* name;
    int32_t y;
    int32_t firstX;
    int32_t laterX;
    int32_t firstFrames;
    int32_t laterFrames;
    int32_t stepsPerCell;
};
// Distance and frames are matched so that both runs keep one speed: 492 pixels in 5904 frames and
// 1160 in 13920 are both 1/12 pixel a frame. Change a place and its frame count together. The
// little cloud moves at 1/6.
constexpr Cloud kBigCloud{"big_cloud", 27, 132, 800, 5904, 13920, 6};
constexpr Cloud kLittleCloud{"little_cloud", 61, 500, 1168, 5160, 9168, 3};
constexpr int32_t kCloudsEndX = -360;

} // namespace

void MainMenu::setNameTable(sprite::DataLoader* loader)
{
    DialogSprite::setNameTable(loader);
    setUpAnimations();
}

void MainMenu::setVisible(bool flag)
{
    if (flag) {
        open();
        // Showing the menu again while it shows leaves the clouds where
        // they drift.
        if (!isVisible()) {
            startClouds(!shownBefore);
            shownBefore = true;
        }
    }
    // Comes last, because the test above needs the visibility from before this call.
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
            larder_shared::setCompletion(cloud, this, "resetClouds");
    }
}

bool MainMenu::mouseMoved(window::Event* e)
{
    const bool used = DialogSprite::mouseMoved(e);
    // Told of every move, on or off the button, so the shared menu also learns when the pointer
    // leaves.
    if (sprite::SpriteBase* start = sprite(kStartButton))
        pointerOver(start->hittest(e->x - left(), e->y - top()));
    return used;
}

int32_t MainMenu::takeCommand(const lang::String& pending, lang::String& out)
{
    if (!pending.equalsIgnoreCase(kStartButton))
        return DialogSprite::takeCommand(pending, out);
    // Larder2's start button is used up whether or not the menu works.
    startSequence();
    // Emptied so that the same press is not taken twice.
    command = lang::String();
    return 3;
}

bool MainMenu::receive(window::Event* event)
{
    const lang::String* text = larder_shared::completionText(event);
    if (!text)
        return false;
    if (!completed(*text) && text->equalsIgnoreCase("resetClouds"))
        startClouds(false);
    // A completion text counts as used even if nothing here answers it.
    return true;
}

// The sprites of the start sequence.

void MainMenu::setUpRattle()
{
    if (auto* rattle = dynamic_cast<sprite::AnimateSprite*>(sprite("rattle"))) {
        // Frame 0 is the picture at rest and stays out of the rattle: with 8 cells it runs over 1
        // to 7.
        rattle->setFrameRange(1, rattle->cellCount() - 1);
        rattle->setFrameRate(3);
        rattle->setPlaying(0, true);
    }
}

void MainMenu::setUpBurst(const char* childName)
{
    if (auto* anim = dynamic_cast<sprite::AnimateSprite*>(sprite(childName))) {
        anim->setVisible(false);
        anim->setFrameRate(2);
    }
}

void MainMenu::startRattle()
{
    if (auto* rattle = dynamic_cast<sprite::AnimateSprite*>(sprite("rattle"))) {
        rattle->setFrame(1);
        rattle->setFrameRate(3);
        rattle->setPlaying(1, true);
    }
}

void MainMenu::stopRattle()
{
    if (auto* rattle = dynamic_cast<sprite::AnimateSprite*>(sprite("rattle"))) {
        rattle->setPlaying(0, true);
        // Set after stopping, so the sprite stays on its rest picture.
        rattle->setFrame(0);
    }
}

void MainMenu::resetBurst(const char* childName)
{
    if (auto* anim = dynamic_cast<sprite::AnimateSprite*>(sprite(childName))) {
        anim->setFrame(0);
        anim->setVisible(false);
    }
}

void MainMenu::playBurst(const char* childName, int32_t pauseSteps, const char* then)
{
    auto* burst = dynamic_cast<sprite::AnimateSprite*>(sprite(childName));
    if (!burst)
        return;
    burst->setVisible(true);
    if (pauseSteps)
        burst->pauseFor(pauseSteps);
    burst->playAnimation(0, -1, 0, 2, false, 1);
    // The text in then comes back through receive when the burst ends, and moves the shared
    // sequence on.
    larder_shared::setCompletion(burst, this, then);
}

} // namespace larder2
