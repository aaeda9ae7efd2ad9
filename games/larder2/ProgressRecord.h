#pragma once
#include "games/larder_shared/rules/CalendarProgress.h"

namespace larder2 {

// One player's progress: the calendar position, what every shop day
// achieved, the open and finished shops, blitz times, hints and upgrades.
// The canvas owns the current profile's record.
//
// The stored form is kStoredSize bytes: the fields below in their order,
// little-endian, no padding, no header.
class ProgressRecord : public larder_shared::CalendarProgress<ProgressRecord, 5, 14> {
public:
    static constexpr size_t kStoredSize = 9734;
    static constexpr const char* kGameName = "Larder2";
    static constexpr int kAllShops = 14;
    static constexpr int kBlitzPlaces = 10;
    static constexpr int kUpgrades = 11;

    ProgressRecord() { reset(); }

    int32_t blitzTimes[kShops][kBlitzPlaces];
    uint8_t blitzDialogSeen;
    uint8_t blitzIntroSeen;
    int16_t markerPage;
    int16_t markerSlot;
    int16_t upgradeChoices[kUpgrades];

    // The game's table for the shared record.
    static std::span<const Field> storedFields();
    void setOwnInitialValues();
    void checkOwnRanges();
};

} // namespace larder2
