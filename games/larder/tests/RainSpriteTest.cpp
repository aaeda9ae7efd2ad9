// The confetti shower: pieces fall fast or slow, start again above the top
// with their mirror kept, and a shower never set up does nothing.
#include "games/larder/RainSprite.h"
#include "games/larder/engine/FancyHelper.h"
#include "games/larder/engine/Graphics.h"
#include "games/larder/engine/Image.h"
#include "games/larder/engine/tests/SpriteTestSupport.h"
#include "testing/ArchiveFixture.h"
#include "testing/ImageFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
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

// Each picture read may take the memory of the largest picture the
// decoders accept: the 300 pieces read one picture per type, and the
// mirrored pieces share one mirrored copy.
TEST_F(LarderRain, PiecesOfOneTypeShareOnePicture)
{
    auto* rain = new RainSprite;
    rain->setUp("+conf", 0);
    std::set<larder::Image*> pictures;
    for (larder::AnimateSprite* piece : rain->pieces) {
        ASSERT_NE(piece->getImage(), nullptr);
        pictures.insert(piece->getImage());
    }
    EXPECT_LE(pictures.size(), 4u);
    rain->release();
}


// Pieces come in repeating tints by their number; every other frame half of
// them (by number, turn about) may drift one pixel sideways, never more.
TEST_F(LarderRain, PiecesAreTintedByTheirNumberAndDriftByTurns)
{
    auto* rain = new RainSprite;
    rain->setUp("+conf", 1);
    struct Tint {
        int32_t piece, red, green, blue;
    } tints[] = {{0, 74, 42, 31}, {1, 138, 74, 52}, {299, 202, 170, 136}};
    for (const Tint& t : tints) {
        const larder::FancyHelper* helper = rain->pieces[size_t(t.piece)]->helper();
        ASSERT_NE(helper, nullptr) << t.piece;
        EXPECT_EQ(helper->alpha, 128) << t.piece;
        EXPECT_EQ(helper->redBalance, t.red) << t.piece;
        EXPECT_EQ(helper->greenBalance, t.green) << t.piece;
        EXPECT_EQ(helper->blueBalance, t.blue) << t.piece;
    }
    std::vector<int32_t> drifted(2, 0);
    for (int32_t frame = 0; frame < 40; ++frame) {
        std::vector<int32_t> before;
        for (larder::AnimateSprite* piece : rain->pieces)
            before.push_back(piece->getX());
        larder_test::step(rain, frame);
        for (size_t i = 0; i < rain->pieces.size(); ++i) {
            if (rain->pieces[i]->getY() == RainSprite::kRestartY)
                continue;
            const int32_t dx = rain->pieces[i]->getX() - before[i];
            EXPECT_LE(std::abs(dx), 1) << "piece " << i;
            if (dx != 0)
                drifted[size_t(frame % 2)] |= 1 << (i % 2);
        }
    }
    // Frame by frame the even and the odd pieces take turns.
    EXPECT_EQ(drifted[0] & drifted[1], 0);
    EXPECT_EQ(drifted[0] | drifted[1], 3);
    rain->release();
}

// The shower adds its pieces' light to what lies beneath, inside its own
// rectangle, each piece placed from the shower's corner.
TEST_F(LarderRain, PiecesAddTheirLightInsideTheShowersRectangle)
{
    auto* rain = new RainSprite;
    rain->setUp("+conf", 1);
    rain->setVisible(true);
    for (larder::AnimateSprite* piece : rain->pieces)
        piece->setVisible(false);
    // Two pieces the shower did not mirror (it mirrors some at random): a
    // piece whose number is a multiple of 15 has piece 0's red and green
    // tints, checked below, and the one three after it lies across the edge.
    std::vector<size_t> plain;
    for (size_t i = 0; i < rain->pieces.size(); i += 15)
        if (!mirrored(rain->pieces[i]) && i + 3 < rain->pieces.size() && !mirrored(rain->pieces[i + 3]))
            plain.push_back(i);
    ASSERT_FALSE(plain.empty());
    larder::AnimateSprite* inside = rain->pieces[plain.front()];
    inside->setVisible(true);
    inside->setFrame(0);
    inside->setPosition(100, 100);
    larder::AnimateSprite* across = rain->pieces[plain.front() + 3];
    across->setVisible(true);
    across->setFrame(0);
    across->setPosition(-1, 200); // its left column falls outside the shower
    constexpr uint32_t kGrey = 0xFF404040u;
    auto* scene = new larder::Image(800, 600, 1, false);
    std::fill_n(scene->pixels(), 800 * 600, kGrey);
    larder::Graphics* g = scene->getGraphics();
    rain->paint(g);
    auto at = [&](int32_t x, int32_t y) { return scene->pixels()[size_t(y) * 800 + size_t(x)]; };
    // Piece 0's first column is red, tinted to 74/128, its second green, to
    // 42/128: each adds to its own channel of the grey and leaves the others.
    auto channel = [&](int32_t x, int32_t y, int shift) { return int32_t(at(x, y) >> shift & 0xFFu); };
    EXPECT_NEAR(channel(112, 112, 16), 0x40 + larder::FancyHelper::tint(0xFF, 74), 1);
    EXPECT_EQ(channel(112, 112, 8), 0x40);
    EXPECT_EQ(channel(112, 112, 0), 0x40);
    EXPECT_EQ(channel(113, 112, 16), 0x40);
    EXPECT_NEAR(channel(113, 112, 8), 0x40 + larder::FancyHelper::tint(0xFF, 42), 1);
    EXPECT_EQ(at(111, 112), kGrey);
    EXPECT_EQ(at(11, 212), kGrey); // cut at the shower's left edge
    EXPECT_NE(at(12, 212), kGrey);
    g->release();
    scene->release();
    rain->release();
}

} // namespace
