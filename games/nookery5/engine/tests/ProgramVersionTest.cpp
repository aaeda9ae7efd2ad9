/*
 * Checks that two 32-bit words become four dotted numbers, high half before low half.
 */
#include "games/nookery5/engine/ProgramVersion.h"

#include <gtest/gtest.h>

namespace Vantor {
namespace {

TEST(ProgramVersionTest, FourNumbersFromTheTwoWordsEmptyWithoutThem)
{
    // Has to come before the words are set, as they stay set afterwards.
    EXPECT_EQ(getProgramVersion(), "");
    EXPECT_EQ(versionText(0x00010000u, 0x00000036u), "1.0.0.54");
    EXPECT_EQ(versionText(0xFFFF0002u, 0x00030000u), "65535.2.3.0");
    setProgramVersionWords(0x00010000u, 0x00000036u);
    EXPECT_EQ(getProgramVersion(), "1.0.0.54");
}

} // namespace
} // namespace Vantor
