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
    if (flag && !fadingOut) {
        page = 1;
        pageCount = 0;
        for (int32_t n = 1; Sprite* pg = pageSprite(n); ++n) {
            pg->setColorBalance(n == 1 ? 128 : 0, 128, 128, 128);
            pg->setVisible(n == 1);
            pageCount = n;
        }
        enableButton("bInstructionsBack", false);
        enableButton("bInstructionsNext", page < pageCount);
    }
    DialogSprite::setVisible(flag);
}

void InstructDialog::turnTo(int32_t n)
{
    auto* next = dynamic_cast<AnimateSprite*>(pageSprite(n));
    if (!next)
        return;
    if (auto* old = dynamic_cast<AnimateSprite*>(pageSprite(page)))
        old->setAlphaDestination(0, kFadeFrames, 0);
    next->setColorBalance(0, 128, 128, 128);
    next->setAlphaDestination(128, kFadeFrames, 0);
    next->setVisible(true);
    page = n;
}

int32_t InstructDialog::mousePressed(Event* e)
{
    const int32_t result = DialogSprite::mousePressed(e);
    if (result != command)
        return result;
    if (commandString.equalsIgnoreCase("bInstructionsClose")) {
        fadeOut();
        return closed;
    }
    if (commandString.equalsIgnoreCase("bInstructionsNext")) {
        if (pageSprite(page + 1)) {
            turnTo(page + 1);
            enableButton("bInstructionsBack", true);
        }
        enableButton("bInstructionsNext", page < pageCount);
        return used;
    }
    if (commandString.equalsIgnoreCase("bInstructionsBack")) {
        if (pageSprite(page - 1)) {
            turnTo(page - 1);
            enableButton("bInstructionsNext", true);
        }
        enableButton("bInstructionsBack", page > 1);
        return used;
    }
    return result;
}

} // namespace larder
