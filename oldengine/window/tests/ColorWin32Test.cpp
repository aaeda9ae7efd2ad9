/*
 * Checks that a ColorWin32 equals a ColorBase of the same value and that the fourth constructor
 * argument becomes the top byte.
 */
#include "oldengine/window/ColorWin32.h"

#include <gtest/gtest.h>

TEST(ColorWin32, EqualsAnyColourOfTheSameValue)
{
    window::ColorWin32 windows(util::ColorBase::orange);
    EXPECT_STREQ(windows.getClassName(), "ColorWin32");
    EXPECT_TRUE(util::ColorBase::orange.equals(&windows));
    EXPECT_TRUE(windows.isInstanceOf("ColorBase"));
    EXPECT_FALSE(windows.equals(&util::ColorBase::red));
    EXPECT_EQ(window::ColorWin32(128, 128, 128, 255).argb, 0xFF808080u);
}
