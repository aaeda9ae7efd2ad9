// larderart RECIPE OUTDIR
//
// Runs a recipe of drawing lines, each a command and its arguments (colours
// as hexadecimal AARRGGBB, "#" starts a comment):
//   new W H COLOUR                 a new picture
//   fill X Y W H COLOUR            a rectangle
//   oval X Y W H COLOUR            an ellipse
//   text X BASELINE SIZE COLOUR WORDS...   text in the default face
//   ctext X WIDTH BASELINE SIZE COLOUR WORDS...
//                                  the same, centred in the span of WIDTH
//                                  from X (a button's label)
//   save NAME [opaque]             writes the picture: .png (with alpha
//                                  unless opaque), .gif or .jpg
//   savemask NAME                  a grey PNG whose blue is 255 - alpha
//   font FACE SIZE STRIP METRICS   a bitmap font: the glyph strip of codes
//                                  32-255 and its metrics table (six words
//                                  per code: x, y, width, height, bearing,
//                                  advance) as PNG pixels
//   shop N TABLE PARTS...          a shop level from a table (paths beside
//                                  the recipe; "seed:S" draws one from the
//                                  seed S): the scene "shopN_scene.png",
//                                  one picture per item "item_N_K.png" (its
//                                  shape and colour with its name on it;
//                                  copies share it), the level's manifest
//                                  "ShopN" (scene, one ShopItemSprite per
//                                  copy, then the lines of each PARTS file)
//                                  and its texts "shopN.strings"
//                                  (ITEM_N_K=text)
//   scene NAME TABLE PARTS...      a shop day of Larder from a table whose
//                                  rows name their scene: "1"-"11" a shop,
//                                  "12_D" day D of the own shop; the scene
//                                  "shopNAME_scene.png", one picture per
//                                  item text "item_NAME_K.png" (K its first
//                                  picture number), the manifest "ShopNAME"
//                                  (scene, one AnimateSprite
//                                  "item_small_N_1" per picture, then the
//                                  PARTS) and its texts "shopNAME.strings"
//                                  (ITEM_S_N=text, in the own shop
//                                  ITEM_12_N_D=text)
//   bonus N KIND SEED PARTS...     a bonus level drawn from the seed, as a
//                                  shop level: KIND build and move (outlines
//                                  "item_K" and pieces "item_K_piece", K
//                                  0-9), find (items 1-10), collect (items
//                                  0-9 and previews "item_K_preview")
//   round N NAME TABLE [groups|bonus [TITLE...]]
//                                  a location's round from its table (see
//                                  RoundTable.h; "groups": the grouped form,
//                                  "bonus": a bonus games' table, whose
//                                  pockets are panels of their size):
//                                  one picture per item, its shape and colour
//                                  carrying its number among its alike items
//                                  (grouped: its group's name) or its tool's
//                                  mark, and the background with the
//                                  title (the name when there is none)
//   roundtemplates SKELETON SCENES RESOURCES [BONUSSKELETON]
//                                  writes the round templates of every
//                                  "round" line before it from the skeleton
//                                  (the bonus tables' from the bonus one)
//                                  (see RoundTemplates.h) and their sections
//   roundtexts FILE                the grouped tables' item texts
//   keepsake NAME SIZE SMALL SHAPE COLOUR LABEL...
//                                  an attic keepsake: NAME.png, SIZE square,
//                                  and its small form NAME_small.png
//   container NAME W H COLOUR LABEL...
//                                  an attic container of two frames of W x H
//                                  side by side (closed, open): NAME.png,
//                                  and its outline NAME_outline.png
//   key NAME COLOUR NUMBER         a key of 64 x 32 with its number: NAME.png
//
// A shop table has one item a line, tab-separated: item number K, text
// (singular, plural and category as "singular!plural@category" in Larder4,
// "singular*plural:category" in Larder2), shape (box, oval, wide, tall,
// round, plus), colour, then one field "x y" per copy (its centre); "#"
// starts a comment.
#include "platform/codec/PngWriter.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Font.h"
#include "tools/larderart/AtticArt.h"
#include "tools/larderart/GifWriter.h"
#include "tools/larderart/ItemShapes.h"
#include "tools/larderart/LabelFit.h"
#include "tools/larderart/RoundTable.h"
#include "tools/larderart/RoundTemplates.h"
#include "tools/larderart/SeededLevels.h"

#include <cstdio>
#include <jpeglib.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace gdi = platform::gdi;

uint32_t colourOf(const std::string& text) { return uint32_t(std::stoul(text, nullptr, 16)); }

void writeFile(const std::filesystem::path& path, const std::string& bytes)
{
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

std::string png(const gdi::Bitmap& picture, bool alpha)
{
    std::vector<uint8_t> samples;
    for (int i = 0; i < picture.width() * picture.height(); ++i) {
        const uint32_t p = picture.pixels()[i];
        samples.insert(samples.end(), {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)});
        if (alpha)
            samples.push_back(uint8_t(p >> 24));
    }
    platform::PngPicture out;
    out.width = picture.width();
    out.height = picture.height();
    out.colour = alpha ? platform::PngColour::Rgba : platform::PngColour::Rgb;
    out.samples = samples.data();
    return platform::encodePng(out);
}

std::string jpeg(const gdi::Bitmap& picture)
{
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr err{};
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = JDIMENSION(picture.width());
    cinfo.image_height = JDIMENSION(picture.height());
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 90, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<uint8_t> row(size_t(picture.width()) * 3);
    while (cinfo.next_scanline < cinfo.image_height) {
        const gdi::Color* source = picture.row(int(cinfo.next_scanline));
        for (int x = 0; x < picture.width(); ++x) {
            row[size_t(x) * 3] = uint8_t(source[x] >> 16);
            row[size_t(x) * 3 + 1] = uint8_t(source[x] >> 8);
            row[size_t(x) * 3 + 2] = uint8_t(source[x]);
        }
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    std::string out(reinterpret_cast<const char*>(buffer), size);
    jpeg_destroy_compress(&cinfo);
    std::free(buffer);
    return out;
}

// Lays the coverage mask of a glyph over the picture in the colour, alpha
// from the coverage.
void putGlyph(gdi::Bitmap& picture, const gdi::Glyph& glyph, int left, int top, uint32_t colour)
{
    for (int r = 0; r < glyph.rows; ++r)
        for (int c = 0; c < glyph.width; ++c) {
            const int x = left + c, y = top + r;
            if (x < 0 || y < 0 || x >= picture.width() || y >= picture.height())
                continue;
            const uint8_t v = glyph.coverage[size_t(r) * size_t(glyph.width) + size_t(c)];
            if (v)
                picture.row(y)[x] = (colour & 0xFFFFFFu) | uint32_t(v) << 24;
        }
}

void makeFont(const std::string& face, int size, const std::filesystem::path& strip,
              const std::filesystem::path& metricsPath)
{
    gdi::FontSpec spec;
    spec.face = face;
    spec.height = size;
    spec.antialiased = true;
    const auto font = gdi::Font::create(spec);
    if (!font)
        throw std::runtime_error("no face " + face);
    const int ascent = font->metrics().ascent, lineHeight = font->metrics().height;
    int stripWidth = 0;
    for (int code = 32; code < 256; ++code)
        stripWidth += font->glyph(uint8_t(code)).width;
    gdi::Bitmap picture(std::max(stripWidth, 1), lineHeight);
    std::vector<int32_t> table;
    int x = 0;
    for (int code = 32; code < 256; ++code) {
        const gdi::Glyph& glyph = font->glyph(uint8_t(code));
        putGlyph(picture, glyph, x, ascent - glyph.top, 0xFFFFFFFFu);
        table.insert(table.end(), {x, 0, glyph.width, lineHeight, glyph.left, glyph.advance});
        x += glyph.width;
    }
    writeFile(strip, png(picture, true));
    gdi::Bitmap metrics(int(table.size()), 1);
    for (size_t i = 0; i < table.size(); ++i)
        metrics.pixels()[i] = uint32_t(table[i]);
    writeFile(metricsPath, png(metrics, true));
}

using larderart::itemShapes;
using larderart::Shape;

// The item's shape in its colour with its text across it, on a transparent
// ground; every shape covers its centre. The text fits the shape's middle,
// broken into lines or made smaller where it must, in the colour that reads
// on the shape.
gdi::Bitmap itemPicture(const std::string& shape, uint32_t colour, const std::string& name)
{
    const Shape size = itemShapes().at(shape);
    gdi::Bitmap picture(size.width, size.height);
    picture.fill(0);
    gdi::DeviceContext dc(&picture);
    const gdi::Rect whole = gdi::Rect::fromSize(0, 0, size.width, size.height);
    // The width the text has where it crosses the shape's middle.
    int room = size.width - 6;
    if (shape == "oval" || shape == "round") {
        dc.setPen(gdi::Pen::none());
        dc.setBrush(gdi::Brush::solid(colour));
        dc.ellipse(whole);
        room = size.width * 4 / 5;
    } else if (shape == "plus") {
        dc.fillRect(gdi::Rect::fromSize(size.width / 3, 0, size.width / 3, size.height), colour);
        dc.fillRect(gdi::Rect::fromSize(0, size.height / 3, size.width, size.height / 3), colour);
        room = size.width - 4;
    } else {
        dc.fillRect(whole, colour);
    }
    larderart::drawLabel(dc, size.width / 2, size.height / 2, room, 11, name, colour);
    return picture;
}

// A bonus game's pocket: a panel of its size in its colour with a frame and
// its game and role written at the top.
gdi::Bitmap panelPicture(int width, int height, uint32_t colour, const std::string& name)
{
    gdi::Bitmap picture(width, height);
    picture.fill(0xFF000000u | ((colour & 0xFEFEFEu) >> 1));
    gdi::DeviceContext dc(&picture);
    if (width > 8 && height > 8)
        dc.fillRect(gdi::Rect::fromSize(4, 4, width - 8, height - 8), colour);
    gdi::FontSpec spec;
    spec.height = 12;
    spec.antialiased = true;
    const auto font = gdi::Font::create(spec);
    dc.setFont(font);
    dc.setTextColor(larderart::labelColourOn(colour));
    dc.setTextAlign(gdi::TextAlign::Baseline);
    dc.textOut(8, 18, name);
    return picture;
}

std::vector<std::string> fields(const std::string& line, char separator)
{
    std::vector<std::string> out;
    std::istringstream in(line);
    std::string field;
    while (std::getline(in, field, separator))
        out.push_back(field);
    return out;
}

std::string readText(const std::filesystem::path& path)
{
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("cannot read " + path.string());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The scene of a level: shelves, floor and its name.
void writeScene(const std::string& n, const std::filesystem::path& outDir)
{
    gdi::Bitmap scene(800, 600);
    scene.fill(0xFFE8DCC0u);
    {
        gdi::DeviceContext dc(&scene);
        // Shelves behind the items, and the floor the customers stand on.
        for (int shelf = 0; shelf < 4; ++shelf)
            dc.fillRect(gdi::Rect::fromSize(20, 112 + 120 * shelf, 760, 8), 0xFF9A7048u);
        dc.fillRect(gdi::Rect::fromSize(0, 520, 800, 80), 0xFFB89870u);
        gdi::FontSpec spec;
        spec.height = 20;
        spec.antialiased = true;
        dc.setFont(gdi::Font::create(spec));
        dc.setTextColor(0xFF3A2410u);
        dc.setTextAlign(gdi::TextAlign::Baseline);
        dc.textOut(640, 508, "Shop " + n);
    }
    writeFile(outDir / ("shop" + n + "_scene.png"), png(scene, false));
}

// A round's background: a wall in the location's own shade with its title
// written large and faint across the middle, behind the items.
gdi::Bitmap roundBackground(int location, const std::string& name)
{
    static const uint32_t walls[] = {0xFFD8E4EC, 0xFFE8DCC0, 0xFFF0E0D0, 0xFFDCE8D0, 0xFFF0E4C8, 0xFFE0D8E8,
                                     0xFFD8DCE0, 0xFFECD8D8, 0xFFE0ECD0, 0xFFD0E0E8, 0xFFE8E4DC, 0xFFD8D4CC,
                                     0xFFD4ECDC, 0xFFE4DCD0, 0xFFD4E4F0, 0xFFDCD8EC};
    const uint32_t wall = walls[unsigned(location - 1) % std::size(walls)];
    gdi::Bitmap scene(800, 600);
    scene.fill(wall);
    gdi::DeviceContext dc(&scene);
    // As large as the wall's width allows, 96 at most.
    gdi::FontSpec spec;
    spec.height = 96;
    spec.antialiased = true;
    auto font = gdi::Font::create(spec);
    if (const int wide = font ? font->textWidth(name) : 0; wide > 760) {
        spec.height = 96 * 760 / wide;
        font = gdi::Font::create(spec);
    }
    dc.setFont(font);
    // A little darker than the wall.
    dc.setTextColor(0xFF000000u | ((wall & 0xFEFEFEu) - 0x181818u));
    dc.setTextAlign(gdi::TextAlign::Baseline);
    dc.textOut((800 - (font ? font->textWidth(name) : 0)) / 2, 320, name);
    return scene;
}

// A location's round: its items' pictures and its background; the table
// joins the templates.
void makeRound(int location, const std::string& name, const std::filesystem::path& table, larderart::TableForm form,
               larderart::RoundTemplates& templates, const std::filesystem::path& outDir, const std::string& title)
{
    std::istringstream in(readText(table));
    const larderart::RoundTable round = larderart::RoundTable::read(in, location, table.string(), form);
    for (const larderart::RoundItem& item : round.items())
        writeFile(outDir / larderart::RoundTemplates::picturePath(location, item),
                  png(item.isPocket() ? panelPicture(item.width, item.height, item.colour, item.label)
                                      : itemPicture(item.shape, item.colour, item.label),
                      true));
    writeFile(outDir / larderart::RoundTemplates::backgroundPath(location), jpeg(roundBackground(location, title)));
    templates.add(round, std::to_string(location) + "_" + name);
}

// The lines of the parts files between their "<sprites>" and "<end>".
void appendParts(std::ostream& manifest, const std::vector<std::filesystem::path>& parts)
{
    for (const std::filesystem::path& file : parts) {
        std::istringstream partLines(readText(file));
        std::string line;
        while (std::getline(partLines, line))
            if (line.find("<sprites>") == std::string::npos && line.find("<end>") == std::string::npos)
                manifest << line << "\n";
    }
}

void makeShop(int number, const std::string& tableName, const std::filesystem::path& recipeDir,
              const std::vector<std::filesystem::path>& parts, const std::filesystem::path& outDir)
{
    const std::string n = std::to_string(number);
    writeScene(n, outDir);
    const std::filesystem::path table = recipeDir / tableName;
    std::istringstream in(tableName.starts_with("seed:")
                              ? larderart::seededShopTable(unsigned(std::stoul(tableName.substr(5))))
                              : readText(table));
    std::ostringstream manifest, strings;
    manifest << "; Shop " << n << ", made by larderart from " << tableName << "\n<sprites>\n";
    manifest << "  scene Sprite \"shop" << n << "_scene.png\" 0 0\n";
    std::string line;
    int copy = 0, lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        if (const size_t hash = line.find('#'); hash != std::string::npos)
            line.resize(hash);
        const std::vector<std::string> f = fields(line, '\t');
        if (f.size() < 5)
            continue;
        const std::string where = table.string() + ":" + std::to_string(lineNumber);
        if (!itemShapes().count(f[2]))
            throw std::runtime_error(where + ": unknown shape " + f[2]);
        const std::string k = f[0], text = f[1];
        const std::string name = text.substr(0, text.find_first_of("!@*:"));
        const std::string picture = "item_" + n + "_" + k + ".png";
        writeFile(outDir / picture, png(itemPicture(f[2], colourOf(f[3]), name), true));
        strings << "ITEM_" << n << "_" << k << "=" << text << "\n";
        const Shape size = itemShapes().at(f[2]);
        for (size_t i = 4; i < f.size(); ++i) {
            std::istringstream point(f[i]);
            int x = 0, y = 0;
            if (!(point >> x >> y))
                throw std::runtime_error(where + ": bad copy " + f[i]);
            manifest << "  item_" << ++copy << " ShopItemSprite \"" << picture << "\" " << x - size.width / 2 << ' '
                     << y - size.height / 2 << " 128 0 0 " << k << "\n";
        }
    }
    appendParts(manifest, parts);
    manifest << "<end>\n";
    writeFile(outDir / ("Shop" + n), manifest.str());
    writeFile(outDir / ("shop" + n + ".strings"), strings.str());
}

// A Larder shop day: the rows of the table whose first field is the scene's
// name, each a picture number, text, shape, colour and centre.
void makeScene(const std::string& scene, const std::string& tableName, const std::filesystem::path& recipeDir,
               const std::vector<std::filesystem::path>& parts, const std::filesystem::path& outDir)
{
    writeScene(scene, outDir);
    const std::filesystem::path table = recipeDir / tableName;
    std::istringstream in(readText(table));
    const size_t cut = scene.find('_');
    const std::string shop = scene.substr(0, cut);
    const std::string daySuffix = cut == std::string::npos ? "" : "_" + scene.substr(cut + 1);
    std::ostringstream manifest, strings;
    manifest << "; Shop day " << scene << ", made by larderart from " << tableName << "\n<sprites>\n";
    manifest << "  scene Sprite \"shop" << scene << "_scene.png\" 0 0\n";
    std::map<std::string, std::string> pictureOf;
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        if (const size_t hash = line.find('#'); hash != std::string::npos)
            line.resize(hash);
        const std::vector<std::string> f = fields(line, '\t');
        if (f.size() < 6 || f[0] != scene)
            continue;
        const std::string where = table.string() + ":" + std::to_string(lineNumber);
        if (!itemShapes().count(f[3]))
            throw std::runtime_error(where + ": unknown shape " + f[3]);
        const std::string n = f[1], text = f[2];
        auto [known, added] = pictureOf.try_emplace(text, "item_" + scene + "_" + n + ".png");
        if (added)
            writeFile(outDir / known->second,
                      png(itemPicture(f[3], colourOf(f[4]), text.substr(0, text.find_first_of("*:"))), true));
        strings << "ITEM_" << shop << "_" << n << daySuffix << "=" << text << "\n";
        const Shape size = itemShapes().at(f[3]);
        std::istringstream point(f[5]);
        int x = 0, y = 0;
        if (!(point >> x >> y))
            throw std::runtime_error(where + ": bad centre " + f[5]);
        manifest << "  item_small_" << n << "_1 AnimateSprite \"" << known->second << "\" " << x - size.width / 2 << ' '
                 << y - size.height / 2 << "\n";
    }
    appendParts(manifest, parts);
    manifest << "<end>\n";
    writeFile(outDir / ("Shop" + scene), manifest.str());
    writeFile(outDir / ("shop" + scene + ".strings"), strings.str());
}

// A bonus level: the scene, one picture per item (its outline or preview
// a paler copy), the manifest "ShopN" and its texts.
void makeBonus(int number, const std::string& kind, unsigned seed, const std::vector<std::filesystem::path>& parts,
               const std::filesystem::path& outDir)
{
    const std::string n = std::to_string(number);
    writeScene(n, outDir);
    std::ostringstream manifest, strings;
    manifest << "; Bonus level " << n << " (" << kind << "), made by larderart\n<sprites>\n";
    manifest << "  scene Sprite \"shop" << n << "_scene.png\" 0 0\n";
    const bool pieces = kind == "build" || kind == "move";
    for (const larderart::BonusItem& item : larderart::seededBonusItems(kind, seed)) {
        const std::string k = std::to_string(item.number);
        const std::string name = item.text.substr(0, item.text.find_first_of("!@"));
        const std::string picture = "item_" + n + "_" + k + ".png";
        const std::string pale = "item_" + n + "_" + k + "_pale.png";
        writeFile(outDir / picture, png(itemPicture(item.shape, item.colour, name), true));
        writeFile(outDir / pale, png(itemPicture(item.shape, (item.colour & 0x00FFFFFFu) | 0x70000000u, name), true));
        strings << "ITEM_" << n << "_" << k << "=" << item.text << "\n";
        const Shape size = itemShapes().at(item.shape);
        auto line = [&](const std::string& sprite, const std::string& file, int x, int y) {
            manifest << "  " << sprite << " ShopItemSprite \"" << file << "\" " << x - size.width / 2 << ' '
                     << y - size.height / 2 << " 128 0 0 " << k << "\n";
        };
        line("item_" + k, pieces ? pale : picture, item.x, item.y);
        if (pieces)
            line("item_" + k + "_piece", picture, item.otherX, item.otherY);
        else if (kind == "collect")
            line("item_" + k + "_preview", picture, item.otherX, item.otherY);
    }
    appendParts(manifest, parts);
    manifest << "<end>\n";
    writeFile(outDir / ("Shop" + n), manifest.str());
    writeFile(outDir / ("shop" + n + ".strings"), strings.str());
}

// The rest of the line's words, joined by single spaces.
std::string restOf(std::istringstream& words)
{
    std::string text, word;
    while (words >> word)
        text += (text.empty() ? "" : " ") + word;
    return text;
}

void makeAtticArt(const std::string& command, std::istringstream& words, const std::filesystem::path& outDir)
{
    std::string name, colour;
    words >> name;
    if (command == "keepsake") {
        int size = 0, small = 0;
        std::string shape;
        words >> size >> small >> shape >> colour;
        const std::string text = restOf(words);
        writeFile(outDir / (name + ".png"), png(larderart::keepsakePicture(size, shape, colourOf(colour), text), true));
        writeFile(outDir / (name + "_small.png"),
                  png(larderart::keepsakePicture(small, shape, colourOf(colour), text), true));
    } else if (command == "container") {
        int w = 0, h = 0;
        words >> w >> h >> colour;
        const std::string text = restOf(words);
        writeFile(outDir / (name + ".png"), png(larderart::containerPicture(w, h, colourOf(colour), text), true));
        writeFile(outDir / (name + "_outline.png"), png(larderart::containerOutline(w, h, 0xFFFFE890u), true));
    } else {
        words >> colour;
        writeFile(outDir / (name + ".png"), png(larderart::keyPicture(colourOf(colour), restOf(words)), true));
    }
}

int run(std::istream& recipe, const std::filesystem::path& recipeDir, const std::filesystem::path& outDir)
{
    std::unique_ptr<gdi::Bitmap> picture;
    larderart::RoundTemplates rounds;
    std::string line;
    int number = 0;
    while (std::getline(recipe, line)) {
        ++number;
        if (const size_t hash = line.find('#'); hash != std::string::npos)
            line.resize(hash);
        std::istringstream words(line);
        std::string command;
        if (!(words >> command))
            continue;
        auto need = [&] {
            if (!picture)
                throw std::runtime_error("line " + std::to_string(number) + ": no picture");
            return picture.get();
        };
        if (command == "new") {
            int w = 0, h = 0;
            std::string colour;
            words >> w >> h >> colour;
            picture = std::make_unique<gdi::Bitmap>(w, h);
            picture->fill(colourOf(colour));
        } else if (command == "fill" || command == "oval") {
            int x = 0, y = 0, w = 0, h = 0;
            std::string colour;
            words >> x >> y >> w >> h >> colour;
            gdi::DeviceContext dc(need());
            const gdi::Rect r = gdi::Rect::fromSize(x, y, w, h);
            if (command == "fill") {
                dc.fillRect(r, colourOf(colour));
            } else {
                dc.setPen(gdi::Pen::none());
                dc.setBrush(gdi::Brush::solid(colourOf(colour)));
                dc.ellipse(r);
            }
        } else if (command == "text" || command == "ctext") {
            // ctext: X and the width after it give the span the text is
            // centred in.
            int x = 0, width = 0, y = 0, size = 0;
            std::string colour, text, word;
            words >> x;
            if (command == "ctext")
                words >> width;
            words >> y >> size >> colour;
            while (words >> word)
                text += (text.empty() ? "" : " ") + word;
            gdi::FontSpec spec;
            spec.height = size;
            spec.antialiased = true;
            const auto font = gdi::Font::create(spec);
            gdi::DeviceContext dc(need());
            dc.setFont(font);
            dc.setTextColor(colourOf(colour));
            dc.setTextAlign(gdi::TextAlign::Baseline);
            if (command == "ctext" && font)
                x += (width - font->textWidth(text)) / 2;
            dc.textOut(x, y, text);
        } else if (command == "save") {
            std::string name, option;
            words >> name >> option;
            const std::string extension = std::filesystem::path(name).extension().string();
            const gdi::Bitmap& p = *need();
            std::vector<uint32_t> pixels(p.pixels(), p.pixels() + size_t(p.width()) * size_t(p.height()));
            writeFile(outDir / name,
                      extension == ".gif"       ? larderart::encodeGif(pixels, p.width(), p.height())
                          : extension == ".jpg" ? jpeg(p)
                                                : png(p, option != "opaque"));
        } else if (command == "savemask") {
            std::string name;
            words >> name;
            gdi::Bitmap mask(need()->width(), need()->height());
            for (int i = 0; i < mask.width() * mask.height(); ++i) {
                const uint32_t inverse = 255 - (picture->pixels()[i] >> 24);
                mask.pixels()[i] = 0xFF000000u | inverse << 16 | inverse << 8 | inverse;
            }
            writeFile(outDir / name, png(mask, false));
        } else if (command == "scene") {
            std::string scene, table, part;
            words >> scene >> table;
            std::vector<std::filesystem::path> parts;
            while (words >> part)
                parts.push_back(recipeDir / part);
            makeScene(scene, table, recipeDir, parts, outDir);
        } else if (command == "shop" || command == "bonus") {
            int shop = 0;
            unsigned seed = 0;
            std::string table, kind, part;
            if (command == "shop")
                words >> shop >> table;
            else
                words >> shop >> kind >> seed;
            std::vector<std::filesystem::path> parts;
            while (words >> part)
                parts.push_back(recipeDir / part);
            if (command == "shop")
                makeShop(shop, table, recipeDir, parts, outDir);
            else
                makeBonus(shop, kind, seed, parts, outDir);
        } else if (command == "round") {
            int location = 0;
            std::string name, table, form;
            words >> location >> name >> table >> form;
            const std::string title = restOf(words);
            if (!form.empty() && form != "groups" && form != "bonus")
                throw std::runtime_error("line " + std::to_string(number) + ": unknown table form " + form);
            makeRound(location, name, recipeDir / table,
                      form.empty()          ? larderart::TableForm::Named
                          : form == "bonus" ? larderart::TableForm::Bonus
                                            : larderart::TableForm::Grouped,
                      rounds, outDir, title.empty() ? name : title);
        } else if (command == "roundtemplates") {
            std::string skeleton, scenes, resources, bonusSkeleton;
            words >> skeleton >> scenes >> resources >> bonusSkeleton;
            writeFile(outDir / scenes,
                      rounds.scenes(readText(recipeDir / skeleton),
                                    bonusSkeleton.empty() ? std::string() : readText(recipeDir / bonusSkeleton)));
            writeFile(outDir / resources, rounds.resources());
        } else if (command == "roundtexts") {
            std::string file;
            words >> file;
            writeFile(outDir / file, rounds.texts());
        } else if (command == "keepsake" || command == "container" || command == "key") {
            makeAtticArt(command, words, outDir);
        } else if (command == "font") {
            std::string face, strip, metrics;
            int size = 0;
            words >> face >> size >> strip >> metrics;
            makeFont(face, size, outDir / strip, outDir / metrics);
        } else {
            throw std::runtime_error("line " + std::to_string(number) + ": unknown command " + command);
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: larderart RECIPE OUTDIR\n";
        return 2;
    }
    std::ifstream recipe(argv[1]);
    if (!recipe) {
        std::cerr << "larderart: cannot read " << argv[1] << '\n';
        return 1;
    }
    try {
        std::filesystem::create_directories(argv[2]);
        return run(recipe, std::filesystem::path(argv[1]).parent_path(), argv[2]);
    } catch (const std::exception& error) {
        std::cerr << "larderart: " << error.what() << '\n';
        return 1;
    }
}
