/*
 * Checks Color as four float channels, given in the order alpha, red, green, blue, and as one
 * packed number with alpha in the top byte, including packed numbers read from Lua.
 */
#include "engine/media/Color.h"
#include "engine/frame/lua/LuaState.h"
#include "engine/frame/lua/LuaVar.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

using Vantor::Color;

TEST(Color, UnpacksEachByteOverTwoHundredFiftyFive)
{
    const Color c(0x80FF0000u);
    EXPECT_FLOAT_EQ(c.alpha(), 128.0f / 255.0f);
    EXPECT_EQ(c.red(), 1.0f);
    EXPECT_EQ(c.green(), 0.0f);
    EXPECT_EQ(c.blue(), 0.0f);
    EXPECT_EQ(c.packed(), 0x80FF0000u);
}

TEST(Color, PacksRoundingHalfUpAndClamping)
{
    struct Case {
        float value;
        std::uint32_t byte;
    };
    // 0.5 is 127.5 of 255 and goes up to 128, while 10.4 goes down to 10. Values outside 0 to 1
    // stop at byte 0 or 255 instead of wrapping.
    const Case cases[] = {{0.5f, 128}, {1.2f, 255},          {-0.1f, 0},          {0.0f, 0},
                          {1.0f, 255}, {10.4f / 255.0f, 10}, {10.6f / 255.0f, 11}};
    for (const Case& c : cases) {
        EXPECT_EQ(Color::channelByte(c.value), c.byte) << c.value;
        EXPECT_EQ(Color(c.value, 1.0f, 1.0f, 1.0f).packed() >> 24, c.byte) << c.value;
    }
}

TEST(Color, SetRGBKeepsAlphaAndRepacks)
{
    Color c(0.5f, 1.0f, 1.0f, 1.0f);
    c.setRGB(0xFF123456u);
    EXPECT_EQ(c.packed(), 0x80123456u);
    EXPECT_FLOAT_EQ(c.red(), 0x12 / 255.0f);
    c.setAlpha(1.0f);
    EXPECT_EQ(c.packed(), 0xFF123456u);
}

TEST(Color, ProductIsPerChannel)
{
    const Color c = Color(0.5f, 1.0f, 0.5f, 0.0f) * Color(0.5f, 0.25f, 1.0f, 1.0f);
    EXPECT_TRUE(c.equals(0.25f, 0.25f, 0.5f, 0.0f));
    EXPECT_TRUE(Color().isOpaqueWhite());
}

TEST(Color, APackedNumberFromLuaTakesItsLowThirtyTwoBitsAndSaturatesBeyondSixtyFour)
{
    // 1e300 stops at the largest 64-bit integer, whose low half is all ones; -1e300 stops at the
    // smallest, whose low half is zero.
    const std::pair<const char*, std::uint32_t> cases[] = {
        {"0xFF00FF00", 0xFF00FF00u},
        {"-1", 0xFFFFFFFFu},
        {"1e300", 0xFFFFFFFFu},
        {"-1e300", 0u},
        {"0/0", 0u},
    };
    const auto lua = std::make_shared<Vantor::LuaState>();
    for (auto [number, packed] : cases) {
        // Starts from a colour no case expects, so a read that changed nothing would fail.
        Color colour(0x12345678u);
        colour.fromLua(lua->runString(std::string("return ") + number));
        EXPECT_EQ(colour.packed(), packed) << number;
    }
}
