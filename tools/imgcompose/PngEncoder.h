#pragma once
#include <cstdint>
#include <string>

namespace imgcompose {

// A PNG file of 8-bit samples in PNG order, rows packed: colourType is
// libpng's (PNG_COLOR_TYPE_GRAY, _GRAY_ALPHA, _RGB, _RGB_ALPHA) and decides
// the samples a pixel. Empty when libpng fails.
std::string encodePng(const uint8_t* samples, int width, int height, int colourType);

// A four-channel PNG of 0xAARRGGBB pixels.
std::string encodeArgbPng(const uint32_t* pixels, int width, int height);

} // namespace imgcompose
