#pragma once
#include "oldengine/sprite/tests/SpriteFixtures.h"

#include <array>
#include <map>

namespace sprite_test {

// A bitmap font for NewFontSprite: a strip of 8-pixel-high glyphs, one
// 6-pixel slot per code from 32 to lastCode, and its glyph table. Every glyph
// is 5 wide with advance 6 and no bearing, except where a test gives its own
// record (x, y, width, height, left bearing, advance).
struct BitmapFont {
    using Record = std::array<int32_t, 6>;
    static constexpr int32_t lastCode = 0x85;
    static constexpr int32_t lineHeight = 8;

    explicit BitmapFont(const std::map<int32_t, Record>& special = {}, uint32_t ink = 0xFFF0E0A0u)
    {
        const int32_t records = lastCode - 31;
        strip = makeImage(records * 6, lineHeight, [ink](int32_t x, int32_t y) {
            const int32_t code = 32 + x / 6, column = x % 6;
            // A glyph of its own for every code: a frame with a code-made bar.
            const bool lit =
                column < 5 && (y == 0 || y == 7 || column == 0 || column == 4 || (y == 2 + code % 4 && column < 4));
            return lit ? ink : 0u;
        });
        table = makeImage(6, records, [&special](int32_t field, int32_t record) {
            const int32_t code = 32 + record;
            const auto found = special.find(code);
            const Record values =
                found != special.end() ? found->second : Record{(code - 32) * 6, 0, 5, lineHeight, 0, 6};
            return uint32_t(values[size_t(field)]);
        });
    }
    ~BitmapFont()
    {
        strip->release();
        table->release();
    }
    BitmapFont(const BitmapFont&) = delete;
    BitmapFont& operator=(const BitmapFont&) = delete;

    window::ImageBase* strip;
    window::ImageBase* table;
};

} // namespace sprite_test
