// The calendar sheet both games' calendars draw from: turning pages, how a
// page settles (announcement, blitz notice or selection), how the marker
// moves in each game, presses and the announced shop.
#include "games/larder_shared/rules/CalendarSheet.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using larder_shared::CalendarSheet;
using Look = CalendarSheet::Look;
using Then = CalendarSheet::Then;
using Act = CalendarSheet::Act;
using Next = CalendarSheet::Next;

// Larder's record: twelve open flags, the marker kept by the sheet.
struct LarderRecord {
    static constexpr int kDays = 6;
    int16_t pageReached = 1;
    int16_t slotReached = 0;
    int16_t bestServed[12][kDays] = {};
    uint8_t shopOpen[12] = {1};
    uint8_t shopFinished[12] = {};
};

// Larder2's: fourteen open flags and a stored marker.
struct Larder2Record {
    static constexpr int kDays = 5;
    int16_t pageReached = 1;
    int16_t slotReached = 0;
    int16_t bestServed[12][kDays] = {};
    uint8_t shopOpen[14] = {1};
    uint8_t shopFinished[12] = {};
    int16_t markerPage = 1;
    int16_t markerSlot = 0;
};

// Page 1: shops 1, 1, 2, 2, the upgrades screen, 3 and a free slot; every
// later page shop 4 throughout. Shop 2 opens at page 1 slot 2, shop 3 at
// slot 5, the rest at page 2.
std::vector<int32_t> numbers(int32_t shopKinds)
{
    std::vector<int32_t> n;
    for (int32_t i = 0; i < 7; ++i)
        n.insert(n.end(), {100 * i, 50});
    for (int32_t i = 0; i < 7; ++i)
        n.insert(n.end(), {100 * i + 5, 60});
    n.insert(n.end(), 7, 0);
    n.insert(n.end(), {1, 1, 2, 2, 13, 3, 0});
    n.insert(n.end(), 10 * 7, 4);
    for (int32_t s = 1; s <= shopKinds; ++s)
        n.insert(n.end(), {s == 1 ? 1 : s == 2 ? 1 : s == 3 ? 1 : 2, s == 2 ? 2 : s == 3 ? 5 : 0});
    return n;
}

void readPlan(CalendarSheet& sheet)
{
    const std::vector<int32_t> n = numbers(sheet.game().shopKinds);
    ASSERT_TRUE(sheet.plan.read(n.data(), int32_t(n.size()), sheet.game().gameName));
}

// Lays out a page as a calendar does and settles it.
Next showPage(CalendarSheet& sheet, int32_t page)
{
    sheet.turnTo(page);
    CalendarSheet::DaySlot slots[CalendarSheet::kSlots];
    for (int32_t slot = 0; slot < CalendarSheet::kSlots; ++slot)
        slots[slot] = sheet.daySlot(slot);
    return sheet.settle(slots);
}

TEST(CalendarSheet, PagesTurnOnlyUpToThePageReached)
{
    CalendarSheet sheet(larder_shared::kLarderCalendar);
    readPlan(sheet);
    LarderRecord record;
    record.pageReached = 3;
    sheet.attach(larder_shared::calendarStandingOf(record), nullptr, nullptr);
    struct Case {
        int32_t asked, page;
        bool left, right;
    };
    for (const Case& c : {Case{0, 1, false, true}, Case{2, 2, true, true}, Case{3, 3, true, false},
                          Case{9, 3, true, false}, Case{40, 3, true, false}}) {
        const CalendarSheet::Arrows arrows = sheet.turnTo(c.asked);
        EXPECT_EQ(sheet.page, c.page) << c.asked;
        EXPECT_EQ(arrows.left, c.left) << c.asked;
        EXPECT_EQ(arrows.right, c.right) << c.asked;
    }
}

TEST(CalendarSheet, TheMarkerMovesAsEachGameMovesIt)
{
    struct Case {
        const larder_shared::CalendarGame* game;
        int32_t markerSlot, slot;
        bool animate;
        Then then;
        int32_t start;
        bool hopShows;
    };
    const Case cases[] = {
        // Larder hops to any slot from where the marker stands.
        {&larder_shared::kLarderCalendar, 0, 2, true, Then::glide, 0, true},
        {&larder_shared::kLarderCalendar, 2, 2, true, Then::circle, 2, true},
        // Larder2 hops only onto the day reached (slot 3 here).
        {&larder_shared::kLarder2Calendar, 0, 2, true, Then::finish, 0, true},
        {&larder_shared::kLarder2Calendar, 0, 3, true, Then::glide, 0, true},
        {&larder_shared::kLarder2Calendar, 3, 3, true, Then::circle, 3, true},
        // Without animation the marker stands on the slot at once.
        {&larder_shared::kLarderCalendar, 0, 2, false, Then::finish, 2, false},
        {&larder_shared::kLarder2Calendar, 0, 5, false, Then::finish, 5, false},
        {&larder_shared::kLarderCalendar, 0, -1, true, Then::nothing, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.game->gameName << " marker " << c.markerSlot << " slot " << c.slot);
        CalendarSheet sheet(*c.game);
        readPlan(sheet);
        Larder2Record record;
        record.slotReached = 3;
        sheet.attach(larder_shared::calendarStandingOf(record), &record.markerPage, &record.markerSlot);
        record.markerSlot = int16_t(c.markerSlot);
        sheet.turnTo(1);
        const CalendarSheet::Selection s = sheet.select(c.slot, c.animate);
        EXPECT_EQ(s.then, c.then);
        EXPECT_EQ(s.startSlot, c.start);
        EXPECT_EQ(s.hopShows, c.hopShows);
        if (c.slot >= 0) {
            CalendarSheet::Circle circle;
            ASSERT_TRUE(sheet.finish(circle));
            EXPECT_EQ(record.markerSlot, c.slot);
            EXPECT_EQ(circle.slot, 3);
            EXPECT_EQ(circle.alpha, c.slot == 3 ? 128 : 48);
        }
    }
}

TEST(CalendarSheet, APageSettlesOnItsAnnouncementTheBlitzNoticeOrASelection)
{
    // Shop 2 opened between the marker (page 1 slot 0) and the day reached.
    for (const larder_shared::CalendarGame* game :
         {&larder_shared::kLarderCalendar, &larder_shared::kLarder2Calendar}) {
        SCOPED_TRACE(game->gameName);
        CalendarSheet sheet(*game);
        readPlan(sheet);
        LarderRecord record;
        record.slotReached = 3;
        sheet.attach(larder_shared::calendarStandingOf(record), nullptr, nullptr);
        EXPECT_EQ(showPage(sheet, 1), Next::unlock);
        EXPECT_EQ(sheet.pendingUnlock, 2);
        EXPECT_EQ(sheet.daySlot(2).look, Look::unlocking);
        EXPECT_EQ(sheet.selectedSlot, 3);
        EXPECT_EQ(sheet.openPending(), 2);
        EXPECT_EQ(record.shopOpen[1], 1);
        EXPECT_EQ(sheet.takeUnlockSlot(), 2);
        EXPECT_EQ(sheet.pendingUnlock, -1);
        // Announced: the page now selects the day reached.
        EXPECT_EQ(showPage(sheet, 1), Next::select);
        EXPECT_EQ(sheet.daySlot(2).look, Look::shown);
        EXPECT_EQ(sheet.daySlot(5).look, Look::hidden);
    }
    // Page 7 slot 2 reached: Larder announces the blitz mode on each
    // showing, Larder2 selects.
    for (const auto& [game, next] : {std::pair{&larder_shared::kLarderCalendar, Next::blitzNotice},
                                     std::pair{&larder_shared::kLarder2Calendar, Next::select}}) {
        CalendarSheet sheet(*game);
        readPlan(sheet);
        LarderRecord record;
        record.pageReached = 7;
        record.slotReached = 2;
        record.shopOpen[1] = record.shopOpen[2] = record.shopOpen[3] = 1;
        sheet.attach(larder_shared::calendarStandingOf(record), nullptr, nullptr);
        sheet.ownMarkerPage = 7;
        EXPECT_EQ(showPage(sheet, 7), next) << game->gameName;
        EXPECT_EQ(showPage(sheet, 7), next) << game->gameName;
        EXPECT_EQ(showPage(sheet, 6), Next::select) << game->gameName;
    }
}

TEST(CalendarSheet, AnEarlierPageSelectsItsFirstUsableDayAndAnimatesAsTheGameSays)
{
    // Larder animates once the marker stands on the page; Larder2 hops
    // only onto the day reached, which is on another page.
    for (const auto& [game, second] : {std::pair{&larder_shared::kLarderCalendar, Then::glide},
                                       std::pair{&larder_shared::kLarder2Calendar, Then::finish}}) {
        SCOPED_TRACE(game->gameName);
        CalendarSheet sheet(*game);
        readPlan(sheet);
        LarderRecord record;
        record.pageReached = 2;
        record.slotReached = 4;
        sheet.attach(larder_shared::calendarStandingOf(record), nullptr, nullptr);
        sheet.ownMarkerPage = 2;
        sheet.ownMarkerSlot = 4;
        // Shops 2 and 3 are closed but no longer due from the marker on.
        EXPECT_EQ(showPage(sheet, 1), Next::select);
        EXPECT_EQ(sheet.selectedSlot, 0);
        EXPECT_EQ(sheet.selectOnPage().then, Then::finish);
        EXPECT_EQ(sheet.ownMarkerPage, 1);
        EXPECT_EQ(sheet.selectOnPage().then, second);
    }
}

TEST(CalendarSheet, PressesActOnlyWhileTheCalendarIsIdle)
{
    struct Case {
        const char* armed;
        int32_t pressedSlot;
        bool selectedEnabled;
        int32_t pending, markerSlot;
        Act act;
        int32_t sound;
    };
    const Case cases[] = {
        {"play_button", -1, true, -1, 1, Act::enter, 44},
        {"REPLAYBTN", -1, true, -1, 1, Act::enter, 44},
        {"play_button", -1, false, -1, 1, Act::none, -1},
        {"buttonshop1_2", 1, true, -1, 1, Act::enter, 44},
        {"buttonshop1_1", 0, true, -1, 1, Act::select, 44},
        {"buttonshop1_2", 1, false, -1, 1, Act::none, 44},
        {"buttonshop9_1", -1, true, -1, 1, Act::none, 44},
        {"arrow_left", -1, true, -1, 1, Act::turnLeft, 41},
        {"arrow_right", -1, true, -1, 1, Act::turnRight, 42},
        {"menu_button", -1, true, -1, 1, Act::none, -1},
        // An announcement pending, or the marker still moving.
        {"play_button", -1, true, 2, 1, Act::none, -1},
        {"arrow_left", -1, true, -1, 0, Act::none, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.armed);
        CalendarSheet sheet(larder_shared::kLarderCalendar);
        readPlan(sheet);
        LarderRecord record;
        record.slotReached = 1;
        sheet.attach(larder_shared::calendarStandingOf(record), nullptr, nullptr);
        sheet.turnTo(1);
        sheet.selectedSlot = 1;
        sheet.ownMarkerSlot = int16_t(c.markerSlot);
        sheet.pendingUnlock = c.pending;
        const CalendarSheet::Press p = sheet.press(c.armed, c.pressedSlot, c.selectedEnabled);
        EXPECT_EQ(p.act, c.act);
        EXPECT_EQ(p.sound, c.sound);
        if (c.act == Act::turnLeft || c.act == Act::turnRight) {
            EXPECT_EQ(sheet.selectedSlot, 0);
            EXPECT_EQ(sheet.ownMarkerSlot, 0);
        }
    }
    CalendarSheet sheet(larder_shared::kLarderCalendar);
    readPlan(sheet);
    LarderRecord record;
    sheet.attach(larder_shared::calendarStandingOf(record), nullptr, nullptr);
    sheet.turnTo(1);
    sheet.selectedSlot = 1;
    EXPECT_STREQ(sheet.enterCommand().c_str(), "EnterShop1_2");
    sheet.selectedSlot = 4;
    EXPECT_STREQ(sheet.enterCommand().c_str(), "EnterShop13_1");
}

TEST(CalendarSheet, ShopTwelveInUpgradeModeOpensWithShopTwelve)
{
    CalendarSheet sheet(larder_shared::kLarder2Calendar);
    readPlan(sheet);
    Larder2Record record;
    sheet.attach(larder_shared::calendarStandingOf(record), &record.markerPage, &record.markerSlot);
    sheet.pendingUnlock = 14;
    EXPECT_EQ(sheet.openPending(), 12);
    EXPECT_EQ(record.shopOpen[13], 1);
    EXPECT_EQ(record.shopOpen[11], 1);
    sheet.pendingUnlock = -1;
    EXPECT_EQ(sheet.openPending(), 0);

    // Larder has no flag for its upgrades screen, which is always open.
    CalendarSheet larder(larder_shared::kLarderCalendar);
    readPlan(larder);
    LarderRecord larderRecord;
    larder.attach(larder_shared::calendarStandingOf(larderRecord), nullptr, nullptr);
    larder.pendingUnlock = 13;
    EXPECT_EQ(larder.openPending(), 0);
}

} // namespace
