// A stored progress record is read from the settings store, which a player
// can edit: any block must decode without harm, and a decoded record must
// encode to the stored size with its calendar positions in range.
#include "games/larder2/ProgressRecord.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    larder2::ProgressRecord record;
    if (!record.decode(data, size))
        return 0;
    if (record.encode().size() != larder2::ProgressRecord::kStoredSize)
        std::abort();
    if (record.pageReached < 1 || record.pageReached > 11 || record.slotReached < 0 || record.slotReached > 6
        || record.markerPage < 1 || record.markerPage > 11 || record.markerSlot < 0 || record.markerSlot > 6)
        std::abort();
    return 0;
}
