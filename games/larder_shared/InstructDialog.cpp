/*
 * Runs a paged help dialog whose buttons arrive as command names. Showing it counts the pages and
 * resets them to the first; a press then goes through turn, which moves the page counter,
 * cross-fades the two sprites and updates both buttons. The counter in pages decides which turns
 * are possible, while the sprites only follow it.
 */
#include "games/larder_shared/InstructDialog.h"

#include "games/larder_shared/SharedGame.h"
#include "oldengine/sprite/ButtonMixin.h"
#include "oldengine/sprite/TextSprite.h"
#include "oldengine/window/ColorWin32.h"
#include "oldengine/window/Font.h"

namespace larder_shared {

namespace {

constexpr int32_t kFadeFrames = 10;

} // namespace

bool InstructDialog::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "InstructDialog") || DialogSprite::isInstanceOf(className);
}

sprite::SpriteBase* InstructDialog::pageSprite(int32_t n) { return sprite(lang::String("pg") + n); }

void InstructDialog::enableButton(const char* childName, bool on)
{
    sprite::SpriteBase* button = sprite(childName);
    if (sprite::ButtonMixin* b = button ? sprite::ButtonMixin::of(button) : nullptr)
        b->enable(on);
}

void InstructDialog::setNameTable(sprite::DataLoader* loader)
{
    DialogSprite::setNameTable(loader);
    auto* version = dynamic_cast<sprite::TextSprite*>(sprite("version"));
    if (!version)
        return;
    // The font is created here with a reference of its own, which is released once the text sprite
    // has been given the font.
    auto* font = new window::Font(window::Font::getDefaultFontName().c_str(), 0, 10, 0, 0, 0);
    version->setFont(font);
    font->release();
    version->setColors(window::ColorWin32(0xFF191900u), version->shadowColor);
    version->setText(lang::String("v") + SharedGame::table().version);
}

void InstructDialog::setVisible(bool flag)
{
    // While the dialog is fading out, a call to show it leaves the pages as they are. Otherwise
    // page 1 gets full alpha and the others 0, clearing whatever earlier cross-fades left behind.
    if (flag && !isFadingOut()) {
        int32_t count = 0;
        for (int32_t n = 1; sprite::SpriteBase* pg = pageSprite(n); ++n) {
            pg->setAlphaBalance(n == 1 ? 128 : 0);
            pg->setVisible(n == 1);
            count = n;
        }
        pages.open(count);
        enableButton("bInstructionsBack", false);
        enableButton("bInstructionsNext", pages.canTurn(true));
    }
    DialogSprite::setVisible(flag);
}

void InstructDialog::turnTo(int32_t from, int32_t to)
{
    if (sprite::SpriteBase* old = pageSprite(from))
        old->setAlphaDestination(0, kFadeFrames, true);
    if (sprite::SpriteBase* next = pageSprite(to)) {
        next->setAlphaBalance(0);
        next->setAlphaDestination(128, kFadeFrames, false);
        next->setVisible(true);
    }
}

void InstructDialog::turn(bool forward)
{
    // The old page must be read before pages.turn changes it. A result of 0 means there is no page
    // that way, so nothing fades.
    const int32_t from = pages.page;
    if (const int32_t to = pages.turn(forward))
        turnTo(from, to);
    enableButton("bInstructionsBack", pages.canTurn(false));
    enableButton("bInstructionsNext", pages.canTurn(true));
}

int32_t InstructDialog::mousePressed(window::Event* e)
{
    // The base call goes first because command is examined after it. Closing returns 2 in place of
    // the base's result; turning a page keeps that result.
    const int32_t result = DialogSprite::mousePressed(e);
    if (command.isEmpty())
        return result;
    if (command.equalsIgnoreCase("bInstructionsClose")) {
        SharedGame::playSound(SharedGame::table().instructionsCloseSound);
        fadeOut();
        return 2;
    }
    if (command.equalsIgnoreCase("bInstructionsNext")) {
        SharedGame::playSound(SharedGame::table().instructionsNextSound);
        turn(true);
    } else if (command.equalsIgnoreCase("bInstructionsBack")) {
        SharedGame::playSound(SharedGame::table().instructionsBackSound);
        turn(false);
    }
    return result;
}

} // namespace larder_shared
