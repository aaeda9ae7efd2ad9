// A stored progress record is read from the settings store, which a player
// can edit: any block must decode without harm, and a decoded record must
// encode to the stored size with its table indexes in range.
#include "games/larder4/ProgressRecord.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    larder4::ProgressRecord record;
    if (!record.decode(data, size))
        return 0;
    if (record.encode().size() != larder4::ProgressRecord::kStoredSize)
        std::abort();
    if (record.visit < 0 || record.visit > 5 || record.position < 1 || record.position > 32
        || record.furthestPosition < 1 || record.furthestPosition > 16 || record.currentShop < 1
        || record.currentShop > 32 || record.stopIndex < 0 || record.stopIndex > 7 || record.tripStartPosition < 0
        || record.tripStartPosition > 32)
        std::abort();
    return 0;
}
