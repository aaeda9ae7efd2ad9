// The road's rules apart from the map's sprites: reading the map's
// numbers, visits, stop states, finished positions, stars, drives, the
// mileage trophies and the trip markers' carousel.
#include "games/larder4/RoadRules.h"
#include "games/larder4/ProgressRecord.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

using larder4::ProgressRecord;
using larder4::RoadRules;

namespace {

// Map numbers with the given stops per position (1-based), the rest 0,
// and position p's miles 10 * p.
std::vector<int32_t> mapNumbers(const std::vector<std::pair<int32_t, std::vector<int32_t>>>& stops)
{
    // Seven stop slots per position come first, so position 2 starts at index 7; the miles start
    // at 142. A slot left at 0 holds no stop. More than seven shops for one position would run
    // into the next one's slots.
    std::vector<int32_t> n(RoadRules::kDataNumbers, 0);
    for (const auto& [p, shops] : stops)
        for (size_t k = 0; k < shops.size(); ++k)
            n[size_t((p - 1) * 7) + k] = shops[k];
    for (int32_t p = 1; p <= 16; ++p)
        n[size_t(142 + p - 1)] = 10 * p;
    return n;
}

RoadRules rules(const std::vector<std::pair<int32_t, std::vector<int32_t>>>& stops)
{
    RoadRules r;
    r.load(mapNumbers(stops));
    return r;
}

// Marks are indexed by shop number, not by the stop's place on the map, so shop 2 sets entry 1.
// Earlier shop marks stay, but the bonus mark is overwritten: passing false clears it.
void win(ProgressRecord& r, int32_t position, std::initializer_list<int32_t> shops, bool bonus)
{
    for (int32_t s : shops)
        r.stopDone[position - 1][s - 1] = 1;
    r.positionDone[position - 1] = bonus;
}

} // namespace

TEST(RoadRules, BadNumbersReadZero)
{
    std::vector<int32_t> n = mapNumbers({{1, {2, 1}}});
    // Indexes 1 and 2 are position 1's second and third slots, and 142 is its mileage. Each bad
    // number must turn into 0 by itself, leaving stop 0 and position 2's 20 miles as they were.
    n[1] = 18; // a stop beyond 17
    n[2] = -1; // a negative stop
    n[142] = -5; // a negative mileage
    RoadRules r;
    r.load(n);
    EXPECT_EQ(r.stop(1, 0), 2);
    EXPECT_EQ(r.stop(1, 1), 0);
    EXPECT_EQ(r.stop(1, 2), 0);
    EXPECT_EQ(r.mileage(1), 0);
    EXPECT_EQ(r.mileage(2), 20);

    // Too few numbers: the rest read 0; positions off the road have none.
    RoadRules shortMap;
    shortMap.load({3, 4});
    EXPECT_EQ(shortMap.stop(1, 1), 4);
    EXPECT_EQ(shortMap.stopCount(2), 0);
    EXPECT_EQ(shortMap.stop(17, 0), 0);
    // Shop 3 is on this map, but at position 1; position 0 would index before the first slot if it
    // were not refused.
    EXPECT_FALSE(shortMap.hasShop(0, 3));
}

TEST(RoadRules, VisitCountsThePositionsUpToTheCurrentOne)
{
    // Shop 7 stands at positions 2 and 5. The count follows the record's position, so it stays 1
    // up to position 4 and becomes 2 at 5.
    const RoadRules road = rules({{1, {1}}, {2, {7, 3}}, {5, {7}}});
    ProgressRecord r;
    for (const auto& [position, visit] : std::vector<std::pair<int32_t, int32_t>>{{2, 1}, {3, 1}, {4, 1}, {5, 2}}) {
        r.position = position;
        const int32_t p = position == 5 ? 5 : 2;
        EXPECT_EQ(road.visitOf(r, p, 7), visit) << "position " << position;
    }
    r.position = 2;
    // A shop found at no position still counts as a first visit, so the result does not drop to 0.
    EXPECT_EQ(road.visitOf(r, 2, 9), 1); // off the trip
    EXPECT_EQ(road.visitOf(r, 2, 17), 1); // a bonus stop
}

TEST(RoadRules, StopStatesWalkToTheNextStop)
{
    // Shop 2 comes before shop 1 here, which separates map order from shop number. The states are
    // indexed by shop number: 2 marks the next stop, 1 a finished one and 0 one still to come.
    const RoadRules road = rules({{1, {2, 1}}});
    ProgressRecord r;
    auto states = road.stopStates(r, 1);
    // stopStates also writes the next stop's place into the record, counted from 1, so calling it
    // changes the record it is given.
    EXPECT_EQ(r.stopIndex, 1);
    EXPECT_EQ(states[2], 2);
    EXPECT_EQ(states[1], 0);

    win(r, 1, {2}, false);
    states = road.stopStates(r, 1);
    EXPECT_EQ(r.stopIndex, 2);
    EXPECT_EQ(states[2], 1);
    EXPECT_EQ(states[1], 2);
    EXPECT_FALSE(road.positionComplete(r, 1));

    win(r, 1, {1}, false);
    states = road.stopStates(r, 1);
    // The shops alone complete a position here; the bonus round is still unwon. completedPositions
    // below asks for the bonus as well.
    EXPECT_TRUE(road.positionComplete(r, 1));
    EXPECT_EQ(states[2], 1);
    EXPECT_EQ(states[1], 1);

    // No stops off the road.
    states = road.stopStates(r, 17);
    EXPECT_EQ(states, (std::array<int32_t, 18>{}));
    EXPECT_FALSE(road.positionComplete(r, 17));
}

TEST(RoadRules, FinishedPositionsAndMiles)
{
    const RoadRules road = rules({{1, {2, 1}}, {2, {3}}, {3, {4}}});
    ProgressRecord r;
    // The result is one more than the positions finished in a row from the start: none gives 1,
    // and positions 1 and 2 give 3.
    EXPECT_EQ(road.completedPositions(r, false), 1);
    win(r, 1, {2, 1}, false);
    EXPECT_EQ(road.completedPositions(r, false), 1); // the bonus round not won yet
    win(r, 1, {2, 1}, true);
    win(r, 2, {3}, true);
    EXPECT_EQ(road.completedPositions(r, false), 3);
    EXPECT_EQ(road.completedPositions(r, true), 1);
    // Position p has 10 * p miles, so two positions sum to 10 + 20 = 30 and all sixteen to 10 *
    // 136 = 1360. A position past the end adds nothing.
    EXPECT_EQ(road.milesUpTo(2), 30);
    EXPECT_EQ(road.milesUpTo(16), 1360);
    EXPECT_EQ(road.milesUpTo(40), 1360);
}

TEST(RoadRules, StarsDrivesAndTrophies)
{
    // Both edges of each band are tried: below 10 there is no star (-1), 10 to 12 give frame 3, 13
    // and 14 frame 2, and 15 frame 1.
    for (const auto& [served, frame] :
         std::vector<std::pair<int32_t, int32_t>>{{0, -1}, {9, -1}, {10, 3}, {12, 3}, {13, 2}, {14, 2}, {15, 1}})
        EXPECT_EQ(RoadRules::starFrame(served), frame) << served;

    // Of these pairs only (2, 1) gets the long drive; changing either number brings it back to 25.
    EXPECT_EQ(RoadRules::driveFrames(2, 1), 55);
    EXPECT_EQ(RoadRules::driveFrames(1, 1), 25);
    EXPECT_EQ(RoadRules::driveFrames(2, 2), 25);

    for (const auto& [n, entry, frame] : std::vector<std::tuple<int32_t, int32_t, int32_t>>{
             {3, 10, 0}, {8, 8, 1}, {13, 9, 3}, {1, -1, 0}, {4, -1, 0}, {16, -1, 0}}) {
        const RoadRules::Trophy t = RoadRules::mileageTrophy(n);
        EXPECT_EQ(t.entry, entry) << n;
        // An entry of -1 means no trophy for that number, and its frame is then left unchecked.
        if (entry >= 0) {
            EXPECT_EQ(t.frame, frame) << n;
        }
    }
}

TEST(RoadRules, CarouselAroundThePosition)
{
    using Placed = std::vector<std::array<int32_t, 2>>;
    // Each pair is a position and its slot. The window reaches two positions to either side, with
    // slot = position - current + 2, so the current one is always in slot 2. Positions outside 1
    // to 16 are left out without shifting the rest: around 15, position 17 is missing and 13 keeps
    // slot 0.
    EXPECT_EQ(RoadRules::carousel(1), (Placed{{1, 2}, {2, 3}, {3, 4}}));
    EXPECT_EQ(RoadRules::carousel(2), (Placed{{1, 1}, {2, 2}, {3, 3}, {4, 4}}));
    EXPECT_EQ(RoadRules::carousel(7), (Placed{{5, 0}, {6, 1}, {7, 2}, {8, 3}, {9, 4}}));
    EXPECT_EQ(RoadRules::carousel(15), (Placed{{13, 0}, {14, 1}, {15, 2}, {16, 3}}));
    EXPECT_EQ(RoadRules::carousel(16), (Placed{{14, 0}, {15, 1}, {16, 2}}));
    EXPECT_TRUE(RoadRules::carousel(17).empty());
}
