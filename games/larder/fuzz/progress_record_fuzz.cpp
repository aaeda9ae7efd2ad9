// A stored progress record of arbitrary bytes: decoded, then encoded again,
// which must give a whole record with its calendar position in range.
#include "games/larder/ProgressRecord.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    larder::ProgressRecord record;
    if (record.decode(data, size)) {
        if (record.encode().size() != larder::ProgressRecord::kStoredSize)
            std::abort();
        if (record.pageReached < 1 || record.pageReached > 11 || record.slotReached < 0 || record.slotReached > 6)
            std::abort();
    }
    return 0;
}
