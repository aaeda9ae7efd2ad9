#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// How the samples of a PNG picture describe a pixel.
enum class PngColour { Grey, GreyAlpha, Rgb, Rgba, Palette };

// A picture to write as PNG: rows packed, samples in PNG order (grey, or
// red, green, blue, then alpha; palette indices). At depths below 8 each
// sample still takes a byte of its own; at 16 it takes two, high byte first.
struct PngPicture {
    int width = 0;
    int height = 0;
    PngColour colour = PngColour::Rgba;
    int depth = 8;
    const std::uint8_t* samples = nullptr;
    // The palette's colours as 0xAARRGGBB; the alphas are written as a
    // transparency chunk when paletteAlpha holds.
    std::vector<std::uint32_t> palette;
    bool paletteAlpha = false;
};

// The PNG file of the picture; empty when libpng refuses it.
std::string encodePng(const PngPicture& picture);

// A four-channel PNG of 0xAARRGGBB pixels, rows packed.
std::string encodeArgbPng(const std::uint32_t* pixels, int width, int height);

} // namespace platform
