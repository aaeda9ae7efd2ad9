/*
 * Compares one colour with a table of objects: equality goes by value however the colour was
 * built, a difference of one in blue breaks it, and a string or null is unequal.
 */
#include "games/larder/engine/Color.h"

#include "oldengine/lang/String.h"

#include <gtest/gtest.h>

namespace {

using larder::Color;

TEST(Color, EqualsAnotherColourOfTheSameValueOnly)
{
    const Color teal(0, 128, 128);
    const Color same = Color::fromRgb(0x008080);
    const Color other(0, 128, 129);
    const lang::String text("teal");
    struct Case {
        const lang::Object* with;
        bool equal;
    } cases[] = {{&teal, true}, {&same, true}, {&other, false}, {&text, false}, {nullptr, false}};
    for (const Case& c : cases)
        EXPECT_EQ(teal.equals(c.with), c.equal) << (c.with ? c.with->getClassName() : "null");
}

} // namespace
