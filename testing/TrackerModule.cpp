#include "testing/TrackerModule.h"

#include <algorithm>

namespace testing_support {

std::vector<unsigned char> tinyModule()
{
    std::vector<unsigned char> mod(1084, 0);
    const unsigned char* title = reinterpret_cast<const unsigned char*>("tiny");
    std::copy(title, title + 4, mod.begin());
    constexpr int kSampleWords = 32;
    unsigned char* sample = mod.data() + 20;
    sample[22] = 0;
    sample[23] = kSampleWords; // length in words
    sample[25] = 64; // volume
    sample[29] = 1; // loop length 1 word: no loop
    mod[950] = 1; // song length
    mod[951] = 127;
    const unsigned char tag[] = {'M', '.', 'K', '.'};
    std::copy(tag, tag + 4, mod.begin() + 1080);
    std::vector<unsigned char> pattern(1024, 0);
    // Row 0, channel 0: sample 1, period 428 (C-2).
    pattern[0] = 0x01;
    pattern[1] = 0xAC;
    pattern[2] = 0x10;
    mod.insert(mod.end(), pattern.begin(), pattern.end());
    for (int i = 0; i < kSampleWords * 2; ++i)
        mod.push_back(i % 8 < 4 ? 0x60 : 0xA0);
    return mod;
}

std::vector<unsigned char> slowModule(int orders)
{
    std::vector<unsigned char> mod = tinyModule();
    mod[950] = static_cast<unsigned char>(std::clamp(orders, 1, 128)); // every position plays pattern 0
    unsigned char* row = mod.data() + 1084;
    row[4 + 2] = 0x0F; // channel 1: speed 31 ticks a row
    row[4 + 3] = 0x1F;
    row[8 + 2] = 0x0F; // channel 2: tempo 32
    row[8 + 3] = 0x20;
    return mod;
}

} // namespace testing_support
