// fontgen FACE SIZE OUTDIR NAME [--layer fill:COLOR | outline:WIDTH:COLOR |
//                                shadow:DX:DY:COLOR]... [--extra CODE,...]
//
// Renders the characters of the Western Windows code page (and any extra
// code points, written in hexadecimal) of a TrueType face at SIZE pixels and
// writes, into OUTDIR:
//   NAME.png     the glyphs as an 8-bit mask, packed in rows: the font image
//   NAME_K.png   for every padded layer K (outline, shadow) its own mask,
//                each glyph cell grown by the layer's padding
//   NAME.xml     the "font" description: metrics, glyphs, kerning pairs and
//                the layers in the order given (the first is drawn on top)
// COLOR is packed ARGB in hexadecimal ("ff000000"). Without --layer the
// font has one white fill layer. Names are written in lower case, as the
// engine looks data files up in lower case.
#include "platform/codec/PngWriter.h"
#include "platform/gdi/CodePage.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One rendered character. The coverage holds width * height bytes, rows packed without padding;
// left and top are FreeType's bearings, top counting upwards from the baseline to the first row.
struct Glyph {
    std::uint32_t code = 0;
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
    int advance = 0;
    std::vector<std::uint8_t> coverage;
    // Place of the unpadded glyph in the font image.
    int sx = 0;
    int sy = 0;
};

// One drawing pass of the font. The defaults describe an opaque white fill; width matters only to
// an outline, dx and dy only to a shadow.
struct Layer {
    enum Kind { kFill, kOutline, kShadow } kind = kFill;
    int width = 0;
    int dx = 0;
    int dy = 0;
    std::string colour = "ffffffff";

    // Pixels added on all four sides of a glyph cell. A shadow takes its larger offset for both
    // axes, so 2:-3 pads by 3.
    int padding() const
    {
        if (kind == kOutline)
            return width;
        if (kind == kShadow)
            return std::max(std::abs(dx), std::abs(dy));
        return 0;
    }
};

// A packed mask of one byte a pixel. places[i] is the top left corner of the cell of the i-th
// glyph, so the glyph list must keep its order after packing.
struct Atlas {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
    std::vector<std::pair<int, int>> places;
};

constexpr int kAtlasWidth = 512;

// Ends the program with status 1, so callers need no path for going on after a bad argument or a
// failed step.
[[noreturn]] void fail(const std::string& message)
{
    std::fprintf(stderr, "fontgen: %s\n", message.c_str());
    std::exit(1);
}

// Empty parts in the middle are kept, but one after a final separator is not: "fill:" gives one
// part, which parseLayer then refuses.
std::vector<std::string> split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::stringstream stream(text);
    for (std::string part; std::getline(stream, part, separator);)
        parts.push_back(part);
    return parts;
}

// Accepts a whole decimal number from -64 to 64. Text left after the digits, as in "12px", is
// refused. SIZE passes through here too, so 64 is also the largest font size.
int number(const std::string& text)
{
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || value < -64 || value > 64)
        fail("not a small number: " + text);
    return static_cast<int>(value);
}

// Only checks the text and returns it as given; main puts the "#" before it when it writes the
// layer.
std::string colourOf(const std::string& text)
{
    if (text.size() != 8 || !std::all_of(text.begin(), text.end(), [](char c) { return std::isxdigit(c); }))
        fail("a colour is eight hexadecimal digits (AARRGGBB): " + text);
    return text;
}

// The first word and the number of parts together choose the kind. Shadow offsets may be negative
// or zero, an outline width may not.
Layer parseLayer(const std::string& text)
{
    const std::vector<std::string> parts = split(text, ':');
    Layer layer;
    if (parts.size() == 2 && parts[0] == "fill") {
        layer.colour = colourOf(parts[1]);
    } else if (parts.size() == 3 && parts[0] == "outline") {
        layer.kind = Layer::kOutline;
        layer.width = number(parts[1]);
        layer.colour = colourOf(parts[2]);
        if (layer.width < 1)
            fail("an outline is at least 1 wide");
    } else if (parts.size() == 4 && parts[0] == "shadow") {
        layer.kind = Layer::kShadow;
        layer.dx = number(parts[1]);
        layer.dy = number(parts[2]);
        layer.colour = colourOf(parts[3]);
    } else {
        fail("unknown layer " + text);
    }
    return layer;
}

// The cast to unsigned char keeps bytes above 0x7F inside the range std::tolower accepts.
std::string lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The coverage of the glyph as the layer draws it, in a cell grown by p.
std::vector<std::uint8_t> layerCell(const Glyph& g, const Layer& layer, int p)
{
    const int w = g.width + 2 * p;
    const int h = g.height + 2 * p;
    std::vector<std::uint8_t> cell(static_cast<std::size_t>(w * h), 0);
    // Reads zero outside the glyph, so the loops below can reach past its edges without checks of
    // their own.
    auto source = [&](int x, int y) -> int {
        if (x < 0 || y < 0 || x >= g.width || y >= g.height)
            return 0;
        return g.coverage[static_cast<std::size_t>(y * g.width + x)];
    };
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            int value = 0;
            if (layer.kind == Layer::kOutline) {
                // The largest coverage within the outline's radius.
                const int r = layer.width;
                for (int oy = -r; oy <= r; ++oy)
                    for (int ox = -r; ox <= r; ++ox)
                        if (ox * ox + oy * oy <= r * r + r)
                            value = std::max(value, source(x - p + ox, y - p + oy));
            } else {
                // A fill has zero offsets and copies the glyph. With dx = 2 and p = 2, cell column
                // 4 reads glyph column 0, so the shadow falls two pixels right of the glyph's own
                // place.
                value = source(x - p - layer.dx, y - p - layer.dy);
            }
            cell[static_cast<std::size_t>(y * w + x)] = static_cast<std::uint8_t>(value);
        }
    }
    return cell;
}

// Packs cells in rows of an atlas kAtlasWidth wide, one pixel apart.
template <class CellOf>
Atlas pack(const std::vector<Glyph>& glyphs, int p, CellOf cellOf)
{
    // Works in two passes: the first only assigns places, as the height of the atlas is known
    // after the last row; the second copies the cells in.
    Atlas atlas;
    atlas.width = kAtlasWidth;
    int x = 1;
    int y = 1;
    int rowHeight = 0;
    for (const Glyph& g : glyphs) {
        const int w = g.width + 2 * p;
        const int h = g.height + 2 * p;
        // Starts a new row unless the cell and a blank column after it fit. A cell 40 wide still
        // fits at x = 471 (512) but wraps at 472 (513).
        if (x + w + 1 > kAtlasWidth) {
            x = 1;
            y += rowHeight + 1;
            rowHeight = 0;
        }
        atlas.places.emplace_back(x, y);
        x += w + 1;
        rowHeight = std::max(rowHeight, h);
    }
    atlas.height = y + rowHeight + 1;
    // Zero filling leaves the gaps between cells without coverage.
    atlas.pixels.assign(static_cast<std::size_t>(atlas.width * atlas.height), 0);
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const Glyph& g = glyphs[i];
        // cellOf must return exactly w * h bytes, grown by the same p as here, or the copy below
        // would read wrong rows.
        const std::vector<std::uint8_t> cell = cellOf(g);
        const int w = g.width + 2 * p;
        const int h = g.height + 2 * p;
        for (int row = 0; row < h; ++row)
            std::copy_n(cell.begin() + row * w, w,
                        atlas.pixels.begin() + (atlas.places[i].second + row) * atlas.width + atlas.places[i].first);
    }
    return atlas;
}

void writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    if (!out)
        fail("cannot write " + path);
}

// The PNG picture only points at the atlas pixels, so the atlas must live until encodePng returns.
// An empty result means that encoding failed.
void writeMask(const std::string& path, const Atlas& atlas)
{
    platform::PngPicture picture;
    picture.width = atlas.width;
    picture.height = atlas.height;
    picture.colour = platform::PngColour::Grey;
    picture.samples = atlas.pixels.data();
    const std::string png = platform::encodePng(picture);
    if (png.empty())
        fail("cannot encode " + path);
    writeFile(path, png);
}

// A code point as the font files write it: "#" and its hexadecimal digits.
std::string charRef(std::uint32_t code)
{
    // Digits are lower case and not padded: 0x41 becomes "#41". The longest text, "#" with eight
    // digits and the final zero, takes 10 bytes.
    char text[16];
    std::snprintf(text, sizeof text, "#%x", code);
    return text;
}

// A character of a kerning group: letters and digits as themselves, any
// other as "#", its code point in hexadecimal and ";".
std::string kerningChar(std::uint32_t code)
{
    // The test against 0x80 comes first to keep isalnum within its range. "A" stays "A", a full
    // stop becomes "#2e;". The ";" ends the code, so a letter like "a" after it is not taken for
    // another digit. Commas are written as codes too, which leaves the plain comma free to
    // separate groups.
    if (code < 0x80 && std::isalnum(static_cast<int>(code)))
        return std::string(1, static_cast<char>(code));
    return charRef(code) + ";";
}

std::string value(const char* type, const char* id, const std::string& text)
{
    return std::string("<") + type + " id=\"" + id + "\" value=\"" + text + "\"/>";
}

} // namespace

// Runs in one pass: reads the options, renders the glyphs, gathers kerning, then writes the masks
// and last the description. The order of the glyph list ties all of this together, since atlas
// places are matched to glyphs by index.
int main(int argc, char** argv)
{
    if (argc < 5)
        fail("usage: fontgen FACE SIZE OUTDIR NAME [--layer SPEC]... [--extra CODE,...]");
    const std::string facePath = argv[1];
    const int size = number(argv[2]);
    const std::string folder = argv[3];
    const std::string name = lower(argv[4]);
    if (size < 4)
        fail("a size of at least 4 pixels");
    std::vector<Layer> layers;
    // A set renders a character once even if --extra repeats one of the code page, and puts the
    // glyphs in ascending order of code point.
    std::set<std::uint32_t> codes;
    for (int i = 5; i < argc; ++i) {
        const std::string option = argv[i];
        // Both options take one value, so this single check covers the ++i in either branch.
        if (i + 1 >= argc)
            fail(option + " needs a value");
        if (option == "--layer") {
            layers.push_back(parseLayer(argv[++i]));
        } else if (option == "--extra") {
            for (const std::string& code : split(argv[++i], ','))
                codes.insert(static_cast<std::uint32_t>(std::strtoul(code.c_str(), nullptr, 16)));
        } else {
            fail("unknown option " + option);
        }
    }
    if (layers.empty())
        layers.push_back(Layer());
    for (int byte = 0x21; byte <= 0xFF; ++byte) {
        const char32_t code = platform::gdi::unicodeOfAnsi(static_cast<unsigned char>(byte));
        // Leaves out delete and the no-break space; the plain space is below the start of the
        // loop. Bytes 0x80 to 0x9F count only when mapped elsewhere, as 0x80 is to the euro sign
        // U+20AC; one that maps to itself is a control code.
        if (byte != 0x7F && byte != 0xA0 && (byte < 0x80 || byte > 0x9F || code != static_cast<char32_t>(byte)))
            codes.insert(static_cast<std::uint32_t>(code));
    }

    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, facePath.c_str(), 0, &face) != 0)
        fail("cannot open the face " + facePath);
    // A width of 0 tells FreeType to use the height for both.
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size));
    std::vector<Glyph> glyphs;
    // FreeType's metrics are in 1/64 pixel. Adding 63 rounds up: 705 (just over 11 pixels) gives
    // 12.
    int ascender = static_cast<int>((face->size->metrics.ascender + 63) >> 6);
    for (std::uint32_t code : codes) {
        // Index 0 is the face's missing-glyph shape. Skipping it keeps characters the face lacks
        // out of the font instead of drawing them as boxes.
        if (FT_Get_Char_Index(face, code) == 0 || FT_Load_Char(face, code, FT_LOAD_RENDER) != 0)
            continue;
        const FT_Bitmap& bitmap = face->glyph->bitmap;
        Glyph g;
        g.code = code;
        g.width = static_cast<int>(bitmap.width);
        g.height = static_cast<int>(bitmap.rows);
        g.left = face->glyph->bitmap_left;
        g.top = face->glyph->bitmap_top;
        // Adding 32 rounds to the nearest pixel: 416 (6.5 pixels) gives 7.
        g.advance = static_cast<int>((face->glyph->advance.x + 32) >> 6);
        // Copied byte by byte because a bitmap row can be longer than the glyph is wide, and
        // because the next FT_Load_Char reuses the buffer.
        for (int row = 0; row < g.height; ++row)
            for (int column = 0; column < g.width; ++column)
                g.coverage.push_back(bitmap.buffer[row * bitmap.pitch + column]);
        // A glyph may rise above the face's ascender. Raising the baseline to fit it keeps "by",
        // written below as ascender - top, from going negative.
        ascender = std::max(ascender, g.top);
        glyphs.push_back(std::move(g));
    }
    // The space needs no bitmap, only its advance, so it is loaded without rendering.
    FT_Load_Char(face, ' ', FT_LOAD_DEFAULT);
    const int spaceWidth = static_cast<int>((face->glyph->advance.x + 32) >> 6);

    // Kerning pairs, gathered by value and left character.
    std::map<int, std::map<std::uint32_t, std::vector<std::uint32_t>>> kerning;
    if (FT_HAS_KERNING(face)) {
        for (const Glyph& left : glyphs) {
            for (const Glyph& right : glyphs) {
                FT_Vector delta;
                if (FT_Get_Kerning(face, FT_Get_Char_Index(face, left.code), FT_Get_Char_Index(face, right.code),
                                   FT_KERNING_DEFAULT, &delta)
                    != 0)
                    continue;
                // Only pairs that round to a whole pixel are kept: -40/64 becomes -1, while -20/64
                // becomes 0 and is dropped.
                const int amount = static_cast<int>(std::lround(delta.x / 64.0));
                if (amount != 0)
                    kerning[amount][left.code].push_back(right.code);
            }
        }
    }
    // Nothing below uses FreeType: the glyphs hold copies of their bitmaps and metrics.
    FT_Done_Face(face);
    FT_Done_FreeType(library);

    const Atlas image = pack(glyphs, 0, [](const Glyph& g) { return g.coverage; });
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        glyphs[i].sx = image.places[i].first;
        glyphs[i].sy = image.places[i].second;
    }
    writeMask(folder + "/" + name + ".png", image);

    std::string xml = "<Properties>\n<Node id=\"font\">\n";
    xml += "<Node id=\"image\">" + value("String", "mask", name + ".png") + "</Node>\n";
    xml += value("Float", "spacewidth", std::to_string(spaceWidth)) + "\n";
    xml += value("Float", "baseline", std::to_string(ascender)) + "\n";
    xml += "<Vector id=\"chars\">\n";
    for (const Glyph& g : glyphs) {
        xml += "<Node>" + value("String", "c", charRef(g.code)) + value("Float", "width", std::to_string(g.advance))
            + value("Float", "sw", std::to_string(g.width)) + value("Float", "sh", std::to_string(g.height))
            + value("Float", "bx", std::to_string(g.left)) + value("Float", "by", std::to_string(ascender - g.top))
            + value("Float", "sx", std::to_string(g.sx)) + value("Float", "sy", std::to_string(g.sy)) + "</Node>\n";
    }
    xml += "</Vector>\n";
    if (!kerning.empty()) {
        xml += "<Vector id=\"newkerning\">\n";
        for (const auto& [amount, pairs] : kerning) {
            std::string groups;
            for (const auto& [left, rights] : pairs) {
                if (!groups.empty())
                    groups += ",";
                // A group is the left character followed by its right ones. "AVW,To" moves V and W
                // after A, and o after T, by the same amount.
                groups += kerningChar(left);
                for (std::uint32_t right : rights)
                    groups += kerningChar(right);
            }
            xml += "<Node>" + value("Float", "width", std::to_string(amount)) + value("String", "chars", groups)
                + "</Node>\n";
        }
        xml += "</Vector>\n";
    }
    xml += "<Vector id=\"layers\">\n";
    for (std::size_t k = 0; k < layers.size(); ++k) {
        const Layer& layer = layers[k];
        const int p = layer.padding();
        xml += "<Node>" + value("String", "color", "#" + layer.colour) + value("Float", "padding", std::to_string(p));
        // A fill draws from the font image itself, so it names no mask and lists no places.
        if (layer.kind != Layer::kFill) {
            // A layer of its own image lists where each padded cell lies.
            const std::string file = name + "_" + std::to_string(k) + ".png";
            // Packed from the same glyph list as the font image, so places[i] again belongs to
            // glyphs[i], though padding can move it elsewhere.
            const Atlas atlas = pack(glyphs, p, [&](const Glyph& g) { return layerCell(g, layer, p); });
            writeMask(folder + "/" + file, atlas);
            xml += value("String", "mask", file) + "<Vector id=\"chars\">";
            for (std::size_t i = 0; i < glyphs.size(); ++i) {
                xml += "<Node>" + value("String", "c", charRef(glyphs[i].code))
                    + value("Float", "sx", std::to_string(atlas.places[i].first))
                    + value("Float", "sy", std::to_string(atlas.places[i].second)) + "</Node>";
            }
            xml += "</Vector>";
        }
        xml += "</Node>\n";
    }
    xml += "</Vector>\n</Node>\n</Properties>\n";
    // Comes after all masks, so a mask that fails ends the program before the description is
    // written.
    writeFile(folder + "/" + name + ".xml", xml);
    return 0;
}
