/*
 * Turns a variant name and a set number into the legend picture, the way the legend is shown, and
 * the find-list wording. The functions keep no state and work from their arguments alone. Picture
 * and visibility are decided separately, so a change to one variant's sets usually concerns both
 * legend functions.
 */
#include "games/nookery6/bonus/BonusConsoleText.h"

#include "engine/frame/core/TextUtils.h"
#include "engine/frame/core/UTF8String.h"

namespace nookery6 {

namespace {

// Cuts the last two characters, so "SORTING_2" gives "SORTING"; this relies on a one-digit suffix.
std::string modeOf(const std::string& variant)
{
    return variant.size() < 2 ? std::string() : variant.substr(0, variant.size() - 2);
}

bool isMatchingLegendSet(const std::string& variant, int set)
{
    return (variant == "MATCHING_1" && set == 1) || variant == "MATCHING_2" || variant == "MATCHING_3";
}

} // namespace

std::string BonusConsoleText::legendImage(const std::string& variant, int set)
{
    const std::string mode = modeOf(variant);
    if (mode == "CALCULATING") {
        if (set == 1 && (variant == "CALCULATING_1" || variant == "CALCULATING_2"))
            return "1_1_CALCULATINGLEGEND";
        if (variant == "CALCULATING_1" && set == 2)
            return "1_2_CALCULATINGLEGEND";
        if (variant == "CALCULATING_2" && set == 3)
            return "2_3_CALCULATINGLEGEND";
        // Left over for CALCULATING_1 in set 3 and CALCULATING_2 in set 2, which share this
        // picture.
        return "1_3_CALCULATINGLEGEND";
    }
    if (isMatchingLegendSet(variant, set))
        return "1_1_MATCHINGLEGEND";
    if (mode == "COMBINING")
        return variant == "COMBINING_1" && set == 2 ? "1_2_COMBININGLEGEND" : "1_1_COMBININGLEGEND";
    if (variant == "SORTING_1")
        return set == 1 ? "1_1_SORTINGLEGEND" : set == 2 ? "1_2_SORTINGLEGEND" : "1_3_SORTINGLEGEND";
    if (variant == "SORTING_2") {
        if (set == 1 || set == 3)
            return "1_1_SORTINGLEGEND";
        if (set == 2)
            return "2_2_SORTINGLEGEND";
    }
    return {};
}

BonusConsoleText::LegendView BonusConsoleText::legendView(const std::string& variant, int set)
{
    const std::string mode = modeOf(variant);
    if (mode == "SORTING")
        return LegendView::kShowOnTop;
    // Must come before the COMBINING test below, which would answer kShow for this set.
    if (variant == "COMBINING_1" && set == 2)
        return LegendView::kKeep;
    if (mode == "CALCULATING" || mode == "COMBINING" || isMatchingLegendSet(variant, set))
        return LegendView::kShow;
    return LegendView::kHide;
}

std::string BonusConsoleText::findListText(const std::string& start, const std::string& singular,
                                           const std::string& plural, int needed, int done)
{
    const int left = needed - done;
    // With 3 needed, 0 done and a start text of "--", the start is too short and the plural text
    // is used with "3".
    std::string text = done == 0 && Vantor::UTF8String(start).length() > 2 ? start : left == 1 ? singular : plural;
    const std::string number = std::to_string(left);
    Vantor::replaceAll("#", text, number);
    return text;
}

} // namespace nookery6
