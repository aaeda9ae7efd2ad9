// The calendar on a small shop table: the marker, stars, progress across
// pages, shop openings and what a press on a day does.
#include "games/larder2/tests/GameFixture.h"
#include "oldengine/sprite/AnimateSprite.h"
#include "oldengine/sprite/NewFontSprite.h"

namespace {

using larder2::ProgressRecord;

// The tests follow one pattern: load(), then edit record(), then show(). The edits go straight
// into the canvas's own record, which refresh() is then handed. Record arrays are indexed from
// zero while shops and days count from one, so shop 11's third day is bestServed[10][2].
class CalendarTest : public larder2_test::GameFixture {
protected:
    ProgressRecord& record() { return canvas->record(); }

    // Shows the calendar on the record and lets its marker settle.
    void show()
    {
        // Forty steps outlast the 25 that a pending opening waits, so after show() such a shop is
        // already open and its dialog up. A test that looks at the wait itself has to call
        // refresh() and setVisible() on its own.
        calendar->refresh(&record());
        calendar->setVisible(true);
        steps(40);
    }

    sprite::SpriteBase* child(const char* name) { return calendar->sprite(name); }
};

TEST_F(CalendarTest, ANewProfileCirclesPage1Slot0AndOffersPlay)
{
    load();
    show();
    EXPECT_EQ(calendar->page, 1);
    EXPECT_EQ(calendar->selectedSlot, 0);
    EXPECT_EQ(record().markerSlot, 0);
    ASSERT_NE(child("marker_circle"), nullptr);
    EXPECT_TRUE(child("marker_circle")->isVisible());
    EXPECT_EQ(child("marker_circle")->alphaBalance(), 128);
    EXPECT_TRUE(child("play_button")->isVisible());
    EXPECT_TRUE(enabled(child("play_button")));
    EXPECT_FALSE(child("replaybtn")->isVisible());
    EXPECT_TRUE(enabled(calendar->dayButtons[0]));
    // Shop 1 is not open yet: no button shows for it.
    EXPECT_FALSE(calendar->dayButtons[1]->isVisible());
}

TEST_F(CalendarTest, BestServedGivesStarsFromTen)
{
    load();
    // Each pair is a best count and the star frame expected, -1 for no star at all. The edges are
    // 10, 13 and 15: 9 gives none, 12 still frame 0, 14 still frame 1, and 20 stays on frame 2,
    // the last of the three cells.
    for (const auto& [best, frame] : {std::pair{9, -1}, {10, 0}, {12, 0}, {13, 1}, {14, 1}, {15, 2}, {20, 2}}) {
        SCOPED_TRACE(best);
        record().bestServed[10][0] = int16_t(best);
        record().slotReached = 2;
        // With slot 2 reached, shop 1's opening at slot 0 has passed. Marking it open keeps its
        // announcement out of this test.
        record().shopOpen[0] = 1;
        show();
        auto* star = dynamic_cast<sprite::AnimateSprite*>(calendar->stars[0]);
        if (frame < 0) {
            EXPECT_EQ(star, nullptr);
        } else {
            ASSERT_NE(star, nullptr);
            EXPECT_EQ(star->currentFrame, frame);
        }
    }
}

TEST_F(CalendarTest, AWinOnAPagesLastShopMovesToTheNextPageAndALossDoesNot)
{
    load();
    record().pageReached = 1;
    record().slotReached = 6;
    record().shopOpen[0] = 1;
    show();
    // Page 1 has shop 11 at slots 0, 2 and 6, so slot 6 is its third day. Nine served is one short
    // of a win and leaves the progress alone; ten moves it from page 1 slot 6 to page 2 slot 0.
    record().bestServed[10][2] = 9; // shop 11's third day
    calendar->advanceProgress(11, 3);
    EXPECT_EQ(record().slotReached, 6);
    record().bestServed[10][2] = 10;
    calendar->advanceProgress(11, 3);
    EXPECT_EQ(record().pageReached, 2);
    EXPECT_EQ(record().slotReached, 0);
    // Shop 11 works no later day: it is finished.
    EXPECT_EQ(record().shopFinished[10], 1);
    // Shop 1 still has a day on page 2, so it is not finished.
    EXPECT_EQ(record().shopFinished[0], 0);
}

TEST_F(CalendarTest, APassedOpeningIsAnnouncedASecondLater)
{
    load();
    record().slotReached = 1; // past shop 1's opening at slot 0
    calendar->refresh(&record());
    calendar->setVisible(true);
    EXPECT_EQ(calendar->pendingUnlock, 1);
    // The announcement comes on the 25th step: after 24 the record still has the shop closed, and
    // one more step opens it and shows the dialog.
    steps(24);
    EXPECT_EQ(record().shopOpen[0], 0);
    steps(1);
    EXPECT_EQ(record().shopOpen[0], 1);
    auto* unlock = static_cast<sprite::DialogSprite*>(canvas->sprite("ShopUnlockDlg"));
    EXPECT_TRUE(unlock->isVisible());
    EXPECT_STREQ(static_cast<sprite::NewFontSprite*>(unlock->sprite("SUText"))->getText().c_str(), "Shop one");
    // Continue: the button fades in and the marker moves on.
    calendar->dialogAction("SUContinue");
    EXPECT_FALSE(canvas->sprite("ShopUnlockDlg")->isVisible());
    EXPECT_EQ(calendar->pendingUnlock, -1);
    steps(60);
    EXPECT_EQ(record().markerSlot, 1);
    EXPECT_TRUE(enabled(calendar->dayButtons[1]));
}

TEST_F(CalendarTest, OpeningShop14AlsoOpensAndAnnouncesShop12)
{
    load();
    record().pageReached = 2;
    record().slotReached = 1;
    record().markerPage = 1;
    record().markerSlot = 6;
    // Shop 1 is marked open so that shop 14, whose opening at page 1 slot 6 has passed, is the one
    // left to announce. Shop 12's own opening lies on page 99, so it can open here only along with
    // shop 14.
    record().shopOpen[0] = 1;
    show();
    EXPECT_EQ(record().shopOpen[13], 1);
    EXPECT_EQ(record().shopOpen[11], 1);
    auto* unlock = static_cast<sprite::DialogSprite*>(canvas->sprite("ShopUnlockDlg"));
    EXPECT_STREQ(static_cast<sprite::NewFontSprite*>(unlock->sprite("SUText"))->getText().c_str(), "Shop twelve");
    EXPECT_EQ(static_cast<sprite::AnimateSprite*>(unlock->sprite("ShopIcon"))->currentFrame, 3); // the last cell
}

TEST_F(CalendarTest, APageIsCutToTheLastPageAndTheLastPageReached)
{
    load();
    record().pageReached = 2;
    show();
    // Two limits apply, and the lower one wins: 12 is cut to 2 while page 2 is the furthest
    // reached, and to 11, the last page, once the record allows it. The second call needs no
    // refresh() in between.
    calendar->setPage(12);
    EXPECT_EQ(calendar->page, 2);
    EXPECT_FALSE(enabled(child("arrow_right")));
    EXPECT_TRUE(enabled(child("arrow_left")));
    record().pageReached = 11;
    calendar->setPage(12);
    EXPECT_EQ(calendar->page, 11);
}

TEST_F(CalendarTest, TheSelectedDayEntersAndAnotherOnlySelects)
{
    load();
    record().slotReached = 2;
    record().markerSlot = 2;
    record().shopOpen[0] = 1;
    show();
    ASSERT_EQ(calendar->selectedSlot, 2);
    const int32_t screen = canvas->screen;
    // Slot 0 is shop 11's first day. The first click moves the selection there from slot 2, and
    // only the second, on the day now selected, starts it.
    click(calendar, "buttonshop11_1");
    EXPECT_EQ(calendar->selectedSlot, 0);
    EXPECT_EQ(canvas->screen, screen); // no day started
    click(calendar, "buttonshop11_1");
    EXPECT_EQ(canvas->shop, 11);
    EXPECT_EQ(canvas->day, 1);
    EXPECT_EQ(canvas->screen, larder2::Larder2Canvas::shopDay);
    EXPECT_TRUE(canvas->sprite("Shop11")->isVisible());
}

TEST_F(CalendarTest, TheLastDayOnceWonIsOnlyReplayed)
{
    load();
    record().pageReached = 11;
    record().slotReached = 6;
    record().markerPage = 11;
    record().markerSlot = 6;
    record().shopOpen[11] = 1;
    show();
    EXPECT_TRUE(child("play_button")->isVisible());
    // Shop 12 stands at page 2 slot 2 and page 11 slot 6, which makes the calendar's last slot its
    // second day. The second show() is needed for the buttons to follow the changed record.
    record().bestServed[11][1] = 10; // shop 12's second day
    show();
    EXPECT_TRUE(child("replaybtn")->isVisible());
    EXPECT_FALSE(child("play_button")->isVisible());
}

} // namespace
