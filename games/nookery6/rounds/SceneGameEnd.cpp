// The end of a round: the rating and its dialog, the trip's end, and the
// blitz result with its best time, local table and upload.
#include "engine/frame/ApplicationCore.h"
#include "engine/frame/core/Log.h"
#include "engine/frame/data/BasicProperties.h"
#include "engine/frame/lua/LuaGlobalCall.h"
#include "engine/frame/players/HighScoreManager.h"
#include "engine/frame/players/OnlineHighscoreSubmit.h"
#include "engine/frame/players/PlayerManager.h"
#include "engine/frame/resources/ResourceManager.h"
#include "engine/gui/Switch.h"
#include "engine/scene/ModifierDelay.h"
#include "engine/scene/ModifierGroup.h"
#include "engine/scene/ModifierMethod.h"
#include "games/nookery6/app/Nookery6GameSettings.h"
#include "games/nookery6/app/Nookery6Player.h"
#include "games/nookery6/app/Nookery6ScoreEntry.h"
#include "games/nookery6/dialogs/DialogMedium.h"
#include "games/nookery6/rounds/ProximitySensor.h"
#include "games/nookery6/rounds/SceneGame.h"
#include "games/nookery6/screens/BlitzTable.h"
#include "games/nookery6/screens/ScreenServices.h"
#include "games/nookery_shared/MedalBands.h"

namespace nookery6 {

namespace {

constexpr int kMapExit = 0;

// The message of the key with every "%" replaced by the number served.
Vantor::UTF8String servedText(const std::string& key, unsigned served)
{
    // Each "%" counts as the placeholder, so these texts cannot show a percent sign of their own.
    Vantor::UTF8String message = labelText(key);
    message.replaceAll("%", std::to_string(served));
    return message;
}

} // namespace

void SceneGame::onRoundOver() { stopClockAndAwardTrophy(); }

// Chooses the end dialog by mode, customers served and clock. A standard round short of its target
// gets one only when the clock has run out; other modes get one only at the target. If a bonus
// round is due, this runs twice: first for the rating, then for the vignette.
void SceneGame::endRound()
{
    savePlayers();
    const auto served = static_cast<unsigned>(customersServed);
    const auto target = static_cast<unsigned>(customerTarget);
    Vantor::SmartPtr<DialogMedium> dialog;
    const bool bonusDue = bonusRoundDue();
    if (served < target && mode == kStandardMode && clock <= 0) {
        // Reached only below the target, for instance with 12 of 15 served. No medal means the
        // round is lost, and the dialog offers a replay or the map.
        const std::optional<nookery_shared::Medal> medal = nookery_shared::medalForScore(customersServed);
        if (!medal || *medal == nookery_shared::Medal::None) {
            playRoundSound("SFX_level_fail");
            dialog = DialogMedium::open(labelText("ROUND_LOSE_HEADER"), servedText("ROUND_LOSE_BODY", served), false,
                                        "", "END_ROUND_REPLAY", "END_ROUND_GOTOMAP", "DIALOG_MEDIUM");
            if (dialog) {
                dialog->setLeftButtonImage(defaultImage("BUTTON_REPLAY"));
                dialog->setRightButtonImage(defaultImage("BUTTON_MAP"));
            }
        } else if (bonusDue && endDialogShown) {
            goToVignette();
        } else {
            endDialogShown = true;
            playRoundSound("SFX_level_complete_10");
            // No medal was ruled out above, so whatever is not bronze counts as silver here.
            const bool silver = *medal != nookery_shared::Medal::Bronze;
            const std::string rating = silver ? "SILVER" : "BRONZE";
            // With a bonus due the right button sends "DO_ENDROUNDDIALOGAGAIN" in place of the map
            // message, and the text is the one ending in "_BEFORE_BONUS".
            dialog = DialogMedium::open(
                labelText("ROUND_WIN_" + rating + "_HEADER"),
                servedText("ROUND_WIN_" + rating + "_BODY" + (bonusDue ? "_BEFORE_BONUS" : ""), served), false, "",
                "END_ROUND_REPLAY", bonusDue ? "DO_ENDROUNDDIALOGAGAIN" : "END_ROUND_GOTOMAP", "DIALOG_MEDIUM");
            if (dialog) {
                dialog->setLeftButtonImage(defaultImage("BUTTON_REPLAY"));
                dialog->setRightButtonImage(defaultImage(bonusDue ? "BUTTON_CONTINUE" : "BUTTON_MAP"));
                // Picture 0 is bronze and 1 silver; the gold dialog below uses 2.
                dialog->showPicture(silver ? 1 : 0, defaultImage("COMPLETED_STAR_OVERLAY"));
            }
        }
    } else if (served >= target && mode == kStandardMode) {
        playRoundSound("SFX_level_complete_15");
        if (bonusDue && endDialogShown) {
            goToVignette();
        } else {
            endDialogShown = true;
            // Gold has a single centre button, so unlike the other ratings it offers no replay.
            dialog =
                DialogMedium::open(labelText("ROUND_WIN_GOLD_HEADER"), labelText("ROUND_WIN_GOLD_BODY"), true,
                                   bonusDue ? "DO_ENDROUNDDIALOGAGAIN" : "END_ROUND_GOTOMAP", "", "", "DIALOG_MEDIUM");
            if (dialog) {
                dialog->setCenterButtonImage(defaultImage(bonusDue ? "BUTTON_CONTINUE" : "BUTTON_MAP"));
                dialog->showPicture(2, defaultImage("COMPLETED_STAR_OVERLAY"));
            }
        }
    } else if (served >= target) {
        std::shared_ptr<Nookery6Player> player = currentNookery6Player();
        const int n = location();
        bool record = false;
        // Locations count from 1 and the table from 0; a location of 0 has no best time and sets
        // no record.
        if (player && n) {
            // A reference, so the assignment below changes the player's own table. kNoTime marks a
            // location without a time. With a best of 90000, a clock of 85000 is a record and an
            // equal 90000 is not.
            int& best = player->blitzBestTime[static_cast<std::size_t>(n - 1)];
            record = best == Nookery6Player::kNoTime || clock < best;
            if (record)
                best = clock;
        }
        playRoundSound(record ? "SFX_Blitz_New_Record" : "SFX_level_complete_10");
        const std::string result = record ? "ROUND_WIN_BLITZ_BEST" : "ROUND_WIN_BLITZ";
        dialog = DialogMedium::open(labelText(result + "_HEADER"), labelText(result + "_BODY"), true, "END_ROUND_BLITZ",
                                    "", "", "DIALOG_MEDIUM");
    }
    if (dialog)
        showEndDialog(*dialog);
    // Location 1 runs its script whether or not a dialog was opened.
    if (roundLocation() == 1)
        Vantor::callLuaGlobal(luaGlobal("killTheMousesScene"), static_cast<Vantor::GameNode*>(this));
}

// A visible proximity cursor is put away first so that it does not stay on over the dialog, and
// the round takes no input while the dialog is up.
void SceneGame::showEndDialog(Vantor::Dialog& dialog)
{
    if (proximitySensor && proximitySensor->isVisible())
        endProximityTool();
    dialog.becomeChildOf(this);
    dialog.show();
    inputPaused = true;
}

// Leads to submitBlitzTime in each case, either directly or through the sharing question and its
// answer.
void SceneGame::endBlitzRound()
{
    std::shared_ptr<Nookery6GameSettings> settings = gameSettings();
    std::shared_ptr<Nookery6Player> player = currentNookery6Player();
    const bool online = settings && settings->getOnlineScores();
    const bool share = settings && settings->isShareOnline();
    // Read before the flag is set below; read afterwards, it would be true for each player and the
    // question would never appear.
    const bool asked = player && player->playedFirstBlitz;
    if (player)
        player->playedFirstBlitz = true;
    // The question is left for one case: online scores on, sharing off, and a player who has not
    // finished a blitz before. With sharing off the time still goes into the local table.
    if (!online || share || asked) {
        submitBlitzTime(online && share);
        return;
    }
    // Asked once per profile: whether this and later times go online.
    Vantor::SmartPtr<DialogMedium> question =
        DialogMedium::open(Vantor::UTF8String(), Vantor::UTF8String(), true, "SHARE_BLITZ_ONLINE_CONTINUE", "", "",
                           "DIALOG_MEDIUM_BLITZTIMES");
    // Without a dialog nobody can agree, so the time stays local and the round still ends.
    if (!question) {
        submitBlitzTime(false);
        return;
    }
    openDialog(question.get());
    inputPaused = true;
}

// Stores the switch's state first and then uploads by the stored setting, so a missing switch
// falls back on the earlier choice, and missing settings mean no upload.
void SceneGame::answerShareQuestion(Vantor::GameNode* sender)
{
    std::shared_ptr<Nookery6GameSettings> settings = gameSettings();
    auto* share = sender ? dynamic_cast<Vantor::Switch*>(sender->child("SWITCH_SHARE_BEST_TIMES", true)) : nullptr;
    if (!share)
        Vantor::log("SceneGame: the sharing question has no \"SWITCH_SHARE_BEST_TIMES\"; the setting stays");
    if (settings && share)
        settings->setShareOnline(share->isChecked());
    submitBlitzTime(settings && settings->isShareOnline());
}

// Enters the time in the local table, uploads it if asked and goes on to the best times screen.
// With a location of 0 both entries are skipped, but the screen still changes.
void SceneGame::submitBlitzTime(bool upload)
{
    const auto& scores = Vantor::gApplication ? Vantor::gApplication->highScoreManager() : nullptr;
    std::shared_ptr<Nookery6Player> player = currentNookery6Player();
    const int n = location();
    // The score is the time turned round, so that a faster round ranks higher: a clock that is
    // 5000 lower gives a score that is 5000 higher.
    auto entry =
        std::make_shared<Nookery6ScoreEntry>(scores ? scores->uid() : 0, player ? player->name() : Vantor::UTF8String(),
                                             Nookery6Player::kNoTime - clock, false);
    // Nothing runs the manager's queue in this game: the round starts its
    // submission itself and never waits for it.
    if (upload && scores && n)
        scores->submitOnline(Vantor::gameText("HIGHSCORE_SUBMIT_URL"), n, *entry)->start();
    if (Vantor::HighScoreTablePtr table = n ? getBlitzTable(n) : nullptr) {
        table->addEntry(entry);
        scores->save();
    }
    // Comes last, so the new entry is already in the table when the best times scene is created.
    exitToScene(kBestTimesExit);
}

} // namespace nookery6
