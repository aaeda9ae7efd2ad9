// A bitmap font's metrics table and a text from the input: the first byte
// chooses how many table words follow, the rest is the text. Layout,
// wrapping, truncation, editing and drawing must stay inside every buffer.
#include "games/larder/engine/Event.h"
#include "games/larder/engine/Graphics.h"
#include "games/larder/engine/NewFontSprite.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const size_t words = std::min<size_t>(data[0] * 6u, (size - 1) / 4);
    const int32_t wrap = data[1];
    auto* table = new larder::Image(int32_t(std::max<size_t>(words, 1)), 1, 1, false);
    std::memcpy(table->pixels(), data + 1, words * 4);
    auto* strip = new larder::Image(16, 16, 1, false);
    strip->setAlphaFlag(true);
    std::memset(strip->pixels(), 0xFF, 16 * 16 * 4);
    const size_t textStart = 1 + words * 4;
    const lang::String text(reinterpret_cast<const char*>(data + textStart), 0, int32_t(size - textStart));

    auto* sprite = new larder::NewFontSprite();
    sprite->setImage(strip);
    sprite->setMetrics(table);
    sprite->justification = wrap % 3;
    sprite->wrapWidth = wrap;
    sprite->setKerning(int32_t(wrap % 5) - 2);
    sprite->setText(text);
    sprite->getBounds();
    auto* target = new larder::Image(64, 64, 1, false);
    larder::Graphics* g = target->getGraphics();
    sprite->setPosition(32, 8);
    sprite->paint(g);
    sprite->truncateToWidth(wrap / 2);
    sprite->paint(g);
    auto* key = new larder::Event(nullptr, nullptr, larder::Event::keyPressed);
    for (int32_t code : {8, 1037, 1046, int('a'), 1039, 233, 4000}) {
        key->key = code;
        sprite->keyTyped(key, 0, code == 233);
    }
    key->release();
    g->release();
    target->release();
    sprite->release();
    strip->release();
    table->release();
    return 0;
}
