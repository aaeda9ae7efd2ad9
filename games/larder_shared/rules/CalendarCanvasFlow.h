#pragma once
#include "games/larder_shared/rules/ScreenFlow.h"

#include <atomic>
#include <cstdint>

namespace larder_shared {

// What the calendar games' canvases (Larder, Larder2) do differently in
// the steps they share.
struct CalendarCanvasGame {
    // The shop a new canvas stands at.
    int32_t firstShop;
    // The loop the main menu plays: it fades out with the menu music when
    // the window loses the focus.
    int32_t menuLoopSound;
    ScreenFlow::DayEndRules dayEnd;
    // "MMblitzbtn" brings the menu music back up at once.
    bool blitzFromDayLoopsMusic;
};

extern const CalendarCanvasGame kLarderCanvas;
extern const CalendarCanvasGame kLarder2Canvas;

// The screen steps of a calendar game's canvas, whichever sprite layer
// shows them: switching screens, the end of a shop day, the shop day's
// menu commands and the menu music's pause and return. The canvas carries
// them out through the hooks below and holds its lock while it calls any
// of these steps.
class CalendarCanvasFlow : public ScreenFlow {
public:
    explicit CalendarCanvasFlow(const CalendarCanvasGame& game) : shop(game.firstShop), m_game(game) {}

    // The window is active again: the menu music comes back where it plays.
    void resumeAudio();

    std::atomic<int32_t> screen{loading};
    int32_t previousScreen = loading;
    int32_t shop;
    int32_t day = 1;
    // Raised by the window thread, acted on by the next logic step.
    std::atomic<bool> audioPaused{false};

protected:
    ~CalendarCanvasFlow() = default;

    // The logic step's part: a window that lost the focus pauses the day,
    // or the menu's music and loop fade out.
    void takeAudioPause();
    void switchScreen(int32_t type);
    // After a shop day. `keepScreen`: the caller shows the next screen.
    void finishDay(bool keepScreen);
    // "MMCalendar", "MMblitzbtn" and "MMmainmenu" leave the day for their
    // screen; "EndGame" and "OverMenu" show the end menu. False for any
    // other command.
    bool takeDayMenuCommand(const CommandMatcher& match);
    // The menu music comes back when a shop day was left.
    void musicBack();

    // The menu music up to the music setting over the steps, looped.
    virtual void loopMenuMusic(int32_t steps) = 0;
    // Menu music that plays fades to silence and stops.
    virtual void fadeOutPlayingMenuMusic(int32_t steps) = 0;
    virtual void fadeOutLoop(int32_t index, int32_t steps) = 0;
    virtual bool mainMenuShown() = 0;

    virtual void openShopDay() = 0;
    virtual void pauseShopDay() = 0;
    virtual void hideShop() = 0;
    virtual void showMainMenuScreen() = 0;
    // The main menu on the current record.
    virtual void showMainMenu() = 0;
    virtual void hideMenus() = 0;
    virtual void showCalendar() = 0;
    virtual void showBlitzMenu() = 0;
    virtual void showBestTimesScreen() = 0;

    virtual int32_t bestServed(int32_t shopNumber, int32_t dayNumber) = 0;
    // The calendar moves the record past the day just played.
    virtual void advanceCalendar() = 0;
    virtual void saveProgress() = 0;
    // The last calendar day was won.
    virtual void winGame() = 0;
    // The shop day's menu ends the day.
    virtual void leaveShopDay() = 0;

private:
    const CalendarCanvasGame& m_game;
};

} // namespace larder_shared
