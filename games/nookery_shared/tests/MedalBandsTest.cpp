/*
 * Checks the scores at the edges of each medal band, and the picture frame that each of the two
 * games shows for the medal.
 */
#include "games/nookery_shared/MedalBands.h"

#include <gtest/gtest.h>

using nookery_shared::Medal;
using nookery_shared::medalForScore;
using nookery_shared::medalFramesOf;

TEST(MedalBandsTest, ScoresFallIntoTheirBandsAndEachGameHasItsFrames)
{
    struct Case {
        int score;
        std::optional<Medal> medal;
        int nookery6Frame;
        int nookery5Frame;
    };
    const auto* six = medalFramesOf(Vantor::EngineVariant::Nookery6);
    const auto* five = medalFramesOf(Vantor::EngineVariant::Nookery5);
    ASSERT_NE(six, nullptr);
    ASSERT_NE(five, nullptr);
    // Nookery5 has a frame for no medal, so its frames lie one above those of Nookery6, where -1
    // means none.
    for (const Case& c : {Case{0, Medal::None, -1, 0}, Case{9, Medal::None, -1, 0}, Case{10, Medal::Bronze, 0, 1},
                          Case{12, Medal::Bronze, 0, 1}, Case{13, Medal::Silver, 1, 2}, Case{14, Medal::Silver, 1, 2},
                          Case{15, Medal::Gold, 2, 3}, Case{16, std::nullopt, 0, 0}}) {
        SCOPED_TRACE(c.score);
        EXPECT_EQ(medalForScore(c.score), c.medal);
        // Score 16 is past the last band and has no medal value, so its two frame numbers are only
        // fillers.
        if (!c.medal)
            continue;
        EXPECT_EQ(six->frameOf(*c.medal), c.nookery6Frame);
        EXPECT_EQ(five->frameOf(*c.medal), c.nookery5Frame);
    }
}
