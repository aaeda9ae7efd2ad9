/*
 * Checks the vector's growth steps and its value-based helpers, which report a missing value as -1
 * or false.
 */
#include "engine/frame/core/VtVector.h"

#include <gtest/gtest.h>

#include <string>

namespace Vantor {
namespace {

TEST(VtVector, GrowsToSixteenThenDoubles)
{
    VtVector<int> numbers;
    EXPECT_EQ(numbers.capacity(), 0u);
    numbers.push_back(1);
    EXPECT_EQ(numbers.capacity(), 16u);
    // With the first element this makes 17, one more than fits in 16.
    for (int i = 0; i < 16; ++i)
        numbers.push_back(i);
    EXPECT_EQ(numbers.capacity(), 32u);
    // Doubles from 32 through 64 to 128, rather than taking exactly 100.
    numbers.resize(100);
    EXPECT_EQ(numbers.capacity(), 128u);
}

TEST(VtVector, FindsInsertsAndRemovesByValue)
{
    VtVector<std::string> names{"a", "b"};
    names.insert(1, "x");
    // An index past the end appends instead of failing.
    names.insert(99, "z");
    EXPECT_EQ(names, (VtVector<std::string>{"a", "x", "b", "z"}));
    EXPECT_EQ(names.indexOf("b"), 2);
    EXPECT_TRUE(names.removeValue("x"));
    EXPECT_FALSE(names.removeValue("q"));
    EXPECT_EQ(names.indexOf("q"), -1);
    EXPECT_EQ(names, (VtVector<std::string>{"a", "b", "z"}));
}

} // namespace
} // namespace Vantor
