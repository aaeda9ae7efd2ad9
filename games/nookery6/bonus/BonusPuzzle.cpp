#include "games/nookery6/bonus/BonusPuzzle.h"

#include "engine/gui/Button.h"
#include "engine/gui/Label.h"
#include "engine/scene/Sprite.h"
#include "games/nookery6/bonus/SceneGameBonus.h"
#include "games/nookery6/rounds/FindableItem.h"

namespace nookery6 {

BonusPuzzle::BonusPuzzle() = default;
BonusPuzzle::~BonusPuzzle() = default;

SceneGameBonus& BonusPuzzle::bonusScene() { return static_cast<SceneGameBonus&>(*this); }
const SceneGameBonus& BonusPuzzle::bonusScene() const { return static_cast<const SceneGameBonus&>(*this); }

BonusFacts BonusPuzzle::facts() const { return {}; }
std::string BonusPuzzle::getBonusModeType(std::string& variant) const
{
    variant.clear();
    return {};
}
bool BonusPuzzle::isBonusVariant(const std::string&) const { return false; }
bool BonusPuzzle::isBonusMode(const std::string&) const { return false; }
int BonusPuzzle::getNumSets() const { return 0; }
int BonusPuzzle::getTotalSubsets() const { return -1; }
int BonusPuzzle::getNumToFindPerSubset() const { return -1; }
int BonusPuzzle::numToFindOrNone() const { return -1; }
bool BonusPuzzle::isSingleSubsetSet() const { return true; }
std::vector<std::string> BonusPuzzle::currentSetItemNames() const { return {}; }
bool BonusPuzzle::onJunkClicked(FindableItem&) { return false; }
bool BonusPuzzle::isValidPick(const FindableItem&) const { return false; }
bool BonusPuzzle::isSetComplete() { return false; }
bool BonusPuzzle::isTrayAtTarget() const { return false; }
bool BonusPuzzle::isSubsetReady() const { return false; }
void BonusPuzzle::lockTray() {}
int BonusPuzzle::sumTrayValues() const { return 0; }
int BonusPuzzle::sumTrayValues(int, int, int) const { return 0; }
void BonusPuzzle::createGoalItem() {}
void BonusPuzzle::updateLegend() {}
bool BonusPuzzle::hasBlankLayout() const { return false; }
void BonusPuzzle::layOutValueBlanks() {}
void BonusPuzzle::updateRunningTotal() {}
void BonusPuzzle::startReturningWrongItems() {}
void BonusPuzzle::updateConsoleCounter() {}
void BonusPuzzle::updateConsoleText(int) {}
int BonusPuzzle::countFilledSlots() const { return 0; }
void BonusPuzzle::clearSlotCounts() {}
void BonusPuzzle::placeAnswerField(Vantor::GameNode&) const {}
void BonusPuzzle::setUpPuzzleNodes() {}
void BonusPuzzle::markSubsetDone() {}

} // namespace nookery6
