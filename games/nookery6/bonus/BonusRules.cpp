/*
 * Judges the bonus puzzle from a BonusFacts alone: whether an item may be picked, whether the tray
 * completes a set, and what total it shows. isValidPick and isSetComplete cut the mode from the
 * variant's name and pass the question to that mode's rule. Several completion checks look only at
 * the first or last tray entries and rely on the pick rules having kept wrong items out, so the
 * two sides have to be changed together. Nothing is altered here: a verdict says whether the tray
 * should lock, and the caller does it.
 */
#include "games/nookery6/bonus/BonusRules.h"

#include "engine/frame/core/TextUtils.h"
#include "games/nookery6/rounds/FindableItem.h"

#include <initializer_list>

namespace nookery6 {

namespace {

// An empty tag list is carried by any item.
bool carriesAll(const FindableItem& item, std::initializer_list<const char*> tags)
{
    for (const char* tag : tags)
        if (!item.hasTag(tag))
            return false;
    return true;
}

// Carries every tag of `with` and not `without`.
bool carriesAllBut(const FindableItem& item, std::initializer_list<const char*> with, const char* without)
{
    return carriesAll(item, with) && !item.hasTag(without);
}

// The order does not matter: cork then screw and screw then cork both count.
bool isPair(const FindableItem& a, const FindableItem& b, const char* first, const char* second)
{
    return (a.hasTag(first) && b.hasTag(second)) || (a.hasTag(second) && b.hasTag(first));
}

// An index past the last tag gives an empty text, so items with too few tags can still be
// compared.
std::string tagOrEmpty(const FindableItem& item, int index)
{
    return index < item.tagCount() ? item.tagAt(index) : std::string();
}

// Sets 1-3 of a variant pick one of three rules.
template <class One, class Two, class Three>
bool bySet(int set, const One& one, const Two& two, const Three& three)
{
    // The rules come as callables so that only the chosen set's one runs. Sets outside 1-3 are
    // refused.
    switch (set) {
    case 1: return one();
    case 2: return two();
    case 3: return three();
    default: return false;
    }
}

} // namespace

std::string BonusFacts::mode() const
{
    // The same cut as modeOf in the console text: "PICKING_3" gives "PICKING". Both depend on a
    // one-digit suffix.
    return variant.size() < 2 ? std::string() : variant.substr(0, variant.size() - 2);
}

// Null outside the tray. An empty tray makes lastTrayItem ask for index -1, which also ends as
// null.
const FindableItem* BonusRules::trayItem(int index) const
{
    return index >= 0 && index < m_facts.trayCount() ? m_facts.tray[static_cast<std::size_t>(index)] : nullptr;
}

const FindableItem* BonusRules::lastTrayItem() const { return trayItem(m_facts.trayCount() - 1); }

// A goal tag that is not there matches no item.
bool BonusRules::carriesGoalTag(const FindableItem& item, std::size_t index) const
{
    return index < m_facts.goalTags.size() && item.hasTag(m_facts.goalTags[index]);
}

bool BonusRules::isValidPick(const FindableItem& item) const
{
    const std::string mode = m_facts.mode();
    bool pick = false;
    if (mode == "CALCULATING")
        pick = isCalculatingPick(item);
    else if (mode == "COMBINING")
        pick = isCombiningPick(item);
    else if (mode == "ELIMINATING")
        pick = isEliminatingTarget(item);
    else if (mode == "PICKING")
        pick = isPickingPick(item);
    else if (mode == "MATCHING")
        pick = isMatchingPick(item);
    else if (mode == "SORTING")
        pick = isSortingPick(item);
    // Leaves room for one more item: with 5 to find, 4 in the tray still pass and 5 do not. A
    // number of -1, for a set without data, refuses every item.
    return pick && m_facts.numToFindOrNone - 1 >= m_facts.trayCount();
}

bool BonusRules::isPickingPick(const FindableItem& item) const
{
    // This set wants any one of the goal tags together with the value 3, while the other picking
    // sets want all the goal tags at once.
    if (isVariant("PICKING_2") && m_facts.set == 3) {
        for (std::size_t i = 0; i < m_facts.goalTags.size(); ++i)
            if (carriesGoalTag(item, i))
                return item.value() == 3;
        return false;
    }
    const bool everyTag = isVariant("PICKING_1") || isVariant("PICKING_3")
        || (isVariant("PICKING_2") && (m_facts.set == 1 || m_facts.set == 2));
    if (!everyTag)
        return false;
    // Without goal tags there is nothing to refuse and every item passes, so the goal item must
    // carry its tags by now.
    for (const std::string& tag : m_facts.goalTags)
        if (!item.hasTag(tag))
            return false;
    return true;
}

bool BonusRules::isCalculatingPick(const FindableItem& item) const
{
    if (m_facts.mode() != "CALCULATING")
        return false;
    const bool needsCoin = isVariant("CALCULATING_2") && m_facts.set == 3 && m_facts.goalTags.size() == 2;
    for (const std::string& tag : m_facts.goalTags) {
        // The "#" test is the only one that depends on the tag. The goal needs a tag with "#"
        // somewhere, the item any value tag, and the tray must have room.
        if (tag.find('#') == std::string::npos || m_facts.trayCount() >= m_facts.numToFindPerSubset
            || !item.hasValueTag())
            continue;
        if (!needsCoin || item.hasTag("coin"))
            return true;
    }
    return false;
}

bool BonusRules::isSortingPick(const FindableItem& item) const
{
    const bool valued = item.hasValueTag();
    bool kind = false;
    bool ascending = true;
    if (isVariant("SORTING_1")) {
        // The kind is checked first, so the values compared further down belong to items of the
        // set's own kind.
        kind = bySet(
            m_facts.set, [&] { return valued && item.isDice(); }, [&] { return valued && item.hasTag("coin"); },
            [&] { return valued && item.hasTag("coupon"); });
        // SORTING_1 runs downwards in set 3, SORTING_2 in set 2; checkSorting repeats these
        // directions and must agree.
        ascending = m_facts.set != 3;
    } else if (isVariant("SORTING_2")) {
        kind = bySet(
            m_facts.set, [&] { return item.hasHoleTag() && (item.hasTag("button") || item.hasTag("key")); },
            [&] { return valued && item.hasTag("card"); }, [&] { return valued && item.hasTag("pokerchip"); });
        ascending = m_facts.set != 2;
    }
    if (!kind)
        return false;
    const FindableItem* last = lastTrayItem();
    // The first item of the right kind is free, since there is nothing to compare it with.
    if (!last)
        return true;
    const bool byHoles = isVariant("SORTING_2") && m_facts.set == 1;
    const int key = byHoles ? item.holeNumber() : item.value();
    const int lastKey = byHoles ? last->holeNumber() : last->value();
    // The comparison is strict: after a 4, another 4 is refused in either direction.
    return ascending ? key > lastKey : key < lastKey;
}

bool BonusRules::isMatchingPick(const FindableItem& item) const
{
    if (isVariant("MATCHING_1"))
        return bySet(
            m_facts.set, [&] { return item.hasValueTag() && item.hasTag("card"); },
            [&] { return carriesGoalTag(item, 0); },
            [&] {
                // checkMatching compares the tag at position 2, so an item needs three tags to
                // take part.
                return carriesAll(item, {"candy", "heart"}) && item.tagCount() >= 3;
            });
    if (isVariant("MATCHING_2"))
        return bySet(
            m_facts.set, [&] { return item.hasTag("pokerchip"); }, [&] { return item.hasTag("button"); },
            [&] { return item.hasTag("creditcard"); });
    if (isVariant("MATCHING_3"))
        return bySet(
            m_facts.set, [&] { return item.hasTag("stamp"); }, [&] { return item.hasTag("coupon"); },
            [&] { return item.hasTag("key"); });
    return false;
}

bool BonusRules::isCombiningPick(const FindableItem& item) const
{
    const bool first = carriesGoalTag(item, 0);
    const bool second = carriesGoalTag(item, 1);
    // This variant accepts any of the set's parts, even one already in the tray; checkCombining
    // finds out whether they fit together.
    if (isVariant("COMBINING_1")) {
        if (m_facts.set == 1 || m_facts.set == 3)
            return first || second;
        return m_facts.set == 2 && (first || second || carriesGoalTag(item, 2));
    }
    if (!isVariant("COMBINING_2"))
        return false;
    const FindableItem* partner = trayItem(0);
    if (!partner)
        return first || second;
    // COMBINING_2 takes only the half that tray entry 0 lacks. If entry 0 carries goal tag 0 and
    // not goal tag 1, an item must carry goal tag 1.
    if (!carriesGoalTag(*partner, 0) && first)
        return true;
    return !carriesGoalTag(*partner, 1) && second;
}

// The targets are a kind without one trait: in set 1 of ELIMINATING_1, every poker chip that is
// not blue. The item to be left over is therefore refused as a pick.
bool BonusRules::isEliminatingTarget(const FindableItem& item) const
{
    if (isVariant("ELIMINATING_1"))
        return bySet(
            m_facts.set, [&] { return carriesAllBut(item, {"pokerchip"}, "blue"); },
            [&] { return carriesAllBut(item, {"bottlecap"}, "red"); },
            [&] { return carriesAllBut(item, {"coin"}, "silver"); });
    if (isVariant("ELIMINATING_2"))
        return bySet(
            m_facts.set, [&] { return carriesAllBut(item, {"foodpacket"}, "relish"); },
            [&] { return carriesAllBut(item, {"button"}, "4hole"); },
            [&] { return carriesAllBut(item, {"pushpin"}, "yellow"); });
    if (isVariant("ELIMINATING_3"))
        return bySet(
            m_facts.set,
            [&] {
                return carriesAllBut(item, {"candy", "heart"}, "kiss");
            },
            [&] { return carriesAllBut(item, {"card"}, "club"); },
            [&] {
                return carriesAllBut(item, {"tooth", "pick"}, "blue");
            });
    return false;
}

SetVerdict BonusRules::isSetComplete() const
{
    // The checks below count on a tray that is not empty; with 0 items, tests such as n % 2 == 0
    // would pass.
    if (m_facts.tray.empty() || m_facts.set > 3)
        return {};
    const std::string mode = m_facts.mode();
    if (mode == "CALCULATING")
        return checkCalculating();
    if (mode == "PICKING") {
        // The tray count that ends each set, by variant.
        static const struct {
            // These counts are fixed here, while isValidPick stops at the trip data's number.
            // PICKING_1 ends set 2 at 7 items, so data with a lower number would keep it from
            // ending.
            const char* variant;
            int counts[3];
        } kPickingCounts[] = {{"PICKING_1", {6, 7, 8}}, {"PICKING_2", {5, 6, 4}}, {"PICKING_3", {5, 6, 6}}};
        for (const auto& row : kPickingCounts)
            if (isVariant(row.variant) && m_facts.set >= 1)
                return {row.counts[m_facts.set - 1] == m_facts.trayCount(), false};
        return {};
    }
    if (mode == "SORTING")
        return checkSorting();
    if (mode == "MATCHING")
        return checkMatching();
    if (mode == "COMBINING")
        return checkCombining();
    if (mode == "ELIMINATING")
        return isEliminatingSetComplete();
    return {};
}

SetVerdict BonusRules::checkCalculating() const
{
    const int n = m_facts.trayCount();
    const int sum = sumTrayValues();
    // Without an answer -1 stands in, which a sum of values above 0 can neither equal nor stay
    // below.
    const int answer = m_facts.correctAnswer.value_or(-1);
    bool complete = false;
    if (isVariant("CALCULATING_1"))
        complete = m_facts.set == 1 ? n % 2 == 0 && sum == answer
            : m_facts.set == 2      ? n % 4 == 0 && sum < answer
            : m_facts.set == 3      ? n % 3 == 0 && sum == answer
                                    : false;
    else if (isVariant("CALCULATING_2"))
        complete = m_facts.set == 1 ? n % 2 == 0 && sum == answer
            : m_facts.set == 2      ? n % 3 == 0 && sum == answer
            : m_facts.set == 3      ? n % 5 == 0 && sum == answer
                                    : false;
    return {complete, complete};
}

SetVerdict BonusRules::checkSorting() const
{
    // One item is in order by itself. It counts as complete without a lock, so the tray stays open
    // for the next one.
    if (m_facts.trayCount() == 1)
        return {true, false};
    const FindableItem* last = lastTrayItem();
    const FindableItem* previous = trayItem(m_facts.trayCount() - 2);
    if (!last || !previous)
        return {};
    const int set = m_facts.set;
    const bool rising =
        (isVariant("SORTING_1") && (set == 1 || set == 2)) || (isVariant("SORTING_2") && (set == 1 || set == 3));
    const bool falling = (isVariant("SORTING_1") && set == 3) || (isVariant("SORTING_2") && set == 2);
    const bool byHoles = isVariant("SORTING_2") && set == 1;
    const int key = byHoles ? last->holeNumber() : last->value();
    const int previousKey = byHoles ? previous->holeNumber() : previous->value();
    // Only the last two entries are compared, because isSortingPick has already held each earlier
    // item against the one before it.
    const bool inOrder = (rising && previousKey < key) || (falling && previousKey > key);
    const bool complete = inOrder && isTrayAtTarget();
    return {complete, complete};
}

SetVerdict BonusRules::checkMatching() const
{
    const int n = m_facts.trayCount();
    if (n <= 1)
        return {};
    const FindableItem* last = lastTrayItem();
    const FindableItem* previous = trayItem(n - 2);
    // Alike means the same image name; tags and values play no part in it.
    const bool lastTwoAlike = last && previous && last->getImageName() == previous->getImageName();
    bool complete = false;
    if (isVariant("MATCHING_1")) {
        if (m_facts.set == 1) {
            complete = n % 2 == 0 && lastTwoAlike && last->hasTag("card") && previous->hasTag("card");
        } else if (m_facts.set == 2 || m_facts.set == 3) {
            // Every qualifying item shares the tag at this position with tray
            // entry 0 (none when entry 0 does not qualify).
            const int position = m_facts.set == 2 ? 1 : 2;
            // Items that do not qualify are skipped in the comparison, but they still count
            // towards n.
            auto qualifies = [&](const FindableItem& item) {
                return m_facts.set == 2 ? item.hasTag("foodpacket") && item.tagCount() >= 2
                                        : carriesAll(item, {"candy", "heart"}) && item.tagCount() >= 3;
            };
            const FindableItem* first = trayItem(0);
            const std::string reference = first && qualifies(*first) ? first->tagAt(position) : std::string();
            bool shared = true;
            // For set 3, five heart candies whose third tag is "pink" share it; a single one with
            // "red" there breaks the match.
            for (const FindableItem* item : m_facts.tray)
                if (qualifies(*item) && tagOrEmpty(*item, position) != reference)
                    shared = false;
            // Set 2 needs groups of six and does not ask for the target, while set 3 needs groups
            // of five and the full number to find.
            complete = m_facts.set == 2 ? shared && n % 6 == 0 : shared && n % 5 == 0 && isTrayAtTarget();
        }
    } else if (isVariant("MATCHING_2") || isVariant("MATCHING_3")) {
        complete = n % 2 == 0 && lastTwoAlike;
    }
    return {complete, complete};
}

SetVerdict BonusRules::checkCombining() const
{
    const int n = m_facts.trayCount();
    const FindableItem* a = trayItem(0);
    const FindableItem* b = trayItem(1);
    if (!a || !b)
        return {};
    bool complete = false;
    const int set = m_facts.set;
    if (isVariant("COMBINING_1")) {
        if (set == 1)
            complete = n % 2 == 0 && isPair(*a, *b, "cork", "screw");
        else if (set == 3)
            complete = n % 2 == 0 && isPair(*a, *b, "cherry", "pick");
        else if (set == 2 && n % 3 == 0) {
            // Entry 2 exists here: with at least two entries, a count divisible by 3 is 3 or more.
            const std::string tags[3] = {tagOrEmpty(*a, 0), tagOrEmpty(*b, 0), tagOrEmpty(*trayItem(2), 0)};
            // All three pairs are compared, since a first and third part alike would slip past the
            // first two tests.
            complete = tags[0] != tags[1] && tags[1] != tags[2] && tags[0] != tags[2];
        }
    } else if (isVariant("COMBINING_2") && n % 2 == 0) {
        // The tag names are fixed here, while isCombiningPick goes by the goal tags, so the trip's
        // data has to name the same halves.
        complete = bySet(
            set, [&] { return isPair(*a, *b, "cotton", "candy"); }, [&] { return isPair(*a, *b, "key", "card"); },
            [&] { return isPair(*a, *b, "boat", "house"); });
    }
    return {complete, complete};
}

// Looks at the last item alone, as the earlier ones had to pass the same rule to enter the tray.
SetVerdict BonusRules::isEliminatingSetComplete() const
{
    const FindableItem* last = lastTrayItem();
    const bool complete = last && isEliminatingTarget(*last) && isTrayAtTarget();
    return {complete, complete};
}

bool BonusRules::isTrayAtTarget() const
{
    const std::string mode = m_facts.mode();
    // Set 1 of the calculating variants is played in pairs and never counts as full here, whatever
    // the trip data says.
    if (mode == "CALCULATING" && m_facts.set == 1)
        return false;
    // An empty or unknown mode is not at target even if the two numbers happen to agree.
    for (const char* counted : {"CALCULATING", "PICKING", "SORTING", "MATCHING", "COMBINING", "ELIMINATING"})
        if (mode == counted)
            return m_facts.trayCount() == m_facts.numToFindOrNone;
    return false;
}

int BonusRules::subsetSize() const
{
    const int set = m_facts.set;
    if (isVariant("CALCULATING_1") && set == 1)
        return 2;
    // Set 1 takes 2 items and set 2 takes 3.
    if (isVariant("CALCULATING_2") && (set == 1 || set == 2))
        return set + 1;
    if (isVariant("MATCHING_1") && set == 1)
        return 2;
    if (isVariant("MATCHING_2") || isVariant("MATCHING_3"))
        return 2;
    // 0 means that the set has no subset size of its own.
    return 0;
}

bool BonusRules::isSingleSubsetSet() const
{
    const std::string mode = m_facts.mode();
    if (mode == "PICKING" || mode == "SORTING" || mode == "COMBINING" || mode == "ELIMINATING")
        return true;
    const int set = m_facts.set;
    // For the known variants in sets 1-3, the ones left out are exactly those for which subsetSize
    // gives a size, so the two methods have to change together.
    return ((isVariant("CALCULATING_1") || isVariant("MATCHING_1")) && (set == 2 || set == 3))
        || (isVariant("CALCULATING_2") && set == 3);
}

// The first test is needed because an empty tray would otherwise equal a subset size of 0.
bool BonusRules::isSubsetReady() const { return isMultiSubsetSet() && m_facts.trayCount() == subsetSize(); }

// Item values come from the layout's "value_" tags, any int: the sum is
// taken wide and held to int, as a total no answer can reach.
int BonusRules::sumTrayValues() const
{
    long long sum = 0;
    for (const FindableItem* item : m_facts.tray)
        sum += item->value();
    return Vantor::saturatedInt(static_cast<double>(sum));
}

int BonusRules::sumTrayValues(int third, int fourth, int fifth) const
{
    const int n = m_facts.trayCount();
    long long sum = 0;
    // Each further position counts only once the tray holds the entries
    // before it.
    const int positions[] = {0, 1, third, fourth, fifth};
    for (int i = 0; i < 5; ++i) {
        const int at = positions[i];
        // Entries 0 and 1 count whenever they exist. A later position of 0 is unused, since entry
        // 0 is already in the sum. With third = 2 and the others 0, a tray of 4, 5, 6, 7 gives 15.
        if (n > i && (i < 2 || (at != 0 && at < n)))
            sum += trayItem(at)->value();
    }
    return Vantor::saturatedInt(static_cast<double>(sum));
}

// Chooses how many entries from the front of the tray make up the total. A shorter tray gives the
// sum of what it holds, and a set without such a number gives 0.
int BonusRules::runningTotal() const
{
    int first = 0;
    if (m_facts.set == 1 && (isVariant("CALCULATING_1") || isVariant("CALCULATING_2")))
        first = 2;
    else if (isVariant("CALCULATING_1"))
        first = m_facts.set == 2 ? 4 : m_facts.set == 3 ? 3 : 0;
    else if (isVariant("CALCULATING_2"))
        first = m_facts.set == 2 ? 3 : m_facts.set == 3 ? 5 : 0;
    if (first == 0)
        return 0;
    // The first two entries are always included, so only the later positions are passed: 4 entries
    // become 2, 3, 0 and 5 become 2, 3, 4.
    return sumTrayValues(first >= 3 ? 2 : 0, first >= 4 ? 3 : 0, first >= 5 ? 4 : 0);
}

} // namespace nookery6
