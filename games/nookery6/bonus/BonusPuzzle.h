#pragma once
#include "engine/frame/core/Point.h"
#include "engine/frame/core/RefCountable.h"
#include "engine/frame/core/VtVector.h"
#include "engine/frame/lua/LuaVar.h"
#include "games/nookery6/bonus/BonusRules.h"

#include <array>
#include <string>
#include <vector>

namespace Vantor {
class Button;
class GameNode;
class Label;
class Sprite;
} // namespace Vantor

namespace nookery6 {

class FindableItem;
class SceneGameBonus;

// The bonus round's puzzle: the set and subset being played, the marks of
// done subsets, the goal item and the console's nodes, and the puzzle's
// operations on them. A base of SceneGameBonus only: it reads the round's
// tray, drawer and flags, and reads the trip's data from the scripts
// afresh on every question (nothing is cached).
class BonusPuzzle {
public:
    static constexpr int kSets = 3;
    static constexpr int kMarkedSets = 5;
    static constexpr int kValueBlanks = 10;
    static constexpr float kOffScreen = 1000.0f;

    // Trip queries (the current player's current trip).
    // The mode ("PICKING") and, through `variant`, the whole "modeType";
    // both empty when no entry belongs to the trip.
    std::string getBonusModeType(std::string& variant) const;
    bool isBonusVariant(const std::string& name) const;
    bool isBonusMode(const std::string& name) const;
    // "BONUS_" + trip + "_NUM_SETS", 0-3 (others are logged and kept in range).
    int getNumSets() const;
    int getTotalSubsets() const;
    int getNumToFindPerSubset() const;
    int numToFindOrNone() const;
    bool isSingleSubsetSet() const;
    // The goal tags of the current set (a1 .. a10, missing ones skipped).
    std::vector<std::string> currentSetItemNames() const;

    // Answers (see BonusRules for the rules themselves).
    // A press on a junk item: true when taken or ignored (an item flies, no
    // set runs), false when refused. A taken item starts into the tray.
    bool onJunkClicked(FindableItem& item);
    bool isValidPick(const FindableItem& item) const;
    // The mode's pick rules alone (the idle hint's candidates).
    bool isPickingPick(const FindableItem& item) const;
    bool isCalculatingPick(const FindableItem& item) const;
    bool isSortingPick(const FindableItem& item) const;
    bool isMatchingPick(const FindableItem& item) const;
    bool isCombiningPick(const FindableItem& item) const;
    bool isEliminatingTarget(const FindableItem& item) const;
    bool isSetComplete();
    bool isTrayAtTarget() const;
    // The facts of the current trip, set and tray, read afresh: what the
    // rules above are asked about.
    BonusFacts facts() const;
    bool isSubsetReady() const;
    // The tray's part of a set is over: the put-back button goes, the tray's
    // items no longer answer clicks.
    void lockTray();
    int sumTrayValues() const;
    int sumTrayValues(int third, int fourth, int fifth) const;

    // The console.
    // Makes the goal item of the current set (the old one is dropped).
    void createGoalItem();
    void updateLegend();
    bool hasBlankLayout() const;
    void layOutValueBlanks();
    void updateRunningTotal();
    // One step of sending a wrong answer's items back.
    void startReturningWrongItems();
    // The "n of m" counter, the subset marks, the goal text.
    void updateConsoleCounter();
    // The goal text for `done` items (or subsets) done.
    void updateConsoleText(int done);
    // Subsets 1-5 of the current set marked done.
    int countFilledSlots() const;
    void clearSlotCounts();
    // Puts the node at the set's answer position ("answerx1", 566).
    void placeAnswerField(Vantor::GameNode& node) const;

    // Part of the round's first-show set-up: finds the console's nodes
    // ("LABEL_CONSOLE" emptied and shown, "CONSOLE_BONUS_CHECKMARK_1"-"_3",
    // "1_1_CALCULATING_LEGEND", "BUTTON_PUT_BACK", "LABEL_TOTALCOUNT", each
    // hidden) and makes the ten value blanks, the running-total label and the
    // three console sparkles, children of the scene; set and subset back to 1.
    void setUpPuzzleNodes();

    int m_CurrentSet = 1;
    int m_CurrentSubset = 1;
    // Marks of done subsets by set and subset, 1-5 each (cell [s-1][n-1]).
    std::array<std::array<int, kMarkedSets>, kMarkedSets> m_SubsetsDone{};
    Vantor::SmartPtr<FindableItem> m_GoalItem;
    Vantor::SmartPtr<Vantor::Button> m_PutBackButton;
    Vantor::SmartPtr<Vantor::Sprite> m_Legend;
    Vantor::SmartPtr<Vantor::Label> m_ConsoleLabel;
    Vantor::SmartPtr<Vantor::Label> m_CounterLabel;
    Vantor::SmartPtr<Vantor::Label> m_RunningTotalLabel;
    Vantor::VtVector<Vantor::SmartPtr<Vantor::Sprite>> m_ValueBlanks;
    Vantor::VtVector<Vantor::SmartPtr<Vantor::GameNode>> m_SetCheckmarks;
    Vantor::VtVector<Vantor::SmartPtr<Vantor::Sprite>> m_ConsoleSparkles;
    int m_NextConsoleSparkle = 0;

protected:
    BonusPuzzle();
    virtual ~BonusPuzzle();

    // Sends a taken junk item on its way into the tray (the round's tray).
    virtual void moveToCollectionTray(FindableItem& item) = 0;

private:
    // A question to the rules about the current facts.
    template <class Answer>
    Answer ask(Answer (BonusRules::*question)(const FindableItem&) const, const FindableItem& item) const
    {
        const BonusFacts now = facts();
        return (BonusRules(now).*question)(item);
    }
    static int currentTrip();
    // "blankValuePositions"[trip][index]; nil when missing.
    static Vantor::LuaVar blankValues(int index);
    // "x" + place and "y" + place of a layout, 0 when missing.
    static Vantor::Point_t<float> placeOffset(const Vantor::LuaVar& layout, int place);
    // Whether a layout entry is one of the current variant and set.
    bool isCurrentLayout(const Vantor::LuaVar& layout) const;
    Vantor::Point_t<float> legendPosition() const;

    SceneGameBonus& bonusScene();
    const SceneGameBonus& bonusScene() const;
    // Adds 1 to the mark of the current set and subset (sets and subsets
    // 1-5 only).
    void markSubsetDone();
};

} // namespace nookery6
