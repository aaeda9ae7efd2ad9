#pragma once
#include "oldengine/util/RectangleNM.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace util_test {

// Checks each field of a rectangle against the expected place and size.
inline void expectRect(const util::RectangleNM& r, int32_t x, int32_t y, int32_t width, int32_t height)
{
    EXPECT_EQ(r.x, x);
    EXPECT_EQ(r.y, y);
    EXPECT_EQ(r.width, width);
    EXPECT_EQ(r.height, height);
}

} // namespace util_test
