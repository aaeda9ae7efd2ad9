// The upgrades screen reads its check-mark places from its sub-manifest's
// numbers: a list cut short leaves the missing places at (0, 0).
#include "games/larder/UpgradeMyShop.h"
#include "games/larder/engine/DataLoader.h"
#include "oldengine/lang/ResourceFile.h"
#include "testing/ArchiveFixture.h"
#include "testing/TempHome.h"

#include <gtest/gtest.h>

namespace {

TEST(LarderUpgradeMyShop, CheckMarkPlacesMissingFromAShortNumberListStandAtTheCorner)
{
    lang_test::ArchiveFixture archive;
    testing_support::TempFolder folder;
    lang::ResourceFile::releaseGlobal();
    archive.open({{"datfile", "<sprites> UpgradeMyShop UpgradeMyShop:+upgrade 0 0 800 600\n"},
                  {"upgrade", "<data> 11 12 21 22 31 32 41\n"}},
                 "datfile.bin");
    auto* loader = new larder::DataLoader(folder.path().string().c_str(), nullptr, nullptr);
    ASSERT_TRUE(loader->parse("+datfile"));
    auto* screen = dynamic_cast<larder::UpgradeMyShop*>(static_cast<lang::Object*>(loader->names->get("UpgradeMyShop")));
    ASSERT_NE(screen, nullptr);
    const int16_t x[] = {11, 21, 31, 41, 0, 0};
    const int16_t y[] = {12, 22, 32, 0, 0, 0};
    for (int32_t stage = 0; stage < larder::UpgradeMyShop::kStages; ++stage) {
        EXPECT_EQ(screen->checkX[stage], x[stage]) << "stage " << stage + 1;
        EXPECT_EQ(screen->checkY[stage], y[stage]) << "stage " << stage + 1;
    }
    loader->release();
}

} // namespace
