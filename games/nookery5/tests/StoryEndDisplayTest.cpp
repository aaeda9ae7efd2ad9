// The end of the story, played from a player whose fifteenth container's
// rounds are won: its bonus game, the closing pictures around the closing
// game, the finished attic and the quit; a second start of the game finds
// the story finished.
#include "games/nookery5/app/Nookery5Main.h"
#include "games/nookery5/tests/StoryEndWalk.h"
#include "platform/registry/RegistryKey.h"
#include "testing/TempHome.h"

#include <gtest/gtest.h>

#include <array>

using namespace nookery5;
using namespace nookery5_walk;

namespace {

bool shutDownCleanly()
{
    auto value = platform::RegistryKey::open(platform::RegistryHive::CurrentUser, "Software\\Quillmarch\\Nookery5")
                     .value("shutdowncorrect");
    return value && value->text == "true";
}

TEST(StoryEndDisplayTest, TheLastGamesAndPicturesEndTheStoryAndARestartFindsItFinished)
{
    testing_support::TempHome home;
    PlayDriver driver{NOOKERY5_RUN_DIR};
    constexpr int kFrameLimit = 20000;
    driver.setFrameLimit(kFrameLimit);

    std::vector<WalkStep> steps = lastBonusGameDue("Eve");
    for (std::vector<WalkStep> part : {enterGame(3), winGame(3), toTheStorysEnd(), quitFromTheAttic()})
        append(steps, std::move(part));
    Walk toTheEnd(std::move(steps));
    driver.onFrame([&](PlayDriver& play, int frame) { toTheEnd.onFrame(play, frame); });
    driver.run<Nookery5Main>();
    EXPECT_EQ(toTheEnd.stuck, "");
    EXPECT_TRUE(toTheEnd.done());
    EXPECT_LT(driver.frames(), kFrameLimit) << "the quit ended the game";
    EXPECT_TRUE(shutDownCleanly());

    // A new process starts with the game's shared values as they are built.
    storyStage = 1;
    scrapbookPage = scrapbookPreviousPage = 1;
    selectedLocation = "UNK";
    selectedRound = 0;
    std::array<bool, 17> saved{};
    std::vector<WalkStep> restart{
        {"Eve's main menu; Play", [](PlayDriver& play) { return sceneReady(play, "SCENE_SELECTION"); },
         [&](PlayDriver& play) {
             ASSERT_EQ(currentName(), "Eve");
             saved = currentPlayer()->bonusRoundCompleted;
             EXPECT_TRUE(play.click("BUTTON_ATTIC"));
         }},
        {"the book open on its first page",
         settled([] { return book() && book()->rightTab(13) && book()->rightTab(13)->isVisible(); }),
         [](PlayDriver& play) { clickNode(play, book()->rightTab(13)); }},
        theFinishedAttic("the appendix by its tab"),
    };
    append(restart, quitFromTheAttic());
    Walk again(std::move(restart));
    driver.onFrame([&](PlayDriver& play, int frame) { again.onFrame(play, frame); });
    driver.run<Nookery5Main>();
    EXPECT_EQ(again.stuck, "");
    EXPECT_TRUE(again.done());
    EXPECT_TRUE(shutDownCleanly());
    for (int container = 1; container <= 16; ++container)
        EXPECT_TRUE(saved[static_cast<std::size_t>(container - 1)]) << "container " << container;
    EXPECT_FALSE(saved[16]) << "no seventeenth container";
}

} // namespace
