// Setting the bonus game up: the screen's title, menu and clock, the
// stars, the items and pockets of the mode's game and the board's labels.
#include "games/nookery5/rounds/SceneGameBonus.h"

#include "engine/frame/core/Log.h"
#include "engine/frame/core/TextUtils.h"
#include "engine/frame/resources/ResourceManager.h"
#include "engine/gui/Button.h"
#include "engine/gui/Label.h"
#include "engine/media/font/ResourceFont.h"
#include "engine/scene/Sprite.h"
#include "games/nookery5/rounds/FindableItem.h"
#include "games/nookery5/rounds/SceneGameBonusTools.h"
#include "games/nookery5/screens/ScreenServices.h"
#include "games/nookery_shared/DialogSupport.h"
#include "games/nookery_shared/NumberedNodes.h"

namespace nookery5 {

namespace {

using bonus_tools::isGame;
using bonus_tools::kBuild;
using bonus_tools::kCombine;
using bonus_tools::kFinalImageFaint;
using bonus_tools::kRowStep;
using bonus_tools::kRowTop;
using bonus_tools::numbered;

// The games' stars and goals: pairs to complete, where the first star sits
// and how far apart the stars are.
struct GameRow {
    int goal;
    int firstStarX;
    int starStep;
};
// In the order of the modes, from 1 on. MATCH, mode 2, has 5 stars at x 493, 523, 553, 583 and
// 613; BUILD and MOVE have 10, from 463 to 643.
constexpr GameRow kGames[] = {{10, 463, 20}, {5, 493, 30}, {5, 493, 30}, {10, 463, 20}};

constexpr int kStarY = 7;
constexpr float kTitleX = 275.0f;
constexpr float kTitleY = 16.0f;
constexpr float kMenuX = 6.0f;
constexpr float kMenuY = 5.0f;
constexpr float kTimerShiftX = -4.0f;
constexpr float kTimerShiftY = 4.0f;
constexpr float kLowTimeMargin = 4.0f;

constexpr float kLabelX = 200.0f;

// The check of the mode protects the index, as the table has no row for other values; callers must
// expect null.
const GameRow* gameRow(int mode) { return isGame(mode) ? &kGames[mode - 1] : nullptr; }

using nookery_shared::labelText;

// May return null, with a log, when there is no resource manager or no such font; the labels are
// still made with it.
std::shared_ptr<Vantor::Font> roundFont(const std::string& name)
{
    std::shared_ptr<Vantor::ResourceManager> manager = resources();
    std::shared_ptr<Vantor::Font> font = manager ? Vantor::getFont(*manager, "scenegame", name) : nullptr;
    if (!font)
        Vantor::log("Bonus: no font \"%s\" in section \"scenegame\"", name.c_str());
    return font;
}

} // namespace

void SceneGameBonus::setUpScreen()
{
    // The bonus game's bar shows no hint count or hint buttons. Any of them that the scene does
    // not have is passed over.
    for (const char* name : {"LABEL_NUM_HINTS", "BUTTON_HINT", "BUTTON_MOREHINTS"})
        if (Vantor::GameNode* node = child(name, true))
            node->setObsolete(true);
    auto* uibar = dynamic_cast<Vantor::Sprite*>(requiredChild(*this, "UIBAR"));
    if (uibar)
        uibar->setFrame(1);
    if (Vantor::GameNode* menuButton = requiredChild(*this, "BUTTON_MENU"))
        menuButton->setPosition(kMenuX, kMenuY);
    // A shift from where the scene put the label, not a fixed place, so running it twice would
    // move the label twice.
    if (timerLabel)
        timerLabel->setPosition(timerLabel->x() + kTimerShiftX, timerLabel->y() + kTimerShiftY);

    // Width and height are left at zero for the text to decide. With the centre as anchor, the
    // title stays centred on its point however long the text is.
    titleLabel =
        new Vantor::Label(kTitleX, kTitleY, 0.0f, 0.0f, Vantor::Label::kAutoWidth, roundFont("FONT_GeorgiaOrange"));
    titleLabel->setAnchorPoint(Vantor::AnchorPoint::kCenter);
    titleLabel->setAlignH(Vantor::Label::kCenter);
    // The text's key is made from the location and the mode, so each game at each location has its
    // own title.
    titleLabel->setText(labelText(numbered("BONUS_UIBAR_", location, mode)));
    // In front of the bar when there is one in the tree, so the bar does not cover the title;
    // otherwise directly in the scene.
    if (uibar && uibar->parent())
        titleLabel->moveInFrontOf(uibar);
    else
        titleLabel->becomeChildOf(this);

    // Counted back from the right edge: in a scene 800 wide, a bar of 100 goes to x 696, which
    // leaves the margin of 4.
    if (lowTimeBar)
        lowTimeBar->setPosition(sceneWidth() - lowTimeBar->width() - kLowTimeMargin, kLowTimeMargin);
    placeStars();
}

void SceneGameBonus::placeStars()
{
    const GameRow* row = gameRow(mode);
    if (!row)
        return;
    // The goal comes from the table, not from the pairs found. lightStar uses it as its limit, so
    // pairs beyond it get no star.
    goalCount = row->goal;
    Vantor::GameNode* uibar = child("UIBAR", true);
    std::shared_ptr<Vantor::Image> image = roundImage("scenegame", "UIBAR_Stars");
    // Limited by kStars too, because starSprites has no place for more.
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

void SceneGameBonus::setUpItems()
{
    // One walk each finds the numbered items and pockets, however many.
    const nookery_shared::NumberedNodes items(*this, "item_");
    // Numbers start at 0 and must have no gap: with item_0, item_1 and item_3, the walk stops at 2
    // and item_3 is neither named, hidden nor paired.
    for (int n = 0;; ++n) {
        auto* item = dynamic_cast<FindableItem*>(items.find(n));
        if (!item)
            break;
        item->resolveName();
        // Items of the scene's other bonus games are hidden and join no pair, so they do not count
        // in allPairsDone.
        const bool inGame = item->bonusKind == mode;
        item->setVisible(inGame);
        if (inGame)
            addToPairs(*item);
    }
    const nookery_shared::NumberedNodes pockets(*this, "pocket_");
    for (int n = 0;; ++n) {
        auto* pocket = dynamic_cast<FindableItem*>(pockets.find(n));
        if (!pocket)
            break;
        pocket->resolveName();
        const bool inGame = pocket->bonusKind == mode;
        pocket->setVisible(inGame);
        if (!inGame)
            continue;
        // A pocket's part is told by a word in its image name, tested in the order prize, screen,
        // final image. If two pockets have the same part, the later one replaces the earlier.
        const Vantor::UTF8String& image = pocket->imageName();
        if (image.indexOf("prize") >= 0) {
            prize = pocket;
            // The centre must be the anchor before the prize is scaled, and showPrize later places
            // it by this point in the middle of the scene.
            prize->relocateAnchorPoint(Vantor::AnchorPoint::kCenter);
            prize->setScale(prizeScale(location, mode));
        } else if (image.indexOf("screen") >= 0) {
            board = pocket;
        } else if (image.indexOf("final image") >= 0) {
            finalImage = pocket;
            // The same faint value from which putDown starts its fade, so the picture does not
            // jump in brightness when it is revealed.
            finalImage->setAlpha(kFinalImageFaint);
        }
    }
    // Has to follow both walks, since it uses the pairs from the first and the board and picture
    // from the second.
    if (mode == kBuild) {
        // Hidden for now; releaseHeldItem accepts a drop only on a visible second half, so they
        // must be shown again before play.
        setSecondHalvesVisible(false);
        if (finalImage)
            finalImage->setVisible(false);
        if (board)
            board->setY(board->y() - board->height());
    } else if (mode == kCombine) {
        // Needs the finished list of pairs and the board, which is why it is not done while the
        // items are walked.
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

void SceneGameBonus::makeCombineLabels()
{
    if (!board)
        return;
    // The pairs beyond the rows are still played. Without a label of their own, their copies go
    // below the last row in sendToRow.
    if (pairs.size() > static_cast<std::size_t>(kCombineRows))
        Vantor::log("%s: %zu pairs; only %d get a row", name().c_str(), pairs.size(), kCombineRows);
    std::shared_ptr<Vantor::Font> font = roundFont("FONT_Chalk");
    for (std::size_t i = 0; i < pairs.size() && i < combineLabels.size(); ++i) {
        const Vantor::SmartPtr<FindableItem>& first = pairs[i]->firstHalf;
        // A pair without a first half gives an empty text but still takes its row, so label i
        // stays with pair i.
        std::string text = first ? BonusItemPair::keyOf(*first).str() : std::string();
        // Only the pair's own name is left for the board: the key "COMBINE Teapot" becomes
        // "Teapot". sendToRow looks for this text in the copies' display names, so the label must
        // remain a piece of the name.
        Vantor::replaceAll("COMBINE ", text, "");
        // The height is relative to the board. sendToRow adds the board's y to the same row
        // formula, so a copy and its label share a row; a change to one must be made in both.
        Vantor::SmartPtr<Vantor::Label> label(new Vantor::Label(kLabelX, kRowTop + kRowStep * static_cast<float>(i),
                                                                0.0f, 0.0f, Vantor::Label::kAutoWidth, font));
        label->setText(Vantor::UTF8String(text));
        // As children of the board, the labels move with it when it is lowered.
        label->becomeChildOf(board.get());
        combineLabels[i] = label;
    }
}

} // namespace nookery5
