// A bitmap-font text sprite over an arbitrary glyph table (the metrics image
// of the data) and text: measured, wrapped, truncated, edited and drawn.
#include "oldengine/sprite/NewFontSprite.h"
#include "oldengine/window/Event.h"
#include "oldengine/window/ImageWin32.h"
#include "testing/SoftwareScreenGraphics.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    // Six header bytes steer the run; a shorter input has no text or table to offer.
    if (size < 6)
        return 0;
    // The text takes what is there at most: with 10 bytes and a first byte of 200, it is 4 bytes
    // long and the table is empty.
    const int32_t textLength = std::min<int32_t>(data[0], int32_t(size) - 6);
    const int8_t kerning = int8_t(data[1]), leading = int8_t(data[2]);
    const int32_t justification = data[3] % 4, limit = data[4], key = data[5] * 5;
    const char* text = reinterpret_cast<const char*>(data + 6);
    const uint8_t* tableBytes = data + 6 + textLength;
    const std::size_t tableSize = size - 6 - size_t(textLength);

    auto* strip = new window::ImageWin32(64, 16, 1, false);
    std::fill_n(strip->getData(), 64 * 16, 0xFFFFFFFFu);
    // A record is one row of six 32-bit pixels, 24 bytes. 50 table bytes give 2 records and the
    // last 2 are dropped; under 24 bytes there is no table image at all, and the sprite gets null.
    const int32_t records = int32_t(tableSize / 24);
    auto* table = records > 0 ? new window::ImageWin32(6, records, 1, false) : nullptr;
    if (table)
        std::memcpy(table->getData(), tableBytes, size_t(records) * 24);

    sprite::NewFontSprite sprite;
    sprite.setImages(strip, table);
    sprite.setKerning(kerning);
    sprite.setLeading(leading);
    sprite.setJustification(justification);
    sprite.setText(lang::String(text, 0, textLength));
    sprite.showCaret(true);
    sprite.caretPhase = true;
    sprite.setWrapToWidth(limit);
    window::Event event(nullptr, nullptr, window::Event::keyTyped);
    event.key = key;
    sprite.keyInput(&event, 0, false);
    testing_support::SoftwareScreenGraphics screen(64, 32);
    sprite.draw(&screen);
    // Cut only after the first draw, so that drawing meets both the wrapped and the truncated
    // text.
    sprite.truncateToWidth(limit);
    sprite.draw(&screen);

    lang::release(table);
    strip->release();
    return 0;
}
