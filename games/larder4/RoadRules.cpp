/*
 * Answers questions about the road from three tables that load fills from one flat run of numbers.
 * Lookups by position go through a range check and give 0 or an empty result outside 1 to 16.
 * Visits, completion and stop states combine the stop table with the progress flags of a record
 * the caller passes in, and only stopStates writes to that record. Stars, drive times, trophies
 * and the carousel are fixed rules that need no loaded data.
 */
#include "games/larder4/RoadRules.h"

#include "games/larder4/ProgressRecord.h"
#include "oldengine/util/RectangleNM.h"

#include <cstdio>

namespace larder4 {

namespace {

// Positions count from 1 and the tables from 0, so this check must precede an index of position -
// 1.
bool onRoad(int32_t position) { return position >= 1 && position <= RoadRules::kPositions; }

} // namespace

void RoadRules::load(const std::vector<int32_t>& numbers)
{
    size_t next = 0;
    bool logged = false;
    // The read index moves on even when a number is missing or refused, so one bad value cannot
    // shift those behind it. Only the first refusal of a load is logged; a missing number reads as
    // 0, which is in range and passes silently.
    auto take = [&](int32_t low, int32_t high, const char* what) {
        const int32_t n = next < numbers.size() ? numbers[next] : 0;
        ++next;
        if (n >= low && n <= high)
            return n;
        if (!logged)
            std::fprintf(stderr, "Larder4: road map %s %d out of range; read as 0\n", what, n);
        logged = true;
        return 0;
    };
    for (auto& row : m_stops)
        for (int32_t& s : row)
            s = take(0, 17, "stop");
    for (auto& table : m_offsets)
        for (auto& xy : table)
            for (int32_t& v : xy)
                v = take(-util::kPlaneLimit, util::kPlaneLimit, "offset");
    // Each position's miles within the plane's range, so that the sum of
    // all of them fits.
    for (int32_t& miles : m_miles)
        miles = take(0, util::kPlaneLimit, "mileage");
}

int32_t RoadRules::stop(int32_t position, int32_t k) const
{
    return onRoad(position) && k >= 0 && k < kStops ? m_stops[position - 1][k] : 0;
}

bool RoadRules::hasShop(int32_t position, int32_t shop) const
{
    if (shop < 1)
        return false;
    for (int32_t k = 0; k < kStops; ++k)
        if (stop(position, k) == shop)
            return true;
    return false;
}

int32_t RoadRules::stopCount(int32_t position) const
{
    int32_t count = 0;
    for (int32_t k = 0; k < kStops; ++k)
        count += stop(position, k) > 0;
    return count;
}

int32_t RoadRules::mileage(int32_t position) const { return onRoad(position) ? m_miles[position - 1] : 0; }

// The count runs to the record's own position and not to p. A shop listed at positions 2 and 5
// gives 2 when the record stands at 5. If no position so far lists it, 1 is returned.
int32_t RoadRules::visitOf(const ProgressRecord& r, int32_t p, int32_t shop) const
{
    if (shop > 16 || !hasShop(p, shop))
        return 1;
    int32_t visits = 0;
    const int32_t last = r.position < kPositions ? r.position : kPositions;
    for (int32_t q = 1; q <= last; ++q)
        visits += hasShop(q, shop);
    return visits > 0 ? visits : 1;
}

// Compares how many flags are set with how many stops exist, not which ones. A position with
// neither counts as complete.
bool RoadRules::positionComplete(const ProgressRecord& r, int32_t p) const
{
    if (!onRoad(p))
        return false;
    int32_t done = 0;
    for (uint8_t flag : r.stopDone[p - 1])
        done += flag != 0;
    return done == stopCount(p);
}

int32_t RoadRules::completedPositions(const ProgressRecord& r, bool paging) const
{
    if (paging)
        return 1;
    for (int32_t p = 1; p <= kPositions; ++p)
        if (!positionComplete(r, p) || !r.positionDone[p - 1])
            return p;
    return kPositions + 1;
}

int32_t RoadRules::milesUpTo(int32_t n) const
{
    int32_t miles = 0;
    for (int32_t p = 1; p <= n && p <= kPositions; ++p)
        miles += m_miles[p - 1];
    return miles;
}

// Stops are taken in order. With three stops and one flag set, stopIndex becomes 2: the first stop
// gets 1, the second 2, the third stays 0. With all three done stopIndex is 4, the fourth slot is
// empty and all three read 1. load keeps stops within 17, so they fit the 18 entries.
std::array<int32_t, 18> RoadRules::stopStates(ProgressRecord& r, int32_t p) const
{
    std::array<int32_t, 18> states{};
    if (!onRoad(p))
        return states;
    int32_t done = 0;
    for (uint8_t flag : r.stopDone[p - 1])
        done += flag != 0;
    r.stopIndex = done + 1;
    const bool complete = positionComplete(r, p);
    for (int32_t k = 0; k < kStops && k < r.stopIndex; ++k) {
        const int32_t s = m_stops[p - 1][k];
        if (s <= 0)
            continue;
        if (k == r.stopIndex - 1) {
            states[s] = complete ? 1 : 2;
            break;
        }
        states[s] = 1;
    }
    return states;
}

int32_t RoadRules::starFrame(int32_t served)
{
    if (served >= 15)
        return 1;
    if (served >= 13)
        return 2;
    return served >= 10 ? 3 : -1;
}

int32_t RoadRules::driveFrames(int32_t position, int32_t visit) { return position != 1 && visit == 1 ? 55 : 25; }

RoadRules::Trophy RoadRules::mileageTrophy(int32_t n)
{
    switch (n) {
    case 3: return {10, 0};
    case 8: return {8, 1};
    case 13: return {9, 3};
    default: return {-1, 0};
    }
}

// The position's own marker lands in slot 2 in every case. Position 5 puts markers 3 to 7 in slots
// 0 to 4, position 1 puts 1 to 3 in slots 2 to 4, and position 16 puts 14 to 16 in slots 0 to 2.
std::vector<std::array<int32_t, 2>> RoadRules::carousel(int32_t position)
{
    std::vector<std::array<int32_t, 2>> placed;
    auto run = [&](int32_t firstMarker, int32_t lastMarker, int32_t firstSlot) {
        for (int32_t m = firstMarker; m <= lastMarker; ++m)
            placed.push_back({m, firstSlot + m - firstMarker});
    };
    switch (position) {
    case 1: run(1, 3, 2); break;
    case 2: run(1, 4, 1); break;
    case 15: run(13, 16, 0); break;
    case 16: run(14, 16, 0); break;
    default:
        if (onRoad(position))
            run(position - 2, position + 2, 0);
    }
    return placed;
}

} // namespace larder4
