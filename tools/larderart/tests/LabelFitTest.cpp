#include "tools/larderart/LabelFit.h"

#include "platform/gdi/Font.h"

#include <gtest/gtest.h>

namespace {

int widthAt(int height, const std::string& line)
{
    platform::gdi::FontSpec spec;
    spec.height = height;
    spec.antialiased = true;
    return platform::gdi::Font::create(spec)->textWidth(line);
}

// Item names on the demo shapes: each line fits the shape's width, a name
// that fits whole keeps one line, a longer one breaks at its spaces before
// it shrinks, and a single long word shrinks until it fits.
TEST(LabelFit, EveryLineFitsTheWidthShrinkingOnlyWhenBreakingIsNotEnough)
{
    struct Case {
        const char* text;
        int width;
        size_t lines;
    };
    for (const Case& c : {Case{"Coin", 56, 1}, Case{"Sugar bowl", 34, 2}, Case{"Kickstand", 34, 1},
                          Case{"Reflector", 34, 1}, Case{"lemon squeezer", 56, 2}, Case{"thermo-meter", 34, 2}}) {
        SCOPED_TRACE(c.text);
        const larderart::FittedLabel label = larderart::fitLabel(c.text, c.width, 11);
        ASSERT_EQ(label.lines.size(), c.lines);
        for (const std::string& line : label.lines)
            EXPECT_LE(widthAt(label.height, line), c.width) << line;
    }
    EXPECT_EQ(larderart::fitLabel("Coin", 56, 11).height, 11) << "no shrinking when it fits";
    EXPECT_EQ(larderart::fitLabel("Sugar bowl", 34, 11).height, 11) << "broken, not shrunk";
    EXPECT_LT(larderart::fitLabel("Kickstand", 34, 11).height, 11) << "one word: shrunk";
}

// The demo's shape colours, the dark ones included: the label's colour
// reads on each at 4.5:1 or more.
TEST(LabelFit, TheLabelColourReadsOnEveryGround)
{
    for (uint32_t ground : {0xFF9060D0u, 0xFF5070D0u, 0xFF6070A0u, 0xFF402838u, 0xFFD060C0u, 0xFF3A2410u,
                            0xFFE0E060u, 0xFFF0F0F0u, 0xFF808080u, 0xFF000000u}) {
        SCOPED_TRACE(ground);
        EXPECT_GE(larderart::contrastRatio(ground, larderart::labelColourOn(ground)), 4.5);
    }
    EXPECT_EQ(larderart::labelColourOn(0xFF402838u), 0xFFFFFFFFu);
    EXPECT_EQ(larderart::labelColourOn(0xFFE0E060u), 0xFF000000u);
}

} // namespace
