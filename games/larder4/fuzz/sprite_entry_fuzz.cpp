// One sprite entry of a data manifest from arbitrary bytes, for each sprite
// class the shop games add to the engine's (testing/OldSpriteEntryFuzz.h):
// no number may overflow or reach outside a buffer.
#include "testing/OldSpriteEntryFuzz.h"

namespace {

const char* const kClasses[] = {"AmbientButterfly", "Fireflies",      "Customer",     "FaderSprite",
                                "RainSprite",       "ShopItemSprite", "SparkleSprite"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    testing_support::runOldSpriteEntry(data, size, kClasses);
    return 0;
}
