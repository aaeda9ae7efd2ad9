/*
 * Runs a table of small trays through BonusRules and checks which picks are allowed, when a set
 * counts as complete, when a subset is ready and how tray values add up. Puzzle turns plain Junk
 * descriptions into real items and a BonusFacts, and each check builds its rules from those facts,
 * so no scene or player is needed. The rules depend on the variant, the set number from 1 to 3,
 * the order of the tray and the order of each item's tags. An item's value travels as a tag such
 * as "value_3", which valued() puts in front of the others.
 */
#include "games/nookery6/bonus/BonusRules.h"

#include "games/nookery6/rounds/FindableItem.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

using nookery6::BonusFacts;
using nookery6::BonusRules;
using nookery6::FindableItem;

namespace {

// A junk item: its tags in order, its picture's name.
struct Junk {
    // Order is part of the test data: some rules compare the first, second or third tag by
    // position, so reordering a list can change a verdict.
    std::vector<std::string> tags;
    // Items built without a picture all share this name. A rule that compares pictures sees them
    // as alike, so rows about pictures must name their own.
    std::string image = "JUNK";
};

using Tray = std::vector<Junk>;

// The facts of one question, with the items they point at kept alive.
class Puzzle {
public:
    // The defaults describe a puzzle with a target of 10, no goal tags and no answer. A row that
    // relies on them with a short tray shows that its rule does not wait for the target: a
    // MATCHING_2 pair completes at two items although the size is 10.
    Puzzle(const std::string& variant, int set, const Tray& tray, int size = 10, std::vector<std::string> goals = {},
           std::optional<int> answer = std::nullopt)
    {
        facts.variant = variant;
        facts.set = set;
        facts.goalTags = std::move(goals);
        // Both size facts get the same number, so a row cannot tell which of them a rule reads. A
        // size of -1 stands for no set size, and the pick table expects that to refuse everything.
        facts.numToFindOrNone = size;
        facts.numToFindPerSubset = size;
        // An empty optional is not the same as an answer of 0: four items worth 0 without an
        // answer must not complete a CALCULATING_1 set.
        facts.correctAnswer = answer;
        for (const Junk& junk : tray) {
            m_items.push_back(make(junk));
            // The tray holds bare pointers, so the item has to be in m_items first. Each item is
            // its own heap object, so the pointers stay good when m_items grows and moves its
            // smart pointers.
            facts.tray.push_back(m_items.back().get());
        }
    }
    // Static, so that the pick test can build a candidate item by the same route as the tray items
    // without putting it into a tray.
    static Vantor::SmartPtr<FindableItem> make(const Junk& junk)
    {
        // Position and the third argument are placeholders; what tells one test item from another
        // is the picture name and tags set below.
        Vantor::SmartPtr<FindableItem> item(new FindableItem(0.0f, 0.0f, nullptr));
        item->setImageName(junk.image);
        // Tags are added one at a time in list order, which keeps the positions that the
        // tag-comparing rules look at.
        for (const std::string& tag : junk.tags)
            item->addTag(tag);
        return item;
    }
    // Use the result only while this Puzzle lives: the facts point at items that m_items keeps
    // alive, and those pointers would dangle afterwards.
    BonusRules rules() const { return BonusRules(facts); }

    BonusFacts facts;

private:
    // Owns what facts.tray points at. Dropping or replacing an entry here without also changing
    // facts.tray would leave a dangling pointer there.
    std::vector<Vantor::SmartPtr<FindableItem>> m_items;
};

// Builds an item whose worth is carried by a tag: valued(3, {"button"}) has the tags "value_3",
// "button". The value comes first, so the caller's first tag ends up second.
Junk valued(int value, std::vector<std::string> tags = {})
{
    // The list was taken by value, so inserting here leaves the caller's list as it was;
    // valuedTray passes the same list for each item.
    tags.insert(tags.begin(), "value_" + std::to_string(value));
    return {tags};
}

// One item for each number, in the order given, all with the same extra tags. valuedTray({9, 5},
// {"coupon"}) is a coupon of 9 followed by a coupon of 5, which matters to the SORTING rules.
Tray valuedTray(const std::vector<int>& values, const std::vector<std::string>& tags = {})
{
    Tray tray;
    for (int value : values)
        tray.push_back(valued(value, tags));
    return tray;
}

// One row: the facts to judge and both halves of the expected verdict.
struct CheckCase {
    const char* name;
    Puzzle puzzle;
    bool complete;
    // Separate from complete because a set can pass without closing the tray, as a single sorted
    // item or a full PICKING tray does. No row expects a lock without completion.
    bool locks;
};

// Judges whole trays as they stand, without asking whether each item could have been picked. That
// lets rows hold trays that the pick rules would refuse, such as two equal values in a sorted set.
TEST(BonusRulesTest, SetCompleteTestsJudgeTheTrayByVariantAndSet)
{
    const Junk screw{{"screw"}}, cork{{"cork"}}, nut{{"nut"}};
    // Sums are compared differently by set. In CALCULATING_1 set 2 the total must stay below the
    // answer: 1+2+3+1 is 7 and passes against 9, while 1+2+3+3 is 9 and fails. In set 1 it must
    // equal the answer, as 4+3 does 7. A missing value counts as -1, so 3+3-1 meets an answer of
    // 5. SORTING needs values that strictly rise or fall, so equal neighbours fail either way.
    const CheckCase cases[] = {
        {"CALCULATING_1 set 2: four items below the answer",
         Puzzle("CALCULATING_1", 2, valuedTray({1, 2, 3, 1}), 4, {}, 9), true, true},
        {"CALCULATING_1 set 2: four items equal to the answer",
         Puzzle("CALCULATING_1", 2, valuedTray({1, 2, 3, 3}), 4, {}, 9), false, false},
        {"CALCULATING_1 set 2: three items below the answer",
         Puzzle("CALCULATING_1", 2, valuedTray({1, 2, 3}), 4, {}, 9), false, false},
        {"CALCULATING_1 set 2 without an answer", Puzzle("CALCULATING_1", 2, valuedTray({0, 0, 0, 0}), 4), false,
         false},
        {"CALCULATING_1 set 1 without an answer", Puzzle("CALCULATING_1", 1, valuedTray({1, 0}), 2), false, false},
        {"CALCULATING_1 set 1: a pair making the answer", Puzzle("CALCULATING_1", 1, valuedTray({4, 3}), 2, {}, 7),
         true, true},
        {"CALCULATING_2 set 3: five making the answer",
         Puzzle("CALCULATING_2", 3, valuedTray({2, 4, 1, 3, 5}), 5, {}, 15), true, true},
        {"an item without a value counts -1",
         Puzzle("CALCULATING_2", 2, Tray{valued(3), valued(3), {{"coin"}}}, 3, {}, 5), true, true},
        {"SORTING_1 set 2: equal values rising", Puzzle("SORTING_1", 2, valuedTray({5, 5}, {"coin"}), 2), false, false},
        {"SORTING_1 set 3: equal values falling", Puzzle("SORTING_1", 3, valuedTray({5, 5}, {"coupon"}), 2), false,
         false},
        {"SORTING_1 set 3: falling to a full tray", Puzzle("SORTING_1", 3, valuedTray({9, 5, 4}, {"coupon"}), 3), true,
         true},
        {"SORTING_1 set 3: in order but not full", Puzzle("SORTING_1", 3, valuedTray({9, 5}, {"coupon"}), 3), false,
         false},
        {"SORTING: one item passes without closing the tray", Puzzle("SORTING_1", 1, valuedTray({4}), 5), true, false},
        {"SORTING_2 set 1 by holes, not values",
         Puzzle("SORTING_2", 1, Tray{{{"value_7", "2hole"}}, {{"value_7", "4hole"}}}, 2), true, true},
        {"SORTING_2 set 1: falling holes",
         Puzzle("SORTING_2", 1, Tray{{{"value_1", "4hole"}}, {{"value_9", "2hole"}}}, 2), false, false},
        {"MATCHING_2: the same picture, other tags",
         Puzzle("MATCHING_2", 2, Tray{{{"button", "red"}, "B1"}, {{"x"}, "B1"}}), true, true},
        {"MATCHING_3: other pictures", Puzzle("MATCHING_3", 1, Tray{{{"stamp"}, "S1"}, {{"stamp"}, "S2"}}), false,
         false},
        {"MATCHING: one item", Puzzle("MATCHING_2", 1, Tray{{{"pokerchip"}, "P"}}), false, false},
        {"MATCHING_1 set 1: two cards alike",
         Puzzle("MATCHING_1", 1, Tray{{{"value_2", "card"}, "C"}, {{"value_2", "card"}, "C"}}), true, true},
        {"MATCHING_1 set 1: alike but no cards", Puzzle("MATCHING_1", 1, Tray{{{"value_2"}, "C"}, {{"value_2"}, "C"}}),
         false, false},
        {"MATCHING_1 set 2: six sharing the second tag",
         Puzzle("MATCHING_1", 2, Tray(6, Junk{{"foodpacket", "ketchup"}})), true, true},
        {"MATCHING_1 set 2: one of another kind",
         Puzzle("MATCHING_1", 2,
                Tray{{{"foodpacket", "ketchup"}},
                     {{"foodpacket", "ketchup"}},
                     {{"foodpacket", "mustard"}},
                     {{"foodpacket", "ketchup"}},
                     {{"foodpacket", "ketchup"}},
                     {{"foodpacket", "ketchup"}}}),
         false, false},
        {"MATCHING_1 set 2: entry 0 does not qualify",
         Puzzle("MATCHING_1", 2,
                Tray{{{"foodpacket"}}, {{"foodpacket", "ketchup"}}, {{"x"}}, {{"x"}}, {{"x"}}, {{"x"}}}),
         false, false},
        {"MATCHING_1 set 3: five hearts sharing the third tag at the target",
         Puzzle("MATCHING_1", 3, Tray(5, Junk{{"candy", "heart", "pink"}}), 5), true, true},
        {"MATCHING_1 set 3: five hearts short of the target",
         Puzzle("MATCHING_1", 3, Tray(5, Junk{{"candy", "heart", "pink"}}), 10), false, false},
        {"COMBINING_1 set 1: screw, then cork", Puzzle("COMBINING_1", 1, Tray{screw, cork}), true, true},
        {"COMBINING_1 set 1: the pair at entries 1 and 2", Puzzle("COMBINING_1", 1, Tray{nut, screw, cork, nut}), false,
         false},
        {"COMBINING_1 set 2: first tags a, b, a", Puzzle("COMBINING_1", 2, Tray{{{"a"}}, {{"b"}}, {{"a"}}}), false,
         false},
        {"COMBINING_1 set 2: first tags a, b, c", Puzzle("COMBINING_1", 2, Tray{{{"a", "b"}}, {{"b"}}, {{"c", "a"}}}),
         true, true},
        {"COMBINING_2 set 3: house and boat", Puzzle("COMBINING_2", 3, Tray{{{"house"}}, {{"boat"}}}), true, true},
        {"COMBINING_2 set 3: three items", Puzzle("COMBINING_2", 3, Tray{{{"house"}}, {{"boat"}}, {{"house"}}}), false,
         false},
        {"PICKING_1 set 2 with seven items: no closing", Puzzle("PICKING_1", 2, Tray(7, Junk{{"red"}}), 7), true,
         false},
        {"PICKING_2 set 3 is done at four", Puzzle("PICKING_2", 3, Tray(4, valued(3, {"button"})), 4), true, false},
        {"PICKING_3 set 1 short of five", Puzzle("PICKING_3", 1, Tray(4, Junk{{"red"}}), 5), false, false},
        {"ELIMINATING_1 set 2: the last obeys, tray at target",
         Puzzle("ELIMINATING_1", 2, Tray(3, Junk{{"bottlecap"}}), 3), true, true},
        {"ELIMINATING_1 set 2: the last is red",
         Puzzle("ELIMINATING_1", 2, Tray{{{"bottlecap"}}, {{"bottlecap", "red"}}}, 2), false, false},
        {"no variant", Puzzle("", 1, Tray{screw, cork}), false, false},
        {"set 4", Puzzle("PICKING_1", 4, Tray(8, Junk{{"red"}})), false, false},
        {"an empty tray", Puzzle("SORTING_1", 1, {}), false, false},
    };
    for (const CheckCase& c : cases) {
        // The rows share the same two expectations, so the name is what tells which one failed.
        // EXPECT rather than ASSERT lets the remaining rows run after a failure.
        SCOPED_TRACE(c.name);
        const nookery6::SetVerdict verdict = c.puzzle.rules().isSetComplete();
        EXPECT_EQ(verdict.complete, c.complete);
        EXPECT_EQ(verdict.locks, c.locks);
    }
}

// One row: the state before the click, the item clicked and whether it may join the tray.
struct PickCase {
    const char* name;
    Puzzle puzzle;
    Junk item;
    bool taken;
};

// Asks about one candidate at a time against an existing tray. The answer depends on the kind of
// item the set wants, on the last item when order counts, and on there being room left.
TEST(BonusRulesTest, PickRulesFollowTheVariantTheOrderAndTheRoomInTheTray)
{
    // Used as goal tags. PICKING_2 set 1 and PICKING_3 want both tags, in either order, while
    // PICKING_2 set 3 takes a button of 3 that is not red, so there the goal does not decide.
    const std::vector<std::string> buttonRed{"button", "red"};
    // A tray whose last item has three holes and no value, so the next item can only be ordered by
    // its holes: 4 fits, 2 does not, and a button worth 9 without a hole tag is refused.
    const Tray buttonHole3{{{"button", "3hole"}}};
    // Direction changes with the set: after a card of 7 SORTING_2 set 2 takes 6 but not 8, while
    // after a chip of 5 set 3 takes 6 but not 4. An empty tray has nothing to compare with, so a
    // coin of 9 may open SORTING_1 set 2. In CALCULATING_2 set 3 the count of goal tags matters:
    // with two the item must be a coin, with one any valued item will do.
    const PickCase cases[] = {
        {"PICKING_2 set 3: a button of 3", Puzzle("PICKING_2", 3, {}, 4, buttonRed), valued(3, {"button"}), true},
        {"PICKING_2 set 3: a red item of 2", Puzzle("PICKING_2", 3, {}, 4, buttonRed), valued(2, {"red"}), false},
        {"PICKING_2 set 1: every goal tag", Puzzle("PICKING_2", 1, {}, 5, buttonRed), Junk{{"red", "button"}}, true},
        {"PICKING_2 set 1: one goal tag short", Puzzle("PICKING_2", 1, {}, 5, buttonRed), Junk{{"button"}}, false},
        {"PICKING_2 past set 3: no rule takes it", Puzzle("PICKING_2", 4, {}, 5, buttonRed), Junk{{"red", "button"}},
         false},
        {"PICKING_1: a goal without tags", Puzzle("PICKING_1", 1, {}, 6), Junk{{"x"}}, true},
        {"PICKING_3: every goal tag", Puzzle("PICKING_3", 2, {}, 6, buttonRed), Junk{{"red", "button"}}, true},
        {"PICKING_3: one goal tag short", Puzzle("PICKING_3", 2, {}, 6, buttonRed), Junk{{"red"}}, false},
        {"SORTING_1 set 1: a valued die", Puzzle("SORTING_1", 1, {}, 6), Junk{{"value_3"}, "DICE_1"}, true},
        {"SORTING_1 set 1: valued, no die", Puzzle("SORTING_1", 1, {}, 6), valued(3), false},
        {"SORTING_1 set 3 after 9, 5: a coupon of 5", Puzzle("SORTING_1", 3, valuedTray({9, 5}, {"coupon"}), 6),
         valued(5, {"coupon"}), false},
        {"SORTING_1 set 3 after 9, 5: a coupon of 4", Puzzle("SORTING_1", 3, valuedTray({9, 5}, {"coupon"}), 6),
         valued(4, {"coupon"}), true},
        {"SORTING_1 set 3: a coin of 4", Puzzle("SORTING_1", 3, valuedTray({9, 5}, {"coupon"}), 6), valued(4, {"coin"}),
         false},
        {"SORTING_1 set 2: any coin into an empty tray", Puzzle("SORTING_1", 2, {}, 6), valued(9, {"coin"}), true},
        {"SORTING_2 set 1 after 3 holes: a key of 2", Puzzle("SORTING_2", 1, buttonHole3, 6), Junk{{"key", "2hole"}},
         false},
        {"SORTING_2 set 1 after 3 holes: a key of 4", Puzzle("SORTING_2", 1, buttonHole3, 6), Junk{{"key", "4hole"}},
         true},
        {"SORTING_2 set 1: a value but no holes", Puzzle("SORTING_2", 1, buttonHole3, 6), valued(9, {"button"}), false},
        {"SORTING_2 set 4", Puzzle("SORTING_2", 4, {}, 6), valued(9, {"pokerchip"}), false},
        {"SORTING_2 set 2 after a card of 7: a card of 8", Puzzle("SORTING_2", 2, valuedTray({7}, {"card"}), 6),
         valued(8, {"card"}), false},
        {"SORTING_2 set 2 after a card of 7: a card of 6", Puzzle("SORTING_2", 2, valuedTray({7}, {"card"}), 6),
         valued(6, {"card"}), true},
        {"SORTING_2 set 3 after a chip of 5: a chip of 4", Puzzle("SORTING_2", 3, valuedTray({5}, {"pokerchip"}), 6),
         valued(4, {"pokerchip"}), false},
        {"SORTING_2 set 3 after a chip of 5: a chip of 6", Puzzle("SORTING_2", 3, valuedTray({5}, {"pokerchip"}), 6),
         valued(6, {"pokerchip"}), true},
        {"COMBINING_2 with a house: another house", Puzzle("COMBINING_2", 3, Tray{{{"house"}}}, 2, {"house", "boat"}),
         Junk{{"house"}}, false},
        {"COMBINING_2 with a house: a boat", Puzzle("COMBINING_2", 3, Tray{{{"house"}}}, 2, {"house", "boat"}),
         Junk{{"boat"}}, true},
        {"COMBINING_2 empty: a boat", Puzzle("COMBINING_2", 3, {}, 2, {"house", "boat"}), Junk{{"boat"}}, true},
        {"COMBINING_1 set 2: goal tag 3", Puzzle("COMBINING_1", 2, {}, 3, {"a", "b", "c"}), Junk{{"c"}}, true},
        {"COMBINING_1 set 1: goal tag 3", Puzzle("COMBINING_1", 1, {}, 2, {"a", "b", "c"}), Junk{{"c"}}, false},
        {"ELIMINATING_1 set 2: a red bottlecap", Puzzle("ELIMINATING_1", 2, {}, 6), Junk{{"bottlecap", "red"}}, false},
        {"ELIMINATING_1 set 2: a green bottlecap", Puzzle("ELIMINATING_1", 2, {}, 6), Junk{{"bottlecap", "green"}},
         true},
        {"ELIMINATING_2 set 1: a relish packet", Puzzle("ELIMINATING_2", 1, {}, 6), Junk{{"foodpacket", "relish"}},
         false},
        {"ELIMINATING_2 set 2: a four-hole button", Puzzle("ELIMINATING_2", 2, {}, 6), Junk{{"button", "4hole"}},
         false},
        {"ELIMINATING_2 set 2: a two-hole button", Puzzle("ELIMINATING_2", 2, {}, 6), Junk{{"button", "2hole"}}, true},
        {"ELIMINATING_2 set 3: a yellow pushpin", Puzzle("ELIMINATING_2", 3, {}, 6), Junk{{"pushpin", "yellow"}},
         false},
        {"ELIMINATING_3 set 3: a blue toothpick", Puzzle("ELIMINATING_3", 3, {}, 6), Junk{{"tooth", "pick", "blue"}},
         false},
        {"ELIMINATING_3 set 3: a toothpick", Puzzle("ELIMINATING_3", 3, {}, 6), Junk{{"tooth", "pick"}}, true},
        {"MATCHING_1 set 3: two tags only", Puzzle("MATCHING_1", 3, {}, 5), Junk{{"candy", "heart"}}, false},
        {"MATCHING_1 set 3: three tags", Puzzle("MATCHING_1", 3, {}, 5), Junk{{"candy", "heart", "red"}}, true},
        {"MATCHING_1 set 1: a valued card", Puzzle("MATCHING_1", 1, {}, 2), valued(2, {"card"}), true},
        {"MATCHING_1 set 1: a card without a value", Puzzle("MATCHING_1", 1, {}, 2), Junk{{"card"}}, false},
        {"MATCHING_1 set 2: goal tag 1", Puzzle("MATCHING_1", 2, {}, 6, {"foodpacket"}), Junk{{"foodpacket"}}, true},
        {"MATCHING_2 set 3: a credit card", Puzzle("MATCHING_2", 3, {}, 2), Junk{{"creditcard"}}, true},
        {"MATCHING_3 set 1: a stamp", Puzzle("MATCHING_3", 1, {}, 2), Junk{{"stamp"}}, true},
        {"MATCHING_3 set 2: a coupon", Puzzle("MATCHING_3", 2, {}, 2), Junk{{"coupon"}}, true},
        {"MATCHING_3 set 2: a stamp", Puzzle("MATCHING_3", 2, {}, 2), Junk{{"stamp"}}, false},
        {"MATCHING_3 set 3: a key", Puzzle("MATCHING_3", 3, {}, 2), Junk{{"key"}}, true},
        {"CALCULATING_1: a goal with #, a valued item", Puzzle("CALCULATING_1", 1, {}, 2, {"#"}), valued(2), true},
        {"CALCULATING_1: a goal without #", Puzzle("CALCULATING_1", 1, {}, 2, {"sum"}), valued(2), false},
        {"CALCULATING_1: no value", Puzzle("CALCULATING_1", 1, {}, 2, {"#"}), Junk{{"coin"}}, false},
        {"CALCULATING_2 set 3, two goal tags: no coin", Puzzle("CALCULATING_2", 3, {}, 5, {"#", "#"}), valued(2),
         false},
        {"CALCULATING_2 set 3, two goal tags: a coin", Puzzle("CALCULATING_2", 3, {}, 5, {"#", "#"}),
         valued(2, {"coin"}), true},
        {"CALCULATING_2 set 3, one goal tag: no coin needed", Puzzle("CALCULATING_2", 3, {}, 5, {"#"}), valued(2),
         true},
        {"a full tray of 3 takes nothing", Puzzle("PICKING_1", 1, Tray(3, Junk{{"x"}}), 3), Junk{{"x"}}, false},
        {"no set size", Puzzle("PICKING_1", 1, {}, -1), Junk{{"x"}}, false},
        {"no variant", Puzzle("", 1, {}, 6), Junk{{"x"}}, false},
    };
    for (const PickCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The smart pointer from make() is a temporary that lasts until the end of the full
        // expression, so the item is still alive while isValidPick reads it.
        EXPECT_EQ(c.puzzle.rules().isValidPick(*Puzzle::make(c.item)), c.taken);
    }
}

// Checks how sets are divided. A set is either one whole, judged against its target, or made of
// subsets of a fixed size that are judged one after another; no row expects both single and ready.
TEST(BonusRulesTest, SubsetsAreJudgedWhenTheTrayHoldsOneWhole)
{
    struct Case {
        const char* variant;
        int set;
        // The only thing about the tray that varies between rows, as its items are all alike.
        // Readiness wants the exact count: CALCULATING_2 set 1 is ready at 2 but not at 3.
        int trayCount;
        bool single;
        bool ready;
    };
    // The subset size follows from variant and set: pairs for the MATCHING_2 and MATCHING_3 rows,
    // threes for CALCULATING_2 set 2. CALCULATING_2 set 3 with five items is a single subset, so
    // it is not reported as ready even with all five there.
    for (const Case& c : {
             Case{"MATCHING_2", 1, 2, false, true},
             Case{"MATCHING_2", 2, 2, false, true},
             Case{"MATCHING_3", 3, 2, false, true},
             Case{"MATCHING_2", 3, 1, false, false},
             Case{"CALCULATING_2", 2, 3, false, true},
             Case{"CALCULATING_2", 2, 2, false, false},
             Case{"CALCULATING_2", 3, 5, true, false},
             Case{"MATCHING_1", 1, 2, false, true},
             Case{"MATCHING_1", 2, 2, true, false},
             Case{"MATCHING_1", 3, 2, true, false},
             Case{"CALCULATING_1", 1, 2, false, true},
             Case{"CALCULATING_1", 2, 2, true, false},
             Case{"CALCULATING_1", 3, 3, true, false},
             Case{"CALCULATING_2", 1, 2, false, true},
             Case{"CALCULATING_2", 1, 3, false, false},
             Case{"SORTING_1", 1, 2, true, false},
             Case{"", 1, 2, false, false},
         }) {
        SCOPED_TRACE(std::string(c.variant) + " set " + std::to_string(c.set));
        // Round brackets choose the vector constructor that repeats one item trayCount times. The
        // size stays at its default of 10, so a row that is ready at 2 or 3 cannot owe that to the
        // target.
        const Puzzle puzzle(c.variant, c.set, Tray(static_cast<std::size_t>(c.trayCount), Junk{{"pokerchip"}}));
        EXPECT_EQ(puzzle.rules().isSingleSubsetSet(), c.single);
        EXPECT_EQ(puzzle.rules().isSubsetReady(), c.ready);
    }
}

// A full tray ends the set only if the set is one whole. CALCULATING_1 set 1 works in pairs, so
// two items with a size of 2 are not at the target there, whereas the same tray in set 2 is.
TEST(BonusRulesTest, TheTrayIsAtItsTargetOnlyWhereItsSizeEndsTheSet)
{
    EXPECT_FALSE(Puzzle("CALCULATING_1", 1, valuedTray({1, 2}), 2).rules().isTrayAtTarget());
    EXPECT_TRUE(Puzzle("CALCULATING_1", 2, valuedTray({1, 2}), 2).rules().isTrayAtTarget());
    EXPECT_TRUE(Puzzle("ELIMINATING_2", 1, valuedTray({1, 2}), 2).rules().isTrayAtTarget());
    EXPECT_FALSE(Puzzle("ELIMINATING_2", 1, valuedTray({1, 2}), 3).rules().isTrayAtTarget());
    EXPECT_FALSE(Puzzle("", 1, valuedTray({1, 2}), 2).rules().isTrayAtTarget());
}

// The running total covers only as many leading items as the set adds up. From 2, 4, 1, 3, 5 that
// gives 2+4 = 6 for two items, 2+4+1 = 7 for three, 10 for four and 15 for all five.
TEST(BonusRulesTest, SumsAndTheRunningTotalTakeTheirShareOfTheTray)
{
    const Tray five = valuedTray({2, 4, 1, 3, 5});
    EXPECT_EQ(Puzzle("CALCULATING_2", 3, five).rules().runningTotal(), 15);
    EXPECT_EQ(Puzzle("CALCULATING_1", 1, five).rules().runningTotal(), 6) << "the first two";
    EXPECT_EQ(Puzzle("CALCULATING_1", 2, five).rules().runningTotal(), 10) << "the first four";
    EXPECT_EQ(Puzzle("CALCULATING_1", 3, five).rules().runningTotal(), 7) << "the first three";
    // This set adds up three items, but with two in the tray the total is simply 2+4, so it can be
    // asked for while the tray is still filling.
    EXPECT_EQ(Puzzle("CALCULATING_2", 2, valuedTray({2, 4})).rules().runningTotal(), 6) << "fewer than three";
    // Past set 3 no share is defined and the total is 0, not the sum of the whole tray.
    EXPECT_EQ(Puzzle("CALCULATING_2", 4, five).rules().runningTotal(), 0);

    // The coin in the middle has no value and counts as -1, so the full sum is 4-1+6 = 9 and not
    // 10.
    const Puzzle mixed("CALCULATING_1", 1, Tray{valued(4), {{"coin"}}, valued(6)});
    EXPECT_EQ(mixed.rules().sumTrayValues(), 9) << "an item without a value counts -1";
    // The 3 is 4-1, the first two entries alone: a position of 0 adds no further entry. In the
    // next check position 2 brings in the 6, while 3 and 4 lie beyond the last entry.
    EXPECT_EQ(mixed.rules().sumTrayValues(0, 0, 0), 3);
    EXPECT_EQ(mixed.rules().sumTrayValues(2, 3, 4), 9) << "positions past the tray add nothing";
}

// Sums must stop at the limits of int instead of wrapping round, since a wrapped total could land
// on the wrong side of an answer.
TEST(BonusRulesTest, ValuesAtTheEndsOfTheirRangeSumWithoutOverflow)
{
    const int most = std::numeric_limits<int>::max(), least = std::numeric_limits<int>::min();
    const Puzzle high("CALCULATING_1", 1, valuedTray({most, most, most}));
    EXPECT_EQ(high.rules().sumTrayValues(), most);
    // The first two entries already reach the limit, and adding the one at position 2 must keep
    // the sum there.
    EXPECT_EQ(high.rules().sumTrayValues(2, 0, 0), most);
    EXPECT_EQ(high.rules().runningTotal(), most);
    // The same at the lower end: two of the least int must stay at the least, where wrapping in 32
    // bits would give 0.
    const Puzzle low("CALCULATING_1", 1, valuedTray({least, least}));
    EXPECT_EQ(low.rules().sumTrayValues(), least);
    EXPECT_EQ(low.rules().runningTotal(), least);
    // Shows why the limit matters to a verdict. This set passes when four items total less than
    // the answer; four times the largest 32-bit int would wrap to -4, which is below 9 and would
    // wrongly complete the set.
    EXPECT_FALSE(
        Puzzle("CALCULATING_1", 2, valuedTray({most, most, most, most}), 4, {}, 9).rules().isSetComplete().complete);
}

} // namespace
