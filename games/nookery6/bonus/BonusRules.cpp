#include "games/nookery6/bonus/BonusRules.h"

#include "games/nookery6/rounds/FindableItem.h"

namespace nookery6 {

std::string BonusFacts::mode() const
{
    return variant.size() < 2 ? std::string() : variant.substr(0, variant.size() - 2);
}

bool BonusRules::isValidPick(const FindableItem&) const { return false; }
bool BonusRules::isPickingPick(const FindableItem&) const { return false; }
bool BonusRules::isCalculatingPick(const FindableItem&) const { return false; }
bool BonusRules::isSortingPick(const FindableItem&) const { return false; }
bool BonusRules::isMatchingPick(const FindableItem&) const { return false; }
bool BonusRules::isCombiningPick(const FindableItem&) const { return false; }
bool BonusRules::isEliminatingTarget(const FindableItem&) const { return false; }
SetVerdict BonusRules::isSetComplete() const { return {}; }
SetVerdict BonusRules::checkCalculating() const { return {}; }
SetVerdict BonusRules::checkSorting() const { return {}; }
SetVerdict BonusRules::checkMatching() const { return {}; }
SetVerdict BonusRules::checkCombining() const { return {}; }
SetVerdict BonusRules::isEliminatingSetComplete() const { return {}; }
bool BonusRules::isTrayAtTarget() const { return false; }
bool BonusRules::isSingleSubsetSet() const { return true; }
int BonusRules::subsetSize() const { return 0; }
bool BonusRules::isSubsetReady() const { return false; }
int BonusRules::sumTrayValues() const { return 0; }
int BonusRules::sumTrayValues(int, int, int) const { return 0; }
int BonusRules::runningTotal() const { return 0; }

} // namespace nookery6
