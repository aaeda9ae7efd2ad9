// BUILD and MOVE: each first half is carried onto its second half, by
// clicks or by a drag.
#include "games/nookery5/rounds/SceneGameBonus.h"

#include "engine/frame/core/Log.h"
#include "engine/frame/runtime/Message.h"
#include "engine/scene/ModifierAlpha.h"
#include "engine/scene/ModifierDelay.h"
#include "engine/scene/ModifierGroup.h"
#include "engine/scene/ModifierMethod.h"
#include "engine/scene/Sprite.h"
#include "games/nookery5/rounds/FindableItem.h"
#include "games/nookery5/rounds/SceneGameBonusTools.h"

namespace nookery5 {

namespace {

using bonus_tools::isFirstHalf;
using bonus_tools::kBuild;
using bonus_tools::kFinalImageFaint;
using bonus_tools::namedGroup;

// BUILD and MOVE: the squared distance a held copy must travel to count as
// dragged, and where a first half lies on its second half.
constexpr float kDragDistanceSquared = 18.0f;
constexpr float kPutDownOffset = 2.0f;
constexpr int kFinalImageFadeMs = 500;
constexpr int kFinalImageHoldMs = 1000;

// The node's anchor moves to the point (kind 9), the node staying in place.
void anchorAt(Vantor::Sprite& sprite, const Vantor::Point_t<float>& local)
{
    sprite.relocateAnchorPoint(Vantor::AnchorPoint(local));
}

} // namespace

// One handler serves both ends of a carry. Whether the pair's first copy exists tells them apart:
// without it a click can only pick up, with it a click on the second half puts the pair down.
void SceneGameBonus::buildOrMoveClick(FindableItem& item, const Vantor::MouseMessageData& at)
{
    // The held copy is no target of its own, so only the scene's halves get past this point.
    if (item.isCopy)
        return;
    BonusItemPair* pair = pairOf(item);
    if (!pair) {
        Vantor::log("%s: %s belongs to no pair; the click does nothing", name().c_str(), item.name().c_str());
        return;
    }
    if (pair->done)
        return;
    penalty.wrongClicks = 0;
    const bool firstHalf = isFirstHalf(item);
    // Everything but a click on the second half of the held pair comes in here. With the copy of
    // pair A in hand, a click on either half of pair B drops A and plays the refusal sound; B is
    // not picked up by the same click. With empty hands, a second half is refused and a first half
    // is picked up.
    if (firstHalf || !pair->firstCopy) {
        // Read before dropHeldItem, which clears heldItem; read afterwards it would be false every
        // time.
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
        copy->ignoresClicks = true;
        item.setVisible(false);
        heldItem = copy;
        // The anchor goes to the spot that was clicked. dragHeldItem later sets the copy's
        // position to the mouse point, so the grabbed spot stays under the cursor and the copy
        // does not jump.
        anchorAt(*copy, copy->globalToLocal(Vantor::Point_t<float>{at.x, at.y}));
        // The start from which dragHeldItem measures how far the mouse has gone.
        pressPoint = Vantor::Point_t<float>{at.x, at.y};
        return;
    }
    putDown(*pair);
}

// Reached from the second click in buildOrMoveClick and from the end of a drag in releaseHeldItem,
// so both ways of playing finish a pair with the same steps.
void SceneGameBonus::putDown(BonusItemPair& pair)
{
    playRoundSound("SFX_UI_putdownitem_bonus");
    hideHintSparkle();
    pair.done = true;
    // The old count is the index of the star: the third pair to be finished passes 2 and leaves
    // doneCount at 3.
    lightStar(doneCount++);
    if (pair.firstHalf && pair.secondHalf) {
        // The real first half takes the place of the second half, shifted by 2 in both directions,
        // and stays there as the finished piece. The second half is hidden, so a later drag cannot
        // end on it.
        pair.firstHalf->setPosition(pair.secondHalf->x() + kPutDownOffset, pair.secondHalf->y() + kPutDownOffset);
        pair.firstHalf->setVisible(true);
        pair.firstHalf->setAlpha(1.0f);
        pair.secondHalf->setVisible(false);
    }
    // Removes the carried copy and ends the hold, also after the last pair, before the prize can
    // come.
    dropHeldItem();
    if (!allPairsDone())
        return;
    // The game is decided: the clock stops here, not when the prize comes.
    clockStopped = true;
    clicksAccepted = false;
    // Only BUILD has a picture to reveal: it fades in for 500 ms and rests for 1000 ms, and then
    // showPrize runs, about 1.5 s after the last pair. MOVE, or a BUILD without picture or
    // animation group, goes to the prize directly.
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
    // The squared distance must exceed 18: a move of 3 and 3 gives exactly 18 and is still a
    // click, 4 and 2 gives 20 and is a drag. Once set, the flag stays until dropHeldItem, even if
    // the mouse returns to its start.
    if (!dragged && dx * dx + dy * dy > kDragDistanceSquared)
        dragged = true;
}

void SceneGameBonus::releaseHeldItem(const Vantor::MouseMessageData& at)
{
    // A release without a drag keeps the copy in hand; this is what lets a player carry by two
    // clicks.
    if (!heldItem || !dragged)
        return;
    BonusItemPair* pair = pairOf(*heldItem);
    // The pair is looked up through the copy. The release counts only over its own second half,
    // and only while that half is shown; anywhere else the item goes back.
    if (pair && pair->secondHalf && pair->secondHalf->isVisible()
        && pair->secondHalf->isInside(Vantor::Point_t<float>{at.x, at.y})) {
        putDown(*pair);
        return;
    }
    playRoundSound("SFX_UI_cursor_neg");
    dropHeldItem();
}

// Undoes a pick-up: the first half hidden by buildOrMoveClick is shown again, the copies go and
// the drag flag is reset for the next hold. With nothing held it still removes the copies of all
// pairs, which openEndDialog relies on in the other modes.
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

} // namespace nookery5
