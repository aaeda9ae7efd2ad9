// One sprite entry of a data manifest from arbitrary bytes, for each sprite
// class of the engine (testing/OldSpriteEntryFuzz.h): no number may
// overflow or reach outside a buffer.
#include "testing/OldSpriteEntryFuzz.h"

namespace {

const char* const kClasses[] = {
    "Sprite",         "AnimateSprite", "BoundsSprite",       "ButtonSprite",     "DialogSprite",
    "FancyContainer", "NewFontSprite", "NumberSprite",       "RectButtonSprite", "RectSprite",
    "RichTTYSprite",  "TextSprite",    "ExplosionSpritePSX", "ParticleSpritePSX"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    testing_support::runOldSpriteEntry(data, size, kClasses);
    return 0;
}
