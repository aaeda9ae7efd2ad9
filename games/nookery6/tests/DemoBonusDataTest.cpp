// The demo data's bonus rounds can be won: every set of trips 1-15 with the
// junk of the trip's drawer, by the puzzle's own rules.
#include "engine/frame/data/BasicProperties.h"
#include "engine/frame/lua/LuaState.h"
#include "games/nookery6/bonus/BonusConsoleText.h"
#include "games/nookery6/bonus/BonusRules.h"
#include "games/nookery6/bonus/BonusTripData.h"
#include "games/nookery6/bonus/JunkDrawerData.h"
#include "games/nookery6/rounds/FindableItem.h"
#include "games/nookery6/tests/DemoDataSupport.h"
#include "games/nookery6/tests/GameDialogTestSupport.h"

#include <set>

using namespace nookery6_test;
using nookery6::BonusFacts;
using nookery6::BonusRules;
using nookery6::FindableItem;

namespace {

// What tells two drawer items apart for the rules.
std::string kindOf(const FindableItem& item)
{
    // The key joins image name, value and tags in their stored order, so the same tags in another
    // order make another kind. The frame is not part of it.
    std::string key = item.getImageName().str() + ":" + std::to_string(item.value());
    for (int i = 0; i < item.tagCount(); ++i)
        key += "," + item.tagAt(i);
    return key;
}

// Fills the tray from the drawer, one allowed pick at a time, until it
// holds `size` items that the set-complete test accepts; alike items are
// tried once per step. The tray keeps the winning picks.
bool fillTray(BonusFacts& facts, const std::vector<const FindableItem*>& drawer, int size)
{
    // A full tray ends this branch either way: if the set is not complete, the caller takes back
    // its last pick and tries another kind.
    if (facts.trayCount() == size)
        return BonusRules(facts).isSetComplete().complete;
    // Belongs to this depth only, so a kind tried here may still be picked again one step deeper.
    std::set<std::string> tried;
    for (const FindableItem* item : drawer) {
        // The order of the tests matters. An item already in the tray is skipped before its kind
        // is noted, so with two alike items A1 and A2 and A1 in the tray, A2 can still be tried. A
        // kind the rules refuse is noted too and not asked about again at this step.
        if (std::find(facts.tray.begin(), facts.tray.end(), item) != facts.tray.end()
            || !tried.insert(kindOf(*item)).second || !BonusRules(facts).isValidPick(*item))
            continue;
        facts.tray.push_back(item);
        if (fillTray(facts, drawer, size))
            return true;
        facts.tray.pop_back();
    }
    return false;
}

TEST_F(GameDialogTest, EveryBonusSetOfTheDemoDataCanBeWon)
{
    startWithFiles({{"bonustexts.xml", sourceFile("properties/bonustexts.xml")}});
    app->luaState()->runString(sourceFile("script/Bonus.lua"));
    const std::string resources = sourceFile("properties/screenresources.xml");
    // A plain text search for id="NAME" in double quotes; the quotes on both sides keep a name
    // from matching as part of a longer one.
    auto hasImage = [&](const std::string& name) { return resources.find("id=\"" + name + "\"") != std::string::npos; };
    Vantor::LuaVar junk = app->luaState()->getGlobal("junkDrawerItems").get();
    const int kinds = static_cast<int>(app->luaState()->getGlobal("getNumJunkItems").get().call().toNumber());
    std::set<std::string> variants;
    for (int trip = 1; trip <= 15; ++trip) {
        SCOPED_TRACE("trip " + std::to_string(trip));
        const nookery6::BonusTripData data(app->luaState()->getGlobal("bonusTripData").get(), trip);
        ASSERT_TRUE(data.found());
        variants.insert(data.variant());
        // The three sets stated here are the ones the loop below plays.
        EXPECT_EQ(app->basicProperties()->integerEntry("BONUS_" + std::to_string(trip) + "_NUM_SETS"), 3);

        // Owns the items of this trip; the drawer and the tray hold bare pointers into it, so it
        // must outlive both.
        std::vector<Vantor::SmartPtr<FindableItem>> copies;
        for (const nookery6::JunkKind& kind : nookery6::JunkDrawerData::readKinds(junk, kinds, trip)) {
            EXPECT_TRUE(hasImage(kind.imageres)) << kind.imageres;
            for (int n = 0; n < kind.copies; ++n) {
                Vantor::SmartPtr<FindableItem> item(new FindableItem(0.0f, 0.0f, nullptr));
                item->setImageName(kind.imageres);
                for (const std::string& tag : kind.tags)
                    item->addTag(tag);
                // Dice show the faces they were rolled to.
                item->setFrame(static_cast<int>(copies.size() % 6));
                // The frame above came from the size before this push, so frames run from 0 to 5
                // and the seventh item is back at 0.
                copies.push_back(item);
            }
        }
        // Filled once per trip, not per set: the three sets share it, and what one set uses is
        // missing for the next.
        std::vector<const FindableItem*> drawer;
        for (const auto& item : copies)
            drawer.push_back(item.get());

        Vantor::LuaVar answers = app->luaState()->getGlobal("blankValuePositions").get().field(trip).get();
        for (int set = 1; set <= 3; ++set) {
            SCOPED_TRACE("set " + std::to_string(set));
            // Uses the index from the trip's data, not the loop's number. Index 4 and set 2 give
            // BONUS_4_2, to which the three endings are added.
            const std::string key = "BONUS_" + std::to_string(data.index()) + "_" + std::to_string(set);
            for (const char* text : {"_FIND_LIST_START", "_FIND_LIST_SINGULAR", "_FIND_LIST_PLURAL"})
                EXPECT_TRUE(app->basicProperties()->hasString(key + text)) << key + text;
            const std::string legend = nookery6::BonusConsoleText::legendImage(data.variant(), set);
            EXPECT_TRUE(legend.empty() || hasImage(legend)) << legend;

            BonusFacts facts;
            facts.variant = data.variant();
            facts.set = set;
            facts.goalTags = data.goalTags(set);
            facts.numToFindOrNone = facts.numToFindPerSubset = data.numToFindPerSubset(set);
            Vantor::LuaVar answer =
                answers.isTable() ? answers.field(set).get().field("correctAnswer").get() : Vantor::LuaVar();
            // Without a number in the table, correctAnswer keeps the value that BonusFacts starts
            // with.
            if (answer.isNumber())
                facts.correctAnswer = static_cast<int>(answer.toNumber());
            const BonusRules rules(facts);
            const int subsets = rules.isMultiSubsetSet() ? data.totalSubsets(set) : 1;
            const int size = rules.isMultiSubsetSet() ? rules.subsetSize() : facts.numToFindOrNone;
            // With no subsets the loop below would check nothing and the set would pass unplayed.
            ASSERT_GE(subsets, 1);
            for (int subset = 1; subset <= subsets; ++subset) {
                SCOPED_TRACE("subset " + std::to_string(subset));
                facts.tray.clear();
                // The first winning tray found is kept. Later subsets and sets must be won from
                // what it leaves, as the search does not go back to an earlier subset.
                ASSERT_TRUE(fillTray(facts, drawer, size));
                // The items of a won subset leave the drawer.
                for (const FindableItem* used : facts.tray)
                    drawer.erase(std::find(drawer.begin(), drawer.end(), used));
            }
        }
    }
    // Fifteen trips can only give fifteen different names if none repeats.
    EXPECT_EQ(variants.size(), 15u) << "every variant once";
}

} // namespace
