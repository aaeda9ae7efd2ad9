#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace testing_support {

// A picture of 0xAARRGGBB pixels, top row first.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

// The current OpenGL context's back buffer, read before it is presented
// (after the swap its content is undefined).
Picture readBackBuffer(int width, int height);

bool writePng(const std::string& path, const Picture& picture);
// False (and an empty picture) for a missing or damaged file.
bool readPng(const std::string& path, Picture& picture);

// Succeeds when no pixel differs from the golden PNG by more than
// tolerance in any channel. With QM_UPDATE_GOLDEN set in the environment
// the picture is written as the new golden file instead; a failure writes
// the picture beside the golden one with ".actual.png" appended.
::testing::AssertionResult matchesGolden(const Picture& picture, const std::string& goldenPath, int tolerance);

} // namespace testing_support
