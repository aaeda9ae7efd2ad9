/*
 * Decides which screen follows which in a calendar game and what music goes with it. finishDay(),
 * takeDayMenuCommand() and takeAudioPause() choose a screen and hand it to switchScreen(), which
 * runs the steps for it and records the change. The steps themselves, such as hiding the shop or
 * saving, are separate calls, and the CalendarCanvasGame table settles where the two games part.
 */
#include "games/larder_shared/rules/CalendarCanvasFlow.h"

namespace larder_shared {

const CalendarCanvasGame kLarderCanvas = {
    .firstShop = 1,
    .menuLoopSound = 25,
    .dayEnd = {.blitzShowsBestTimes = false, .gameWonWhenKept = true},
    .blitzFromDayLoopsMusic = false,
};

const CalendarCanvasGame kLarder2Canvas = {
    .firstShop = 11,
    .menuLoopSound = 31,
    .dayEnd = {.blitzShowsBestTimes = true, .gameWonWhenKept = false},
    .blitzFromDayLoopsMusic = true,
};

void CalendarCanvasFlow::resumeAudio()
{
    audioPaused = false;
    if (resumesMusic(screen))
        loopMenuMusic(8);
}

void CalendarCanvasFlow::musicBack()
{
    if (musicComesBack(previousScreen))
        loopMenuMusic(100);
}

void CalendarCanvasFlow::takeAudioPause()
{
    if (!audioPaused)
        return;
    // On a screen that pausesDay() accepts, the pause becomes a change to shopPaused; elsewhere
    // only the music and the menu loop fade.
    if (pausesDay(screen)) {
        switchScreen(shopPaused);
    } else {
        fadeOutPlayingMenuMusic(8);
        if (mainMenuShown())
            fadeOutLoop(m_game.menuLoopSound, 8);
    }
    audioPaused = false;
}

void CalendarCanvasFlow::switchScreen(int32_t type)
{
    // Set before the cases because musicBack() reads it, while screen keeps its old value until
    // they are done.
    previousScreen = screen;
    switch (type) {
    case shopDay: openShopDay(); break;
    case shopPaused: pauseShopDay(); break;
    case mainMenuScreen: showMainMenuScreen(); break;
    case calendarScreen:
        hideShop();
        showCalendar();
        musicBack();
        break;
    case endMenu:
        hideMenus();
        showMainMenu();
        break;
    case blitzMenuScreen:
        hideShop();
        showBlitzMenu();
        musicBack();
        break;
    case bestTimesScreen: showBestTimesScreen(); break;
    default: break;
    }
    screen = type;
}

void CalendarCanvasFlow::finishDay(bool keepScreen)
{
    const DayEnd end = afterDay(m_game.dayEnd, shop, day, bestServed(shop, day), keepScreen);
    if (end.advance)
        advanceCalendar();
    // Comes after advanceCalendar() so that the save can take in the new day, and before any
    // screen change.
    saveProgress();
    switch (end.next) {
    case Next::gameWon: winGame(); break;
    case Next::calendar: switchScreen(calendarScreen); break;
    case Next::blitzMenu: switchScreen(blitzMenuScreen); break;
    case Next::bestTimes: switchScreen(bestTimesScreen); break;
    case Next::stay: break;
    }
}

bool CalendarCanvasFlow::takeDayMenuCommand(const CommandMatcher& match)
{
    if (match.is("MMCalendar")) {
        leaveShopDay();
        switchScreen(calendarScreen);
    } else if (match.is("MMblitzbtn")) {
        leaveShopDay();
        if (m_game.blitzFromDayLoopsMusic)
            loopMenuMusic(100);
        switchScreen(blitzMenuScreen);
    } else if (match.is("MMmainmenu")) {
        leaveShopDay();
        switchScreen(mainMenuScreen);
    } else if (match.is("EndGame") || match.is("OverMenu")) {
        switchScreen(endMenu);
    } else {
        // Tells the caller that the command is not one handled here and that nothing was changed.
        return false;
    }
    return true;
}

} // namespace larder_shared
