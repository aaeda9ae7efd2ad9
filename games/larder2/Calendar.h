#pragma once
#include "games/larder2/DialogLayer.h"
#include "games/larder_shared/rules/CalendarDialog.h"

// Made in the calendar's source, where the layer's classes are complete.
extern template class larder_shared::CalendarDialog<larder2::DialogLayer>;

namespace larder2 {

// The calendar between shop days: one week page (of at most eleven) of
// seven weekday slots, each holding the button of the shop that works that
// day (a shop's n-th slot is its day n). It circles the day reached, moves
// its marker there, gives finished days their stars, announces newly opened
// shops and starts a day, a replay or the upgrades screen by sending
// "EnterShop" + shop + "_" + day. The canvas asks it to advance the record
// after every shop day; all progress lives in the record, the marker's
// place too. The steps are the shared calendar's; this dialog lends them
// its sprites.
//
// Layout: the dialog's 140 data numbers: slot positions (x, y for slots
// 0-6), circle positions, the shop of every slot (12 rows of 7; row 0 is
// never shown; 0 none, 1-12 shops, 13 the upgrades screen, 14 shop 12 in
// upgrade mode) and each shop's opening point (page, slot for shops 1-14).
class Calendar : public larder_shared::CalendarDialog<DialogLayer> {
public:
    class CalendarClass : public lang::ClassOf<Calendar> {
    public:
        CalendarClass() : ClassOf("Calendar") {}
    };

    Calendar();

    using DialogSprite::setNameTable;
    void setNameTable(sprite::DataLoader* loader) override;
    void setVisible(bool flag) override;
    int32_t mousePressed(window::Event* e) override;
    int32_t mouseReleased(window::Event* e) override;
    int32_t dialogAction(const lang::String& pending) override;

    void refresh(ProgressRecord* progress);

private:
    bool childAt(const char* childName, Point& at) override;
    bool moveChild(const char* childName, Point to, int32_t frames, const char* then) override;
    bool placeDayButton(int32_t slot, const DaySlot& day, Point at) override;
    void addStar(int32_t slot, Point at, int32_t frame) override;
    bool dayButtonEnabled(int32_t slot) override;
    bool fadeInDayButton(int32_t slot, bool enabled) override;
    bool circleDayButton(int32_t slot, Point at) override;
    bool showNotice(int32_t shop, bool blitzTitle) override;
    void hideNotice() override;

    // The release of this armed button sends the renamed command.
    lang::String m_renameFrom;
    lang::String m_renameTo;
};

} // namespace larder2
