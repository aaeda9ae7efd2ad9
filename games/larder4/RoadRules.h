#pragma once
#include <array>
#include <cstdint>
#include <vector>

namespace larder4 {

class ProgressRecord;

// The road's rules, apart from its sprites: which shops each of the 16
// positions stops at, the miles of each position, the visit a shop is
// entered with, the stop states of a trip, the star of a result and the
// mileage trophies. Positions count 1-16; anything else has no stops.
class RoadRules {
public:
    static constexpr int kPositions = 16;
    static constexpr int kStops = 7;
    static constexpr int kDataNumbers = 161;

    struct Trophy {
        int32_t entry; // 0-based entry of the record's trophies; -1 none
        int32_t frame;
    };

    // The map's data numbers: seven stops per position, 30 offsets, the
    // miles per position. A stop outside 0-17 or a negative mileage reads
    // 0 and is logged; missing numbers read 0.
    void load(const std::vector<int32_t>& numbers);

    int32_t stop(int32_t position, int32_t k) const;
    bool hasShop(int32_t position, int32_t shop) const;
    int32_t stopCount(int32_t position) const;
    int32_t mileage(int32_t position) const;
    // The (x, y) offset i of the full stars, the pulsing stars and the
    // trip markers' slots.
    int32_t fullStarOffset(int32_t i, int32_t axis) const { return m_offsets[0][i][axis]; }
    int32_t pulsingStarOffset(int32_t i, int32_t axis) const { return m_offsets[1][i][axis]; }
    int32_t markerSlot(int32_t i, int32_t axis) const { return m_offsets[2][i][axis]; }

    // The visit shop s is entered with on the record's position p: 1 for
    // a shop off p's trip, else how many positions 1..current list it.
    int32_t visitOf(const ProgressRecord& r, int32_t p, int32_t shop) const;
    bool positionComplete(const ProgressRecord& r, int32_t p) const;
    // The first position not both complete and won, capped at 17; 1 while
    // paging.
    int32_t completedPositions(const ProgressRecord& r, bool paging) const;
    // The summed miles of positions 1..n.
    int32_t milesUpTo(int32_t n) const;

    // Stop states of position p per shop 1-17 (0 off the walk, 1 done,
    // 2 next); sets the record's stopIndex to the next stop.
    std::array<int32_t, 18> stopStates(ProgressRecord& r, int32_t p) const;

    // The full star frame of a visit's result; -1 shows none.
    static int32_t starFrame(int32_t served);
    // Frames of a drive: longer on a first visit away from position 1.
    static int32_t driveFrames(int32_t position, int32_t visit);
    // The trophy of n finished positions.
    static Trophy mileageTrophy(int32_t n);
    // The carousel: the markers placed around the position, as (marker,
    // slot) pairs.
    static std::vector<std::array<int32_t, 2>> carousel(int32_t position);

private:
    int32_t m_stops[kPositions][kStops] = {};
    int32_t m_offsets[3][5][2] = {};
    int32_t m_miles[kPositions] = {};
};

} // namespace larder4
