/*
 * Decides what follows a finished day and which profile command a text names, from the arguments
 * alone, leaving the caller to act on the answer.
 */
#include "games/larder_shared/rules/ScreenFlow.h"

namespace larder_shared {

ScreenFlow::DayEnd ScreenFlow::afterDay(const DayEndRules& rules, int32_t shop, int32_t day, int32_t bestServed,
                                        bool keepScreen)
{
    // Blitz days return here before the win test and never set advance, so they leave the calendar
    // record where it is, whatever the shop.
    if (day == kBlitzDay) {
        if (rules.blitzShowsBestTimes)
            return {false, keepScreen ? Next::blitzMenu : Next::bestTimes};
        return {false, keepScreen ? Next::stay : Next::blitzMenu};
    }
    // Shop 12, day 5 with 10 served wins; with 9 it falls through to the ordinary end below, which
    // still advances.
    const bool gameWon = shop == kLastShop && day == kLastDay && bestServed >= kWonDay;
    if (gameWon && (rules.gameWonWhenKept || !keepScreen))
        return {true, Next::gameWon};
    return {true, keepScreen ? Next::stay : Next::calendar};
}

ProfileCommand profileCommandOf(const CommandMatcher& match, bool chosenExactCase)
{
    if (match.isExactly("bchangeprofile"))
        return ProfileCommand::change;
    if (match.is("addfirstprofile"))
        return ProfileCommand::addFirst;
    if (match.is("addnewprofile"))
        return ProfileCommand::addNew;
    if (match.is("bsubmitprofile"))
        return ProfileCommand::submit;
    // Only the kind is returned, so a caller that needs the text after the prefix must read it
    // from the command itself.
    if (chosenExactCase ? match.startsExactly("profilechosen") : match.startsWith("profilechosen"))
        return ProfileCommand::chosen;
    if (match.is("bcanceladdprofile"))
        return ProfileCommand::cancelAdd;
    if (match.is("profilecancel"))
        return ProfileCommand::cancel;
    if (match.is("bnosubmit"))
        return ProfileCommand::noSubmit;
    return ProfileCommand::none;
}

} // namespace larder_shared
