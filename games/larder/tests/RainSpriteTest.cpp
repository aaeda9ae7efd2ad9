// The confetti shower: pieces fall fast or slow, start again above the top
// with their mirror kept, and a shower never set up does nothing.
#include "games/larder/RainSprite.h"
#include "games/larder/engine/Image.h"
#include "games/larder/engine/tests/SpriteTestSupport.h"
#include "testing/ArchiveFixture.h"
#include "testing/ImageFiles.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using larder::RainSprite;

// Pieces "+conf1" to "+conf3": 14 cells of 2 x 2 in a row, every row red
// on its left end and blue on its right, so a mirror shows.
class LarderRain : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::vector<uint32_t> pixels(28 * 2, 0xFF00FF00u);
        for (int32_t row = 0; row < 2; ++row) {
            pixels[size_t(row * 28)] = 0xFFFF0000u;
            pixels[size_t(row * 28 + 27)] = 0xFF0000FFu;
        }
        lang_test::ArchiveFixture::Items items;
        for (const char* name : {"conf1", "conf2", "conf3"})
            items.emplace_back(name, testing_support::makePng(28, 2, pixels));
        archive.open(items);
    }

    static bool mirrored(larder::AnimateSprite* piece) { return piece->getImage()->pixels()[0] == 0xFF0000FFu; }

    lang_test::ArchiveFixture archive;
};

TEST_F(LarderRain, AShowerNeverSetUpUpdatesAndPaintsNothing)
{
    auto* rain = new RainSprite;
    EXPECT_FALSE(larder_test::step(rain));
    rain->paint(nullptr);
    EXPECT_TRUE(rain->pieces.empty());
    rain->release();
}

TEST_F(LarderRain, PiecesFallFiveToTwentyFivePixelsOrByTheirNumberWhenSlow)
{
    for (const int32_t slow : {0, 1}) {
        auto* rain = new RainSprite;
        rain->setUp("+conf", slow);
        ASSERT_EQ(rain->pieces.size(), size_t(RainSprite::kPieces));
        EXPECT_EQ(rain->getX(), 12);
        EXPECT_EQ(rain->getWidth(), 776);
        for (int32_t frame = 0; frame < 20; ++frame) {
            std::vector<int32_t> before;
            for (larder::AnimateSprite* piece : rain->pieces)
                before.push_back(piece->getY());
            larder_test::step(rain, frame);
            for (size_t i = 0; i < rain->pieces.size(); ++i) {
                const int32_t now = rain->pieces[i]->getY();
                if (now == RainSprite::kRestartY)
                    continue;
                const int32_t fell = now - before[i];
                if (slow) {
                    EXPECT_EQ(fell, int32_t(i % 3) + 1) << "piece " << i;
                } else {
                    EXPECT_GE(fell, 5) << "piece " << i;
                    EXPECT_LE(fell, 25) << "piece " << i;
                }
            }
        }
        rain->release();
    }
}

TEST_F(LarderRain, MirroredPiecesKeepTheirMirrorWhenTheyStartAgain)
{
    auto* rain = new RainSprite;
    rain->setUp("+conf", 0);
    std::vector<bool> mirror;
    for (larder::AnimateSprite* piece : rain->pieces)
        mirror.push_back(mirrored(piece));
    EXPECT_GT(std::count(mirror.begin(), mirror.end(), true), 0);
    EXPECT_GT(std::count(mirror.begin(), mirror.end(), false), 0);
    // Enough frames for every piece to fall out at least once.
    int32_t restarts = 0;
    for (int32_t frame = 0; frame < 300; ++frame) {
        larder_test::step(rain, frame);
        for (larder::AnimateSprite* piece : rain->pieces)
            restarts += piece->getY() == RainSprite::kRestartY ? 1 : 0;
    }
    EXPECT_GT(restarts, RainSprite::kPieces);
    for (size_t i = 0; i < rain->pieces.size(); ++i)
        EXPECT_EQ(mirrored(rain->pieces[i]), mirror[i]) << "piece " << i;
    rain->release();
}

} // namespace
