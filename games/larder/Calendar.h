#pragma once
#include "games/larder/engine/DialogSprite.h"
#include "games/larder_shared/rules/CalendarSheet.h"

namespace larder {

class ProgressRecord;

// The calendar between shop days: one week page (of at most eleven) of
// seven weekday slots, each holding the button of the shop that works that
// day (a shop's n-th slot is its day n; shop 13 is the upgrades screen). It
// circles the day reached, moves its marker there, gives won days their
// stars, announces newly opened shops (and the blitz mode on page 7, slot
// 2) and starts a day by sending "EnterShop" + shop + "_" + day, hiding
// itself at once. The canvas asks it to advance the record after every
// shop day. The marker's position belongs to the calendar, not the record.
//
// Layout: the dialog's 138 data numbers (see CalendarPlan).
class Calendar : public DialogSprite, public larder_shared::CalendarSheet {
public:
    class CalendarClass : public lang::ClassOf<Calendar> {
    public:
        CalendarClass() : ClassOf("Calendar") {}
    };
    static constexpr int32_t kPages = larder_shared::CalendarPlan::kPages;
    static constexpr int32_t kSlots = larder_shared::CalendarPlan::kSlots;
    static constexpr int32_t kShopKinds = 13;

    Calendar();
    ~Calendar() override;
    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "Calendar"; }

    void setNameTable(lang::Object* table) override;
    void setVisible(bool flag) override;
    int32_t mousePressed(Event* e) override;
    int32_t dialogAction(const lang::String& pending) override;
    void handleAction(lang::Object* sender, const lang::String& command) override;
    bool receive(Event* event) override;

    void setRecord(ProgressRecord* progress);
    void setPage(int32_t newPage);
    void selectSlot(int32_t slot, bool animate);
    void advanceProgress(int32_t shop, int32_t day);
    // Which of "play_button" and "replaybtn" the day reached offers: the
    // last calendar day, once won, is only replayed.
    const char* reachedDayButton() const;

    ProgressRecord* record = nullptr;
    Sprite* dayButtons[kSlots] = {};
    Sprite* stars[kSlots] = {};

private:
    void clearPage();
    DaySlot placeDayButton(int32_t slot, Sprite*& below);
    void showBlitzNotice();
    void showUnlock();
    // Carries out a selection the sheet made.
    void moveMarker(const Selection& selection);
    void hopMarker(int32_t toSlot);
    void drawCircle();
    void finishSelect();
    void showNotes(const Notes& notes);
    void updateButtons(bool enable);
    void enableChild(const char* childName, bool on);
    void showChild(const char* childName, bool shown);
    void placeChild(const char* childName, Point at);
    void showFrame(const char* childName, int32_t frame);
    void schedule(int32_t count, const char* command, uint32_t flags);
    void playSound(int32_t index);
};

} // namespace larder
