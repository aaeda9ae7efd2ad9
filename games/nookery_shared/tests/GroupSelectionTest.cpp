/*
 * Checks how a queue of request groups becomes the list asked for in one round, and how many items
 * a customer then asks for. The select helper looks up the round's quota, answers questions about
 * a group from a map and passes a fixed draw, so that whole result lists can be compared. Each
 * selection test builds facts and a queue side by side, then reads the order of the result: groups
 * within the quota first, then the fallback lists, then padding where the rules ask for it. The
 * quota table, the shuffle and the request count are tested directly.
 */
#include "games/nookery_shared/GroupSelection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

using nookery_shared::GroupFacts;
using nookery_shared::ItemQuota;
using nookery_shared::kNookery5Selection;
using nookery_shared::kNookery6Selection;
using nookery_shared::quotaForRound;
using nookery_shared::requestCount;
using nookery_shared::selectGroups;

namespace {

using Facts = std::map<std::string, GroupFacts>;

// The -1 stands for a group not asked for in any round; difficulty 0 means that no item of it is
// left.
GroupFacts fresh(int difficulty) { return {false, -1, difficulty}; }
// The difficulty is fixed at 1, so what sets these groups apart is the round and whether they are
// a single.
GroupFacts usedIn(int round, bool single = false) { return {single, round, 1}; }

// A fixed draw: entry 1 swaps with slot 32767 mod 2 = 1, itself, so a
// list of up to two entries keeps its order.
int keepOrder() { return 0x7FFF; }

// The quota is dereferenced unchecked, so round must be 1 to 5, the rounds that have a quota.
std::vector<std::string> select(const std::vector<std::string>& queue, const Facts& facts, int round,
                                const nookery_shared::SelectionRules& rules = kNookery6Selection)
{
    // A name without an entry gets default facts. The map is const, so the lookup goes through
    // find and adds nothing.
    auto factsOf = [&facts](const std::string& key) {
        auto found = facts.find(key);
        return found == facts.end() ? GroupFacts{} : found->second;
    };
    return selectGroups(queue, factsOf, *quotaForRound(rules, round), round, rules, keepOrder);
}

// Numbering starts at 1: names("new", 3) gives new1, new2, new3.
std::vector<std::string> names(const std::string& prefix, int count)
{
    std::vector<std::string> list;
    for (int i = 1; i <= count; ++i)
        list.push_back(prefix + std::to_string(i));
    return list;
}

} // namespace

// A row holds the reuse quota first, then the quotas of difficulties 1 to 4. Round 3 thus lets 3
// earlier groups through and takes 5, 8, 8 and 6 new ones.
TEST(GroupSelectionTest, EachRoundHasItsQuotaInBothGames)
{
    const std::map<int, ItemQuota> rows{
        {1, {0, 9, 7, 4, 0}}, {2, {0, 7, 9, 6, 3}}, {3, {3, 5, 8, 8, 6}}, {4, {4, 4, 5, 8, 7}}, {5, {4, 4, 5, 7, 8}}};
    for (const auto& [round, quota] : rows) {
        SCOPED_TRACE(round);
        EXPECT_EQ(quotaForRound(kNookery6Selection, round), quota);
        EXPECT_EQ(quotaForRound(kNookery5Selection, round), quota);
    }
    // Rounds outside 1 to 5 give an empty optional, not a row of zeros.
    EXPECT_FALSE(quotaForRound(kNookery6Selection, 0));
    EXPECT_FALSE(quotaForRound(kNookery6Selection, 6));
}

TEST(GroupSelectionTest, TheShuffleSwapsEachEntryWithADrawnSlotAndWidensLargeDraws)
{
    std::vector<int> draws{5, 0, 7};
    std::size_t next = 0;
    std::vector<std::string> entries{"a", "b", "c", "d"};
    nookery_shared::shuffleEntries(entries, [&] { return draws[next++]; });
    // k 1: 5 mod 2 = 1 stays; k 2: 0 mod 3 swaps with a; k 3: 7 mod 4 = 3 stays.
    EXPECT_EQ(entries, (std::vector<std::string>{"c", "b", "a", "d"}));
    // Four entries cost three draws, because the first entry is never the one being swapped.
    EXPECT_EQ(next, 3u);

    // The low 15 bits of 0x10001 are 1, so the two draws join to 1 * 32768 + 2 = 32770, which is
    // below 40001 and remains the slot.
    draws = {0x10001, 2};
    next = 0;
    EXPECT_EQ(nookery_shared::shuffleSlot(40000, [&] { return draws[next++]; }), (1u * 32768 + 2) % 40001)
        << "only 15 bits of a draw count, and a slot above 32767 takes a second draw";
}

// Ten groups of each difficulty stand in the queue. The quota keeps 9 + 7 + 4 = 20 of them, and
// the cut to 15 leaves the nine of difficulty 1 and the first six of difficulty 2.
TEST(GroupSelectionTest, ANewLocationTakesGroupsByDifficultyQuotaAndCutsTo15)
{
    // Round 1: 9, 7 and 4 of difficulties 1-3, none of 4.
    Facts facts;
    std::vector<std::string> queue;
    for (int d = 1; d <= 4; ++d)
        for (const std::string& name : names("d" + std::to_string(d) + "_", 10)) {
            facts[name] = fresh(d);
            queue.push_back(name);
        }
    const std::vector<std::string> chosen = select(queue, facts, 1);
    ASSERT_EQ(chosen.size(), 15u);
    const std::vector<std::string> expected{"d1_1", "d1_2", "d1_3", "d1_4", "d1_5", "d1_6", "d1_7", "d1_8",
                                            "d1_9", "d2_1", "d2_2", "d2_3", "d2_4", "d2_5", "d2_6"};
    EXPECT_EQ(chosen, expected) << "kept in queue order, the 20 kept cut to 15";
}

TEST(GroupSelectionTest, GroupsMoveToListsThatFillTheQueueInOrderAndEmptyNamesPadIt)
{
    // Round 2: no reuse, 3 of difficulty 4.
    Facts facts;
    std::vector<std::string> queue = names("new", 5);
    for (const std::string& name : queue)
        facts[name] = fresh(1);
    for (const std::string& name : names("hard", 4)) {
        facts[name] = fresh(4);
        queue.push_back(name);
    }
    facts["old"] = usedIn(3); // asked for earlier, no reuse left: B
    facts["prev"] = usedIn(1); // the round before: C
    facts["used"] = usedIn(1, true); // a single asked for before: D
    // Difficulty 0 is what sends this group to the last list, although it was never asked for.
    facts["gone"] = fresh(0); // nothing left of it: E
    // Inserting each at the same place reverses them: the queue reads new1, new2, old, prev, used,
    // gone, new3. They stand amid the new groups, so the expected order comes from the lists and
    // not from the queue.
    for (const char* name : {"gone", "used", "prev", "old"})
        queue.insert(queue.begin() + 2, name);

    const std::vector<std::string> chosen = select(queue, facts, 2);
    // Eight names are within the quota (five new, three hard), five come from the lists, and two
    // empty names fill up to 15. The used single was also asked for in the round before, yet it
    // lands behind prev: being a single decides its list.
    const std::vector<std::string> expected{"new1",  "new2", "new3", "new4", "new5", "hard1", "hard2", "hard3",
                                            "hard4", "old",  "prev", "used", "gone", "",      ""};
    EXPECT_EQ(chosen, expected) << "A (over quota), B, C, D, E, then empty names";
}

TEST(GroupSelectionTest, AGroupWithNothingLeftComesOnlyAfterEveryOtherGroup)
{
    // Round 2 takes seven of difficulty 1; the other seven go to A. The
    // fifteenth name comes after them: a group with no item left would
    // bring a customer who never comes, so a single asked for before goes
    // first.
    Facts facts{{"gone", fresh(0)}, {"used", usedIn(1, true)}};
    // Both stand at the front of the queue, so an early place alone cannot bring either of them
    // in.
    std::vector<std::string> queue{"gone", "used"};
    for (const std::string& name : names("new", 14)) {
        facts[name] = fresh(1);
        queue.push_back(name);
    }
    const std::vector<std::string> chosen = select(queue, facts, 2);
    ASSERT_EQ(chosen.size(), 15u);
    EXPECT_EQ(std::count(chosen.begin(), chosen.end(), "used"), 1);
    EXPECT_EQ(std::count(chosen.begin(), chosen.end(), "gone"), 0);
}

// Three reused groups and eight of difficulty 2 are kept, three more go to A and old4 to B, which
// makes exactly 15.
TEST(GroupSelectionTest, EarlierGroupsOfSeveralItemsUseTheReuseQuota)
{
    // Round 3 lets three groups asked for in round 1 through; the fourth
    // goes to B, behind the groups kept and A.
    Facts facts;
    std::vector<std::string> queue = names("old", 4);
    for (const std::string& name : queue)
        facts[name] = usedIn(1);
    // Eleven is more than the eight of difficulty 2 that round 3 takes, so A is not empty and B
    // has something to stand behind.
    for (const std::string& name : names("new", 11)) {
        facts[name] = fresh(2);
        queue.push_back(name);
    }
    const std::vector<std::string> chosen = select(queue, facts, 3);
    ASSERT_EQ(chosen.size(), 15u);
    // The opening customers ask for new groups: the three reused move back.
    EXPECT_EQ(std::vector<std::string>(chosen.begin(), chosen.begin() + 5), names("new", 5));
    // old4 was already last, from B; the three reused groups are then put behind it in their own
    // order. The middle is not compared, since the fixed draw reorders a list of three.
    EXPECT_EQ(std::vector<std::string>(chosen.end() - 4, chosen.end()),
              (std::vector<std::string>{"old4", "old1", "old2", "old3"}));
}

// With only three new groups there are too few to put before every opening customer. Moving reused
// groups back must still come to an end, without losing or doubling a name.
TEST(GroupSelectionTest, OpeningWithFewerNewGroupsThanCustomersEndsWithEachNameOnce)
{
    // Round 4 (reuse 4): 12 groups asked for in round 2, 3 new ones.
    Facts facts;
    std::vector<std::string> queue;
    for (int i = 1; i <= 12; ++i) {
        const std::string old = "old" + std::to_string(i);
        facts[old] = usedIn(2);
        queue.push_back(old);
        // The new groups alternate with the first old ones, so reused groups stand between them
        // until they are moved back.
        if (i <= 3) {
            const std::string name = "new" + std::to_string(i);
            facts[name] = fresh(1);
            queue.push_back(name);
        }
    }
    const std::vector<std::string> chosen = select(queue, facts, 4);
    ASSERT_EQ(chosen.size(), 15u);
    EXPECT_EQ(std::vector<std::string>(chosen.begin(), chosen.begin() + 3), names("new", 3));
    // The queue holds 12 + 3 = 15 names, so 15 different names in the result mean that each is
    // there once.
    EXPECT_EQ(std::set<std::string>(chosen.begin(), chosen.end()).size(), 15u);
}

// The same selection works on integer ids. Three groups stay three, as these rules do not pad, and
// the single asked for before moves from first to last.
TEST(GroupSelectionTest, Nookery5ChoosesGroupIdsAndKeepsAShortQueueShort)
{
    std::map<int, GroupFacts> facts{{7, fresh(1)}, {3, fresh(2)}, {9, usedIn(1, true)}};
    auto factsOf = [&facts](int id) { return facts[id]; };
    const std::vector<int> chosen = selectGroups(
        std::vector<int>{9, 7, 3}, factsOf, *quotaForRound(kNookery5Selection, 2), 2, kNookery5Selection, keepOrder);
    EXPECT_EQ(chosen, (std::vector<int>{7, 3, 9}));
}

// Up to one item gives one, two to four give two, and five give two or three. The standard round
// is mode 1 in Nookery6 but mode 5 in Nookery5, so mode 1 with seven items asks for all seven
// there.
TEST(GroupSelectionTest, ACustomerAsksForOneTwoOrThreeInAStandardRoundAndTheWholeGroupElsewhere)
{
    struct Case {
        const nookery_shared::SelectionRules* rules;
        int mode;
        int items;
        std::set<int> counts;
    };
    for (const Case& c : {Case{&kNookery6Selection, 1, 1, {1}}, Case{&kNookery6Selection, 1, 0, {1}},
                          Case{&kNookery6Selection, 1, 2, {2}}, Case{&kNookery6Selection, 1, 4, {2}},
                          Case{&kNookery6Selection, 1, 5, {2, 3}}, Case{&kNookery6Selection, 0, 7, {7}},
                          Case{&kNookery5Selection, 5, 5, {2, 3}}, Case{&kNookery5Selection, 1, 7, {7}}}) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", " << c.items << " items");
        // The count may vary from call to call. Comparing the set of 64 results demands that every
        // listed count turns up and no other does.
        std::set<int> seen;
        for (int i = 0; i < 64; ++i)
            seen.insert(requestCount(*c.rules, c.mode, c.items));
        EXPECT_EQ(seen, c.counts);
    }
}
