/*
 * Steps a progress record along the calendar plan after checking that the day played is the one
 * the record stands on; a call that fails a check leaves the record untouched.
 */
#include "games/larder/CalendarProgress.h"

#include "games/larder/ProgressRecord.h"
#include "games/larder_shared/rules/CalendarPlan.h"

namespace larder {

void advanceCalendar(ProgressRecord& record, const larder_shared::CalendarPlan& plan, int32_t page, int32_t slot,
                     int32_t shop, int32_t day)
{
    if (day == 0 || page != record.pageReached || slot != record.slotReached)
        return;
    if (plan.shopAt(page, slot) != shop || plan.dayNumber(page, slot) != day)
        return;
    if (shop != kUpgradesShop && !record.won(shop, day))
        return;
    if (shop == 12 && day == 5) {
        record.shopFinished[11] = 1;
        return;
    }
    int32_t nextPage = 0, nextSlot = 0;
    if (!plan.nextShopSlot(page, slot, nextPage, nextSlot))
        return;
    record.pageReached = int16_t(nextPage);
    record.slotReached = int16_t(nextSlot);
    // Entries are indexed by shop number less one, and the search starts from the new position,
    // not the slot just played.
    if (shop < kUpgradesShop && !plan.occursFrom(nextPage, nextSlot, shop))
        record.shopFinished[shop - 1] = 1;
}

} // namespace larder
