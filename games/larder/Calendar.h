#pragma once
#include "games/larder/engine/DialogSprite.h"
#include "games/larder_shared/rules/CalendarScreen.h"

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
// The steps are the shared calendar's; this dialog lends them its sprites.
//
// Layout: the dialog's 138 data numbers (see CalendarPlan).
class Calendar : public DialogSprite, private larder_shared::CalendarSprites, public larder_shared::CalendarScreen {
public:
    class CalendarClass : public lang::ClassOf<Calendar> {
    public:
        CalendarClass() : ClassOf("Calendar") {}
    };
    using CalendarScreen::DaySlot;
    using CalendarScreen::Point;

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
    // Which of "play_button" and "replaybtn" the day reached offers: the
    // last calendar day, once won, is only replayed.
    const char* reachedDayButton() const;

    ProgressRecord* record = nullptr;
    Sprite* dayButtons[kSlots] = {};
    Sprite* stars[kSlots] = {};

private:
    void showChild(const char* childName, bool shown) override;
    void enableChild(const char* childName, bool on) override;
    void placeChild(const char* childName, Point at) override;
    void showFrame(const char* childName, int32_t frame) override;
    bool childAt(const char* childName, Point& at) override;
    bool moveChild(const char* childName, Point to, int32_t frames, const char* then) override;
    void tintChild(const char* childName, int32_t alpha) override;
    void clearPage() override;
    bool placeDayButton(int32_t slot, const DaySlot& day, Point at) override;
    void addStar(int32_t slot, Point at, int32_t frame) override;
    int32_t dayButtonSlot(const lang::String& name) override;
    bool dayButtonEnabled(int32_t slot) override;
    bool fadeInDayButton(int32_t slot, bool enabled) override;
    bool circleDayButton(int32_t slot, Point at) override;
    bool showNotice(int32_t shop, bool blitzTitle) override;
    void hideNotice() override;
    void schedule(int32_t count, const char* command, bool inSeconds) override;
    void playSound(int32_t index) override;

    // The day button placed last on the page: the next goes above it.
    Sprite* m_lastDayButton = nullptr;
};

} // namespace larder
