// The pairs of halves: finding an item's pair, the copies shown and the
// stars lit as pairs are done.
#include "games/nookery5/rounds/SceneGameBonus.h"

#include "engine/frame/core/Log.h"
#include "games/nookery5/rounds/FindableItem.h"
#include "games/nookery5/rounds/SceneGameBonusTools.h"

#include <algorithm>

namespace nookery5 {

namespace {

using bonus_tools::isFirstHalf;

// The frame of a finished pair's star; placeStars starts the stars at frame 0.
constexpr int kLitStarFrame = 5;

} // namespace

// Looks pairs up by name, not by pointer, so a copy finds its pair as well; releaseHeldItem and
// dropHeldItem pass the held copy. The first matching pair in the list is taken.
BonusItemPair* SceneGameBonus::pairOf(FindableItem& item) const
{
    if (FindableItem::pairHalfOf(item.getDisplayName()) == FindableItem::kNoHalf)
        return nullptr;
    const Vantor::UTF8String key = BonusItemPair::keyOf(item);
    for (const auto& pair : pairs)
        if (pair->matches(key))
            return pair.get();
    return nullptr;
}

// The halves may come in any order: the first one seen makes the pair, and its partner finds that
// pair through pairOf and is assigned to it.
void SceneGameBonus::addToPairs(FindableItem& item)
{
    if (FindableItem::pairHalfOf(item.getDisplayName()) == FindableItem::kNoHalf) {
        Vantor::log("%s: %s \"%s\" is no half of a pair; it joins none", name().c_str(), item.name().c_str(),
                    item.displayName().c_str());
        return;
    }
    // Asked before the bound is tested, so at 256 pairs a missing partner can still complete its
    // pair; only an item that would make pair 257 is turned away.
    if (BonusItemPair* pair = pairOf(item)) {
        pair->assign(item);
        return;
    }
    if (pairs.size() >= kMaxPairs) {
        Vantor::log("%s: %s \"%s\" would make pair %zu of at most %zu; it joins none", name().c_str(),
                    item.name().c_str(), item.displayName().c_str(), pairs.size() + 1, kMaxPairs);
        return;
    }
    Vantor::SmartPtr<BonusItemPair> pair(new BonusItemPair());
    pair->assign(item);
    pairs.push_back(pair);
}

// Goes over all pairs, not just the current one, so callers need not know which copy is on show.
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

// True for an empty list as well. The click handlers mark their pair done before they ask, so the
// last pair is included in the answer.
bool SceneGameBonus::allPairsDone() const
{
    return std::all_of(pairs.begin(), pairs.end(), [](const auto& pair) { return pair->done; });
}

// The index counts from 0 and the log from 1: with a goal of 5, index 5 is logged as pair 6. The
// pair stays done either way; only its star is missing.
void SceneGameBonus::lightStar(int index)
{
    if (index < 0 || index >= goalCount || index >= kStars || !starSprites[static_cast<std::size_t>(index)]) {
        Vantor::log("%s: pair %d has no star to light", name().c_str(), index + 1);
        return;
    }
    starSprites[static_cast<std::size_t>(index)]->setFrame(kLitStarFrame);
}

// Shows the copy that belongs to the item's half. The result may be null when no copy came about,
// so callers check it before use.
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

} // namespace nookery5
