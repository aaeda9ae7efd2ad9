// A shop level's scheduled steps and the completion texts of its sprites.
#include "games/larder4/Larder4Shop.h"

#include "games/larder_shared/Completion.h"
#include "oldengine/lang/TextFunctions.h"
#include "oldengine/sprite/AnimateSprite.h"
#include "oldengine/sprite/ButtonMixin.h"
#include "oldengine/window/Event.h"

#include <cstdlib>
#include <cstring>

namespace larder4 {

using larder_shared::clearCompletion;
using larder_shared::completionText;
using larder_shared::setCompletion;

namespace {

// Scheduled steps whose whole effect is hiding one sprite.
struct HideStep {
    const char* label;
    const char* spriteName;
};
// handleAction walks this table and compares labels ignoring case, so a step that only hides one
// sprite needs a row here and no branch of its own. The two "dropping" labels must keep the
// spelling that the "Drop ... over falls" step passes to schedule.
constexpr HideStep kHideSteps[] = {
    {"Hide thrown fish", "thrownfish"},
    {"Hide cruise ship", "cruiseship"},
    {"Hide lightning", "alamolightning"},
    {"Hide reverse lightning", "alamolightningreverse"},
    {"Hide barrel dropping", "barreldropping"},
    {"Hide guitar dropping", "guitardropping"},
    {"Hide blimp", "blimp"},
    {"Reset far cloud", "farcloud"},
    {"Reset close cloud", "closecloud"},
};

bool startsWith(const lang::String& text, const char* prefix) { return text.startsWith(prefix); }

// The decimal number after the prefix (0 when there is none; beyond 32
// bits the largest or smallest).
int32_t numberAfter(const lang::String& text, const char* prefix)
{
    // The prefix is skipped by its length without a check, so the caller must already know that
    // the text starts with it; a shorter text would be read past its end.
    return lang::parseLong(text.c_str() + std::strlen(prefix));
}

} // namespace

using lang::withNumber;

// Scheduled steps.

void Larder4Shop::handleAction(lang::Object*, const lang::String& label)
{
    // Labels are compared ignoring case, and the first branch that matches does its work and
    // returns. A label that matches nothing falls through to the end without effect.
    auto is = [&label](const char* text) { return label.equalsIgnoreCase(text); };
    if (is("bogusClickExpiry")) {
        wrongClickExpired();
        return;
    }
    if (is("Fade license plate")) {
        collectibles.fadeLicencePlate();
        return;
    }
    if (is("Reorder all customer bubbles")) {
        // The slots are walked downwards so that slot 0's customer is brought to the front last
        // and ends up before the others. Empty slots are skipped.
        for (int32_t slot = kSlots - 1; slot >= 0; --slot)
            if (Customer* customer = customers[size_t(slot)]) {
                // The customer's completion text is dropped along with the reordering, as
                // receiveGameText does for "Add customer top of Zorder".
                clearCompletion(customer);
                bringToFront(customer);
            }
        return;
    }
    if (is("Do dino eyes")) {
        scenery.startDinoEyes();
        return;
    }
    if (is("fade dino smoke")) {
        if (sprite::SpriteBase* smoke = sprite("dinonostrilsmoke"))
            smoke->setAlphaDestination(0, 48, true);
        return;
    }
    if (is("Play firefly explosion sound")) {
        playSound(71);
        return;
    }
    if (is("Fade last frame of firefly jar explosion")) {
        if (auto* blast = dynamic_cast<sprite::AnimateSprite*>(sprite("fireflyjarexplosion"))) {
            // The animation is stopped and put on frame 30 before the fade starts, so a still
            // picture fades instead of a running one.
            blast->setPlaying(0, false);
            blast->setFrame(30);
            blast->setAlphaDestination(0, 10, true);
        }
        playSound(61);
        return;
    }
    if (is("Delay check trophies")) {
        checkTrophies();
        return;
    }
    for (const HideStep& step : kHideSteps)
        if (is(step.label)) {
            setChildShown(step.spriteName, false);
            return;
        }
    if (is("Toot cruise ship horn")) {
        playSound(84);
        return;
    }
    if (is("Scurry mouse close")) {
        // The far mouse goes before the close one appears, so the two are not seen together.
        setChildShown("mousefar", false);
        if (auto* mouse = dynamic_cast<sprite::AnimateSprite*>(sprite("mouseclose"))) {
            mouse->setFrame(0);
            mouse->setFrameRate(2, 0);
            mouse->setPlaying(1, true);
            mouse->setPosition(631, 404);
            mouse->setDestination(46, 404, 55);
            // When the run from x 631 to x 46 is over, this text comes back to receiveGameText,
            // which hides the sprite again.
            setCompletion(mouse, this, "Hide close mouse");
            mouse->setVisible(true);
        }
        return;
    }
    if (is("Drop barrel over falls") || is("Drop guitar over falls")) {
        // One of the two labels has matched, so this flag alone picks the sprites, the path and
        // the hiding step for the rest of the branch.
        const bool barrel = is("Drop barrel over falls");
        setChildShown(barrel ? "barrelfloating" : "guitarfloating", false);
        auto* falling = dynamic_cast<sprite::AnimateSprite*>(sprite(barrel ? "barreldropping" : "guitardropping"));
        // The same d times the fall and the hiding step scheduled below, so the sprite disappears
        // as it reaches the end of its path. It is drawn outside the null check because the hiding
        // step is scheduled even when the sprite is absent.
        const int32_t d = 10 + random.nextInt(5);
        if (falling) {
            // Only the guitar has its animation restarted at frame 0; the barrel is just moved.
            if (!barrel) {
                falling->setFrame(0);
                falling->setFrameRate(3, 0);
                falling->setPlaying(1, false);
            }
            falling->setPosition(barrel ? 732 : 600, barrel ? 76 : 58);
            falling->setDestination(barrel ? 646 : 564, barrel ? 180 : 200, d);
            falling->setVisible(true);
        }
        // This label comes back to handleAction after d steps and is found in kHideSteps.
        schedule(d, barrel ? "Hide barrel dropping" : "Hide guitar dropping");
        return;
    }
    if (is("Fade old faithful")) {
        if (auto* geyser = dynamic_cast<sprite::AnimateSprite*>(sprite("geiser"))) {
            // The geyser is stopped first, so it fades out on the frame it had reached.
            geyser->setPlaying(0, false);
            geyser->setColorBalance(128, 128, 128, 128);
            geyser->setAlphaDestination(0, 10, true);
        }
        return;
    }
    if (is("bogusClickLockoutExpiry")) {
        lockoutExpired();
        return;
    }
    if (is("Initialize ambients")) {
        scenery.start();
        return;
    }
    if (is("endLevel")) {
        endLevel();
        return;
    }
    if (is("reallyEndLevel")) {
        showLevelResult(false);
        return;
    }
    if (is("showNext")) {
        if (sprite::SpriteBase* next = sprite("nextbutton")) {
            next->setVisible(true);
            // A button that is being held down keeps its state, so showing it does not undo a
            // press in progress. Otherwise it starts in the up state.
            if (sprite::ButtonMixin* button = sprite::ButtonMixin::of(next);
                button && button->state != sprite::ButtonMixin::down && button->state != sprite::ButtonMixin::downHover)
                button->setState(sprite::ButtonMixin::up);
            next->setAlphaDestination(128, 6, false);
        }
        return;
    }
    if (is("enableHint")) {
        changeHints(0);
        return;
    }
    if (is("showBonusItem")) {
        // The sprite name is built from the current visit, so each visit shows its own bonus item.
        setChildShown(withNumber("bonus_", visit()), true);
        return;
    }
    if (is("doSquirrelLicenseHint")) {
        // Due 25 steps after the squirrel, it may come when the level has
        // ended: the tutorial would take the result page away, so it waits
        // for another level.
        if (!levelOver)
            intro.offerSquirrelTutorial();
        return;
    }
    if (is("magnetAlmostDone")) {
        magnet.almostDone();
        return;
    }
    // The last label needs no return, as nothing follows it.
    if (is("magnetDone"))
        magnet.done();
}

// Completion texts.

void Larder4Shop::receiveGameText(const lang::String& text, sprite::SpriteBase* sender)
{
    // The sender is the sprite whose completion text has arrived. Several branches clear that text
    // once they have acted; a branch that leaves it in place must bear getting it again.
    if (startsWith(text, "foundHint")) {
        hints.hintArrived(sender, numberAfter(text, "foundHint"));
    } else if (startsWith(text, "thermreachedlocation")) {
        // 20 is the length of "thermreachedlocation", so the slot number is read from just behind
        // it. Both numbers must change together.
        hints.thermometerArrived(sender, slotNumber(text, 20));
    } else if (text.equalsIgnoreCase("Add customer top of Zorder")) {
        bringToFront(sender);
        clearCompletion(sender);
    } else if (text.equalsIgnoreCase("Hide item explosion")) {
        // The text counts only on frame 37. On an earlier frame nothing happens and the text stays
        // set, so a later arrival can still hide the sprite.
        if (auto* blast = dynamic_cast<sprite::AnimateSprite*>(sender); blast && blast->currentFrame == 37) {
            blast->setVisible(false);
            clearCompletion(blast);
        }
    } else if (text.equalsIgnoreCase("Fade license explosion")) {
        // Same pattern with frame 30: until then the text is kept, and afterwards it is cleared so
        // that the fade is not started again.
        if (auto* blast = dynamic_cast<sprite::AnimateSprite*>(sender); blast && blast->currentFrame == 30) {
            blast->setAlphaDestination(0, 15, true);
            clearCompletion(blast);
        }
    } else if (text.equals("Firefly spotlight totally on")) {
        sender->setAlphaDestination(0, 80, true);
    } else if (text.equals("Hide far mouse")) {
        setChildShown("mousefar", false);
    } else if (text.equals("Hide close mouse")) {
        setChildShown("mouseclose", false);
    } else if (startsWith(text, "crossOut_")) {
        // The text is cleared while the sprite is still a child, and the sender is not touched
        // after its removal. The item name is what follows the nine characters of "crossOut_".
        clearCompletion(sender);
        removeSprite(sender);
        bonus.crossOutItem(text.substring(9));
    } else if (startsWith(text, "Flash Preview ") || startsWith(text, "Fade Preview ")) {
        const bool flash = startsWith(text, "Flash Preview ");
        // One digit after the prefix.
        const char d = text.c_str()[flash ? 14 : 13];
        clearCompletion(sender);
        // A flash removes its sender, while a fade leaves the sprite in place.
        if (flash)
            removeSprite(sender);
        if (flash)
            bonus.flashPreview(d >= '0' && d <= '9' ? d - '0' : -1);
        else
            bonus.fadePreview(d >= '0' && d <= '9' ? d - '0' : -1);
    } else if (text.equals("startfadeout")) {
        sender->setAlphaDestination(0, 25, false);
        setCompletion(sender, this, "itemfadeoutdone");
    } else if (startsWith(text, "initAmbientAnim")) {
        // This has the same effect as the scheduled step "Initialize ambients" in handleAction.
        scenery.start();
    } else if (startsWith(text, "TrophyBlingDone")) {
        trophies.flashStep(sender, text);
    }
}

} // namespace larder4
