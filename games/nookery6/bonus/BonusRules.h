#pragma once
#include <optional>
#include <string>
#include <vector>

namespace nookery6 {

class FindableItem;

// What the bonus puzzle's rules look at, gathered by the round for one
// question: the trip's variant, the set being played and what its data
// ask for, the goal tags and the collection tray in order of arrival.
struct BonusFacts {
    // "PICKING_2"; empty when the trip has no puzzle.
    std::string variant;
    int set = 1;
    std::vector<std::string> goalTags;
    std::vector<const FindableItem*> tray;
    // The set's tray size; -1 without the trip's entry or the set.
    int numToFindOrNone = -1;
    int numToFindPerSubset = -1;
    // "correctAnswer" of the set, when the data give one.
    std::optional<int> correctAnswer;

    // The variant without its last two characters ("PICKING").
    std::string mode() const;
    int trayCount() const { return static_cast<int>(tray.size()); }
};

// A set-complete test's answer; `locks` when the tray is then closed (its
// items no longer answer clicks, the put-back button goes).
struct SetVerdict {
    bool complete = false;
    bool locks = false;
};

// The rules of the fifteen bonus variants: whether a junk item may go into
// the tray, when the tray holds a subset to judge, and whether the set (or
// the subset) in the tray is right. Pure questions over BonusFacts.
class BonusRules {
public:
    explicit BonusRules(const BonusFacts& facts) : m_facts(facts) {}

    // The mode's pick rule, then room in the tray (never when the set's size
    // is unknown).
    bool isValidPick(const FindableItem& item) const;
    bool isPickingPick(const FindableItem& item) const;
    bool isCalculatingPick(const FindableItem& item) const;
    bool isSortingPick(const FindableItem& item) const;
    bool isMatchingPick(const FindableItem& item) const;
    bool isCombiningPick(const FindableItem& item) const;
    bool isEliminatingTarget(const FindableItem& item) const;

    // False with an empty tray or past set 3; else the mode's test.
    SetVerdict isSetComplete() const;
    SetVerdict checkCalculating() const;
    SetVerdict checkSorting() const;
    SetVerdict checkMatching() const;
    SetVerdict checkCombining() const;
    SetVerdict isEliminatingSetComplete() const;

    // The tray holds exactly the set's size, in the sets where that ends
    // the set (never in set 1 of "CALCULATING").
    bool isTrayAtTarget() const;
    // Sets filled up to their size and judged item by item: every set of
    // "PICKING", "SORTING", "COMBINING", "ELIMINATING", and sets 2-3 of
    // "CALCULATING_1" and "MATCHING_1", set 3 of "CALCULATING_2".
    bool isSingleSubsetSet() const;
    // Sets judged subset by subset: "CALCULATING_1" set 1, "CALCULATING_2"
    // sets 1-2, "MATCHING_1" set 1, every set of "MATCHING_2" and
    // "MATCHING_3". (Other sets, past 3 or of no mode, are neither.)
    bool isMultiSubsetSet() const { return subsetSize() > 0; }
    // The subset size of a multi-subset set; 0 for others.
    int subsetSize() const;
    // A multi-subset set whose tray holds a whole subset.
    bool isSubsetReady() const;

    // The tray's values; an item without a value adds -1.
    int sumTrayValues() const;
    // Entries 0 and 1, then the entries at third, fourth and fifth (0 for
    // none) that lie in the tray.
    int sumTrayValues(int third, int fourth, int fifth) const;
    // The running total of "CALCULATING": the first 2, 3, 4 or 5 values by
    // set; 0 in other sets and with an empty tray.
    int runningTotal() const;

private:
    bool isVariant(const char* name) const { return m_facts.variant == name; }
    bool carriesGoalTag(const FindableItem& item, std::size_t index) const;
    const FindableItem* trayItem(int index) const;
    const FindableItem* lastTrayItem() const;

    const BonusFacts& m_facts;
};

} // namespace nookery6
