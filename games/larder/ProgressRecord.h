#pragma once
#include "games/larder_shared/rules/CalendarProgress.h"

namespace larder {

// One player's progress in Larder: the calendar position reached, what
// every shop day achieved, the open and finished shops, one blitz time per
// shop, and the hints. The canvas owns the current profile's record.
//
// The stored form is kStoredSize bytes: the fields below in their order,
// little-endian, no padding, no header.
class ProgressRecord : public larder_shared::CalendarProgress<ProgressRecord, 6, 12> {
public:
    static constexpr size_t kStoredSize = 9658;
    static constexpr const char* kGameName = "Larder";
    // Customers served that win a day.
    static constexpr int kWinningServed = 10;

    ProgressRecord() { reset(); }

    // Whether the day of a shop 1-12 was won.
    bool won(int32_t shop, int32_t day) const { return best(shop, day) >= kWinningServed; }
    // Any shop finished: the blitz mode is open.
    bool anyShopFinished() const;

    int32_t blitzBestTimes[kShops];
    uint8_t blitzDialogSeen;
    uint8_t blitzIntroSeen;

    // The game's table for the shared record.
    static std::span<const Field> storedFields();
    void setOwnInitialValues();
    void checkOwnRanges() {}
};

} // namespace larder
