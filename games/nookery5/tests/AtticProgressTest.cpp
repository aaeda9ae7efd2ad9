// The attic's reading of keepsake ids, slot commands and the player's
// progress.
#include "games/nookery5/attic/AtticProgress.h"
#include "games/nookery5/app/Nookery5Player.h"

#include <gtest/gtest.h>

namespace {

using namespace nookery5;

// Container 1 holds LEM 1-4, container 2 BIK 1-4; both name a bonus game.
KeepsakeIds twoContainers()
{
    // Index 0 is container 1. The first four entries are its keepsakes and the fifth its bonus
    // game; the other containers get no ids.
    KeepsakeIds ids;
    ids[0] = {"LEM_1", "LEM_2", "LEM_3", "LEM_4", "COR_1"};
    ids[1] = {"BIK_1", "BIK_2", "BIK_3", "BIK_4", "COR_2"};
    return ids;
}

// The code, round and slot of a case are compared only when the command is expected to be read;
// the assertion on has_value stops the test before a wrong result could be dereferenced.
TEST(AtticProgress, IdsAndSlotCommandsAreReadByPosition)
{
    struct Case {
        const char* command;
        bool read;
        const char* code = nullptr;
        int round = 0, slot = 0;
    };
    // A command is a location code, a round from 1 to 5 and a slot from 1 to 4. CUB_5_4 is the
    // upper limit of both, 0 and one past the limit are refused, and so is the two-digit slot 12.
    for (const Case& c :
         {Case{"KEEPSAKE_LEM_3_2", true, "LEM", 3, 2}, Case{"KEEPSAKE_CUB_5_4", true, "CUB", 5, 4},
          Case{"KEEPSAKE_COR_1_1", false}, // a bonus location has no keepsake
          Case{"KEEPSAKE_XYZ_1_1", false}, Case{"KEEPSAKE_LEM_6_1", false}, Case{"KEEPSAKE_LEM_0_1", false},
          Case{"KEEPSAKE_LEM_1_5", false}, Case{"KEEPSAKE_LEM_1_0", false}, Case{"KEEPSAKE_LEM_1", false},
          Case{"", false}, Case{"KEEPSAKE_LEM_1_12", false}}) {
        const std::optional<KeepsakeRef> ref = readSlotCommand(c.command);
        ASSERT_EQ(ref.has_value(), c.read) << c.command;
        if (!ref)
            continue;
        EXPECT_EQ(ref->code, c.code);
        EXPECT_EQ(ref->round, c.round);
        EXPECT_EQ(ref->slot, c.slot);
    }
    EXPECT_EQ(readKeepsakeId("BOO_3")->location, 16);
    // Without the underscore between code and round there is no id.
    EXPECT_FALSE(readKeepsakeId("LEM3"));
}

TEST(AtticProgress, OnlyHiddenObjectRoundsScoredTenOrMoreAreEarned)
{
    Nookery5Player player;
    // Rounds in ids count from 1, so LEM_3 reads the third score, 9, and just misses the ten.
    // CUB_5 reads row 11, column 4.
    player.roundScores[0] = {15, 10, 9, -1, 0};
    player.roundScores[11][4] = 12;
    struct Case {
        const char* id;
        bool earned;
    };
    for (const Case& c :
         {Case{"LEM_1", true}, Case{"LEM_2", true}, Case{"LEM_3", false}, Case{"LEM_4", false}, Case{"CUB_5", true},
          Case{"COR_1", false}, Case{"BOO_5", false}, Case{"LEM_9", false}, Case{"", false}})
        EXPECT_EQ(isKeepsakeEarned(player, c.id), c.earned) << c.id;
}

// An unopened container gives 4 and an opened one 2 until all four scores reach 10: {10, 10, 10,
// 9} is still 2. Then the bonus game decides between 7 (due) and -1 (done). With currentContainer
// at 16 the result is 5, though container 1 has earned nothing.
TEST(AtticProgress, TheStateFollowsTheCurrentContainer)
{
    const KeepsakeIds ids = twoContainers();
    struct Case {
        const char* what;
        std::array<int, 4> lemScores;
        bool opened, bonusDone;
        int container, state;
    };
    for (const Case& c :
         {Case{"fresh", {0, 0, 0, 0}, false, false, 1, 4}, Case{"opened, none earned", {0, 0, 0, 0}, true, false, 1, 2},
          Case{"three of four", {10, 10, 10, 9}, true, false, 1, 2},
          Case{"all four, bonus due", {10, 10, 10, 10}, true, false, 1, 7},
          Case{"all four, bonus done", {15, 13, 10, 10}, true, true, 1, -1},
          Case{"every container done", {0, 0, 0, 0}, true, false, 16, 5}}) {
        Nookery5Player player;
        for (int r = 0; r < 4; ++r)
            player.roundScores[0][static_cast<std::size_t>(r)] = c.lemScores[static_cast<std::size_t>(r)];
        player.setContainerOpened(1, c.opened);
        player.setBonusRoundCompleted(1, c.bonusDone);
        player.currentContainer = c.container;
        EXPECT_EQ(progressState(player, ids), c.state) << c.what;
    }
}

TEST(AtticProgress, CountsCoverOnlyTheFifteenContainersKeepsakes)
{
    const KeepsakeIds ids = twoContainers();
    Nookery5Player player;
    // All five LEM rounds are earned, but container 1 lists only four of them, so it counts 4.
    // BIK_1 adds 1 for container 2, which makes the total 5. Containers 0 and 16 lie outside the
    // fifteen and count 0.
    player.roundScores[0] = {10, 10, 10, 10, 10};
    player.roundScores[1][0] = 12;
    EXPECT_EQ(countEarnedIn(player, ids, 1), 4);
    EXPECT_EQ(countEarnedIn(player, ids, 2), 1);
    EXPECT_EQ(countEarnedIn(player, ids, 16), 0);
    EXPECT_EQ(countEarnedIn(player, ids, 0), 0);
    EXPECT_EQ(countEarnedTotal(player, ids), 5) << "LEM 5 is in no container here";
}

// The second argument comes back for a score below 10, here 9 giving 7. From 10 the frame is 0,
// from 13 it is 1, and 2 belongs to exactly 15: a score of 16 falls back to 1.
TEST(AtticProgress, StarFramesByScore)
{
    for (auto [score, frame] : {std::pair{15, 2}, {14, 1}, {13, 1}, {12, 0}, {10, 0}, {9, 7}, {16, 1}})
        EXPECT_EQ(starFrame(score, 7), frame) << score;
}

} // namespace
