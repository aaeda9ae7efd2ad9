#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace larder {

// One player's progress in Larder: the calendar position reached, what
// every shop day achieved, the open and finished shops, one blitz time per
// shop, and the hints. The canvas owns the current profile's record.
//
// The stored form is kStoredSize bytes: the fields below in their order,
// little-endian, no padding, no header. A shorter block fills the fields it
// holds (the field it cuts takes the bytes that are there); the rest keep
// their values.
class ProgressRecord {
public:
    static constexpr size_t kStoredSize = 9658;
    static constexpr int kShops = 12;
    static constexpr int kDays = 6;
    static constexpr int kItems = 150;
    static constexpr int kRequests = 15;
    static constexpr int kHints = 6;
    static constexpr int kPages = 11;
    static constexpr int kSlots = 7;
    // Customers served that win a day.
    static constexpr int kWinningServed = 10;

    ProgressRecord() { reset(); }
    ProgressRecord& reset();

    std::vector<uint8_t> encode() const;
    // False, with the record untouched, for fewer than 2 bytes. A calendar
    // position stored out of range takes its initial value (logged).
    bool decode(const uint8_t* bytes, size_t length);

    // Best customers served on a day of a shop 1-12 (day 1-6), 0 outside.
    int32_t best(int32_t shop, int32_t day) const;
    // Whether the day of a shop 1-12 was won.
    bool won(int32_t shop, int32_t day) const { return best(shop, day) >= kWinningServed; }
    // Any shop finished: the blitz mode is open.
    bool anyShopFinished() const;

    uint8_t storySeen;
    int16_t hintsOwned;
    int16_t pageReached;
    int16_t slotReached;
    int16_t itemPlannedDay[kShops][kItems];
    int16_t itemSoldDay[kShops][kItems];
    int16_t bestServed[kShops][kDays];
    int16_t plannedNames[kShops][kDays][kRequests];
    uint8_t hintFound[kShops][kHints];
    uint8_t shopOpen[kShops];
    uint8_t shopFinished[kShops];
    uint8_t hintTutorialSeen;
    int32_t blitzBestTimes[kShops];
    uint8_t blitzDialogSeen;
    uint8_t blitzIntroSeen;

private:
    void checkRanges();
};

} // namespace larder
