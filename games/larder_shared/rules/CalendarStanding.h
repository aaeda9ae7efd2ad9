#pragma once
#include <cstdint>
#include <iterator>
#include <type_traits>

namespace larder_shared {

// What the calendar's rules read and write of a player's progress record:
// the position reached, the open and finished shops and each shop day's
// best served. The records are plain stored blocks, so the calendar sees
// them through this view instead of a common base.
struct CalendarStanding {
    int16_t* pageReached = nullptr;
    int16_t* slotReached = nullptr;
    // One flag per shop from shop 1; a shop past the flags (Larder's
    // upgrades screen) is always open.
    uint8_t* shopOpen = nullptr;
    int32_t openFlags = 0;
    // One flag per shop 1..kPlayedShops.
    uint8_t* shopFinished = nullptr;
    // kPlayedShops rows of `days` counts.
    const int16_t* bestServed = nullptr;
    int32_t days = 0;

    // The shops that have days of their own; shops past them are screens.
    static constexpr int32_t kPlayedShops = 12;

    // Best customers served on a day of a shop 1..kPlayedShops, 0 outside.
    int32_t best(int32_t shop, int32_t day) const
    {
        if (shop < 1 || shop > kPlayedShops || day < 1 || day > days)
            return 0;
        return bestServed[(shop - 1) * days + day - 1];
    }
    bool isOpen(int32_t shop) const
    {
        if (shop < 1)
            return false;
        return shop > openFlags || shopOpen[shop - 1] != 0;
    }
};

// The view of a game's record (either game's `ProgressRecord`).
template <class Record>
CalendarStanding calendarStandingOf(Record& record)
{
    static_assert(std::extent_v<decltype(Record::shopFinished)> == CalendarStanding::kPlayedShops);
    return {&record.pageReached, &record.slotReached,      record.shopOpen,       int32_t(std::size(record.shopOpen)),
            record.shopFinished, &record.bestServed[0][0], int32_t(Record::kDays)};
}

} // namespace larder_shared
