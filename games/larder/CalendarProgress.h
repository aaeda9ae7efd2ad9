#pragma once
#include <cstdint>

namespace larder_shared {
class CalendarPlan;
}

namespace larder {

class ProgressRecord;

// The shop of the upgrades screen in the calendar.
constexpr int32_t kUpgradesShop = 13;

// The record's advance after a day of a shop (1-12, or the upgrades
// screen) played at (page, slot): only the day reached moves on, and only
// when it was won (the upgrades screen always is, a shop day with 10 or
// more served). The last day (shop 12, day 5) finishes shop 12 where it
// stands; otherwise the reached position moves to the next slot holding a
// shop, and a shop 1-12 that holds no slot from there on is finished.
void advanceCalendar(ProgressRecord& record, const larder_shared::CalendarPlan& plan, int32_t page, int32_t slot,
                     int32_t shop, int32_t day);

} // namespace larder
