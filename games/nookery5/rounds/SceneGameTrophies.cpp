// The round's trophies: chosen at the end of the round, one dialog each,
// before the result.
#include "engine/frame/ApplicationCore.h"
#include "engine/frame/core/Log.h"
#include "engine/frame/data/BasicProperties.h"
#include "engine/frame/resources/ResourceManager.h"
#include "engine/scene/Sprite.h"
#include "engine/scenes/Scene.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundLookup.h"
#include "games/nookery5/app/Nookery5Player.h"
#include "games/nookery5/dialogs/DialogMedium.h"
#include "games/nookery5/rounds/SceneGame.h"
#include "games/nookery5/screens/ScreenServices.h"
#include "games/nookery5/screens/SpriteTrophy.h"
#include "games/nookery_shared/DialogSupport.h"

#include <algorithm>

namespace nookery5 {

namespace {

constexpr int kFastStoryMs = 180000;
constexpr int kFastBlitzMs = 300000;
constexpr int kPerfectScore = 15;
// Tried in this order for a round that is not a blitz; 9 and 10 are missing because chooseTrophy
// keeps them for a blitz. The order decides which trophy is given when several are due: 5 stands
// before 6, so a first round with doneCount 15 and clockMs 200000 gives 5 and leaves 6 for a later
// round.
constexpr std::array<int, 10> kStoryOrder{5, 6, 7, 8, 11, 0, 1, 2, 3, 4};

// Descends through nested tables until the elements are bool, so one call serves flat and nested
// tables alike. std::all_of is true for an empty range, so a table without rows counts as
// complete.
template <class Table>
bool allFlags(const Table& table)
{
    if constexpr (std::is_same_v<typename Table::value_type, bool>)
        return std::all_of(table.begin(), table.end(), [](bool flag) { return flag; });
    else
        return std::all_of(table.begin(), table.end(), [](const auto& row) { return allFlags(row); });
}

} // namespace

void SceneGame::playTrophySound() { playRoundSound("SFX_get_trophy"); }

// Answers true without a player and for a number outside the table as well, so that chooseTrophy
// passes such a trophy over. The range test must stay ahead of the index.
bool SceneGame::trophyFound(int trophy) const
{
    std::shared_ptr<Nookery5Player> player = currentPlayer();
    return !player || trophy < 0 || trophy >= Nookery5Player::kTrophies
        || player->trophiesFound[static_cast<std::size_t>(trophy)];
}

bool SceneGame::trophyCondition(int trophy) const
{
    std::shared_ptr<Nookery5Player> player = currentPlayer();
    if (!player)
        return false;
    switch (trophy) {
    case 0: return allFlags(player->hintsFound);
    case 1: return allFlags(player->collectablesFound);
    case 2: return allFlags(player->explodablesFound);
    case 3: return allFlags(player->thermometersFound);
    case 4: return allFlags(player->camerasFound);
    case 5: return doneCount == kPerfectScore;
    // Strictly more than 180000 on the clock: exactly 180000 does not win, just as exactly 300000
    // fails the opposite test of trophy 9.
    case 6: return doneCount == kPerfectScore && clockMs > kFastStoryMs;
    case 7: return hintStreak == 5;
    case 8: return thermometerStreak == 5;
    case 9: return clockMs < kFastBlitzMs;
    case 10:
        // The location just played counts as timed: its time is stored by
        // the result that follows.
        for (int l = 1; l <= Nookery5Player::kLocations; ++l)
            if (l != location && player->blitzTimes[static_cast<std::size_t>(l - 1)] == Nookery5Player::kNoTime)
                return false;
        return true;
    case 11:
        return doneCount == kPerfectScore
            && std::all_of(player->roundScores.begin(), player->roundScores.end(), [](const auto& scores) {
                   return std::all_of(scores.begin(), scores.end(), [](int score) { return score >= kPerfectScore; });
               });
    default: return false;
    }
}

int SceneGame::chooseTrophy() const
{
    auto wins = [&](int trophy) { return !trophyFound(trophy) && trophyCondition(trophy); };
    if (mode == kBlitzMode) {
        // A blitz short of its goal gives no trophy. The other modes have no such test, so a round
        // below its goal can still win, for instance, trophy 7 with a hintStreak of 5.
        if (doneCount < goalCount)
            return -1;
        // 10 goes first: if both are due, 9 has to wait for another blitz that meets its
        // condition.
        for (int trophy : {10, 9})
            if (wins(trophy))
                return trophy;
        return -1;
    }
    for (int trophy : kStoryOrder)
        if (wins(trophy))
            return trophy;
    return -1;
}

// Gives at most one trophy per call. endRound is called here when there is none to give or the
// dialog cannot be opened; otherwise the round stays paused behind the dialog.
void SceneGame::checkRoundTrophies()
{
    const int trophy = chooseTrophy();
    std::shared_ptr<Nookery5Player> player = currentPlayer();
    if (trophy < 0 || !player) {
        endRound();
        return;
    }
    roundPaused = true;
    // The index is within range because trophyFound refused the others. The flag is set before the
    // dialog is opened, so the trophy stays won even if opening fails.
    player->trophiesFound[static_cast<std::size_t>(trophy)] = true;
    playTrophySound();
    const std::string n = std::to_string(trophy);
    const std::string message =
        Vantor::gameText("Trophy_Title_" + n) + "\n\n" + Vantor::gameText("Trophy_Description_" + n);
    Vantor::SmartPtr<DialogMedium> dialog =
        DialogMedium::open("DIALOG_MEDIUM", Vantor::UTF8String(Vantor::gameText("New_Trophy_Header")),
                           Vantor::UTF8String(message), true, "NEW_TROPHY_CLOSE", "", "");
    if (!dialog) {
        endRound();
        return;
    }
    std::shared_ptr<Vantor::ResourceManager> manager = resources();
    const std::string pictureName = "iTrophy_" + n;
    if (manager && manager->findResource("default", pictureName)) {
        DialogMedium::showKeepsakes(*dialog, manager->getImage("default", pictureName), 0);
        if (Vantor::Sprite* picture = dialog->picture()) {
            picture->setSkewX(SpriteTrophy::TROPHY_ZOOM_SKEW_X[static_cast<std::size_t>(trophy)]);
            // The scale multiplies what the picture already has, whereas the skew replaces the old
            // value.
            picture->setScaleX(picture->scaleX() * SpriteTrophy::TROPHY_ZOOM_SCALE_X[static_cast<std::size_t>(trophy)]);
        }
    } else {
        Vantor::log("Round: no image \"%s\" in section \"default\"", pictureName.c_str());
    }
    Vantor::Scene* scene = nookery_shared::currentScene();
    dialog->becomeChildOf(scene ? scene : this);
    dialog->setObsolete(false);
    dialog->show();
}

} // namespace nookery5
