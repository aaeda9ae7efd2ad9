// One sprite entry of Larder's data manifest from arbitrary bytes: the
// first byte picks the class (the engine's and the game's sprites that
// entries name), the second the pictures (none, a strip, or a strip and a
// glyph table, of a size from its upper bits), the rest are the entry's
// numbers as 32-bit words. The sprite is set up as the loader sets it up,
// then stepped, bounded, hit, drawn and cloned: no number may overflow or
// reach outside a buffer.
#include "games/larder/engine/Graphics.h"
#include "games/larder/engine/Image.h"
#include "games/larder/engine/Sprite.h"
#include "oldengine/lang/Array.h"
#include "oldengine/lang/Class.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

const char* const kClasses[] = {"Sprite",        "AnimateSprite", "ButtonSprite", "DialogSprite",     "FancyContainer",
                                "MagnifySprite", "NewFontSprite", "NumberSprite", "RectButtonSprite", "RectSprite",
                                "TextSprite",    "FaderSprite",   "RainSprite",   "SparkleSprite"};

larder::Image* picture(int32_t width, int32_t height, uint32_t fill)
{
    auto* image = new larder::Image(width, height, 1, false);
    uint32_t* pixels = image->pixels();
    for (int32_t i = 0; i < width * height; ++i)
        pixels[i] = fill + uint32_t(i);
    return image;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    lang::Class* record = lang::Class::forName(kClasses[data[0] % (sizeof kClasses / sizeof kClasses[0])]);
    if (!record)
        return 0;
    auto* sprite = static_cast<larder::Sprite*>(record->newInstance());

    const int32_t pictures = data[1] % 3, scale = 1 + (data[1] >> 2);
    larder::ImageArray images(pictures);
    for (int32_t i = 0; i < pictures; ++i)
        images.set(i, picture(15 * scale, 2 + scale, 0x80402010u * uint32_t(i + 1)));
    const int32_t count = int32_t(std::min<size_t>((size - 2) / 4, 16));
    lang::IntArray numbers(count);
    std::memcpy(numbers.data(), data + 2, size_t(count) * 4);

    sprite->init(images, numbers);
    auto* target = new larder::Image(64, 48, 1, false);
    larder::Graphics* g = target->getGraphics();
    for (int32_t frame = 0; frame < 4; ++frame) {
        util::RectangleNM dirty;
        util::Region region;
        sprite->update(frame, dirty, region);
        sprite->getBounds();
        sprite->hittest(frame * 8, frame * 6);
        sprite->hittestPixel(frame * 8, frame * 6);
        sprite->paint(g);
    }
    larder::Sprite* copy = sprite->clone();
    copy->getBounds();
    copy->paint(g);
    copy->release();
    g->release();
    target->release();
    sprite->release();
    images.releaseElements();
    return 0;
}
