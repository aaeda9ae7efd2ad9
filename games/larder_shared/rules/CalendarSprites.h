#pragma once
#include "games/larder_shared/rules/CalendarSheet.h"

#include <cstdint>

namespace larder_shared {

// What a calendar's steps (CalendarScreen) ask of the game's sprite layer:
// its children by name, the page's day buttons and stars, the shop-unlock
// notice, the canvas's schedule and sounds. Every operation on a child
// skips a child the data lacks.
class CalendarSprites {
public:
    using Point = CalendarSheet::Point;
    using DaySlot = CalendarSheet::DaySlot;

    virtual void showChild(const char* childName, bool shown) = 0;
    virtual void enableChild(const char* childName, bool on) = 0;
    virtual void placeChild(const char* childName, Point at) = 0;
    virtual void showFrame(const char* childName, int32_t frame) = 0;
    // Where the child stands; false when there is no such child.
    virtual bool childAt(const char* childName, Point& at) = 0;
    // Moves the child to `to` over `frames`; its arrival sends `then` (none
    // for null) to the calendar. False when there is no such child.
    virtual bool moveChild(const char* childName, Point to, int32_t frames, const char* then) = 0;
    // The child's colour balance: the alpha given, red, green and blue 128.
    virtual void tintChild(const char* childName, int32_t alpha) = 0;

    // Removes the page's day buttons and stars.
    virtual void clearPage() = 0;
    // A copy of the shop's "buttonshop" template as the slot's day button,
    // named "buttonshop" + shop + "_" + day, stacked on the one placed
    // before it (the first on "marker_circle"), at `at`, with the look the
    // sheet gave. False when the data has no such template.
    virtual bool placeDayButton(int32_t slot, const DaySlot& day, Point at) = 0;
    // A copy of "stars" showing `frame` at `at`, stacked by "CalendarTabs".
    virtual void addStar(int32_t slot, Point at, int32_t frame) = 0;
    // The slot whose day button the name names, -1 for none.
    virtual int32_t dayButtonSlot(const lang::String& name) = 0;
    virtual bool dayButtonEnabled(int32_t slot) = 0;
    // The announced shop's day button fades in (its arrival sends
    // "doSetSelectedDay") and is enabled as given. False when the slot has
    // no day button.
    virtual bool fadeInDayButton(int32_t slot, bool enabled) = 0;
    // "marker_loop" circles the slot's day button from `at`, once, and
    // then sends "finishSettingSelectedDay". False when there is no loop.
    virtual bool circleDayButton(int32_t slot, Point at) = 0;

    // "ShopUnlockDlg" on top of the calendar, naming the shop ("SUText" +
    // shop, icon frame shop - 1), its blitz title shown as given. False
    // when the data has no such dialog.
    virtual bool showNotice(int32_t shop, bool blitzTitle) = 0;
    virtual void hideNotice() = 0;

    virtual void schedule(int32_t count, const char* command, bool inSeconds) = 0;
    virtual void playSound(int32_t index) = 0;

protected:
    ~CalendarSprites() = default;
};

} // namespace larder_shared
