// The end of the bonus game: the prize, the win recorded and the end
// dialogs.
#include "games/nookery5/rounds/SceneGameBonus.h"

#include "engine/frame/ApplicationCore.h"
#include "engine/frame/players/PlayerManager.h"
#include "engine/gui/Button.h"
#include "engine/scene/Easing.h"
#include "engine/scene/ModifierAxes.h"
#include "engine/scene/ModifierDelay.h"
#include "engine/scene/ModifierGroup.h"
#include "engine/scene/ModifierMethod.h"
#include "games/nookery5/app/Nookery5Player.h"
#include "games/nookery5/attic/SceneAttic.h"
#include "games/nookery5/dialogs/DialogMedium.h"
#include "games/nookery5/rounds/SceneGameBonusTools.h"
#include "games/nookery5/screens/ScreenServices.h"
#include "games/nookery_shared/DialogSupport.h"

namespace nookery5 {

namespace {

using bonus_tools::glide;
using bonus_tools::kFirstBonusLocation;
using bonus_tools::namedGroup;
using bonus_tools::numbered;
using bonus_tools::setButtonImage;

// One length for the prize's growth, its flight and the rest after it, so the end follows about
// 1500 ms after showPrize.
constexpr int kPrizeMs = 750;

using nookery_shared::labelText;

} // namespace

void SceneGameBonus::showPrize()
{
    // The last of several rows arriving, or a time-up that came first:
    // the prize comes once, never after the end nor once the time is up.
    if (roundOver || m_ended || clockMs <= 0)
        return;
    stopLowTimeWarning();
    clicksAccepted = false;
    clockStopped = true;
    // The win is entered before the animation starts, so the player has it whether or not the
    // prize gets to fly; endBonusRound saves it.
    recordWin();
    // Closes the check at the top against a second call and tells endBonusRound that the round was
    // won. It must be set before endBonusRound can run.
    roundOver = true;
    // With no prize to show or nothing to animate it, the round still ends properly, only without
    // the flight.
    if (!prize || !animationGroup()) {
        endBonusRound();
        return;
    }
    prize->setAlpha(1.0f);
    prize->becomeChildOf(this);
    auto show = namedGroup("Show Prize");
    // Grows the prize from the scale set in setUpItems to full size while it glides to the middle.
    show->addChild(std::make_shared<Vantor::ModifierScale>(prize.get(), prize->scaleX(), prize->scaleY(), 1.0f, 1.0f,
                                                           kPrizeMs, Vantor::Easing(Vantor::Easing::kEaseInOut)));
    auto move = glide(*prize, sceneWidth() / 2.0f, sceneHeight() / 2.0f, kPrizeMs, Vantor::Easing::kEaseInOut);
    auto hold = Vantor::ModifierDelay::create(kPrizeMs);
    hold->addChild(Vantor::createMethodModifier(this, &SceneGameBonus::endBonusRound));
    move->addChild(hold);
    show->addChild(move);
    animationGroup()->addChild(show);
}

// Changes the player in memory only; without a current player nothing is recorded and the story
// stage stays as it is.
void SceneGameBonus::recordWin()
{
    std::shared_ptr<Nookery5Player> player = currentPlayer();
    if (!player)
        return;
    // The last container's game follows the fifteenth; otherwise the game
    // is the current container's.
    if (player->isBonusRoundCompleted(15)) {
        // The current container is moved along too, so that it agrees with the game just recorded.
        player->setBonusRoundCompleted(16, true);
        player->currentContainer = 16;
    } else {
        player->setBonusRoundCompleted(player->currentContainer, true);
    }
    // The later stage is tested first, because a player who has completed 16 by the branch above
    // has completed 15 as well. The win that completes 15 gives stage 4, the next one stage 5;
    // earlier wins leave the stage alone.
    if (player->isBonusRoundCompleted(16))
        storyStage = 5;
    else if (player->isBonusRoundCompleted(15))
        storyStage = 4;
}

void SceneGameBonus::endBonusRound()
{
    if (m_ended)
        return;
    m_ended = true;
    ++endCount;
    // The old page is kept before the next line overwrites it.
    scrapbookPreviousPage = scrapbookPage;
    scrapbookPage = kFirstBonusLocation;
    // Comes after recordWin on the winning path, so the save holds the win. A lost round is saved
    // as well.
    if (Vantor::gApplication && Vantor::gApplication->playerManager())
        Vantor::gApplication->playerManager()->save();
    // roundOver is tested first, so a win is shown as a win whatever the clock says. If the round
    // was neither won nor out of time, no dialog opens.
    if (roundOver)
        openEndDialog(true);
    else if (clockMs <= 0)
        openEndDialog(false);
}

void SceneGameBonus::openEndDialog(bool won)
{
    // A copy still in hand when the time runs out is put back, so none hangs under the dialog.
    dropHeldItem();
    // The last three arguments are the commands of the centre, left and right buttons. A win
    // offers one button to the attic, a loss a replay on the left and the attic on the right; the
    // images set below must follow the same places.
    Vantor::SmartPtr<DialogMedium> dialog = won
        ? DialogMedium::open("DIALOG_MEDIUM", labelText("BONUS_WIN_HEADER"),
                             labelText(numbered("BONUS_WIN_BODY_", location, mode)), true, "BONUS_ATTIC", "", "")
        : DialogMedium::open("DIALOG_MEDIUM", labelText("BONUS_LOSE_HEADER"), labelText("BONUS_LOSE_BODY"), false, "",
                             "BONUS_REPLAY", "BONUS_ATTIC");
    // Set before the check of the dialog, so the round stands still even when no dialog could be
    // opened.
    roundPaused = true;
    if (!dialog)
        return;
    if (won) {
        setButtonImage(dialog->centerButton(), "BUTTON_ATTIC");
        if (prize && prize->image())
            DialogMedium::showKeepsakes(*dialog, prize->image(), 0);
    } else {
        setButtonImage(dialog->leftButton(), "BUTTON_REPLAY");
        setButtonImage(dialog->rightButton(), "BUTTON_ATTIC");
    }
    dialog->becomeChildOf(this);
    dialog->show();
}

} // namespace nookery5
