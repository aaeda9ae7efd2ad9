/*
 * Answers the bonus round's questions by gathering the trip's data, the set, the goal tags and the
 * tray into a BonusFacts and asking BonusRules about it. The facts are built anew for each
 * question, so an answer reflects the tray at the moment of the call. A press on a junk item goes
 * through onJunkClicked, which checks the round's state, asks the rules and then starts the item
 * into the tray. isSetComplete is more than a question, as it can lock the tray.
 */
#include "games/nookery6/bonus/BonusPuzzle.h"
#include "engine/frame/core/TextUtils.h"

#include "engine/frame/ApplicationCore.h"
#include "engine/frame/core/Log.h"
#include "engine/frame/data/BasicProperties.h"
#include "engine/gui/Button.h"
#include "engine/gui/Label.h"
#include "games/nookery6/app/Nookery6Player.h"
#include "games/nookery6/bonus/BonusTripData.h"
#include "games/nookery6/bonus/SceneGameBonus.h"
#include "games/nookery6/rounds/FindableItem.h"

#include <algorithm>
#include <set>

namespace nookery6 {

BonusPuzzle::BonusPuzzle() = default;
BonusPuzzle::~BonusPuzzle() = default;

// The unchecked downcast relies on each BonusPuzzle being part of a SceneGameBonus; with another
// derived class it would be undefined behaviour.
SceneGameBonus& BonusPuzzle::bonusScene() { return static_cast<SceneGameBonus&>(*this); }

const SceneGameBonus& BonusPuzzle::bonusScene() const { return static_cast<const SceneGameBonus&>(*this); }

// Without a current player the trip is 0, and the queries go on to look up trip 0.
int BonusPuzzle::currentTrip()
{
    std::shared_ptr<Nookery6Player> player = currentNookery6Player();
    return player ? player->currentTrip : 0;
}

// Each level is tested for being a table before the next lookup, so a missing global or trip ends
// as nil.
Vantor::LuaVar BonusPuzzle::blankValues(int index)
{
    Vantor::LuaVar trip = luaGlobal("blankValuePositions").get();
    trip = trip.isTable() ? trip.field(currentTrip()).get() : Vantor::LuaVar();
    return trip.isTable() ? trip.field(index).get() : Vantor::LuaVar();
}

BonusFacts BonusPuzzle::facts() const
{
    const BonusTripData data(currentTrip());
    BonusFacts facts;
    facts.variant = data.variant();
    facts.set = m_CurrentSet;
    if (m_GoalItem)
        for (int i = 0; i < m_GoalItem->tagCount(); ++i)
            facts.goalTags.push_back(m_GoalItem->tagAt(i));
    // The facts hold plain pointers that own nothing, so they must not be kept longer than the
    // tray's items.
    for (const Vantor::SmartPtr<FindableItem>& item : bonusScene().trayItems)
        facts.tray.push_back(item.get());
    facts.numToFindOrNone = data.numToFindPerSubset(m_CurrentSet);
    facts.numToFindPerSubset = facts.numToFindOrNone;
    if (facts.mode() == "CALCULATING") {
        Vantor::LuaVar answer = blankValues(m_CurrentSet);
        answer = answer.isTable() ? answer.field("correctAnswer").get() : Vantor::LuaVar();
        // 5e12 in the script becomes 1000000000 here. Without a number the field stays empty,
        // which the rules can tell from an answer of 0.
        if (answer.isNumber())
            facts.correctAnswer = std::clamp(Vantor::saturatedInt(answer.toNumber()), -1000000000, 1000000000);
    }
    return facts;
}

std::string BonusPuzzle::getBonusModeType(std::string& variant) const
{
    const BonusTripData data(currentTrip());
    variant = data.variant();
    return data.mode();
}

bool BonusPuzzle::isBonusVariant(const std::string& name) const
{
    std::string variant;
    getBonusModeType(variant);
    // The test for empty keeps an empty name from matching a trip that has no variant.
    return !variant.empty() && variant == name;
}

bool BonusPuzzle::isBonusMode(const std::string& name) const
{
    std::string variant;
    const std::string mode = getBonusModeType(variant);
    return !mode.empty() && mode == name;
}

int BonusPuzzle::getNumSets() const
{
    const auto& basics = Vantor::gApplication ? Vantor::gApplication->basicProperties() : nullptr;
    if (!basics)
        return 0;
    const std::string key = "BONUS_" + std::to_string(currentTrip()) + "_NUM_SETS";
    const int sets = basics->integerEntry(key);
    // The console has one checkmark per set. Each wrong entry is logged
    // once: the console asks every time it changes.
    if (sets < 0 || sets > kSets) {
        // Key and value together make the entry, so a different wrong number for the same trip is
        // logged again.
        static std::set<std::string> logged;
        if (logged.insert(key + "=" + std::to_string(sets)).second)
            Vantor::log("Bonus round: %s is %d; read as %d", key.c_str(), sets, std::clamp(sets, 0, kSets));
        return std::clamp(sets, 0, kSets);
    }
    return sets;
}

int BonusPuzzle::getTotalSubsets() const { return BonusTripData(currentTrip()).totalSubsets(m_CurrentSet); }

int BonusPuzzle::getNumToFindPerSubset() const { return BonusTripData(currentTrip()).numToFindPerSubset(m_CurrentSet); }

// The same number: without the set's element both are -1.
int BonusPuzzle::numToFindOrNone() const { return getNumToFindPerSubset(); }

bool BonusPuzzle::isSingleSubsetSet() const
{
    const BonusFacts now = facts();
    return BonusRules(now).isSingleSubsetSet();
}

std::vector<std::string> BonusPuzzle::currentSetItemNames() const
{
    return BonusTripData(currentTrip()).goalTags(m_CurrentSet);
}

bool BonusPuzzle::onJunkClicked(FindableItem& item)
{
    SceneGameBonus& scene = bonusScene();
    if (scene.travellingItem || !m_GoalItem)
        return true;
    if (m_CurrentSet > kSets)
        return false;
    // Runs before the rules are asked, so a refused pick stops the sparkle too.
    scene.stopSparkle();
    if (!isValidPick(item))
        return false;
    // While the stamper shows, even an item the rules accept is refused.
    if (scene.stamper && scene.stamper->isVisible())
        return false;
    item.shaking = false;
    // Set before the move starts, so moveToCollectionTray already sees the item as found.
    item.found = true;
    moveToCollectionTray(item);
    scene.resetIdleDelay(false);
    return true;
}

// Adds the tray's limit to the mode's rule. Of the single-mode questions below, the calculating
// one alone looks at whether the tray is full.
bool BonusPuzzle::isValidPick(const FindableItem& item) const { return ask(&BonusRules::isValidPick, item); }

bool BonusPuzzle::isPickingPick(const FindableItem& item) const { return ask(&BonusRules::isPickingPick, item); }

bool BonusPuzzle::isCalculatingPick(const FindableItem& item) const
{
    return ask(&BonusRules::isCalculatingPick, item);
}

bool BonusPuzzle::isSortingPick(const FindableItem& item) const { return ask(&BonusRules::isSortingPick, item); }

bool BonusPuzzle::isMatchingPick(const FindableItem& item) const { return ask(&BonusRules::isMatchingPick, item); }

bool BonusPuzzle::isCombiningPick(const FindableItem& item) const { return ask(&BonusRules::isCombiningPick, item); }

bool BonusPuzzle::isEliminatingTarget(const FindableItem& item) const
{
    return ask(&BonusRules::isEliminatingTarget, item);
}

// Not const, because a verdict that locks is carried out here. A complete set need not lock:
// PICKING sets and a sorting tray of one item leave the tray open.
bool BonusPuzzle::isSetComplete()
{
    const BonusFacts now = facts();
    const SetVerdict verdict = BonusRules(now).isSetComplete();
    if (verdict.locks)
        lockTray();
    return verdict.complete;
}

bool BonusPuzzle::isTrayAtTarget() const
{
    const BonusFacts now = facts();
    return BonusRules(now).isTrayAtTarget();
}

bool BonusPuzzle::isSubsetReady() const
{
    const BonusFacts now = facts();
    return BonusRules(now).isSubsetReady();
}

// Repeating this changes nothing more, which matters because one console update can ask
// isSetComplete twice.
void BonusPuzzle::lockTray()
{
    if (m_PutBackButton) {
        m_PutBackButton->setEnabled(false);
        m_PutBackButton->setVisible(false);
    }
    for (Vantor::SmartPtr<FindableItem>& item : bonusScene().trayItems)
        item->selectable = false;
}

int BonusPuzzle::sumTrayValues() const
{
    const BonusFacts now = facts();
    return BonusRules(now).sumTrayValues();
}

// The arguments are tray positions counted from 0, and 0 itself means that the place is not used.
int BonusPuzzle::sumTrayValues(int third, int fourth, int fifth) const
{
    const BonusFacts now = facts();
    return BonusRules(now).sumTrayValues(third, fourth, fifth);
}

} // namespace nookery6
