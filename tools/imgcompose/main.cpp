// imgcompose ARCHIVE OUTPUT.png PICTURE [TEXT]
//
// Opens the resource archive, loads PICTURE by the engine's image name
// ("+pic", "+pic|+pic_mask" or a file name), draws it over a checkerboard
// (so its alpha shows) through the software image graphics, writes TEXT
// below it in the default face, and saves the result as a PNG.
#include "oldengine/lang/Exception.h"
#include "oldengine/lang/ResourceFile.h"
#include "oldengine/window/Font.h"
#include "oldengine/window/GraphicsIWin32.h"
#include "oldengine/window/ImageWin32.h"
#include "platform/codec/PngWriter.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <string>

namespace {

constexpr int margin = 20;
constexpr int textHeight = 24;
constexpr int square = 8;

void drawCheckerboard(window::Graphics& g, int width, int height)
{
    for (int y = 0; y < height; y += square)
        for (int x = 0; x < width; x += square)
            g.fillRect(x, y, square, square, ((x + y) / square) % 2 ? 0xFFC0C0C0 : 0xFFFFFFFF);
}

int compose(const std::string& outputPath, const std::string& pictureName, const std::string& text)
{
    window::ImageBase* picture = window::ImageBase::newImageByName(lang::String(pictureName.c_str()));
    if (!picture->getData()) {
        std::cerr << "imgcompose: cannot load " << pictureName << '\n';
        picture->release();
        return 1;
    }
    const int width = std::max(picture->width + 2 * margin, 320);
    const int height = picture->height + 3 * margin + textHeight;
    auto* canvas = new window::ImageWin32(width, height, 1, true);
    auto* g = new window::GraphicsIWin32(canvas, nullptr);
    drawCheckerboard(*g, width, height);
    g->drawImage(picture, margin, margin);

    auto* font = new window::Font(window::Font::getDefaultFontName().c_str(), 1, textHeight, 0, 0, 0);
    g->setFont(font);
    g->color.argb = 0xFF202080;
    g->drawString(lang::String(text.c_str()), margin, picture->height + 2 * margin + textHeight);

    const std::string png = platform::encodeArgbPng(canvas->getData(), width, height);
    std::ofstream out(outputPath, std::ios::binary);
    out.write(png.data(), std::streamsize(png.size()));
    // A short file still sits in the stream's buffer: only the flush shows
    // whether it reached the disk.
    const bool written = !png.empty() && out.flush().good();

    font->release();
    g->release();
    canvas->release();
    picture->release();
    if (!written)
        std::cerr << "imgcompose: cannot write " << outputPath << '\n';
    return written ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4 || argc > 5) {
        std::cerr << "usage: imgcompose ARCHIVE OUTPUT.png PICTURE [TEXT]\n";
        return 2;
    }
    try {
        lang::ResourceFile::open(lang::String(argv[1]));
    } catch (lang::Exception* e) {
        std::cerr << "imgcompose: " << e->getMessage().c_str() << '\n';
        e->release();
        return 1;
    }
    const int result = compose(argv[2], argv[3], argc == 5 ? argv[4] : "");
    lang::ResourceFile::releaseGlobal();
    return result;
}
