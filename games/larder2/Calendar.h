#pragma once
#include "games/larder_shared/rules/CalendarSheet.h"
#include "oldengine/lang/String.h"
#include "oldengine/sprite/DialogSprite.h"

namespace larder2 {

class ProgressRecord;

// The calendar between shop days: one week page (of at most eleven) of
// seven weekday slots, each holding the button of the shop that works that
// day (a shop's n-th slot is its day n). It circles the day reached, moves
// its marker there, gives finished days their stars, announces newly opened
// shops and starts a day, a replay or the upgrades screen by sending
// "EnterShop" + shop + "_" + day. The canvas asks it to advance the record
// after every shop day; all progress lives in the record.
//
// Layout: the dialog's 140 data numbers: slot positions (x, y for slots
// 0-6), circle positions, the shop of every slot (12 rows of 7; row 0 is
// never shown; 0 none, 1-12 shops, 13 the upgrades screen, 14 shop 12 in
// upgrade mode) and each shop's opening point (page, slot for shops 1-14).
class Calendar : public sprite::DialogSprite, public larder_shared::CalendarSheet {
public:
    class CalendarClass : public lang::ClassOf<Calendar> {
    public:
        CalendarClass() : ClassOf("Calendar") {}
    };
    static constexpr int32_t kPages = larder_shared::CalendarPlan::kPages;
    static constexpr int32_t kSlots = larder_shared::CalendarPlan::kSlots;
    static constexpr int32_t kShopKinds = 14;

    Calendar();
    ~Calendar() override;
    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "Calendar"; }

    using DialogSprite::setNameTable;
    void setNameTable(sprite::DataLoader* loader) override;
    void setVisible(bool flag) override;
    int32_t mousePressed(window::Event* e) override;
    int32_t mouseReleased(window::Event* e) override;
    int32_t dialogAction(const lang::String& pending) override;
    void handleAction(lang::Object* sender, const lang::String& command) override;
    bool receive(window::Event* event) override;

    void refresh(ProgressRecord* progress);
    void setPage(int32_t newPage);
    void selectSlot(int32_t slot, bool animate);
    void advanceProgress(int32_t shop, int32_t day);

    ProgressRecord* record = nullptr;
    sprite::SpriteBase* dayButtons[kSlots] = {};
    sprite::SpriteBase* stars[kSlots] = {};

private:
    void clearPage();
    DaySlot placeDayButton(int32_t slot, sprite::SpriteBase*& below);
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

    // The release of this armed button sends the renamed command.
    lang::String m_renameFrom;
    lang::String m_renameTo;
};

} // namespace larder2
