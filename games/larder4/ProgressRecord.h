#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace larder4 {

// One player's progress: the road map, the shop levels and bonus rounds,
// the collectibles, tutorials, trophies, blitz times and hints. The canvas
// owns the current profile's record; every screen reads and writes it there.
//
// The stored form is a block of kStoredSize bytes, little-endian, in an order
// of its own; encode and decode walk one table of fields, so the two cannot
// drift apart. furthestVisit and bonusShop live only in memory.
class ProgressRecord {
public:
    static constexpr int32_t kVersion = 64;
    static constexpr size_t kStoredSize = 33466;
    static constexpr int kLevels = 32;
    static constexpr int kPositions = 16;
    static constexpr int kVisits = 5;
    static constexpr int kItems = 200;
    static constexpr int kRequests = 15;
    static constexpr int kBlitzPlaces = 10;

    ProgressRecord() { reset(); }

    // Every field to its initial value.
    ProgressRecord& reset();

    std::vector<uint8_t> encode() const;
    // False, with the record untouched, when the block holds one byte or
    // none, or a version other than kVersion. A short block fills the fields
    // it holds; the rest keep their values. Fields that index tables take
    // their initial value when stored out of range.
    bool decode(const uint8_t* bytes, size_t length);

    uint8_t gameStarted;
    uint8_t reserved1;
    uint8_t howToPlayShown;
    uint8_t magnetTutorialShown;
    int32_t visit;
    int32_t stopIndex;
    int32_t version;
    int32_t odometerMiles;
    int16_t hintsHeld;
    int32_t furthestPosition;
    int32_t furthestVisit;
    int32_t position;
    int32_t tripStartPosition;
    int32_t currentShop;
    uint8_t visitPassed[kLevels][kVisits];
    uint8_t positionDone[kLevels];
    int32_t levelSeconds[kLevels];
    int16_t itemTagsA[kLevels][kItems];
    int16_t itemTagsB[kLevels][kItems];
    int16_t roundScores[kLevels][kVisits];
    int16_t visitRequests[kLevels][kVisits][kRequests];
    uint8_t hintFound[kLevels][kVisits];
    uint8_t shopReached[34];
    uint8_t shopCompleted[kLevels];
    uint8_t hintTutorialShown;
    int32_t blitzTimes[kLevels][kBlitzPlaces];
    int32_t bonusBestSeconds[kLevels];
    uint8_t blitzHelpShown;
    uint8_t completionShown;
    uint8_t reserved2;
    uint8_t endCongratsShown;
    int16_t reserved3;
    int16_t reserved4;
    uint8_t thermometerFound[kLevels][2];
    uint8_t reservedTable2[kLevels][kVisits];
    uint8_t licencePlateFound[kLevels];
    uint8_t magnetFound[kLevels];
    uint8_t squirrelFound[kLevels][3];
    uint8_t fireflyJarFound[kLevels];
    uint8_t trophies[kPositions];
    uint8_t trophiesShown[kPositions];
    uint8_t thermometerTutorialShown;
    uint8_t squirrelTutorialShown;
    uint8_t reserved5;
    uint8_t gameCompleted;
    uint8_t stopDone[kPositions][17];
    int32_t bonusShop;
    uint8_t reservedTable4[kPositions];

private:
    // Stored values that index tables, brought back into range.
    void checkRanges();
};

} // namespace larder4
