#pragma once
// Bitmap fonts written on the spot for layout and drawing tests: a "font"
// description given as XML text, read without a resource manager.
#include "engine/frame/data/PropertyStore.h"
#include "engine/media/font/BitmapFont.h"

#include <memory>
#include <string>

namespace testing_support {

// One "chars" entry; sx and sy only when given.
inline std::string glyphXml(const std::string& c, float width, float sw, float sh, float bx, float by,
                            const std::string& more = "")
{
    auto number = [](const char* id, float value) {
        return std::string("<Float id=\"") + id + "\" value=\"" + std::to_string(value) + "\"/>";
    };
    return "<Node><String id=\"c\" value=\"" + c + "\"/>" + number("width", width) + number("sw", sw) + number("sh", sh)
        + number("bx", bx) + number("by", by) + more + "</Node>";
}

// The font of a "font" node's inner XML; null when it does not parse.
inline std::shared_ptr<Vantor::BitmapFont> fontFromXml(const std::string& inner,
                                                       std::shared_ptr<Vantor::Image> image = nullptr)
{
    Vantor::PropertyStore store;
    if (!store.parseBuffer("<Properties><Node id=\"font\">" + inner + "</Node></Properties>"))
        return nullptr;
    const std::shared_ptr<Vantor::PropertyNode> node = store.getNode("font");
    return node ? Vantor::BitmapFont::readDescription(*node, std::move(image)) : nullptr;
}

// A font of fixed cells: every printable ASCII character advances 10 and
// has an 8 x 12 rectangle at bx 1, by 2, in a grid of 16 columns of 10 x 16
// pixels starting at U+0020; the space advances 5. Extra XML goes into the
// node (kerning, more glyphs).
inline std::string monoGlyphsXml()
{
    std::string chars;
    for (int c = 0x21; c < 0x7F; ++c) {
        const int cell = c - 0x20;
        chars += glyphXml("#" + std::to_string(0) + std::string(1, "0123456789abcdef"[c >> 4])
                              + std::string(1, "0123456789abcdef"[c & 15]),
                          10, 8, 12, 1, 2,
                          "<Float id=\"sx\" value=\"" + std::to_string(cell % 16 * 10) + "\"/><Float id=\"sy\" value=\""
                              + std::to_string(cell / 16 * 16) + "\"/>");
    }
    return "<Float id=\"spacewidth\" value=\"5\"/><Vector id=\"chars\">" + chars + "</Vector>";
}

inline std::shared_ptr<Vantor::BitmapFont> monoFont(const std::string& more = "",
                                                    std::shared_ptr<Vantor::Image> image = nullptr)
{
    return fontFromXml(monoGlyphsXml() + more, std::move(image));
}

} // namespace testing_support
