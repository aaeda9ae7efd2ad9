/*
 * Scrambles text in place and checks that a second pass with the same offsets restores it. The
 * result for a byte depends on its position, so a part can be restored alone if its offset is
 * given.
 */
#include "engine/frame/files/Scramble.h"

#include <gtest/gtest.h>

#include <string>

namespace {

unsigned char* bytesOf(std::string& text) { return reinterpret_cast<unsigned char*>(text.data()); }

TEST(Scramble, IsItsOwnInverseAndHidesTheText)
{
    // One repeated letter makes any repetition in the key show up directly in the scrambled bytes.
    const std::string clear(70000, 'a');
    std::string bytes = clear;
    Vantor::scrambleBytes(bytesOf(bytes), bytes.size());
    EXPECT_NE(bytes.substr(0, 300), clear.substr(0, 300));
    // The key must not repeat every 256 bytes.
    EXPECT_NE(bytes.substr(0, 256), bytes.substr(256, 256));
    Vantor::scrambleBytes(bytesOf(bytes), bytes.size());
    EXPECT_EQ(bytes, clear);
}

TEST(Scramble, AnyStretchDescramblesOnItsOwnGivenItsOffset)
{
    std::string whole = "<?xml version=\"1.0\"?><root><Integer id=\"x\">5</Integer></root>";
    whole += std::string(600, 'z');
    std::string scrambled = whole;
    Vantor::scrambleBytes(bytesOf(scrambled), scrambled.size());

    std::string stretch = scrambled.substr(300, 200);
    // The stretch began at byte 300 of the whole, so that offset is passed. Without it the key
    // would start from the beginning and not fit.
    Vantor::scrambleBytes(bytesOf(stretch), stretch.size(), 300);
    EXPECT_EQ(stretch, whole.substr(300, 200));
}

} // namespace
