#pragma once
#include "games/larder_shared/rules/CommandMatcher.h"

#include <cstdint>

namespace larder_shared {

// The screens of the threaded games' canvases (Larder2, Larder) and the
// rules of moving between them, whichever sprite layer shows them.
class ScreenFlow {
public:
    enum Screen : int32_t {
        shopDay = 0,
        shopPaused = 1,
        mainMenuScreen = 4,
        calendarScreen = 5,
        endMenu = 6,
        loading = 7,
        blitzMenuScreen = 11,
        bestTimesScreen = 12,
    };

    // The menu music fades back up only when a shop day is left.
    static bool musicComesBack(int32_t previous) { return previous == shopDay; }
    // The screens whose music plays again when the window is active again.
    static bool resumesMusic(int32_t screen)
    {
        return screen == mainMenuScreen || screen == calendarScreen || screen == blitzMenuScreen
            || screen == bestTimesScreen;
    }
    // Losing the window pauses a shop day; elsewhere the music fades out.
    static bool pausesDay(int32_t screen) { return screen == shopDay; }

    // What follows a shop day. `keepScreen`: the caller shows the next
    // screen itself.
    enum class Next { stay, calendar, blitzMenu, bestTimes, gameWon };
    struct DayEnd {
        // The calendar moves the record on (a calendar day, not a blitz).
        bool advance = false;
        Next next = Next::stay;
    };
    struct DayEndRules {
        // A blitz game ends on the best times (else on the blitz menu).
        bool blitzShowsBestTimes;
        // The last day won ends the game even when the caller keeps the
        // screen.
        bool gameWonWhenKept;
    };
    static constexpr int32_t kBlitzDay = 0;
    // The last calendar day, and the customers that win it.
    static constexpr int32_t kLastShop = 12;
    static constexpr int32_t kLastDay = 5;
    static constexpr int32_t kWonDay = 10;
    static DayEnd afterDay(const DayEndRules& rules, int32_t shop, int32_t day, int32_t bestServed, bool keepScreen);
};

// The profile dialogs' commands, as every older game's canvas takes them.
enum class ProfileCommand { none, change, addFirst, addNew, submit, chosen, cancelAdd, cancel, noSubmit };
// "bchangeprofile" matches in exactly its letters; "profilechosen" is a
// prefix, in exactly its letters where the game asks for it.
ProfileCommand profileCommandOf(const CommandMatcher& match, bool chosenExactCase);

} // namespace larder_shared
