// Texts of the first-start screens against the pictures they stand on: the
// colour a label or font draws in, and the picture under it, read from the
// demo data as built.
#include "platform/codec/PngReader.h"
#include "testing/DataXml.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace testing_support::data_xml;

const fs::path kLegibilitySource = NOOKERY6_DATA_SOURCE_DIR;
const fs::path kLegibilityItems = NOOKERY6_ITEMS_DIR;

// The relative luminance of a packed 0x..RRGGBB colour, as WCAG 2 counts it.
double luminance(std::uint32_t colour)
{
    auto channel = [](std::uint32_t byte) {
        const double c = byte / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel((colour >> 16) & 0xFF) + 0.7152 * channel((colour >> 8) & 0xFF)
        + 0.0722 * channel(colour & 0xFF);
}

double contrast(std::uint32_t a, std::uint32_t b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A pixel laid over an opaque ground.
std::uint32_t laidOver(std::uint32_t pixel, std::uint32_t ground)
{
    const std::uint32_t alpha = pixel >> 24;
    std::uint32_t out = 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        const std::uint32_t top = (pixel >> shift) & 0xFF, bottom = (ground >> shift) & 0xFF;
        out |= ((top * alpha + bottom * (255 - alpha)) / 255) << shift;
    }
    return out;
}

// The pixel of a built picture, 0 (transparent) when it cannot be read.
std::uint32_t pixelOf(const fs::path& file, int x, int y)
{
    const std::string bytes = readFile(file);
    platform::PngReader reader(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), {});
    if (!reader.readHeader() || x >= reader.width() || y >= reader.height())
        return 0;
    std::vector<std::uint32_t> pixels(std::size_t(reader.width()) * std::size_t(reader.height()));
    if (!reader.readRows({pixels.data(), std::size_t(reader.width())}))
        return 0;
    return pixels[std::size_t(y) * std::size_t(reader.width()) + std::size_t(x)];
}

std::uint32_t packed(const std::string& text)
{
    return static_cast<std::uint32_t>(std::stoul(text.substr(text.find('#') + 1), nullptr, 16));
}

// The colour a font draws in when the text gives none: its last layer's.
std::uint32_t fontColour(const std::string& fontFile)
{
    PropertyFile font(kLegibilityItems / fontFile);
    const TiXmlElement* layers = keyed(keyed(font.root(), "font"), "layers");
    const TiXmlElement* last = nullptr;
    for (const TiXmlElement* e = layers ? layers->FirstChildElement() : nullptr; e; e = e->NextSiblingElement())
        last = e;
    const TiXmlElement* colour = last ? keyed(last, "color") : nullptr;
    return colour && colour->Attribute("value") ? packed(colour->Attribute("value")) : 0xFF000000u;
}

// The file of a font resource of resources.xml.
std::string fontFileOf(const std::string& id)
{
    PropertyFile resources(kLegibilitySource / "properties" / "resources.xml");
    const TiXmlElement* found = nullptr;
    auto walk = [&](auto&& self, const TiXmlElement* e) -> void {
        for (; e && !found; e = e->NextSiblingElement()) {
            if (std::string(e->Value()) == "Font" && e->Attribute("id") && id == e->Attribute("id"))
                found = e;
            self(self, e->FirstChildElement());
        }
    };
    walk(walk, resources.root());
    return found && found->Attribute("file") ? found->Attribute("file") : "";
}

// The colour of the first label of that name in a property file: its first
// layer colour, else its font's.
std::uint32_t labelColour(const std::string& file, const std::string& name)
{
    PropertyFile properties(kLegibilitySource / "properties" / file);
    const TiXmlElement* label = nullptr;
    auto walk = [&](auto&& self, const TiXmlElement* e) -> void {
        for (; e && !label; e = e->NextSiblingElement()) {
            if (std::string(e->Value()) == "Label" && textOf(e, "name") == name)
                label = e;
            self(self, e->FirstChildElement());
        }
    };
    walk(walk, properties.root());
    EXPECT_NE(label, nullptr) << name << " in " << file;
    if (!label)
        return 0;
    if (const std::string colour = textOf(label, "color0"); !colour.empty())
        return packed(colour);
    return fontColour(fontFileOf(textOf(label, "font")));
}

TEST(LegibilityData, TextsOfTheFirstScreensStandOutFromTheirPictures)
{
    struct Case {
        const char* what;
        std::uint32_t text;
        const char* picture;
        int x, y; // a point of the picture under the text
    };
    const Case cases[] = {
        // Frame 4 of ten 156 wide: the text bubble.
        {"a request", fontColour("fonts/request.xml"), "images/request_bubble.png", 4 * 156 + 78, 33},
        {"the opening message", labelColour("scenes.xml", "VIGNETTE_TEXT_FONT_1"), "screens/mm_vignette.png", 300,
         200},
        {"the legend's counts", labelColour("scenes.xml", "Legend_Hints"), "screens/legend_text_back.png", 80, 14},
        {"the more-games line", labelColour("moregames.xml", "LABEL_MORE_GAMES"), "screens/mm_moregames_back.png",
         128, 16},
    };
    for (const Case& c : cases) {
        const std::uint32_t ground = pixelOf(kLegibilityItems / c.picture, c.x, c.y);
        // A see-through picture is judged over the worst of black and white.
        const double ratio = std::min(contrast(c.text, laidOver(ground, 0xFF000000u)),
                                      contrast(c.text, laidOver(ground, 0xFFFFFFFFu)));
        EXPECT_GE(ratio, 4.5) << c.what << ": text " << std::hex << c.text << " on " << ground;
    }
}

} // namespace
