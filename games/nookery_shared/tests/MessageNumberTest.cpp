#include "games/nookery_shared/MessageNumber.h"

#include <gtest/gtest.h>

namespace {

// The prefix is removed wherever it stands, also where removing one forms
// another, as searching again from the start would; text before it leaves
// no number.
TEST(MessageNumber, EveryPrefixIsRemovedBeforeTheRestIsRead)
{
    struct Case {
        const char* message;
        int number;
    };
    for (const Case& c : {Case{"START_BLITZ_12", 12}, Case{"START_BLITZ_1START_BLITZ_2", 12},
                          Case{"START_START_BLITZ_BLITZ_7", 7}, Case{"xSTART_BLITZ_3", 0}, Case{"12", 0},
                          Case{"", 0}}) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(nookery_shared::messageNumber(c.message, "START_BLITZ_"), c.number);
    }
}

} // namespace
