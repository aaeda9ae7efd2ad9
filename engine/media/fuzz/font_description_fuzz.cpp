// The font description reader: any bytes parsed as a property file, the
// "font" node read into a bitmap font against a small glyph image, then a
// text of every character it describes (and some it does not) laid out,
// measured and shaped into glyph quads in each of its layers.
#include "engine/frame/data/PropertyStore.h"
#include "engine/media/Image.h"
#include "engine/media/ImageData.h"
#include "engine/media/font/BitmapFont.h"
#include "engine/media/font/FontCharPositions.h"
#include "testing/RecordingRenderer.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static auto renderer = testing_support::RecordingRenderer::create();
    static auto image = renderer->solidImage("glyphs", 64, 64);
    Vantor::PropertyStore store;
    if (!store.parseBuffer(std::string(reinterpret_cast<const char*>(data), size)))
        return 0;
    auto node = store.getNode("font");
    if (!node)
        return 0;
    auto font = Vantor::BitmapFont::readDescription(*node, image);
    font->addLayer(std::make_shared<Vantor::FontLayer>(2.0f, Vantor::Color(), nullptr));
    std::string text = "A \xE2\x80\x9C\xE4\xB8\x80";
    for (std::size_t i = 0; i < size && i < 64; ++i)
        text += static_cast<char>(data[i]);
    Vantor::FontCharPositions positions;
    font->charPositions(Vantor::UTF8String(text), positions, 1.0f, 0, -1);
    for (int which = 0; which < 3; ++which)
        font->textWidth(Vantor::UTF8String(text), 0.0f, which, 1, 5);
    Vantor::Quad quad;
    for (std::uint32_t c : {0x41u, 0x20u, 0x201Cu, 0x4E00u, static_cast<std::uint32_t>(size ? data[0] : 0)})
        font->setGlyphQuad(quad, font->resolveChar(c), *font->layers()[0]);
    return 0;
}
