#pragma once
#include "games/larder_shared/rules/CalendarSheet.h"
#include "games/larder_shared/rules/CalendarSprites.h"

namespace larder_shared {

// The calendar's steps between shop days, for either game's calendar
// dialog: turning pages, placing the day buttons and their stars,
// announcing an opened shop (or Larder's blitz mode), the marker's hop,
// circle and slide onto the selected day, the notes and the day button
// offered, and what a press on the calendar does. The sheet decides; the
// game's sprites (CalendarSprites) carry it out.
class CalendarScreen : public CalendarSheet {
public:
    CalendarScreen(const CalendarGame& game, CalendarSprites& sprites) : CalendarSheet(game), m_sprites(sprites) {}

    // The layout from the dialog's data numbers; the marker's offset from
    // where "marker_idle" stands; the templates hidden.
    void readLayout(const int32_t* numbers, int32_t count);
    // The calendar comes up: the blackdrop hidden, the day reached
    // selected on its page.
    void open();
    void setPage(int32_t newPage);
    void selectSlot(int32_t slot, bool animate);
    void advanceProgress(int32_t shop, int32_t day);

    // A press on the calendar's armed button: its sound, and a day chosen
    // or a page turned. Act::enter leaves the start of the day (the
    // command enterCommand names) to the game.
    Act pressed(const lang::String& armed);
    // "SUContinue": the notice closes and the announced day button fades in.
    void continueUnlock();
    // A command the calendar scheduled to itself.
    void handleCommand(const lang::String& command);
    // The completion text of a sprite's tween or animation.
    void completed(const lang::String& text);

private:
    void showUnlock();
    void showBlitzNotice();
    // Carries out a selection the sheet made.
    void moveMarker(const Selection& selection);
    void hopMarker(int32_t toSlot);
    void drawCircle();
    void finishSelect();
    void showNotes(const Notes& notes);
    void updateButtons(bool enable);
    void hideShopTemplates(int32_t shops);

    CalendarSprites& m_sprites;
};

} // namespace larder_shared
