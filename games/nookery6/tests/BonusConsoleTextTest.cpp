// The bonus console's legend: which picture each variant's set shows and
// whether the legend stands; the find list's text with the number left.
#include "games/nookery6/bonus/BonusConsoleText.h"

#include <gtest/gtest.h>

namespace {

using nookery6::BonusConsoleText;
using View = BonusConsoleText::LegendView;

TEST(BonusConsoleText, EachSetsLegendPictureAndWhetherItShows)
{
    struct Case {
        const char* variant;
        int set;
        const char* image;
        View view;
    } cases[] = {
        {"CALCULATING_1", 1, "1_1_CALCULATINGLEGEND", View::kShow},
        {"CALCULATING_2", 1, "1_1_CALCULATINGLEGEND", View::kShow},
        {"CALCULATING_1", 2, "1_2_CALCULATINGLEGEND", View::kShow},
        {"CALCULATING_2", 3, "2_3_CALCULATINGLEGEND", View::kShow},
        {"CALCULATING_1", 3, "1_3_CALCULATINGLEGEND", View::kShow},
        {"CALCULATING_2", 2, "1_3_CALCULATINGLEGEND", View::kShow},
        // A variant the data names beyond the two: "any other" set.
        {"CALCULATING_3", 1, "1_3_CALCULATINGLEGEND", View::kShow},
        {"MATCHING_1", 1, "1_1_MATCHINGLEGEND", View::kShow},
        {"MATCHING_1", 2, "", View::kHide},
        {"MATCHING_1", 3, "", View::kHide},
        {"MATCHING_2", 2, "1_1_MATCHINGLEGEND", View::kShow},
        {"MATCHING_3", 3, "1_1_MATCHINGLEGEND", View::kShow},
        {"COMBINING_1", 2, "1_2_COMBININGLEGEND", View::kKeep},
        {"COMBINING_1", 1, "1_1_COMBININGLEGEND", View::kShow},
        {"COMBINING_2", 2, "1_1_COMBININGLEGEND", View::kShow},
        {"SORTING_1", 1, "1_1_SORTINGLEGEND", View::kShowOnTop},
        {"SORTING_1", 2, "1_2_SORTINGLEGEND", View::kShowOnTop},
        {"SORTING_1", 3, "1_3_SORTINGLEGEND", View::kShowOnTop},
        {"SORTING_2", 1, "1_1_SORTINGLEGEND", View::kShowOnTop},
        {"SORTING_2", 2, "2_2_SORTINGLEGEND", View::kShowOnTop},
        {"SORTING_2", 3, "1_1_SORTINGLEGEND", View::kShowOnTop},
        {"PICKING_1", 1, "", View::kHide},
        {"ELIMINATING_2", 2, "", View::kHide},
        {"", 1, "", View::kHide},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.variant) + " set " + std::to_string(c.set));
        EXPECT_EQ(BonusConsoleText::legendImage(c.variant, c.set), c.image);
        EXPECT_EQ(BonusConsoleText::legendView(c.variant, c.set), c.view);
    }
}

// Every "#" of the text takes the number of items left, next to one another
// too; the opening text serves only before the first find.
TEST(BonusConsoleText, EveryHashOfTheFindListTakesTheNumberLeft)
{
    struct Case {
        const char* start;
        int needed;
        int done;
        const char* text;
    };
    for (const Case& c : {Case{"Go #", 12, 0, "Go 12"}, Case{"Go", 12, 0, "1212 of 12"}, Case{"Go #", 3, 2, "1 more"},
                          Case{"Go", 1, 0, "1 more"}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(BonusConsoleText::findListText(c.start, "# more", "## of #", c.needed, c.done), c.text);
    }
}

} // namespace
