// COMBINE: each half flies, shrunk, onto its row of the board.
#include "games/nookery5/rounds/SceneGameBonus.h"

#include "engine/frame/core/Log.h"
#include "engine/gui/Label.h"
#include "engine/scene/Easing.h"
#include "engine/scene/ModifierAxes.h"
#include "engine/scene/ModifierDelay.h"
#include "engine/scene/ModifierGroup.h"
#include "engine/scene/ModifierMethod.h"
#include "games/nookery5/rounds/FindableItem.h"
#include "games/nookery5/rounds/SceneGameBonusTools.h"

#include <algorithm>

namespace nookery5 {

namespace {

using bonus_tools::glide;
using bonus_tools::isFirstHalf;
using bonus_tools::kRowStep;
using bonus_tools::kRowTop;
using bonus_tools::namedGroup;

// COMBINE: the rows of the board and the square a copy shrinks into.
constexpr float kRowFirstX = 91.0f;
constexpr float kRowSecondX = 157.0f;
constexpr float kCombineSize = 58.0f;
constexpr int kCombineDelayMs = 100;
constexpr int kCombineGlideMs = 500;
constexpr int kCombineRestMs = 500;

} // namespace

// The copies keep the state here: a half whose copy exists has been sent to the board. Halves may
// be clicked in any order, and several pairs can be half done at once.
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
    // This half is already on its row or on its way there. Letting it through would send it again
    // and, with both copies present, count the pair a second time.
    if ((first && pair->firstCopy) || (!first && pair->secondCopy))
        return;
    FindableItem* copy = showCopyOf(*pair, item);
    item.setVisible(false);
    if (copy)
        sendToRow(*copy, first);
    // The pair counts as soon as both copies exist, while the last one is still flying. The star
    // lights at once; the prize waits for the end of a flight in sendToRow.
    if (pair->firstCopy && pair->secondCopy) {
        playRoundSound("SFX_UI_putdownitem_bonus");
        pair->done = true;
        lightStar(doneCount++);
        if (allPairsDone()) {
            // Stopping the clock at the last click keeps the time from running out during the
            // final flight, which would make showPrize refuse the prize.
            clockStopped = true;
            clicksAccepted = false;
        }
    } else {
        playRoundSound("SFX_UI_pickupitem_bonus");
    }
}

void SceneGameBonus::sendToRow(FindableItem& copy, bool firstHalf)
{
    // With the anchor in the middle, the target point means the centre of the copy, and the copy
    // shrinks around its centre.
    copy.relocateAnchorPoint(Vantor::AnchorPoint::kCenter);
    // The value that stands when no label matches: such a copy lands one step below the last row
    // instead of on another pair's row.
    int row = kCombineRows;
    const Vantor::UTF8String name = copy.getDisplayName();
    for (int i = 0; i < kCombineRows; ++i) {
        const Vantor::SmartPtr<Vantor::Label>& label = combineLabels[static_cast<std::size_t>(i)];
        // The first label whose text occurs in the display name wins, so a label text that is part
        // of another pair's name would draw that pair to its row.
        if (label && name.indexOf(label->text()) >= 0) {
            row = i;
            break;
        }
    }
    // A copy is only ever shrunk, never enlarged: a size of 116 gives 58 / 116 = 0.5, while 29
    // would give 2 and is held at 1. A size of zero gives 1, so nothing is divided by it.
    auto fit = [](float size) { return std::clamp(size > 0.0f ? kCombineSize / size : 1.0f, 0.01f, 1.0f); };
    // The smaller factor serves both axes, so the copy fits the square and keeps its proportions:
    // 116 by 58 gives 0.5 and 1, and is drawn at 0.5.
    const float scale = std::min(fit(copy.height()), fit(copy.width()));
    const float boardX = board ? board->x() : 0.0f;
    const float boardY = board ? board->y() : 0.0f;
    const float toX = boardX + (firstHalf ? kRowFirstX : kRowSecondX);
    const float toY = boardY + kRowTop + kRowStep * static_cast<float>(row);
    // Without an animation group the copy is placed at once, and the check for the prize that
    // would follow the flight is made here.
    if (!animationGroup()) {
        copy.setPosition(toX, toY);
        copy.setScale(scale);
        showPrizeWhenAllDone();
        return;
    }
    auto move = namedGroup("MoveAndScaleCombineItem");
    // The glide and the shrinking both hang on the wait, so they run together: 100 ms of delay,
    // 500 ms of flight and 500 ms of rest, then the check for the prize, about 1100 ms after the
    // click.
    auto wait = Vantor::ModifierDelay::create(kCombineDelayMs);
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

// Runs at the end of each flight. When the last two flights overlap, both may find all pairs done;
// showPrize lets only the first one through.
void SceneGameBonus::showPrizeWhenAllDone()
{
    if (allPairsDone())
        showPrize();
}

} // namespace nookery5
