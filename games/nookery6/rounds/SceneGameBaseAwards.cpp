// The round's first-time tutorials, its trophies and the hint sparkle.
#include "engine/frame/ApplicationCore.h"
#include "engine/frame/data/BasicProperties.h"
#include "engine/frame/resources/ResourceManager.h"
#include "engine/scene/ModifierAlpha.h"
#include "engine/scene/ModifierDelay.h"
#include "engine/scene/ModifierFrame.h"
#include "engine/scene/ModifierGroup.h"
#include "engine/scene/ModifierMethod.h"
#include "engine/scene/Sprite.h"
#include "engine/scenes/SceneManager.h"
#include "games/nookery6/app/Nookery6Player.h"
#include "games/nookery6/dialogs/DialogMedium.h"
#include "games/nookery6/rounds/SceneGameBase.h"
#include "games/nookery6/screens/ScreenServices.h"
#include "games/nookery_shared/DialogSupport.h"
#include "games/nookery_shared/PauseSound.h"

#include <array>

namespace nookery6 {

namespace {

constexpr int kSparkleFadeInMs = 300;
constexpr int kSparkleFrameMs = 40;
constexpr int kSparkleShowMs = 3000;
constexpr int kSparkleFadeOutMs = 300;
constexpr int kSparkleStopMs = 200;
constexpr float kSparkleScale = 2.0f;

// A tutorial's dialog: its template and, for the how-to-play pages, the
// keys of its header and message (empty: the template's own texts).
struct Tutorial {
    // Also the index into the player's seenTutorial, so a new number must fit that array.
    int number;
    const char* dialogTemplate;
    const char* header;
    const char* message;
};

// Looked up by number, not by position: the last row is number 9 at index 7. Number 7, the bonus
// introduction, has no row because showTutorial builds its dialog separately.
constexpr std::array<Tutorial, 8> kTutorials{{
    {0, "DIALOG_MEDIUM", "HOW_TO_PLAY_HEADER", "HOW_TO_PLAY_TUTORIAL_BODY"},
    {1, "DIALOG_MEDIUM_HINTS", "", ""},
    {2, "DIALOG_MEDIUM_THERM", "", ""},
    {3, "DIALOG_MEDIUM_PASSPORTSTAMP", "", ""},
    {4, "DIALOG_MEDIUM_CAMERA", "", ""},
    {5, "DIALOG_MEDIUM_SUITCASES", "", ""},
    {6, "DIALOG_MEDIUM", "HOW_TO_PLAY_HEADER", "HOW_TO_PLAY_BLITZ_TUTORIAL_BODY"},
    {9, "DIALOG_MEDIUM_EXCLAMATION", "", ""},
}};

// The order in which round 1 of a standard round offers its tutorials.
constexpr std::array<int, 7> kFirstRoundTutorials{0, 1, 2, 4, 9, 5, 3};
constexpr int kBlitzTutorial = 6;
constexpr int kTrophyDelayMs = 1201;

// The game's text for the key; none for an empty key.
Vantor::UTF8String optionalText(const std::string& key) { return key.empty() ? Vantor::UTF8String() : labelText(key); }

bool seen(const Nookery6Player& player, int n) { return player.seenTutorial[static_cast<std::size_t>(n)]; }

} // namespace

// Returns the first tutorial not yet seen and changes nothing itself. showTutorial marks them, so
// repeated calls walk down the list: with 0, 1 and 2 seen the next is 4, then 9.
int SceneGameBase::nextTutorial() const
{
    std::shared_ptr<Nookery6Player> player = currentNookery6Player();
    if (!player)
        return -1;
    if (round == 1 && mode == kStandardMode) {
        for (int n : kFirstRoundTutorials)
            if (!seen(*player, n))
                return n;
        return -1;
    }
    if (mode == kBlitzMode && !seen(*player, kBlitzTutorial))
        return kBlitzTutorial;
    return -1;
}

bool SceneGameBase::showTutorial(SceneGameBase& scene, int n, bool first)
{
    // The command of the dialog's button: the opening tutorial starts play, a later one carries
    // its number, as in TUTORIAL_CONTINUE_4. The test below replaces either one when the bonus
    // round has to start next.
    std::string command = first ? "TUTORIAL_PLAY" : "TUTORIAL_CONTINUE_" + std::to_string(n);
    // The bonus introduction starts the bonus round whether or not the
    // round is still due (a replay).
    if (n == kBonusIntroTutorial
        || (bonusRoundDue() && (scene.clock <= 0 || scene.customersServed == scene.customerTarget)))
        command = "ReallyStartBonusMode";
    Vantor::SmartPtr<DialogMedium> dialog;
    if (n == kBonusIntroTutorial) {
        const int index = scene.bonusModeIndex();
        // A trip without a known bonus mode opens nothing and leaves the round unpaused; the
        // caller learns it from the false.
        if (index < 0)
            return false;
        dialog = DialogMedium::open(
            optionalText("BONUSMODE_HEADER"),
            optionalText("TEXT_BONUS_" + bonusModeNames()[static_cast<std::size_t>(index)] + "_MODE"), true, command,
            "", "", "DIALOG_MEDIUM_BONUS_INTRO");
    } else {
        const Tutorial* tutorial = nullptr;
        for (const Tutorial& entry : kTutorials)
            if (entry.number == n)
                tutorial = &entry;
        std::shared_ptr<Nookery6Player> player = currentNookery6Player();
        if (!tutorial || !player)
            return false;
        // Set before the dialog is opened, so nextTutorial moves on even if opening fails.
        player->seenTutorial[static_cast<std::size_t>(n)] = true;
        dialog = DialogMedium::open(optionalText(tutorial->header), optionalText(tutorial->message), true, command, "",
                                    "", tutorial->dialogTemplate);
    }
    if (!dialog)
        return false;
    dialog->setCenterButtonImage(defaultImage("button_play"));
    dialog->becomeChildOf(&scene);
    dialog->show();
    // Stops the clock, the idle countdown and presses while the tutorial is open.
    scene.inputPaused = true;
    // Silences the ticking and the blinking under the dialog. Clearing lowTimeWarning as well lets
    // updateTimer start the warning again once play goes on.
    if (!first && scene.lowTimeWarning) {
        scene.stopLowTimeWarning();
        scene.lowTimeWarning = false;
    }
    return true;
}

// Only chooses; awardTrophy records the win. As won trophies are skipped, calling both in turn
// works down the rows one trophy at a time. A round below its customer target gives none.
int SceneGameBase::pickTrophy() const
{
    std::shared_ptr<Nookery6Player> player = currentNookery6Player();
    if (!player || customersServed < customerTarget)
        return -1;
    auto open = [&](int t) { return !player->gotTrophy[static_cast<std::size_t>(t)]; };
    if (mode == kBlitzMode) {
        // True when each location but the current one has a best time. The current one is left
        // out, so its own entry does not matter. Locations count from 1 and blitzBestTime from 0,
        // hence the minus one.
        bool allOtherTimes = true;
        for (int location = 1; location <= Nookery6Player::kLocations; ++location)
            if (location != player->currentContainer
                && player->blitzBestTime[static_cast<std::size_t>(location - 1)] == Nookery6Player::kNoTime)
                allOtherTimes = false;
        // Row order is priority. With trophies 7, 14 and 5 open, another location still without a
        // time, a clock of 200000 and no wrong click, this gives 14, and the next call gives 5.
        // The blitz clock counts up, so below 240000 ms means under four minutes.
        const std::array<std::pair<int, bool>, 5> blitz{{{7, allOtherTimes},
                                                         {14, clock < 240000},
                                                         {5, !wrongClickMade},
                                                         {6, blitzFinishedFlag},
                                                         {13, pluralStreakFlag}}};
        for (const auto& [t, holds] : blitz)
            if (open(t) && holds)
                return t;
        return -1;
    }
    // Counts the rounds scored at exactly 15; trophy 12 needs at least 49 of them and 15 customers
    // served in this round.
    int fifteens = 0;
    for (int score : player->roundScore)
        fifteens += score == 15;
    const std::array<std::pair<int, bool>, 11> other{{
        {12, customersServed == 15 && fifteens >= 49},
        {9, player->hasFoundAllSpecialItems()},
        {0, player->isBonusRoundCompleted(15)},
        {1, earlyFindFlag},
        {2, lastCustomerPhotoFlag},
        {3, lateFindFlag},
        {4, !wrongClickMade && roundOver && customersServed == customerTarget},
        {10, tripWithoutHintFlag},
        {11, quickFindsFlag},
        {15, hintPicturesFlag},
        {16, phoneAnsweredFlag},
    }};
    int trophy = -1;
    for (const auto& [t, holds] : other)
        if (open(t) && holds) {
            // The first open row that holds wins; lower rows wait for a later call.
            trophy = t;
            break;
        }
    // The end of the whole game replaces whatever the rows above gave.
    if (open(8) && player->completedEntireGame && !player->seenEndgameVignette)
        trophy = 8;
    return trophy;
}

void SceneGameBase::awardTrophy()
{
    std::shared_ptr<Nookery6Player> player = currentNookery6Player();
    if (!player) {
        endRound();
        return;
    }
    const int trophy = pickTrophy();
    // Reached once trophy 8 has been won but the vignette has not been seen, typically on the call
    // after that trophy's dialog closes. It goes before the trophy just picked, which has not been
    // recorded yet and so stays open.
    if (player->completedEntireGame && !player->seenEndgameVignette && player->gotTrophy[8]) {
        goToVignette();
        player->seenEndgameVignette = true;
        return;
    }
    if (trophy < 0) {
        endRound();
        return;
    }
    const auto t = static_cast<std::size_t>(trophy);
    // Must be recorded before the dialog is tried: the call to itself below ends only because each
    // pass takes one trophy out of pickTrophy's choice.
    player->gotTrophy[t] = true;
    player->gotTrophyWhere[t] = player->currentContainer;
    // Trophy 0 is recorded without a dialog, and the round ends at once instead of going on to
    // further trophies.
    if (trophy == 0) {
        endRound();
        return;
    }
    const std::string n = std::to_string(trophy);
    Vantor::SmartPtr<DialogMedium> dialog = DialogMedium::openTrophy(
        optionalText("New_Trophy_Header"), optionalText("Trophy_Title_" + n), optionalText("Trophy_Description_" + n),
        "NEW_TROPHY_CLOSE", "", "", "DIALOG_MEDIUM_TROPHY");
    if (!dialog) {
        // Only the dialog's close runs this step again: without a dialog the
        // round would stand paused for good. The trophy stays won and the
        // step goes on at once, as after a close.
        awardTrophy();
        return;
    }
    // Holds the clock and presses while the trophy is shown.
    inputPaused = true;
    playRoundSound("SFX_get_trophy");
    const std::string location = std::to_string(player->currentContainer);
    dialog->placeTrophyImage(player->currentContainer,
                             {defaultImage("FRIDGE_LOCATION_BASE_" + location), defaultImage("iTrophy_" + n),
                              defaultImage("FRIDGE_LOCATION_" + location)});
    if (Vantor::Scene* current = nookery_shared::currentScene()) {
        dialog->becomeChildOf(current);
        dialog->show();
    }
}

void SceneGameBase::stopClockAndAwardTrophy()
{
    // Makes a second call harmless: without this guard two trophy steps would be queued and the
    // round could end twice. onShow clears the flag for the next round.
    if (clockStopped)
        return;
    clockStopped = true;
    playActive = false;
    if (!animationGroup())
        return;
    auto delay = Vantor::ModifierDelay::create(kTrophyDelayMs);
    delay->addChild(Vantor::createMethodModifier(this, &SceneGameBase::awardTrophy));
    animationGroup()->addChild(delay);
}

void SceneGameBase::showSparkleOnItem(Vantor::Sprite* item, Vantor::Scene* scene)
{
    // Stays at 0, 0 when there is no item. If no free point turns up, the last candidate is used,
    // so the sparkle still appears within the item's rectangle.
    Vantor::Point_t<float> point{0.0f, 0.0f};
    if (item)
        findFreePoint(*item, point);
    showSparkleAt(scene, point.x, point.y);
    if (hintSparkle)
        hintSparkle->setVisible(true);
}

void SceneGameBase::showSparkleAt(Vantor::Scene* scene, float x, float y)
{
    if (!hintSparkle || !scene || !scene->animationGroup())
        return;
    hintSparkle->setPosition(x, y);
    // Has to run before the new modifiers are added, or it would cancel them as well.
    hintSparkle->cancelAnimations();
    hintSparkle->setScale(kSparkleScale);
    hintSparkle->becomeChildOf(scene);
    std::shared_ptr<Vantor::ModifierGroup> group = Vantor::Scene::addAnimationGroup(scene, "SparkleItem");
    const float alpha = hintSparkle->color().alpha();
    group->addChild(Vantor::ModifierAlpha::create(hintSparkle.get(), alpha, 1.0f, kSparkleFadeInMs));
    group->addChild(Vantor::ModifierFrame::create(hintSparkle.get(), kSparkleFrameMs));
    // The wait starts together with the fade-in, not after it: the fade-out begins at 3000 ms, and
    // stopSparkle follows when its 300 ms are over, about 3300 ms after the start.
    auto delay = Vantor::ModifierDelay::create(kSparkleShowMs);
    auto fade = Vantor::ModifierAlpha::create(hintSparkle.get(), alpha, 0.0f, kSparkleFadeOutMs);
    fade->addChild(Vantor::createMethodModifier(this, &SceneGameBase::stopSparkle));
    delay->addChild(fade);
    group->addChild(delay);
}

void SceneGameBase::stopSparkle()
{
    if (!hintSparkle)
        return;
    // Also works in the middle of a sparkle: the running animations go first, then a short fade
    // starts from whatever alpha the sprite has now. The idle delay is reset even when there is no
    // animation group for the fade.
    hintSparkle->cancelAnimations();
    if (animationGroup())
        animationGroup()->addChild(
            Vantor::ModifierAlpha::create(hintSparkle.get(), hintSparkle->color().alpha(), 0.0f, kSparkleStopMs));
    resetIdleDelay(false);
}

} // namespace nookery6
