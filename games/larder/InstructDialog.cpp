/*
 * Pages through numbered child sprites, with the current page and the page count kept in an
 * InstructionPages object. Showing the dialog counts the pages and returns to the first; a press
 * on Next or Back moves the page state, cross-fades the two sprites and then enables only the
 * buttons that can still turn.
 */
#include "games/larder/InstructDialog.h"

#include "games/larder/engine/ButtonSprite.h"
#include "games/larder/engine/TextSprite.h"

namespace larder {

InstructDialog::InstructDialogClass instructDialogClass;

namespace {

constexpr uint32_t kVersionColour = 0xFF191900u;

} // namespace

bool InstructDialog::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "InstructDialog") || DialogSprite::isInstanceOf(className);
}

Sprite* InstructDialog::pageSprite(int32_t n) { return sprite(lang::String("pg") + n); }

void InstructDialog::enableButton(const char* childName, bool on)
{
    // A missing child, or one that is not a button, is passed over.
    if (auto* button = dynamic_cast<ButtonSprite*>(sprite(childName)))
        button->enable(on);
}

void InstructDialog::setNameTable(lang::Object* table)
{
    DialogSprite::setNameTable(table);
    if (auto* version = dynamic_cast<TextSprite*>(sprite("version"))) {
        version->setColors(kVersionColour, TextSprite::kDefaultSecondColour);
        version->setText(lang::String("v") + kVersion);
    }
}

void InstructDialog::setVisible(bool flag)
{
    // A call during the fade-out leaves the pages as they are, so the dialog doesn't jump to page
    // 1 while it is disappearing.
    if (flag && !fadingOut) {
        int32_t count = 0;
        // Counting stops at the first gap: with pg1, pg2 and pg4 present, the count is 2.
        for (int32_t n = 1; Sprite* pg = pageSprite(n); ++n) {
            pg->setColorBalance(n == 1 ? 128 : 0, 128, 128, 128);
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
    // The old page fades out but stays shown.
    if (auto* old = dynamic_cast<AnimateSprite*>(pageSprite(from)))
        old->setAlphaDestination(0, kFadeFrames, 0);
    if (auto* next = dynamic_cast<AnimateSprite*>(pageSprite(to))) {
        // Alpha is set to 0 first, so the incoming page fades up from nothing even if it was shown
        // before.
        next->setColorBalance(0, 128, 128, 128);
        next->setAlphaDestination(128, kFadeFrames, 0);
        next->setVisible(true);
    }
}

void InstructDialog::turn(bool forward)
{
    // The old page number is read before turn() moves it. A result of 0 means that no turn took
    // place, and no fade starts.
    const int32_t from = pages.page;
    if (const int32_t to = pages.turn(forward))
        turnTo(from, to);
    enableButton("bInstructionsBack", pages.canTurn(false));
    enableButton("bInstructionsNext", pages.canTurn(true));
}

int32_t InstructDialog::mousePressed(Event* e)
{
    // The base class works out which child was pressed; commandString is read only when it reports
    // a command. Turning pages returns used, so the caller doesn't see those names as commands.
    const int32_t result = DialogSprite::mousePressed(e);
    if (result != command)
        return result;
    if (commandString.equalsIgnoreCase("bInstructionsClose")) {
        fadeOut();
        return closed;
    }
    if (commandString.equalsIgnoreCase("bInstructionsNext") || commandString.equalsIgnoreCase("bInstructionsBack")) {
        turn(commandString.equalsIgnoreCase("bInstructionsNext"));
        return used;
    }
    return result;
}

} // namespace larder
