#pragma once
#include "oldengine/lang/Array.h"
#include "oldengine/lang/Class.h"
#include "oldengine/sprite/SpriteBase.h"
#include "oldengine/window/ImageArray.h"
#include "oldengine/window/ImageWin32.h"
#include "testing/SoftwareScreenGraphics.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace testing_support {

// One sprite entry of an older-engine data manifest from arbitrary bytes,
// for the fuzz targets of the sprite classes: the first byte picks one of
// the classes, the second the pictures (none, a strip or a strip and a
// glyph table, of a size from its upper bits), the rest are the entry's
// numbers as 32-bit words. The sprite is set up as the loader sets it up,
// then stepped, bounded, hit, drawn and cloned.
inline void runOldSpriteEntry(const uint8_t* data, size_t size, std::span<const char* const> classes)
{
    if (size < 2 || classes.empty())
        return;
    lang::Class* record = lang::Class::forName(classes[data[0] % classes.size()]);
    if (!record)
        return;
    auto* sprite = static_cast<sprite::SpriteBase*>(record->newInstance());

    const int32_t pictures = data[1] % 3, scale = 1 + (data[1] >> 2);
    auto* images = new window::ImageArray(pictures);
    for (int32_t i = 0; i < pictures; ++i) {
        auto* image = new window::ImageWin32(15 * scale, 2 + scale, 1, false);
        uint32_t* pixels = image->getData();
        for (int32_t p = 0; p < image->width * image->height; ++p)
            pixels[p] = 0x80402010u * uint32_t(i + 1) + uint32_t(p);
        image->hasAlpha = true;
        images->set(i, image);
    }
    const int32_t count = int32_t(std::min<size_t>((size - 2) / 4, 16));
    auto* numbers = new lang::IntArray(count);
    if (count > 0)
        std::memcpy(numbers->data(), data + 2, size_t(count) * 4);

    sprite->init(images, numbers);
    SoftwareScreenGraphics screen(64, 48);
    for (int32_t frame = 0; frame < 4; ++frame) {
        util::RectangleNM dirty;
        sprite->update(frame, dirty, nullptr);
        sprite->getBounds();
        sprite->hittest(frame * 8, frame * 6);
        sprite->draw(&screen);
    }
    sprite->setVisible(true);
    sprite->draw(&screen);
    sprite::SpriteBase* copy = sprite->clone();
    util::RectangleNM dirty;
    copy->update(5, dirty, nullptr);
    copy->draw(&screen);
    copy->release();
    sprite->release();
    images->releaseElements();
    images->release();
    numbers->release();
}

} // namespace testing_support
