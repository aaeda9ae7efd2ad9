/*
 * Checks resizing, copying and class names of the arrays. The object arrays are shown to hold
 * plain pointers, so the reference counts stay in the test's hands.
 */
#include "oldengine/lang/Array.h"
#include "oldengine/lang/String.h"

#include <gtest/gtest.h>

TEST(Array, SetLengthKeepsThePrefixAndZeroesTheRest)
{
    lang::IntArray numbers(3);
    EXPECT_EQ(numbers[2], 0);
    numbers[0] = 7;
    numbers[2] = 9;
    numbers.setLength(5);
    EXPECT_EQ(numbers.length(), 5);
    EXPECT_EQ(numbers[0], 7);
    EXPECT_EQ(numbers[2], 9);
    EXPECT_EQ(numbers[4], 0);
    numbers.setLength(1);
    EXPECT_EQ(numbers.length(), 1);
    EXPECT_EQ(numbers[0], 7);
    // A length of 0 gives up the storage as well as the elements.
    numbers.setLength(0);
    EXPECT_EQ(numbers.data(), nullptr);
}

TEST(Array, ObjectArraysCopyPointersAndReleaseOnlyWhenAsked)
{
    auto* text = new lang::String("a");
    lang::StringArray source;
    source.setLength(2);
    source.set(1, text);
    lang::ObjectArray copy;
    copy.copyFrom(source);
    EXPECT_EQ(copy.length(), 2);
    EXPECT_EQ(copy[0], nullptr);
    EXPECT_EQ(copy[1], text);
    // Neither set nor copyFrom has counted a reference; the one from new is still the only one.
    EXPECT_EQ(text->getReferenceCount(), 1);

    text->addRef(); // the reference copy hands back
    copy.releaseElements();
    // The release empties the slot in copy alone; source still points to the living text.
    EXPECT_EQ(copy[1], nullptr);
    EXPECT_EQ(text->getReferenceCount(), 1);
    EXPECT_STREQ(source.get(1)->c_str(), "a");
    text->release();
}

TEST(Array, ClassNames)
{
    lang::StringArray strings;
    lang::ByteArray bytes;
    EXPECT_TRUE(strings.isInstanceOf("StringArray"));
    EXPECT_TRUE(strings.isInstanceOf("ObjectArray"));
    EXPECT_TRUE(strings.isInstanceOf("Object"));
    EXPECT_FALSE(bytes.isInstanceOf("IntArray"));
    EXPECT_STREQ(bytes.getClassName(), "ByteArray");
}
