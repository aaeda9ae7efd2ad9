/*
 * Builds a playable canvas out of text manifests and generated pictures, then lets a test drive it
 * by hand. load() comes first: it opens the user, fills the archive, sets up and loads the canvas
 * and finds the calendar in it. After that steps() advances the logic and click() sends a press
 * and a release through the canvas's own mouse handling, while the recording canvas logs sounds
 * and commands before passing them on. The default tables and the manifests are shared by the
 * suites, so a changed slot, cell count or sprite name can break tests in several files.
 */
#pragma once
// Larder2's canvas on a small manifest in an archive, without a window or
// its threads: the test takes the logic steps itself. The calendar's shop
// table is the test's own.
#include "games/larder2/Calendar.h"
#include "games/larder2/Larder2Canvas.h"
#include "oldengine/lang/ObjectLock.h"
#include "oldengine/sprite/ButtonMixin.h"
#include "oldengine/sprite/User.h"
#include "oldengine/window/Event.h"
#include "testing/ArchiveFixture.h"
#include "testing/ImageFiles.h"
#include "testing/MessageBoxRecorder.h"
#include "testing/TempHome.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace larder2_test {

// Records the sounds it plays and loops and the commands it handles.
class RecordingCanvas : public larder2::Larder2Canvas {
public:
    // The index is noted before the base class acts, so the log also holds calls made while the
    // base runs, in the order they started. The other overrides keep the same order.
    void playSound(int32_t index) override
    {
        sounds.push_back(index);
        Larder2Canvas::playSound(index);
    }
    void loopSound(int32_t index) override
    {
        loops.push_back(index);
        Larder2Canvas::loopSound(index);
    }
    void stopSound(int32_t index) override
    {
        stops.push_back(index);
        Larder2Canvas::stopSound(index);
    }
    // The command is logged with its spelling as sent, whether or not the base class knows it.
    // Commands raised while handling one follow it in the list.
    void handleAction(lang::Object* sender, const lang::String& command) override
    {
        commands.push_back(command.c_str());
        Larder2Canvas::handleAction(sender, command);
    }
    // Looks only at playSound() calls since the list was last cleared; looped sounds are kept in
    // loops and do not count.
    bool played(int32_t index) const
    {
        for (int32_t s : sounds)
            if (s == index)
                return true;
        return false;
    }

    std::vector<int32_t> sounds;
    std::vector<int32_t> loops;
    std::vector<int32_t> stops;
    std::vector<std::string> commands;
};

// Pages 1-11 of seven slots each.
using ShopTable = std::array<std::array<int32_t, 7>, 11>;

// The numbers have no keys, so their order is the format: two runs of seven x y pairs, seven
// zeros, the 77 shop numbers page by page, then a page and a slot for each of the 14 shops. A
// number added or left out shifts everything after it.
inline std::string calendarManifest(const ShopTable& pages, const std::array<std::array<int32_t, 2>, 14>& openings)
{
    std::string data = "<data>";
    // Slots lie 100 apart on one row: slot 0 at x 60, slot 6 at x 660.
    for (int32_t slot = 0; slot < 7; ++slot)
        data += " " + std::to_string(60 + slot * 100) + " 300";
    for (int32_t slot = 0; slot < 7; ++slot)
        data += " " + std::to_string(60 + slot * 100) + " 300";
    data += " 0 0 0 0 0 0 0";
    for (const auto& page : pages)
        for (int32_t shop : page)
            data += " " + std::to_string(shop);
    // Openings go in shop order, entry 0 for shop 1. Pages count from one and slots from zero, so
    // "1 6" is the last slot of the first page.
    for (const auto& opening : openings)
        data += " " + std::to_string(opening[0]) + " " + std::to_string(opening[1]);
    std::string sprites = "\n<sprites>\n";
    for (int32_t s = 1; s <= 14; ++s)
        sprites += "  buttonshop" + std::to_string(s) + " RectButtonSprite 0 0 80 80 1\n";
    // The stars use a sheet of three cells, one for each star frame the tests expect; the other
    // animated sprites share the four-cell sheet.
    sprites += R"(  CalendarTabs AnimateSprite "cells.png" 0 0 4 1 0
  stars AnimateSprite "three.png" 0 0 3 1 0
  marker_circle AnimateSprite "cells.png" 0 0 4 1 0
  marker_loop AnimateSprite "cells.png" 0 0 4 1 0
  marker_idle AnimateSprite "cells.png" 60 240 4 1 0
  marker_hop AnimateSprite "cells.png" 60 240 4 1 0
  notes_itemNumbers AnimateSprite "cells.png" 0 500 4 1 0
  ItemsFound AnimateSprite "cells.png" 40 500 4 1 0
  arrow_left RectButtonSprite 10 100 40 40 1
  arrow_right RectButtonSprite 750 100 40 40 1
  play_button RectButtonSprite 600 500 80 40 1
  replaybtn RectButtonSprite 600 500 80 40 1
  upgradebtn RectButtonSprite 600 500 80 40 1
  menu_button RectButtonSprite 100 550 80 40 1
<end>)";
    return data + sprites;
}

// Slot 0: shop 11 day 1 ... as a new profile meets them.
inline ShopTable defaultPages()
{
    // The braces zero the whole table, so pages 3 to 10 stay without shops.
    ShopTable pages{};
    // A shop's day is how many times it has appeared so far: shop 11 at slots 0, 2 and 6 has days
    // 1, 2 and 3. Moving an entry renumbers the days that tests name.
    pages[0] = {11, 1, 11, 13, 1, 0, 11};
    pages[1] = {1, 14, 12, 0, 0, 0, 0};
    // Shop 12's second day sits in the very last slot, which the replay test relies on.
    pages[10] = {0, 0, 0, 0, 0, 0, 12};
    return pages;
}

// Shop 1 opens at page 1 slot 0, shop 14 at page 1 slot 6; the rest
// never (off the pages) unless a test says otherwise.
inline std::array<std::array<int32_t, 2>, 14> defaultOpenings()
{
    std::array<std::array<int32_t, 2>, 14> openings{};
    // Page 99 is past the eleven pages, so progress never reaches it. Shop 12 keeps this value and
    // has no opening of its own.
    for (auto& o : openings)
        o = {99, 0};
    openings[0] = {1, 0};
    openings[10] = {1, 0};
    openings[12] = {1, 0};
    openings[13] = {1, 6};
    return openings;
}

class GameFixture : public ::testing::Test {
protected:
    // Left empty so that a test can prepare the user before load(), for example by storing a
    // record that cannot be read. A suite with no such need calls load() from its own SetUp().
    void SetUp() override {}

    void load(const ShopTable& pages = defaultPages(),
              const std::array<std::array<int32_t, 2>, 14>& openings = defaultOpenings())
    {
        // The user must be open and hold the name before the canvas loads.
        user->open("Larder2");
        // A returning player: no name prompt over the screens.
        user->setString("MRUHSNAME", "Ann");
        const std::vector<uint32_t> pixels(40 * 10, 0xFF2060C0u);
        // Entry names match the "+name" references in the manifests. The two shop texts are given
        // one more than their letters, 9 for the eight of "Shop one", so the closing zero byte is
        // stored as well. The pictures are 40 by 10 and 30 by 10, giving four and three cells of
        // ten pixels.
        archive.open({{"datfile", kManifest},
                      {"calendar.txt", calendarManifest(pages, openings)},
                      {"shop.txt", kShop},
                      {"unlock.txt", kUnlock},
                      {"menu.txt", kMenu},
                      {"prompt.txt", kPrompt},
                      {"list.txt", kList},
                      {"blitz.txt", kBlitz},
                      {"times.txt", kTimes},
                      {"SUText1", std::string("Shop one", 9)},
                      {"SUText12", std::string("Shop twelve", 12)},
                      {"cells.png", testing_support::makePng(40, 10, pixels)},
                      {"three.png", testing_support::makePng(30, 10, std::vector<uint32_t>(300, 0xFF2060C0u))}});
        canvas->setup(folder.path().string().c_str(), user, "+datfile", -1);
        // A failed ASSERT here returns from load() only, and the calling test goes on, with
        // calendar still null.
        ASSERT_TRUE(canvas->load());
        calendar = dynamic_cast<larder2::Calendar*>(canvas->sprite("Calendar"));
        ASSERT_NE(calendar, nullptr);
    }
    void TearDown() override
    {
        // The canvas was given the user in setup(), so it goes first, while the fixture's own
        // reference still keeps the user alive.
        canvas->release();
        user->release();
    }

    void steps(int32_t n)
    {
        for (int32_t i = 0; i < n; ++i)
            canvas->nextFrame();
    }

    // A press and a release at a dialog's child, as the canvas routes them.
    void click(sprite::DialogSprite* d, const char* childName)
    {
        // The child's position counts from the dialog's corner, so both offsets are added to reach
        // the middle of the child on the canvas. With the dialog at 0, a button 80 wide whose left
        // is 60 is hit at x 100.
        sprite::SpriteBase* c = d->sprite(childName);
        ASSERT_NE(c, nullptr) << childName;
        for (int32_t id : {window::Event::mousePressed, window::Event::mouseReleased}) {
            window::Event e(d, d, id);
            e.x = d->left() + c->left() + c->width() / 2;
            e.y = d->top() + c->top() + c->height() / 2;
            e.count = 1;
            // Both are fresh for each event, so a command from the press cannot be handled again
            // on the release.
            lang::Object* sender = nullptr;
            lang::String command;
            const bool act = id == window::Event::mousePressed ? canvas->mousePressed(&e, sender, command)
                                                               : canvas->mouseReleased(&e, sender, command);
            if (act)
                canvas->handleAction(sender, command);
            // The canvas hands the sender over through the reference, and it is released after
            // each event, whether or not a command followed.
            lang::release(sender);
        }
    }

    // A missing sprite, or one that is no button, counts as not enabled, so a false result alone
    // does not prove that the button exists. Visibility is not looked at.
    static bool enabled(sprite::SpriteBase* button)
    {
        sprite::ButtonMixin* b = button ? sprite::ButtonMixin::of(button) : nullptr;
        return b && b->state != sprite::ButtonMixin::disabled;
    }

    // Three shops share one layout. There is deliberately little else: the canvas tests count on
    // Shop7 being absent when they enter its blitz game.
    static constexpr const char* kManifest = R"(<sprites>
  MainMenuDlg MainMenu:+menu.txt 0 0 800 600 0 0
  Calendar Calendar:+calendar.txt 0 0 800 600 1 0
  Shop3 Larder2Shop:+shop.txt 0 0 800 600 1 0
  Shop11 Larder2Shop:+shop.txt 0 0 800 600 1 0
  Shop12 Larder2Shop:+shop.txt 0 0 800 600 1 0
  UpgradeMyShop UpgradeMyShop 0 0 800 600 1 0
  BlitzMode BlitzMenu:+blitz.txt 0 0 800 600 1 0
  ShopUnlockDlg DialogSprite:+unlock.txt 0 0 800 600 1 0
  ProfileList ProfileList:+list.txt 190 80 420 440 1 0
  ProfilePrompt ProfileInputPrompt:+prompt.txt 190 180 420 240 1 0
<end>)";
    static constexpr const char* kShop = R"(<sprites>
  label NewFontSprite 400 100 1
  MMCalendar RectButtonSprite 400 500 80 40 1
  pauseScreen RectButtonSprite 400 300 80 40 1
<end>)";
    // ShopIcon has four cells, so 3 is its highest frame, the one expected when shop 12 is
    // announced.
    static constexpr const char* kUnlock = R"(<sprites>
  SUText NewFontSprite 400 100 1
  ShopIcon AnimateSprite "cells.png" 0 0 4 1 0
  blitzmodetitle RectButtonSprite 400 200 80 40 1
  SUContinue RectButtonSprite 400 500 80 40 1
<end>)";
    static constexpr const char* kMenu = R"(<sprites>
  welcomemessage NewFontSprite 400 100 1
  big_cloud AnimateSprite "cells.png" 0 0 4 1 0
  little_cloud AnimateSprite "cells.png" 0 0 4 1 0
  rattle AnimateSprite "cells.png" 0 0 4 1 0
  burst1 AnimateSprite "cells.png" 0 0 4 1 0
  burst2 AnimateSprite "cells.png" 0 0 4 1 0
  buttonstartNEW RectButtonSprite 400 250 100 40 1
  bBlitz RectButtonSprite 400 300 100 40 1
<end>)";
    static constexpr const char* kPrompt = R"(<sprites>
  name NewFontSprite 210 100 1
  bsubmitprofile RectButtonSprite 110 190 80 30 1
  bcanceladdprofile RectButtonSprite 310 190 80 30 1
<end>)";
    static constexpr const char* kBlitz = R"(<sprites>
  BlitzTimes BlitzTimes:+times.txt 0 0 800 600 1 0
<end>)";
    // The four numbers: the first row's y, the three columns' x.
    static constexpr const char* kTimes = R"(<data> 100 40 200 600
<sprites>
  blitzshop3 RectButtonSprite 60 110 80 30 1
  blitzshop11 RectButtonSprite 60 142 80 30 1
  btn_timeLocal RectButtonSprite 300 500 80 30 1
  btn_timeGlobal RectButtonSprite 400 500 80 30 1
<end>)";
    static constexpr const char* kList = R"(<data> 100 190 190 190
<sprites>
  bprofilename1 RectButtonSprite 0 0 300 40 1
  message NewFontSprite 0 0 1
  accept RectButtonSprite 80 420 60 20 1
  new RectButtonSprite 210 420 60 20 1
  delete RectButtonSprite 340 420 60 20 1
<end>)";

    // Members are built in this order, so the temporary home and folder exist before the user and
    // the canvas are created.
    testing_support::TempHome home;
    testing_support::TempFolder folder;
    lang_test::ArchiveFixture archive;
    testing_support::MessageBoxRecorder boxes;
    // User and canvas are counted objects held by plain pointers: each starts with the fixture's
    // reference, which TearDown() gives back.
    sprite::User* user = new sprite::User;
    RecordingCanvas* canvas = new RecordingCanvas;
    // Set by load() and not released by the fixture; it is of no use once the canvas is gone.
    larder2::Calendar* calendar = nullptr;
};

} // namespace larder2_test
