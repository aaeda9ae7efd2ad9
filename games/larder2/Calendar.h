#pragma once
#include "games/larder_shared/rules/CalendarPlan.h"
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
class Calendar : public sprite::DialogSprite {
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

    // The shop of a slot (0 none), and its day number: the slots holding
    // that shop from page 1 slot 0 up to this one.
    int32_t shopAt(int32_t onPage, int32_t slot) const;
    int32_t dayNumber(int32_t onPage, int32_t slot) const;

    ProgressRecord* record = nullptr;
    int32_t page = 1;
    int32_t selectedSlot = 0;
    int32_t pendingUnlock = -1;
    sprite::SpriteBase* dayButtons[kSlots] = {};
    sprite::SpriteBase* stars[kSlots] = {};
    larder_shared::CalendarPlan plan{kShopKinds};
    int32_t markerDx = 0;
    int32_t markerDy = 0;

private:
    larder_shared::CalendarStanding standing() const;
    bool isReached(int32_t onPage, int32_t slot) const;
    void clearPage();
    void placeDayButton(int32_t slot, int32_t shop, sprite::SpriteBase*& below);
    void showUnlock();
    void setSelectedDay();
    void hopMarker(int32_t toSlot, int32_t fromSlot);
    void drawCircle();
    void finishSelect();
    void showNotes(int32_t onPage, int32_t slot);
    void updateButtons(bool enable);
    void enableChild(const char* childName, bool on);
    void showChild(const char* childName, bool shown);
    void placeChild(const char* childName, int32_t px, int32_t py);
    void showFrame(const char* childName, int32_t frame);
    void schedule(int32_t count, const char* command, uint32_t flags);
    void playSound(int32_t index);

    // The release of this armed button sends the renamed command.
    lang::String m_renameFrom;
    lang::String m_renameTo;
};

} // namespace larder2
