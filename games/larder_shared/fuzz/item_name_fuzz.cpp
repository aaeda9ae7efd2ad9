// Item names come from the game's archive: any text must give a label and
// a category without harm, in either game's format, for any count.
#include "games/larder_shared/rules/ItemNameFormat.h"
#include "games/larder_shared/rules/PictureFit.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 5)
        return 0;
    int32_t count = 0;
    std::memcpy(&count, data, sizeof count);
    const bool larder2 = data[4] & 1;
    const std::string text(reinterpret_cast<const char*>(data + 5), size - 5);
    const lang::String name(text.c_str());
    const larder_shared::ItemNameFormat& format = larder2 ? larder_shared::kLarder2Names : larder_shared::kLarder4Names;
    const lang::String label = format.label(name, count);
    // The label is a part of the name, at most with a count and "s" added.
    if (label.length() > name.length() + 13)
        std::abort();
    format.category(name);
    const double scale =
        larder_shared::pictureFit(count & 0xFFF, (count >> 12) & 0xFFF, int32_t(data[4]) * 7, int32_t(size) % 4096);
    if (!(scale >= 0.01 && scale <= 1.0))
        std::abort();
    return 0;
}
