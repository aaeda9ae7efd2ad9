// MATCH: one half is selected, then its partner; the two meet and fade.
#include "games/nookery5/rounds/SceneGameBonus.h"

#include "engine/frame/core/Log.h"
#include "engine/scene/Easing.h"
#include "engine/scene/ModifierAlpha.h"
#include "engine/scene/ModifierDelay.h"
#include "engine/scene/ModifierGroup.h"
#include "engine/scene/ModifierMethod.h"
#include "games/nookery5/rounds/FindableItem.h"
#include "games/nookery5/rounds/SceneGameBonusTools.h"

namespace nookery5 {

namespace {

using bonus_tools::glide;
using bonus_tools::isFirstHalf;
using bonus_tools::namedGroup;

// MATCH: the two copies meet beside the centre, rest and fade.
constexpr float kMatchGap = 10.0f;
constexpr int kMatchGlideMs = 500;
constexpr int kMatchRestMs = 500;
constexpr int kMatchFadeMs = 500;

} // namespace

// The selection is kept as the one copy on show. A click on the partner of that copy makes the
// match; a click on another half moves the selection there.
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
    // Tests for the copy of the opposite half. After the first half was selected, its firstCopy
    // exists, so only a click on the second half of the same pair gets in.
    if ((first && pair->secondCopy) || (!first && pair->firstCopy)) {
        matchMade(*pair);
        return;
    }
    removeCopies();
    // A click on the selected copy itself ends here, after removeCopies has taken the copy away:
    // selecting the same half twice deselects it.
    if (item.isCopy)
        return;
    playRoundSound("SFX_UI_pickupitem_bonus");
    showCopyOf(*pair, item);
}

void SceneGameBonus::matchMade(BonusItemPair& pair)
{
    // No click may come in until finishMatch opens them again. This also keeps doneCount steady in
    // between, which finishMatch needs to find the right star.
    clicksAccepted = false;
    playRoundSound("SFX_UI_putdownitem_bonus");
    pair.done = true;
    ++doneCount;
    if (allPairsDone())
        clockStopped = true;
    // Only the half selected first has a copy so far. The other gets one here, so that two copies
    // can fly while the two originals are hidden.
    if (pair.firstHalf && !pair.firstCopy)
        showCopyOf(pair, *pair.firstHalf);
    if (pair.secondHalf && !pair.secondCopy)
        showCopyOf(pair, *pair.secondHalf);
    for (const Vantor::SmartPtr<FindableItem>& half : {pair.firstHalf, pair.secondHalf})
        if (half)
            half->setVisible(false);
    Vantor::SmartPtr<FindableItem> first = pair.firstCopy;
    Vantor::SmartPtr<FindableItem> second = pair.secondCopy;
    // Without both copies or an animation group there is nothing to fly, and the match is finished
    // at once by the same method.
    if (!first || !second || !animationGroup()) {
        finishMatch(Vantor::SmartPtr<BonusItemPair>(&pair));
        return;
    }
    // The first copy is placed by its right edge and the second by its left, so they meet side by
    // side whatever their widths. In a scene 800 wide the edges stop at 390 and 410, a gap of 20.
    first->relocateAnchorPoint(Vantor::AnchorPoint::kRight);
    second->relocateAnchorPoint(Vantor::AnchorPoint::kLeft);
    const float midX = sceneWidth() / 2.0f;
    const float midY = sceneHeight() / 2.0f;
    auto made = namedGroup("DoMatchMade");
    made->addChild(glide(*first, midX - kMatchGap, midY, kMatchGlideMs, Vantor::Easing::kEaseInOut));
    auto secondGlide = glide(*second, midX + kMatchGap, midY, kMatchGlideMs, Vantor::Easing::kEaseInOut);
    // The rest hangs on the second glide and the fades on the rest: 500 ms each for glide, rest
    // and fade, so finishMatch comes about 1500 ms after the match. It hangs on one fade only, so
    // that it runs once per match.
    auto rest = Vantor::ModifierDelay::create(kMatchRestMs);
    rest->addChild(Vantor::ModifierAlpha::create(first.get(), 1.0f, 0.0f, kMatchFadeMs));
    auto secondFade = Vantor::ModifierAlpha::create(second.get(), 1.0f, 0.0f, kMatchFadeMs);
    secondFade->addChild(Vantor::createMethodModifier<SceneGameBonus, const Vantor::SmartPtr<BonusItemPair>&>(
        this, &SceneGameBonus::finishMatch, Vantor::SmartPtr<BonusItemPair>(&pair)));
    rest->addChild(secondFade);
    secondGlide->addChild(rest);
    made->addChild(secondGlide);
    animationGroup()->addChild(made);
}

void SceneGameBonus::finishMatch(const Vantor::SmartPtr<BonusItemPair>& pair)
{
    // doneCount was already raised in matchMade, so the star's index is one less: after the third
    // match it is 2. The star lights only now, when the copies have faded.
    lightStar(doneCount - 1);
    removeCopies();
    if (pair) {
        for (const Vantor::SmartPtr<FindableItem>& half : {pair->firstHalf, pair->secondHalf})
            if (half)
                half->setVisible(false);
    }
    // A match that ends after the clock ran out opens nothing again.
    clicksAccepted = clockMs > 0;
    // Must follow the line that opens the clicks, because showPrize closes them again for the end
    // of the round.
    if (allPairsDone())
        showPrize();
}

} // namespace nookery5
