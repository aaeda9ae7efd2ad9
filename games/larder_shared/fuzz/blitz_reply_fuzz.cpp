// Best-times replies come from a server: any bytes must read as a list or
// as no reply, within the entry limit, with names fit for one cell.
#include "games/larder_shared/BlitzExchange.h"
#include "games/larder_shared/GameTable.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

constexpr larder_shared::BlitzTable kTable{.shops = 12,
                                           .fallbackShop = 11,
                                           .clickSound = 51,
                                           .shopPictures = false,
                                           .pictureSound = -1,
                                           .roadSound = -1,
                                           .menuUpdatesShopFlags = false,
                                           .checksEntryLevel = true,
                                           .tokenTag = "TEST"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto list = larder_shared::BlitzExchange::readReply(text, kTable);
    if (!list)
        return 0;
    if (list->entries.size() > larder_shared::BlitzExchange::kMaxEntries || list->firstRow < 0)
        std::abort();
    for (const larder_shared::BlitzScore& e : list->entries) {
        if (e.name.length() > larder_shared::BlitzScore::kNameLength)
            std::abort();
        if (e.time >= 0 && (e.time < 601 || e.time > 299999))
            std::abort();
    }
    return 0;
}
