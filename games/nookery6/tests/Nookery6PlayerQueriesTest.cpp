/*
 * Tests how a Nookery6Player answers questions about its progress: best scores, items placed and
 * found, trips and bonus rounds. Locations, rounds and item slots are numbered from 1. Trip data
 * comes from the Lua table WorldTrips, reached through the global application, so the trip tests
 * first build a TripScript and then call loadTripRounds. That call fills two parallel lists,
 * tripLocations and tripRounds, which the scoring helper walks together.
 */
#include "engine/frame/ApplicationCore.h"
#include "engine/frame/lua/LuaState.h"
#include "engine/frame/lua/LuaVar.h"
#include "games/nookery6/app/Nookery6Player.h"
#include "games/nookery6/app/TripData.h"
#include "testing/LogCapture.h"

#include <gtest/gtest.h>

using namespace nookery6;
using Vantor::UTF8String;

namespace {

// An application with a Lua state only, for the queries that read
// "WorldTrips".
class TripScript {
public:
    // The application must exist before its Lua state, and the state before the code runs. The
    // object has to outlive the queries that read the table, since its destructor drops the
    // application.
    explicit TripScript(const std::string& code)
    {
        Vantor::gApplication = std::make_shared<Vantor::ApplicationCore>();
        Vantor::gApplication->createLuaState();
        Vantor::gApplication->luaState()->runString(code);
    }
    ~TripScript() { Vantor::gApplication.reset(); }
};

// Works through setRoundScore, which keeps the best value, so a second call can only raise scores:
// 9 and then 10 leaves 10.
void scoreTrip(Nookery6Player& player, int score)
{
    for (std::size_t i = 0; i < player.tripLocations.size(); ++i)
        player.setRoundScore(player.tripLocations[i], player.tripRounds[i], score);
}

} // namespace

TEST(Nookery6PlayerQueriesTest, RoundScoresKeepTheBest)
{
    Nookery6Player player;
    player.setRoundScore(3, 2, 14);
    player.setRoundScore(3, 2, 12);
    EXPECT_EQ(player.getRoundScore(3, 2), 14);
    player.setRoundScore(3, 2, 15);
    EXPECT_EQ(player.getRoundScore(3, 2), 15);
    // A round with 9 points is scored but not done, so the count stays at 1 while the last scored
    // round moves on to 4.
    player.setRoundScore(3, 4, 9);
    EXPECT_EQ(player.countDoneRounds(), 1);
    EXPECT_EQ(player.lastScoredRound(3), 4);
    EXPECT_EQ(player.lastScoredRound(4), -1);
}

TEST(Nookery6PlayerQueriesTest, NumbersOutsideTheGridsChangeNothing)
{
    testing_support::LogCapture log;
    Nookery6Player player;
    Nookery6Player untouched;
    for (auto [location, round] : {std::pair{0, 1}, {17, 1}, {1, 0}, {1, 6}, {-1, -1}}) {
        player.setRoundScore(location, round, 50);
        player.setRoundGroupItem(location, round, 1, "cup");
        EXPECT_EQ(player.getRoundScore(location, round), -1);
        EXPECT_FALSE(player.hasRoundGroupItems(location, round));
        EXPECT_EQ(player.getRoundGroupItem(location, round, 1), "empty");
    }
    player.setRoundGroupItem(1, 1, 16, "cup");
    player.setRoundGroupItem(1, 1, 0, "cup");
    player.addSpecialItemFound(17, "hint");
    player.setUniqueItemFound(0, "vase", true);
    player.setBonusRoundCompleted(16, true);
    EXPECT_EQ(player.lastScoredRound(17), -1);
    EXPECT_EQ(player.findRoundOfGroupItem(0, "cup"), -1);
    EXPECT_FALSE(player.isUniqueItemFound(17, "vase"));
    EXPECT_EQ(player.countSpecialItemsFound(0, 4), 0);
    // Whole grids are compared because a bad number could land in a neighbour's cell: with five
    // rounds to a location, round 6 of location 1 would be round 1 of location 2.
    EXPECT_EQ(player.roundScore, untouched.roundScore);
    EXPECT_EQ(player.roundGroupItems, untouched.roundGroupItems);
    EXPECT_EQ(player.bonusRoundCompleted, untouched.bonusRoundCompleted);
    EXPECT_TRUE(log.contains("outside"));
}

TEST(Nookery6PlayerQueriesTest, GroupItemsAreFoundUpToTheLastScoredRound)
{
    Nookery6Player player;
    player.setRoundGroupItem(2, 3, 15, "lamp");
    player.setRoundGroupItem(2, 1, 1, "cup");
    EXPECT_TRUE(player.hasRoundGroupItems(2, 1));
    // An item in slot 15 alone does not make a round count as having items, while one in slot 1
    // does.
    EXPECT_FALSE(player.hasRoundGroupItems(2, 3));
    EXPECT_EQ(player.findRoundOfGroupItem(2, "cup"), -1);
    // The search stops at the last scored round. A score in round 2 brings the cup of round 1 into
    // reach, but the lamp of round 3 stays hidden until round 3 is scored.
    player.setRoundScore(2, 2, 1);
    EXPECT_EQ(player.findRoundOfGroupItem(2, "cup"), 1);
    EXPECT_EQ(player.findRoundOfGroupItem(2, "lamp"), -1);
    player.setRoundScore(2, 3, 1);
    EXPECT_EQ(player.findRoundOfGroupItem(2, "lamp"), 3);
}

TEST(Nookery6PlayerQueriesTest, SpecialItemKinds)
{
    Nookery6Player player;
    player.addSpecialItemFound(1, "thermometer_old");
    player.addSpecialItemFound(1, "a_thermometer");
    player.addSpecialItemFound(1, "pointer_1");
    player.addSpecialItemFound(1, "proximitysensor");
    player.addSpecialItemFound(1, "");
    // A kind is told by a word anywhere in the item's name: both thermometer names count for 5,
    // "pointer_1" and "proximitysensor" for 13. The empty name counts for neither.
    EXPECT_EQ(player.countSpecialItemsFound(1, 5), 2);
    EXPECT_EQ(player.countSpecialItemsFound(1, 13), 2);
    EXPECT_EQ(player.countSpecialItemsFound(1, 6), 0);

    for (int i = 0; i < 64; ++i)
        player.addSpecialItemFound(i % 16 + 1, "hint");
    EXPECT_TRUE(player.hasFoundAllOfKind(4));
    // The total has to match exactly: 64 hints are all of them, and a 65th turns the answer back
    // to false.
    player.addSpecialItemFound(2, "hint");
    EXPECT_FALSE(player.hasFoundAllOfKind(4));
    EXPECT_FALSE(player.hasFoundAllOfKind(7));

    // "pointer" counts in one location but not in the all-found test.
    Nookery6Player sensors;
    // Kind 13 needs 32 sensors. After 31 the pointer does not fill the gap, but the item named
    // "sensor" does.
    for (int i = 0; i < 31; ++i)
        sensors.addSpecialItemFound(1, "proximitysensor");
    sensors.addSpecialItemFound(1, "pointer");
    EXPECT_FALSE(sensors.hasFoundAllOfKind(13));
    sensors.addSpecialItemFound(1, "sensor");
    EXPECT_TRUE(sensors.hasFoundAllOfKind(13));
    EXPECT_FALSE(sensors.hasFoundAllSpecialItems());
}

TEST(Nookery6PlayerQueriesTest, UniqueItemsAreAddedAndRemovedOneAtATime)
{
    Nookery6Player player;
    // The same item can be held twice and each removal takes one copy. Removing an item that is
    // not there changes nothing.
    player.setUniqueItemFound(4, "vase", true);
    player.setUniqueItemFound(4, "vase", true);
    player.setUniqueItemFound(4, "vase", false);
    EXPECT_TRUE(player.isUniqueItemFound(4, "vase"));
    player.setUniqueItemFound(4, "vase", false);
    player.setUniqueItemFound(4, "vase", false);
    EXPECT_FALSE(player.isUniqueItemFound(4, "vase"));
}

TEST(Nookery6PlayerQueriesTest, ParseLocationNumber)
{
    // The leading digits give the number, and a name without them gives 0. No upper limit applies
    // here, as 45 shows; loadTripRounds is what drops location 17.
    const std::pair<const char*, int> cases[] = {
        {"3_Harbour", 3}, {"12_Market", 12}, {"7", 7}, {"", 0}, {"Harbour", 0}, {"1_", 1}, {"_9", 0}, {"45", 45},
    };
    for (auto [name, number] : cases)
        EXPECT_EQ(parseLocationNumber(name), number) << name;
}

TEST(Nookery6PlayerQueriesTest, TripRoundsComeFromWorldTrips)
{
    // Trip 1 has an empty entry and a nil hole, and the entry behind the hole must still be found.
    // Trip 2 has a location above 16 and a round above 5, which leaves just the attic's round 1.
    TripScript script(R"(WorldTrips = {
        [1] = { {location = "3_Harbour", round = 2}, {location = "12_Market", round = 1}, {},
                nil, {location = "5_Garden", round = 5} },
        [2] = { {location = "17_Nowhere", round = 1}, {location = "2_Attic", round = 9},
                {location = "2_Attic", round = 1} },
    })");
    EXPECT_EQ(countTripLocations(1), 3);
    EXPECT_EQ(countTripLocations(3), 0);
    Nookery6Player player;
    EXPECT_FALSE(player.isBonusRoundDue());
    player.loadTripRounds();
    EXPECT_EQ(player.tripLocations, (std::vector<int>{3, 12, 5}));
    EXPECT_EQ(player.tripRounds, (std::vector<int>{2, 1, 5}));

    scoreTrip(player, 9);
    EXPECT_FALSE(player.isBonusRoundDue());
    scoreTrip(player, 10);
    EXPECT_TRUE(player.isBonusRoundDue());
    player.setBonusRoundCompleted(1, true);
    EXPECT_FALSE(player.isBonusRoundDue());

    player.currentTrip = 2;
    player.loadTripRounds();
    EXPECT_EQ(player.tripLocations, std::vector<int>{2});

    player.currentTrip = 7;
    player.loadTripRounds();
    EXPECT_TRUE(player.tripLocations.empty());
}

TEST(Nookery6PlayerQueriesTest, TheLastTripHasNoBonusRound)
{
    TripScript script("WorldTrips = { [16] = { {location = '1_Attic', round = 1} } }");
    Nookery6Player player;
    player.currentTrip = 16;
    player.loadTripRounds();
    scoreTrip(player, 10);
    // The size shows that the round was really loaded, so the false below comes from trip 16 being
    // the last and not from an empty list.
    EXPECT_EQ(player.tripLocations.size(), 1u);
    EXPECT_FALSE(player.isBonusRoundDue());
}

TEST(Nookery6PlayerQueriesTest, MissingWorldTripsGivesEmptyLists)
{
    TripScript script("WorldTrips = 5");
    Nookery6Player player;
    // Filled beforehand, so that an empty list afterwards shows that loading clears it even when
    // WorldTrips is a number and not a table.
    player.tripLocations = {1};
    player.loadTripRounds();
    EXPECT_TRUE(player.tripLocations.empty());
    EXPECT_EQ(countTripLocations(1), 0);
}
