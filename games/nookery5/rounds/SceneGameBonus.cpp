/*
 * Runs one of four bonus games in which the player completes pairs of items against the clock to
 * win a prize. Setting up collects the scene's items into pairs by display name; an instructions
 * dialog then holds the round until its play command starts the music, lowers the board where
 * there is one and opens play. A click goes from onItemsClicked to the handler of the current
 * mode, which works on the pair's copies, marks the pair done and lights a star. The last pair
 * leads to showPrize, running out of time leads to onTimeUp, and both meet in endBonusRound, which
 * saves and opens the closing dialog. The flags roundPaused, clicksAccepted and clockStopped carry
 * the state between these steps, so each step must leave them right for the next.
 */
#include "games/nookery5/rounds/SceneGameBonus.h"

#include "engine/frame/ApplicationCore.h"
#include "engine/frame/core/Log.h"
#include "engine/frame/core/Rand.h"
#include "engine/frame/core/TextUtils.h"
#include "engine/frame/data/BasicProperties.h"
#include "engine/frame/players/PlayerManager.h"
#include "engine/frame/resources/ResourceManager.h"
#include "engine/frame/runtime/Message.h"
#include "engine/gui/Button.h"
#include "engine/gui/Label.h"
#include "engine/media/font/ResourceFont.h"
#include "engine/scene/Easing.h"
#include "engine/scene/ModifierAlpha.h"
#include "engine/scene/ModifierAxes.h"
#include "engine/scene/ModifierDelay.h"
#include "engine/scene/ModifierGroup.h"
#include "engine/scene/ModifierLocation.h"
#include "engine/scene/ModifierMethod.h"
#include "engine/scene/Sprite.h"
#include "games/nookery5/app/Nookery5Player.h"
#include "games/nookery5/attic/SceneAttic.h"
#include "games/nookery5/dialogs/DialogMedium.h"
#include "games/nookery5/rounds/FindableItem.h"
#include "games/nookery5/screens/ScreenServices.h"
#include "games/nookery_shared/DialogSupport.h"
#include "games/nookery_shared/ShuffleOrder.h"
#include "games/nookery_shared/StreamMode.h"

#include <algorithm>
#include <vector>

namespace nookery5 {

namespace {

// These numbers are the round's mode and also the bonusKind that setUpItems compares with it. They
// start at 1, so the tables below are read with mode - 1.
enum Game : int { kBuild = 1, kMatch = 2, kCombine = 3, kMove = 4 };

// The games' stars and goals: pairs to complete, where the first star sits
// and how far apart the stars are.
struct GameRow {
    // The goal limits the stars only; the game itself ends when every collected pair is done
    // (allPairsDone).
    int goal;
    int firstStarX;
    int starStep;
};
// One row per game in the order of the enum. Ten stars from 463 in steps of 20 end at 463 + 9 * 20
// = 643; five from 493 in steps of 30 end at 613.
constexpr GameRow kGames[] = {{10, 463, 20}, {5, 493, 30}, {5, 493, 30}, {10, 463, 20}};

// The prize's scale by bonus location (13-16) and game.
constexpr float kPrizeScale[4][4] = {
    {0.5f, 0.25f, 0.5f, 0.5f}, {0.75f, 0.75f, 0.5f, 1.0f}, {0.5f, 0.4f, 0.6f, 0.25f}, {0.25f, 0.25f, 0.75f, 0.5f}};
constexpr int kFirstBonusLocation = 13;

constexpr int kStarY = 7;
constexpr int kLitStarFrame = 5;
constexpr float kTitleX = 275.0f;
constexpr float kTitleY = 16.0f;
constexpr float kMenuX = 6.0f;
constexpr float kMenuY = 5.0f;
// Added to the place the timer label already has, unlike the title and menu positions, which are
// absolute.
constexpr float kTimerShiftX = -4.0f;
constexpr float kTimerShiftY = 4.0f;
constexpr float kLowTimeMargin = 4.0f;

constexpr int kStingerFadeMs = 100;
constexpr int kStingerDelayMs = 300;
// Counted from startGame, where the stinger begins; the looped music takes over when this delay
// has passed.
constexpr int kMusicLoopAfterMs = 9800;
constexpr int kLoopFadeMs = 500;
constexpr int kLoopDelayMs = 200;
using nookery_shared::kLoopedStream;
using nookery_shared::kPlayedOnceStream;

constexpr int kLowerPauseMs = 500;
constexpr int kLowerMs = 1500;
constexpr int kTimeUpDelayMs = 500;
// The base waits before a hint; restartHintCountdown adds a random spread of up to kHintSpreadMs
// to either one.
constexpr int kHintSoonMs = 9000;
constexpr int kHintLaterMs = 13000;
constexpr int kHintSpreadMs = 3000;

// BUILD and MOVE: the squared distance a held copy must travel to count as
// dragged, and where a first half lies on its second half.
constexpr float kDragDistanceSquared = 18.0f;
constexpr float kPutDownOffset = 2.0f;
constexpr int kFinalImageFadeMs = 500;
constexpr int kFinalImageHoldMs = 1000;
constexpr float kFinalImageFaint = 0.3f;

// MATCH: the two copies meet beside the centre, rest and fade.
constexpr float kMatchGap = 10.0f;
constexpr int kMatchGlideMs = 500;
constexpr int kMatchRestMs = 500;
constexpr int kMatchFadeMs = 500;

// COMBINE: the rows of the board and the square a copy shrinks into.
constexpr float kRowFirstX = 91.0f;
constexpr float kRowSecondX = 157.0f;
constexpr float kRowTop = 33.0f;
constexpr float kRowStep = 60.0f;
constexpr float kLabelX = 200.0f;
// The side of the square in pixels; sendToRow scales a larger copy down to fit and leaves a
// smaller one at its size.
constexpr float kCombineSize = 58.0f;
constexpr int kCombineDelayMs = 100;
constexpr int kCombineGlideMs = 500;
constexpr int kCombineRestMs = 500;

constexpr int kPrizeMs = 750;

// Names handed to scheduleStep; they come back to onPenaltyExpired when the delay is over, so both
// places must use the same text.
const char* const kTimeUpStep = "BonusTimeUp";
const char* const kMusicLoopStep = "StartMusicLoop";

// Guards the table lookups: a mode outside 1 to 4 would index before or past the rows.
bool isGame(int mode) { return mode >= kBuild && mode <= kMove; }

bool isFirstHalf(const FindableItem& item)
{
    return FindableItem::pairHalfOf(item.displayName()) == FindableItem::kFirstHalf;
}

// Null for a mode that is no bonus game; callers must test it before reading the row.
const GameRow* gameRow(int mode) { return isGame(mode) ? &kGames[mode - 1] : nullptr; }

// Builds the text keys that differ by place and game: "BONUS_UIBAR_" with location 13 and mode 2
// gives "BONUS_UIBAR_13_2".
std::string numbered(const std::string& key, int location, int mode)
{
    return key + std::to_string(location) + "_" + std::to_string(mode);
}

using nookery_shared::labelText;

// A missing manager and a missing font end alike: the name is logged and null is returned, which
// the labels are then built with.
std::shared_ptr<Vantor::Font> roundFont(const std::string& name)
{
    std::shared_ptr<Vantor::ResourceManager> manager = resources();
    std::shared_ptr<Vantor::Font> font = manager ? Vantor::getFont(*manager, "scenegame", name) : nullptr;
    if (!font)
        Vantor::log("Bonus: no font \"%s\" in section \"scenegame\"", name.c_str());
    return font;
}

// A null button or a missing picture leaves everything as it was, so callers can pass a dialog's
// button without testing it.
void setButtonImage(Vantor::Button* button, const char* image)
{
    if (button)
        if (std::shared_ptr<Vantor::Image> picture = SceneGameBase::roundImage("default", image))
            button->setImage(picture);
}

// The node's anchor moves to the point (kind 9), the node staying in place.
void anchorAt(Vantor::Sprite& sprite, const Vantor::Point_t<float>& local)
{
    Vantor::AnchorPoint anchor;
    anchor.kind = Vantor::AnchorPoint::kExplicit;
    anchor.x = local.x;
    anchor.y = local.y;
    sprite.relocateAnchorPoint(anchor);
}

std::shared_ptr<Vantor::ModifierGroup> namedGroup(const char* name)
{
    return std::make_shared<Vantor::ModifierGroup>(name, true);
}

// The start point is read here, when the modifier is made, and not when it begins to run. A node's
// anchor, parent and position must therefore be settled before this call.
std::shared_ptr<Vantor::Modifier> glide(Vantor::GameNode& node, float toX, float toY, int ms, int easing)
{
    return Vantor::ModifierLocationLine::create(&node, node.x(), node.y(), toX, toY, ms, easing);
}

} // namespace

SceneGameBonus::SceneGameBonus() = default;

SceneGameBonus::~SceneGameBonus()
{
    pairs.clear();
    heldItem = nullptr;
}

// Falls back to a scene of 800 by 600 while the node has no size, so that centring and right
// alignment still give usable positions.
float SceneGameBonus::sceneWidth() const { return width() > 0.0f ? width() : 800.0f; }

float SceneGameBonus::sceneHeight() const { return height() > 0.0f ? height() : 600.0f; }

// Location 14 in game 4 reads row 1, column 3 and gives 1.0; location 16 in game 1 reads row 3,
// column 0 and gives 0.25. Other locations or modes leave the prize at full size.
float SceneGameBonus::prizeScale(int location, int mode)
{
    const int row = location - kFirstBonusLocation;
    if (row < 0 || row >= 4 || !isGame(mode))
        return 1.0f;
    return kPrizeScale[row][mode - 1];
}

// The base call comes first so that the bonus clock set here is the one that stays, whatever the
// base chose for the mode.
void SceneGameBonus::setMode(int newMode, int newRound)
{
    SceneGameBase::setMode(newMode, newRound);
    clockMs = kBonusClockMs;
    clockCountsDown = true;
}

// The base must run first: setUpScreen moves the timer label and the warning bar that the frame
// builds there.
void SceneGameBonus::onInitialize()
{
    SceneGameBase::onInitialize();
    setUpScreen();
}

void SceneGameBonus::setUpScreen()
{
    // The bonus game offers no hints on request; its hints come from the countdown in
    // onHintCountdownExpired.
    for (const char* name : {"LABEL_NUM_HINTS", "BUTTON_HINT", "BUTTON_MOREHINTS"})
        if (Vantor::GameNode* node = child(name, true))
            node->setObsolete(true);
    auto* uibar = dynamic_cast<Vantor::Sprite*>(requiredChild(*this, "UIBAR"));
    if (uibar)
        uibar->setFrame(1);
    if (Vantor::GameNode* menuButton = requiredChild(*this, "BUTTON_MENU"))
        menuButton->setPosition(kMenuX, kMenuY);
    // A shift relative to the present place, so running setUpScreen twice would move the label
    // twice.
    if (timerLabel)
        timerLabel->setPosition(timerLabel->x() + kTimerShiftX, timerLabel->y() + kTimerShiftY);

    titleLabel =
        new Vantor::Label(kTitleX, kTitleY, 0.0f, 0.0f, Vantor::Label::kAutoWidth, roundFont("FONT_GeorgiaOrange"));
    titleLabel->setAnchorPoint(Vantor::AnchorPoint::kCenter);
    titleLabel->setAlignH(Vantor::Label::kCenter);
    titleLabel->setText(labelText(numbered("BONUS_UIBAR_", location, mode)));
    // Being placed in front of the bar needs a parent they can share; without one the title hangs
    // directly on the scene.
    if (uibar && uibar->parent())
        titleLabel->moveInFrontOf(uibar);
    else
        titleLabel->becomeChildOf(this);

    // Aligned to the right edge by the bar's own width: in a scene 800 wide, a bar of 100 starts
    // at 800 - 100 - 4 = 696.
    if (lowTimeBar)
        lowTimeBar->setPosition(sceneWidth() - lowTimeBar->width() - kLowTimeMargin, kLowTimeMargin);
    placeStars();
}

// Also sets goalCount, which lightStar checks its index against. Without this step no star could
// be lit.
void SceneGameBonus::placeStars()
{
    const GameRow* row = gameRow(mode);
    if (!row)
        return;
    goalCount = row->goal;
    Vantor::GameNode* uibar = child("UIBAR", true);
    std::shared_ptr<Vantor::Image> image = roundImage("scenegame", "UIBAR_Stars");
    // kStars is the size of starSprites and bounds the loop even if a row's goal were larger.
    for (int i = 0; i < goalCount && i < kStars; ++i) {
        Vantor::SmartPtr<Vantor::Sprite> star(
            new Vantor::Sprite(static_cast<float>(row->firstStarX + i * row->starStep), kStarY, image));
        star->setName("UIBAR_Star_" + std::to_string(i + 1));
        star->setFrame(0);
        if (uibar && uibar->parent())
            star->moveInFrontOf(uibar);
        else
            star->becomeChildOf(this);
        starSprites[static_cast<std::size_t>(i)] = star;
    }
}

// Collects what belongs to the current mode and hides the rest, since one scene holds the items of
// several games. Both loops stop at the first number that is missing or is no FindableItem, so the
// names must count up from 0 without a gap.
void SceneGameBonus::setUpItems()
{
    for (int n = 0;; ++n) {
        auto* item = dynamic_cast<FindableItem*>(child("item_" + std::to_string(n), true));
        if (!item)
            break;
        // Comes before bonusKind and the display name are read, as both the choice of game and the
        // pairing depend on them.
        item->resolveName();
        const bool inGame = item->bonusKind == mode;
        item->setVisible(inGame);
        if (inGame)
            addToPairs(*item);
    }
    for (int n = 0;; ++n) {
        auto* pocket = dynamic_cast<FindableItem*>(child("pocket_" + std::to_string(n), true));
        if (!pocket)
            break;
        pocket->resolveName();
        const bool inGame = pocket->bonusKind == mode;
        pocket->setVisible(inGame);
        if (!inGame)
            continue;
        const Vantor::UTF8String& image = pocket->imageName();
        // The image name decides a pocket's role, tested in this order: a name with both "prize"
        // and "screen" is the prize. If two pockets have the same role, the later one replaces the
        // earlier.
        if (image.indexOf("prize") >= 0) {
            prize = pocket;
            // The centre anchor makes the scaling, and later the glide in showPrize, refer to the
            // middle of the picture.
            prize->relocateAnchorPoint(Vantor::AnchorPoint::kCenter);
            prize->setScale(prizeScale(location, mode));
        } else if (image.indexOf("screen") >= 0) {
            board = pocket;
        } else if (image.indexOf("final image") >= 0) {
            finalImage = pocket;
            // The same value that putDown's closing fade starts from, so the image does not jump
            // when BUILD is finished.
            finalImage->setAlpha(kFinalImageFaint);
        }
    }
    if (mode == kBuild) {
        // In BUILD the targets and the final image stay hidden until revealBuild, when the board
        // has come down.
        setSecondHalvesVisible(false);
        if (finalImage)
            finalImage->setVisible(false);
        // Raised by its own height; lowerBoard adds the height back. A board at y 20 and 400 high
        // waits at -380 and returns to 20.
        if (board)
            board->setY(board->y() - board->height());
    } else if (mode == kCombine) {
        // Needs the pairs and the board from the loops above. The labels are children of the board
        // and so travel down with it.
        makeCombineLabels();
        if (board)
            board->setY(board->y() - board->height());
    }
    // The data must give what the game uses; a missing piece is skipped.
    if (isGame(mode) && !prize)
        Vantor::log("%s: mode %d has no prize; the game ends without one", name().c_str(), mode);
    if ((mode == kBuild || mode == kCombine) && !board)
        Vantor::log("%s: mode %d has no board", name().c_str(), mode);
    if (mode == kBuild && !finalImage)
        Vantor::log("%s: BUILD has no final image", name().c_str());
}

// One label per pair, in the order the pairs were collected. The text is the pair's key without
// "COMBINE ", and sendToRow finds a copy's row by looking for that text in its display name, so
// changing the wording here would break the rows.
void SceneGameBonus::makeCombineLabels()
{
    if (!board)
        return;
    if (pairs.size() > static_cast<std::size_t>(kCombineRows))
        Vantor::log("%s: %zu pairs; only %d get a row", name().c_str(), pairs.size(), kCombineRows);
    std::shared_ptr<Vantor::Font> font = roundFont("FONT_Chalk");
    for (std::size_t i = 0; i < pairs.size() && i < combineLabels.size(); ++i) {
        const Vantor::SmartPtr<FindableItem>& first = pairs[i]->firstHalf;
        std::string text = first ? BonusItemPair::keyOf(*first).str() : std::string();
        Vantor::replaceAll("COMBINE ", text, "");
        // Positions are relative to the board: the third label (i = 2) lies at y 33 + 2 * 60 =
        // 153.
        Vantor::SmartPtr<Vantor::Label> label(new Vantor::Label(kLabelX, kRowTop + kRowStep * static_cast<float>(i),
                                                                0.0f, 0.0f, Vantor::Label::kAutoWidth, font));
        label->setText(Vantor::UTF8String(text));
        label->becomeChildOf(board.get());
        combineLabels[i] = label;
    }
}

void SceneGameBonus::onActivated()
{
    SceneGameBase::onActivated();
    showInstructions();
}

// Holds the round with roundPaused until the dialog's button sends BONUS_INSTRUCTIONS_PLAY, which
// handleMessage turns into startGame. The pause is lifted in beginPlay, not by the click itself,
// so the clock does not run while the board is still coming down.
void SceneGameBonus::showInstructions()
{
    Vantor::SmartPtr<DialogMedium> dialog = DialogMedium::open(
        "DIALOG_MEDIUM", labelText("BONUS_ROUND_HEADER"), labelText(numbered("BONUS_INSTRUCTIONS_", location, mode)),
        true, "BONUS_INSTRUCTIONS_PLAY", "", "");
    roundPaused = true;
    if (!dialog) {
        // Without its dialog the game could never begin.
        startGame();
        return;
    }
    setButtonImage(dialog->centerButton(), "button_play");
    dialog->becomeChildOf(this);
    dialog->show();
}

// Takes the commands of the instructions and closing dialogs and passes the others to the frame,
// which knows the menu's.
void SceneGameBonus::handleMessage(const std::string& command, Vantor::GameNode* sender)
{
    if (command == "BONUS_REPLAY")
        replayRound();
    else if (command == "BONUS_ATTIC")
        exitToScene(kToAttic);
    else if (command == "BONUS_INSTRUCTIONS_PLAY")
        startGame();
    else
        SceneGameBase::handleMessage(command, sender);
}

// BUILD and COMBINE first lower their board and open play through a callback; MATCH and MOVE have
// no such wait and open play at once.
void SceneGameBonus::startGame()
{
    crossfadeMusic("Sound_Stinger_Bonus_" + std::to_string(mode), kStingerFadeMs, kStingerFadeMs, kStingerDelayMs,
                   kPlayedOnceStream, 1.0f);
    scheduleStep(kMusicLoopAfterMs, kMusicLoopStep);
    switch (mode) {
    case kBuild: lowerBoard(&SceneGameBonus::revealBuild); break;
    case kCombine: lowerBoard(&SceneGameBonus::beginPlay); break;
    case kMatch:
    case kMove: beginPlay(); break;
    default: Vantor::log("%s: mode %d is no bonus game; play never begins", name().c_str(), mode); break;
    }
}

// Calls the given method when the board is down: after 500 + 1500 = 2000 ms in COMBINE, and after
// a further 500 ms of rest in BUILD. Without a board or an animation group nothing could trigger
// the callback later, so it is called at once.
void SceneGameBonus::lowerBoard(void (SceneGameBonus::*then)())
{
    if (!board || !animationGroup()) {
        (this->*then)();
        return;
    }
    auto lower = namedGroup("Screen Lower");
    auto pause = Vantor::ModifierDelay::create(kLowerPauseMs);
    // The target is the present y plus the height, which undoes the raise made in setUpItems.
    auto move = glide(*board, board->x(), board->y() + board->height(), kLowerMs, Vantor::Easing::kLinear);
    pause->addChild(move);
    if (mode == kBuild) {
        auto rest = Vantor::ModifierDelay::create(kLowerPauseMs);
        rest->addChild(Vantor::createMethodModifier(this, then));
        move->addChild(rest);
    } else {
        move->addChild(Vantor::createMethodModifier(this, then));
    }
    lower->addChild(pause);
    animationGroup()->addChild(lower);
}

// The second halves must be visible before play opens, because releaseHeldItem accepts a drop only
// on a visible one.
void SceneGameBonus::revealBuild()
{
    if (finalImage)
        finalImage->setVisible(true);
    setSecondHalvesVisible(true);
    beginPlay();
}

// The single place where play opens. All three flags are needed: a click counts only while the
// round is not paused, accepts clicks and has its clock running.
void SceneGameBonus::beginPlay()
{
    roundPaused = false;
    clicksAccepted = true;
    clockStopped = false;
}

void SceneGameBonus::onPenaltyExpired(const std::string& step)
{
    if (step == kMusicLoopStep)
        // Looped: the stinger before it plays once.
        crossfadeMusic("Music_Bonus", kLoopFadeMs, kLoopFadeMs, kLoopDelayMs, kLoopedStream, 1.0f);
    else if (step == kTimeUpStep)
        endBonusRound();
    else
        SceneGameBase::onPenaltyExpired(step);
}

// Looks at the front entry only, so a click on overlapping items acts on one of them. Types 0 and
// 1 count as wrong clicks, the requested type goes to the game, and others have no effect.
void SceneGameBonus::onItemsClicked(const Vantor::MouseMessageData& at)
{
    if (roundOver || clickedItems.empty())
        return;
    Vantor::SmartPtr<FindableItem> item = clickedItems.front();
    if (item->itemType == 0 || item->itemType == 1)
        onWrongClick();
    else if (item->itemType == FindableItem::kRequestedType)
        deliverFoundItem(*item, at);
}

void SceneGameBonus::deliverFoundItem(FindableItem& item, const Vantor::MouseMessageData& at)
{
    switch (mode) {
    case kBuild:
    case kMove: buildOrMoveClick(item, at); break;
    case kMatch: matchClick(item); break;
    case kCombine: combineClick(item); break;
    default: break;
    }
}

// Sets 9000 or 13000 ms plus the spread: a spread of 1200 gives 10200 or 14200. Without the
// application's random source the spread is 0.
void SceneGameBonus::restartHintCountdown(bool soon)
{
    int spread = 0;
    if (Vantor::gApplication && Vantor::gApplication->random())
        spread = Vantor::gApplication->random()->nextInt(0, kHintSpreadMs);
    hintCountdownMs = (soon ? kHintSoonMs : kHintLaterMs) + spread;
}

void SceneGameBonus::onHintCountdownExpired()
{
    // Restarted before the search, so the hints go on even when this round of the countdown finds
    // nothing to show.
    restartHintCountdown(true);
    std::vector<FindableItem*> candidates;
    for (const auto& pair : pairs) {
        if (pair->done)
            continue;
        // A half whose copy is already out is no candidate. In BUILD and MOVE only first halves
        // qualify, since a game there starts by picking one up; MATCH and COMBINE take either
        // half.
        if (pair->firstHalf && !pair->firstCopy)
            candidates.push_back(pair->firstHalf.get());
        if ((mode == kMatch || mode == kCombine) && pair->secondHalf && !pair->secondCopy)
            candidates.push_back(pair->secondHalf.get());
    }
    if (candidates.empty())
        return;
    // Shuffling and taking the front entry is the random choice.
    nookery_shared::shuffleEntries(candidates);
    showHintSparkle(*candidates.front());
}

void SceneGameBonus::onWrongClick()
{
    SceneGameBase::onWrongClick();
    // In these two games a wrong click also costs the held copy, which goes back to its place.
    if (mode == kBuild || mode == kMove)
        dropHeldItem();
}

void SceneGameBonus::onTimeUp()
{
    // A stopped clock means the game is already decided or the time-up is already under way;
    // without this test a second step could be scheduled.
    if (clockStopped)
        return;
    clockStopped = true;
    // Clicks end now, while the closing dialog waits 500 ms; endBonusRound then finds clockMs used
    // up and roundOver unset, and treats the game as lost.
    clicksAccepted = false;
    scheduleStep(kTimeUpDelayMs, kTimeUpStep);
}

bool SceneGameBonus::onMouseMove(const Vantor::MouseMessageData& at)
{
    SceneGameBase::onMouseMove(at);
    // The held copy follows the pointer in BUILD and MOVE but stays put while a dialog pauses the
    // round.
    if ((mode == kBuild || mode == kMove) && !roundPaused)
        dragHeldItem(at);
    return false;
}

bool SceneGameBonus::onLeftUp(const Vantor::MouseMessageData& at)
{
    SceneGameBase::onLeftUp(at);
    // The end of a drag; releaseHeldItem itself decides whether the movement was long enough to be
    // one.
    if ((mode == kBuild || mode == kMove) && !roundPaused)
        releaseHeldItem(at);
    return false;
}

// ---- Pairs ----

BonusItemPair* SceneGameBonus::pairOf(FindableItem& item) const
{
    // Both halves of a pair, and their copies, lead to the same pair through the key taken from
    // the item. Null means the item is no half or its key matches no collected pair.
    if (FindableItem::pairHalfOf(item.getDisplayName()) == FindableItem::kNoHalf)
        return nullptr;
    const Vantor::UTF8String key = BonusItemPair::keyOf(item);
    for (const auto& pair : pairs)
        if (pair->matches(key))
            return pair.get();
    return nullptr;
}

// Whichever half comes first creates the pair and the other joins it. The order of pairs follows
// the item numbers, and in COMBINE this order gives the rows.
void SceneGameBonus::addToPairs(FindableItem& item)
{
    if (FindableItem::pairHalfOf(item.getDisplayName()) == FindableItem::kNoHalf) {
        Vantor::log("%s: %s \"%s\" is no half of a pair; it joins none", name().c_str(), item.name().c_str(),
                    item.displayName().c_str());
        return;
    }
    if (BonusItemPair* pair = pairOf(item)) {
        pair->assign(item);
        return;
    }
    Vantor::SmartPtr<BonusItemPair> pair(new BonusItemPair());
    pair->assign(item);
    pairs.push_back(pair);
}

// Clears the copies of all pairs, not just the current one, so afterwards no half is held or open.
void SceneGameBonus::removeCopies()
{
    for (const auto& pair : pairs) {
        pair->showFirstCopy(false);
        pair->showSecondCopy(false);
    }
}

void SceneGameBonus::setSecondHalvesVisible(bool visible)
{
    for (const auto& pair : pairs)
        if (pair->secondHalf)
            pair->secondHalf->setVisible(visible);
}

bool SceneGameBonus::allPairsDone() const
{
    // An empty list would count as done too; the callers ask only after a click has reached a
    // pair.
    return std::all_of(pairs.begin(), pairs.end(), [](const auto& pair) { return pair->done; });
}

// The index counts from 0, as the pairs are completed: the third completed pair passes 2 and
// lights "UIBAR_Star_3". A pair beyond the goal is logged and lights nothing, but still counts as
// done.
void SceneGameBonus::lightStar(int index)
{
    if (index < 0 || index >= goalCount || index >= kStars || !starSprites[static_cast<std::size_t>(index)]) {
        Vantor::log("%s: pair %d has no star to light", name().c_str(), index + 1);
        return;
    }
    starSprites[static_cast<std::size_t>(index)]->setFrame(kLitStarFrame);
}

// May return null when the pair yields no copy, so callers must test the result before using it.
FindableItem* SceneGameBonus::showCopyOf(BonusItemPair& pair, const FindableItem& item)
{
    const bool first = isFirstHalf(item);
    if (first)
        pair.showFirstCopy(true);
    else
        pair.showSecondCopy(true);
    FindableItem* copy = first ? pair.firstCopy.get() : pair.secondCopy.get();
    if (copy)
        copy->highlighted = true;
    return copy;
}

// ---- BUILD and MOVE ----

void SceneGameBonus::buildOrMoveClick(FindableItem& item, const Vantor::MouseMessageData& at)
{
    if (item.isCopy)
        return;
    BonusItemPair* pair = pairOf(item);
    if (!pair) {
        Vantor::log("%s: %s belongs to no pair; the click does nothing", name().c_str(), item.name().c_str());
        return;
    }
    if (pair->done)
        return;
    // Reset for any half of an unfinished pair, even when the click turns out to be a mismatch
    // below.
    penalty.wrongClicks = 0;
    const bool firstHalf = isFirstHalf(item);
    // True for any first half, and for a second half whose partner is not the one being held.
    if (firstHalf || !pair->firstCopy) {
        // Must be read before dropHeldItem, which clears heldItem.
        const bool wasHolding = heldItem != nullptr;
        dropHeldItem();
        if (wasHolding || !firstHalf) {
            playRoundSound("SFX_UI_cursor_neg");
            return;
        }
        playRoundSound("SFX_UI_pickupitem_bonus");
        pair->showFirstCopy(true);
        FindableItem* copy = pair->firstCopy.get();
        if (!copy)
            return;
        copy->highlighted = true;
        // The copy lies under the pointer, so it has to let the next click through to the second
        // half beneath it.
        copy->ignoresClicks = true;
        item.setVisible(false);
        heldItem = copy;
        // The anchor moves to the grabbed spot; dragHeldItem can then set the position to the
        // pointer without the copy jumping.
        anchorAt(*copy, copy->globalToLocal(Vantor::Point_t<float>{at.x, at.y}));
        pressPoint = Vantor::Point_t<float>{at.x, at.y};
        return;
    }
    putDown(*pair);
}

// Completes a pair for both the click and the drag. The original first half is laid on the second
// and shown in its place, and the copy is removed.
void SceneGameBonus::putDown(BonusItemPair& pair)
{
    playRoundSound("SFX_UI_putdownitem_bonus");
    hideHintSparkle();
    pair.done = true;
    // The old count is the star's index and the increment follows: with two pairs done, star 2 is
    // lit and doneCount becomes 3.
    lightStar(doneCount++);
    if (pair.firstHalf && pair.secondHalf) {
        // A second half at 300, 200 puts the first half at 302, 202.
        pair.firstHalf->setPosition(pair.secondHalf->x() + kPutDownOffset, pair.secondHalf->y() + kPutDownOffset);
        pair.firstHalf->setVisible(true);
        pair.firstHalf->setAlpha(1.0f);
        pair.secondHalf->setVisible(false);
    }
    dropHeldItem();
    if (!allPairsDone())
        return;
    // The game is decided: the clock stops here, not when the prize comes.
    clockStopped = true;
    clicksAccepted = false;
    // Only BUILD has a picture to finish: it fades to full in 500 ms and holds for 1000 ms before
    // the prize comes. MOVE goes straight to the prize.
    if (mode == kBuild && finalImage && animationGroup()) {
        auto finished = namedGroup("BuildIt Finished");
        auto fade = Vantor::ModifierAlpha::create(finalImage.get(), kFinalImageFaint, 1.0f, kFinalImageFadeMs);
        auto hold = Vantor::ModifierDelay::create(kFinalImageHoldMs);
        hold->addChild(Vantor::createMethodModifier(this, &SceneGameBonus::showPrize));
        fade->addChild(hold);
        finished->addChild(fade);
        animationGroup()->addChild(finished);
    } else {
        showPrize();
    }
}

void SceneGameBonus::dragHeldItem(const Vantor::MouseMessageData& at)
{
    if (!heldItem)
        return;
    heldItem->setPosition(at.x, at.y);
    const float dx = at.x - pressPoint.x;
    const float dy = at.y - pressPoint.y;
    // The squares are compared, so no root is needed: a move of 3, 3 gives 18 and is no drag yet,
    // while 4, 2 gives 20 and is. Once set, the flag stays until the copy is dropped, even if the
    // pointer returns.
    if (!dragged && dx * dx + dy * dy > kDragDistanceSquared)
        dragged = true;
}

void SceneGameBonus::releaseHeldItem(const Vantor::MouseMessageData& at)
{
    // A release without a drag leaves the copy in hand, which is what makes the click-and-click
    // way work.
    if (!heldItem || !dragged)
        return;
    BonusItemPair* pair = pairOf(*heldItem);
    if (pair && pair->secondHalf && pair->secondHalf->isVisible()
        && pair->secondHalf->isInside(Vantor::Point_t<float>{at.x, at.y})) {
        putDown(*pair);
        return;
    }
    playRoundSound("SFX_UI_cursor_neg");
    dropHeldItem();
}

// Also works with nothing held, when it just clears the copies; openEndDialog relies on that in
// every mode. The pair has to be found before heldItem is cleared, or the hidden original could
// not be shown again.
void SceneGameBonus::dropHeldItem()
{
    if (heldItem)
        if (BonusItemPair* pair = pairOf(*heldItem))
            if (pair->firstHalf)
                pair->firstHalf->setVisible(true);
    removeCopies();
    heldItem = nullptr;
    dragged = false;
}

// ---- MATCH ----

void SceneGameBonus::matchClick(FindableItem& item)
{
    BonusItemPair* pair = pairOf(item);
    if (!pair) {
        Vantor::log("%s: %s belongs to no pair; the click does nothing", name().c_str(), item.name().c_str());
        return;
    }
    penalty.wrongClicks = 0;
    hideHintSparkle();
    const bool first = isFirstHalf(item);
    if ((first && pair->secondCopy) || (!first && pair->firstCopy)) {
        matchMade(*pair);
        return;
    }
    removeCopies();
    // A click on the open copy just closes it. The item can still be read after removeCopies
    // because onItemsClicked holds its own SmartPtr to it.
    if (item.isCopy)
        return;
    playRoundSound("SFX_UI_pickupitem_bonus");
    showCopyOf(*pair, item);
}

void SceneGameBonus::matchMade(BonusItemPair& pair)
{
    // Clicks stay off until finishMatch. That method lights star doneCount - 1, which would be the
    // wrong star if another match were counted in between.
    clicksAccepted = false;
    playRoundSound("SFX_UI_putdownitem_bonus");
    pair.done = true;
    ++doneCount;
    // The clock stops with the last match, not at the end of its animation, so the time cannot run
    // out while the copies are moving.
    if (allPairsDone())
        clockStopped = true;
    if (pair.firstHalf && !pair.firstCopy)
        showCopyOf(pair, *pair.firstHalf);
    if (pair.secondHalf && !pair.secondCopy)
        showCopyOf(pair, *pair.secondHalf);
    for (const Vantor::SmartPtr<FindableItem>& half : {pair.firstHalf, pair.secondHalf})
        if (half)
            half->setVisible(false);
    Vantor::SmartPtr<FindableItem> first = pair.firstCopy;
    Vantor::SmartPtr<FindableItem> second = pair.secondCopy;
    // With nothing to animate, the match is finished at once, as otherwise the clicks would stay
    // off.
    if (!first || !second || !animationGroup()) {
        finishMatch(Vantor::SmartPtr<BonusItemPair>(&pair));
        return;
    }
    // Anchored at its right edge and the other at its left, the copies meet side by side: in a
    // scene 800 by 600 the edges stop at 390 and 410, at height 300. This must come before the
    // glides, which read the present position.
    first->relocateAnchorPoint(Vantor::AnchorPoint::kRight);
    second->relocateAnchorPoint(Vantor::AnchorPoint::kLeft);
    const float midX = sceneWidth() / 2.0f;
    const float midY = sceneHeight() / 2.0f;
    auto made = namedGroup("DoMatchMade");
    made->addChild(glide(*first, midX - kMatchGap, midY, kMatchGlideMs, Vantor::Easing::kEaseInOut));
    auto secondGlide = glide(*second, midX + kMatchGap, midY, kMatchGlideMs, Vantor::Easing::kEaseInOut);
    // Timeline: 500 ms of glide, 500 ms of rest, then both copies fade together for 500 ms and
    // finishMatch is called.
    auto rest = Vantor::ModifierDelay::create(kMatchRestMs);
    rest->addChild(Vantor::ModifierAlpha::create(first.get(), 1.0f, 0.0f, kMatchFadeMs));
    auto secondFade = Vantor::ModifierAlpha::create(second.get(), 1.0f, 0.0f, kMatchFadeMs);
    // The callback carries a SmartPtr, which keeps the pair alive until the animation has ended.
    secondFade->addChild(Vantor::createMethodModifier<SceneGameBonus, const Vantor::SmartPtr<BonusItemPair>&>(
        this, &SceneGameBonus::finishMatch, Vantor::SmartPtr<BonusItemPair>(&pair)));
    rest->addChild(secondFade);
    secondGlide->addChild(rest);
    made->addChild(secondGlide);
    animationGroup()->addChild(made);
}

void SceneGameBonus::finishMatch(const Vantor::SmartPtr<BonusItemPair>& pair)
{
    lightStar(doneCount - 1);
    removeCopies();
    if (pair) {
        for (const Vantor::SmartPtr<FindableItem>& half : {pair->firstHalf, pair->secondHalf})
            if (half)
                half->setVisible(false);
    }
    // A match that ends after the clock ran out opens nothing again.
    clicksAccepted = clockMs > 0;
    // After the last pair showPrize turns the clicks off again, so the line above does not reopen
    // a finished game.
    if (allPairsDone())
        showPrize();
}

// ---- COMBINE ----

void SceneGameBonus::combineClick(FindableItem& item)
{
    if (item.isCopy)
        return;
    penalty.wrongClicks = 0;
    item.found = true;
    hideHintSparkle();
    BonusItemPair* pair = pairOf(item);
    if (!pair) {
        Vantor::log("%s: %s belongs to no pair; the click does nothing", name().c_str(), item.name().c_str());
        return;
    }
    const bool first = isFirstHalf(item);
    // This half is already on the board or on its way, so it must not be sent or counted again.
    if ((first && pair->firstCopy) || (!first && pair->secondCopy))
        return;
    FindableItem* copy = showCopyOf(*pair, item);
    item.setVisible(false);
    if (copy)
        sendToRow(*copy, first);
    if (pair->firstCopy && pair->secondCopy) {
        playRoundSound("SFX_UI_putdownitem_bonus");
        pair->done = true;
        lightStar(doneCount++);
        if (allPairsDone()) {
            // Only the clock and the clicks stop here; the prize waits for showPrizeWhenAllDone at
            // the end of a flight.
            clockStopped = true;
            clicksAccepted = false;
        }
    } else {
        playRoundSound("SFX_UI_pickupitem_bonus");
    }
}

// Sends a copy to the row whose label text occurs in its display name, first halves to the left
// column and second halves to the right. With the board at 100, 0 and row 2, the targets are 191,
// 153 and 257, 153.
void SceneGameBonus::sendToRow(FindableItem& copy, bool firstHalf)
{
    copy.relocateAnchorPoint(Vantor::AnchorPoint::kCenter);
    // Starts as the row just below the last one, where a copy without a matching label ends up.
    int row = kCombineRows;
    const Vantor::UTF8String name = copy.getDisplayName();
    for (int i = 0; i < kCombineRows; ++i) {
        const Vantor::SmartPtr<Vantor::Label>& label = combineLabels[static_cast<std::size_t>(i)];
        if (label && name.indexOf(label->text()) >= 0) {
            row = i;
            break;
        }
    }
    // A side of 116 gives 58 / 116 = 0.5; a side of 40 would give 1.45 and is held to 1, so
    // nothing is enlarged. A size of 0 counts as 1 instead of dividing by it.
    auto fit = [](float size) { return std::clamp(size > 0.0f ? kCombineSize / size : 1.0f, 0.01f, 1.0f); };
    // The longer side decides, which keeps the proportions: 116 by 232 is scaled by 0.25.
    const float scale = std::min(fit(copy.height()), fit(copy.width()));
    const float boardX = board ? board->x() : 0.0f;
    const float boardY = board ? board->y() : 0.0f;
    const float toX = boardX + (firstHalf ? kRowFirstX : kRowSecondX);
    const float toY = boardY + kRowTop + kRowStep * static_cast<float>(row);
    if (!animationGroup()) {
        copy.setPosition(toX, toY);
        copy.setScale(scale);
        showPrizeWhenAllDone();
        return;
    }
    auto move = namedGroup("MoveAndScaleCombineItem");
    auto wait = Vantor::ModifierDelay::create(kCombineDelayMs);
    // Glide and shrink are both children of the wait, so they run together for 500 ms after the
    // first 100 ms.
    wait->addChild(glide(copy, toX, toY, kCombineGlideMs, Vantor::Easing::kEaseInOut));
    auto shrink = std::make_shared<Vantor::ModifierScale>(&copy, 1.0f, 1.0f, scale, scale, kCombineGlideMs,
                                                          Vantor::Easing(Vantor::Easing::kEaseInOut));
    auto rest = Vantor::ModifierDelay::create(kCombineRestMs);
    rest->addChild(Vantor::createMethodModifier(this, &SceneGameBonus::showPrizeWhenAllDone));
    shrink->addChild(rest);
    wait->addChild(shrink);
    move->addChild(wait);
    animationGroup()->addChild(move);
}

// Called at the end of each flight. It does nothing while pairs are open, and showPrize ignores
// repeated calls from flights that end later.
void SceneGameBonus::showPrizeWhenAllDone()
{
    if (allPairsDone())
        showPrize();
}

// ---- The end ----

void SceneGameBonus::showPrize()
{
    // The last of several rows arriving, or a time-up that came first:
    // the prize comes once, never after the end nor once the time is up.
    if (roundOver || m_ended || clockMs <= 0)
        return;
    stopLowTimeWarning();
    clicksAccepted = false;
    clockStopped = true;
    // Recorded before the animation; the saving follows in endBonusRound.
    recordWin();
    // From here on endBonusRound takes the game as won, and further clicks and calls of showPrize
    // are ignored.
    roundOver = true;
    if (!prize || !animationGroup()) {
        endBonusRound();
        return;
    }
    prize->setAlpha(1.0f);
    // Made a child of the scene before the glide is built, so that its start and its target, the
    // scene's centre, are in the same coordinates.
    prize->becomeChildOf(this);
    auto show = namedGroup("Show Prize");
    show->addChild(std::make_shared<Vantor::ModifierScale>(prize.get(), prize->scaleX(), prize->scaleY(), 1.0f, 1.0f,
                                                           kPrizeMs, Vantor::Easing(Vantor::Easing::kEaseInOut)));
    auto move = glide(*prize, sceneWidth() / 2.0f, sceneHeight() / 2.0f, kPrizeMs, Vantor::Easing::kEaseInOut);
    // 750 ms of growing and moving, then 750 ms at rest before the dialog opens.
    auto hold = Vantor::ModifierDelay::create(kPrizeMs);
    hold->addChild(Vantor::createMethodModifier(this, &SceneGameBonus::endBonusRound));
    move->addChild(hold);
    show->addChild(move);
    animationGroup()->addChild(show);
}

// Marks the win in the player's progress; without a current player nothing is recorded. With
// container 7 current and 15 not completed, 7 is marked; once 15 is completed, the next win marks
// 16 and makes it the current container.
void SceneGameBonus::recordWin()
{
    std::shared_ptr<Nookery5Player> player = currentPlayer();
    if (!player)
        return;
    // The last container's game follows the fifteenth; otherwise the game
    // is the current container's.
    if (player->isBonusRoundCompleted(15)) {
        player->setBonusRoundCompleted(16, true);
        player->currentContainer = 16;
    } else {
        player->setBonusRoundCompleted(player->currentContainer, true);
    }
    // The sixteenth is tested first because the fifteenth is completed by then too and would give
    // the lower stage.
    if (player->isBonusRoundCompleted(16))
        storyStage = 5;
    else if (player->isBonusRoundCompleted(15))
        storyStage = 4;
}

// Reached from the prize's animation and from the delayed time-up step; m_ended lets just the
// first of them through, so the game is saved and the dialog opened once.
void SceneGameBonus::endBonusRound()
{
    if (m_ended)
        return;
    m_ended = true;
    ++endCount;
    scrapbookPreviousPage = scrapbookPage;
    scrapbookPage = kFirstBonusLocation;
    // Writes the progress that recordWin changed in memory.
    if (Vantor::gApplication && Vantor::gApplication->playerManager())
        Vantor::gApplication->playerManager()->save();
    // roundOver is set by showPrize alone in this code's course of a win, so it is asked before
    // the clock.
    if (roundOver)
        openEndDialog(true);
    else if (clockMs <= 0)
        openEndDialog(false);
}

void SceneGameBonus::openEndDialog(bool won)
{
    // The time can run out with a copy in hand or open; it is put away before the dialog covers
    // the field.
    dropHeldItem();
    Vantor::SmartPtr<DialogMedium> dialog = won
        ? DialogMedium::open("DIALOG_MEDIUM", labelText("BONUS_WIN_HEADER"),
                             labelText(numbered("BONUS_WIN_BODY_", location, mode)), true, "BONUS_ATTIC", "", "")
        : DialogMedium::open("DIALOG_MEDIUM", labelText("BONUS_LOSE_HEADER"), labelText("BONUS_LOSE_BODY"), false, "",
                             "BONUS_REPLAY", "BONUS_ATTIC");
    roundPaused = true;
    if (!dialog)
        return;
    // A win has one centre button to the attic and shows the prize's picture; a loss offers replay
    // on the left and the attic on the right. Their commands come back through handleMessage.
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
