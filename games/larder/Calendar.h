#pragma once
#include "games/larder/DialogLayer.h"
#include "games/larder_shared/rules/CalendarDialog.h"

// Made in the calendar's source, where the layer's classes are complete.
extern template class larder_shared::CalendarDialog<larder::DialogLayer>;

namespace larder {

// The calendar between shop days: one week page (of at most eleven) of
// seven weekday slots, each holding the button of the shop that works that
// day (a shop's n-th slot is its day n; shop 13 is the upgrades screen). It
// circles the day reached, moves its marker there, gives won days their
// stars, announces newly opened shops (and the blitz mode on page 7, slot
// 2) and starts a day by sending "EnterShop" + shop + "_" + day, hiding
// itself at once. The canvas asks it to advance the record after every
// shop day. The marker's position belongs to the calendar, not the record.
// The steps are the shared calendar's; this dialog lends them its sprites.
//
// Layout: the dialog's 138 data numbers (see CalendarPlan).
class Calendar : public larder_shared::CalendarDialog<DialogLayer> {
public:
    class CalendarClass : public lang::ClassOf<Calendar> {
    public:
        CalendarClass() : ClassOf("Calendar") {}
    };

    Calendar();

    void setNameTable(lang::Object* table) override;
    void setVisible(bool flag) override;
    int32_t mousePressed(Event* e) override;
    int32_t dialogAction(const lang::String& pending) override;

    void setRecord(ProgressRecord* progress);
    // Which of "play_button" and "replaybtn" the day reached offers: the
    // last calendar day, once won, is only replayed.
    const char* reachedDayButton() const;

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
};

} // namespace larder
