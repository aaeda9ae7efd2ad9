// The upgrades screen: the check-mark places it reads from its
// sub-manifest's numbers (a list cut short leaves the missing places at
// (0, 0)), and the twinkles over the upgrade taken.
#include "games/larder/UpgradeMyShop.h"
#include "games/larder/SparkleSprite.h"
#include "games/larder/engine/DataLoader.h"
#include "games/larder/engine/Event.h"
#include "games/larder/engine/MagnifySprite.h"
#include "oldengine/lang/ResourceFile.h"
#include "testing/ArchiveFixture.h"
#include "testing/ImageFiles.h"
#include "testing/TempHome.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(LarderUpgradeMyShop, CheckMarkPlacesMissingFromAShortNumberListStandAtTheCorner)
{
    lang_test::ArchiveFixture archive;
    testing_support::TempFolder folder;
    lang::ResourceFile::releaseGlobal();
    // Seven numbers make three whole (x, y) pairs and a lone 41. Stage 4 therefore stands at (41,
    // 0), with only its y missing, and stages 5 and 6 at (0, 0).
    archive.open({{"datfile", "<sprites> UpgradeMyShop UpgradeMyShop:+upgrade 0 0 800 600\n"},
                  {"upgrade", "<data> 11 12 21 22 31 32 41\n"}},
                 "datfile.bin");
    auto* loader = new larder::DataLoader(folder.path().string().c_str(), nullptr, nullptr);
    ASSERT_TRUE(loader->parse("+datfile"));
    auto* screen = dynamic_cast<larder::UpgradeMyShop*>(static_cast<lang::Object*>(loader->names->get("UpgradeMyShop")));
    ASSERT_NE(screen, nullptr);
    // Six entries, one for each stage: the loop runs to kStages, so these arrays must grow with it
    // or it reads past their end.
    const int16_t x[] = {11, 21, 31, 41, 0, 0};
    const int16_t y[] = {12, 22, 32, 0, 0, 0};
    for (int32_t stage = 0; stage < larder::UpgradeMyShop::kStages; ++stage) {
        EXPECT_EQ(screen->checkX[stage], x[stage]) << "stage " << stage + 1;
        EXPECT_EQ(screen->checkY[stage], y[stage]) << "stage " << stage + 1;
    }
    loader->release();
}

// Taking the upgrade fades its picture in at the screen's centre, with
// twinkles only where the picture is opaque: here its right half.
TEST(LarderUpgradeMyShop, TwinklesLandOnlyOnTheNewUpgradesOpaquePixels)
{
    std::vector<uint32_t> halves(100 * 100, 0x00000000u);
    // Columns 50 to 99 of each row become opaque; row 2, for example, is filled from index 250 to
    // 299. The left half keeps alpha 0.
    for (int32_t row = 0; row < 100; ++row)
        std::fill_n(halves.begin() + row * 100 + 50, 50, 0xFF336699u);
    lang_test::ArchiveFixture archive;
    testing_support::TempFolder folder;
    lang::ResourceFile::releaseGlobal();
    archive.open({{"datfile", "<sprites> UpgradeMyShop UpgradeMyShop:+upgrade 0 0 800 600\n"},
                  {"upgrade", "<sprites> Upgrade1 Sprite half 0 0\n"
                              "UpgradeUpgrade ButtonSprite button 700 500 1 1 0 0 0\n"
                              "Twinkles SparkleSprite spark 0 0 1 1\n"},
                  {"half", testing_support::makePng(100, 100, halves)},
                  {"button", testing_support::makePng(20, 20, std::vector<uint32_t>(400, 0xFF000000u))},
                  {"spark", testing_support::makePng(4, 4, std::vector<uint32_t>(16, 0xFFFFFFFFu))}},
                 "datfile.bin");
    auto* loader = new larder::DataLoader(folder.path().string().c_str(), nullptr, nullptr);
    ASSERT_TRUE(loader->parse("+datfile"));
    auto* screen = dynamic_cast<larder::UpgradeMyShop*>(static_cast<lang::Object*>(loader->names->get("UpgradeMyShop")));
    ASSERT_NE(screen, nullptr);
    // The stage is opened before the screen is shown and pressed. Stage 1 goes with the sprite
    // Upgrade1, the only upgrade picture this manifest holds.
    screen->open(1);
    screen->setVisible(true);
    auto* press = new larder::Event(nullptr, nullptr, larder::Event::pressed);
    // The middle of the 20 x 20 button placed at (700, 500), so the press lands on UpgradeUpgrade.
    press->x = 710;
    press->y = 510;
    screen->mousePressed(press);
    press->release();

    ASSERT_NE(screen->upgradePicture, nullptr);
    EXPECT_EQ(screen->upgradePicture->getX(), 400);
    EXPECT_EQ(screen->upgradePicture->getY(), 300);
    // No frame is stepped between the press and this count, so the press itself must have made the
    // twinkles. The estimate below comes to about 16; asking for more than 5 leaves room for
    // uneven placing and also keeps the loop from passing on an empty list.
    const int32_t count = screen->upgradeTwinkles.count();
    // About 1500 x 50 x 100 / (780 x 580) points fall on the opaque half.
    EXPECT_GT(count, 5);
    for (int32_t i = 0; i < count; ++i) {
        auto* twinkle = dynamic_cast<larder::SparkleSprite*>(screen->upgradeTwinkles.elementAt(i));
        ASSERT_NE(twinkle, nullptr);
        // A 100 x 100 picture centred on (400, 300) covers x 350 to 449 and y 250 to 349. Its
        // opaque right half starts at x 400, so a twinkle placed by the picture's bounds alone
        // would fail the first check about half the time.
        EXPECT_GE(twinkle->centreX, 400) << i;
        EXPECT_LT(twinkle->centreX, 450) << i;
        EXPECT_GE(twinkle->centreY, 250) << i;
        EXPECT_LT(twinkle->centreY, 350) << i;
    }
    loader->release();
}

} // namespace
