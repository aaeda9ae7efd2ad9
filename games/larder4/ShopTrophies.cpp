/*
 * Earns, presents and flashes trophies. check() takes one trophy at a time, pauses the shop and
 * shows the canvas's dialog; its continue button leads to continueAfterTrophy(), which resumes
 * play and, once the level is over, calls check() again. The chain ends when nothing is left to
 * earn, and only then is the level's end scheduled. flash() is separate: it builds a sprite that
 * flashStep() carries through its stages by completion texts, without touching the record.
 */
#include "games/larder4/ShopTrophies.h"

#include "games/larder4/Larder4Canvas.h"
#include "games/larder4/Larder4Shop.h"
#include "games/larder4/TrophyRules.h"
#include "games/larder_shared/Completion.h"
#include "oldengine/lang/ResourceString.h"
#include "oldengine/sprite/AnimateSprite.h"
#include "oldengine/sprite/NewFontSprite.h"
#include "oldengine/window/ImageBase.h"

namespace larder4 {

using larder_shared::clearCompletion;
using larder_shared::setCompletion;

namespace {

// The trophy dialog's button carries this command while it presents a
// trophy of the level.
constexpr const char* kUnlockContinue = "SUContinue";
constexpr const char* kTrophyContinue = "NewTrophyContinue";

void renameCommand(sprite::DialogSprite* dialog, const char* button, const char* command)
{
    if (sprite::SpriteBase* s = dialog ? dialog->sprite(button) : nullptr)
        s->name = command;
}

} // namespace

void ShopTrophies::check()
{
    LevelOutcome outcome;
    outcome.kind = m_shop.isBlitz() ? LevelOutcome::blitz
        : m_shop.isBonusLevel()     ? LevelOutcome::bonusLevel
                                    : LevelOutcome::shopLevel;
    outcome.level = m_shop.tableLevel();
    outcome.served = m_shop.customersServed;
    outcome.total = m_shop.customersTotal;
    outcome.timeLeft = m_shop.timeLeft;
    outcome.oneHintTrophy = m_shop.oneHintTrophyShown;
    outcome.thermometerTrophy = m_shop.thermometerTrophyShown;
    ProgressRecord& r = m_shop.record();
    const int32_t k = TrophyRules::nextTrophy(r, outcome);
    if (k < 0) {
        if (m_shop.levelOver)
            m_shop.schedule(2, "reallyEndLevel");
        return;
    }
    // Marked before the dialog opens, so the next check moves on to another trophy instead of
    // finding this one again.
    r.trophies[k] = 1;
    m_shop.playSound(9);
    m_shop.paused = true;
    Larder4Canvas* c = m_shop.canvas();
    sprite::DialogSprite* dialog = c ? c->shopUnlockDialog : nullptr;
    if (!dialog) {
        // Without the dialog in the data the chain goes on at once.
        continueAfterTrophy();
        return;
    }
    renameCommand(dialog, kUnlockContinue, kTrophyContinue);
    for (const char* shown : {"TrophyTitle", "newtrophys"})
        if (sprite::SpriteBase* s = dialog->sprite(shown))
            s->setVisible(true);
    if (auto* text = dynamic_cast<sprite::NewFontSprite*>(dialog->sprite("SUText")))
        text->setText(lang::getResourceString("SUText13") + lang::getResourceString(lang::String("TROPHY_NAME_") + k));
    if (auto* pictures = dynamic_cast<sprite::AnimateSprite*>(dialog->sprite("newtrophys")))
        pictures->setFrame(k);
    // A dialog already open just gets the new text and picture; the shade and the front order stay
    // as they are.
    if (dialog->isVisible())
        return;
    if (sprite::SpriteBase* shade = m_shop.needed("blackdrop")) {
        m_shop.bringToFront(shade);
        shade->setVisible(true);
    }
    c->bringToFront(dialog->name, dialog, -1);
    dialog->setVisible(true);
}

void ShopTrophies::continueAfterTrophy()
{
    Larder4Canvas* c = m_shop.canvas();
    sprite::DialogSprite* dialog = c ? c->shopUnlockDialog : nullptr;
    renameCommand(dialog, kUnlockContinue, kUnlockContinue);
    m_shop.paused = false;
    m_shop.setChildShown("blackdrop", false);
    if (dialog)
        dialog->setVisible(false);
    // The dialog and shade are hidden by now, which check() needs: with the dialog still visible
    // it would return before raising the shade again. During play the shop simply resumes.
    if (m_shop.levelOver)
        check();
}

void ShopTrophies::flash(int32_t k)
{
    // Picture names count from 1 after a fixed zero: k 0 gives +Trophy_01, k 9 gives +Trophy_010.
    window::ImageBase* picture = window::ImageBase::newImageByName(lang::String("+Trophy_0") + (k + 1));
    if (!picture->getData()) {
        picture->release();
        return;
    }
    auto* bling = new sprite::AnimateSprite(picture, 4, 1);
    picture->release();
    m_shop.bringToFront(bling);
    // The shop holds the sprite from here on; releasing it before bringToFront would destroy it.
    bling->release();
    bling->setFrame(1);
    bling->setAlphaBalance(0);
    bling->setPosition(400, 280);
    bling->setUniformScale(0.1);
    bling->setVisible(true);
    bling->setAlphaDestination(300, 16, false);
    bling->setScaleDestination(1.3, 1.3, 16);
    setCompletion(bling, &m_shop, "TrophyBlingDone1");
}

// The flash lasts 16 + 8 + 48 = 72 steps: it swells to scale 1.3, settles at 1.0, then fades out
// while rising 200 pixels, from y 280 to 80.
bool ShopTrophies::flashStep(sprite::SpriteBase* bling, const lang::String& text)
{
    if (text.startsWith("TrophyBlingDone1")) {
        bling->setAlphaDestination(128, 8, false);
        bling->setScaleDestination(1.0, 1.0, 8);
        setCompletion(bling, &m_shop, "TrophyBlingDone2");
    } else if (text.startsWith("TrophyBlingDone2")) {
        bling->setAlphaDestination(0, 48, false);
        bling->setDestination(400, 80, 48);
        setCompletion(bling, &m_shop, "TrophyBlingDone3");
    } else if (text.startsWith("TrophyBlingDone3")) {
        clearCompletion(bling);
        bling->setVisible(false);
        // Removal comes last, since it can drop the last hold on the sprite and nothing may use it
        // afterwards.
        m_shop.removeSprite(bling);
    } else {
        return false;
    }
    return true;
}

} // namespace larder4
