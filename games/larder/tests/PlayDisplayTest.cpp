// Plays Larder on its demo data, headless, its canvas threads on a fake
// clock: the loading screen, the first-profile prompt, the main menu and
// its start sequence, the story, the first shop day with its bursts, the
// calendar, a stored record at the blitz notice, the last day won and the
// game-over screen, profiles, and exit, which saves.
#include "games/larder/Calendar.h"
#include "games/larder/LarderCanvas.h"
#include "games/larder/LarderShop.h"
#include "games/larder/MainMenu.h"
#include "games/larder/MyFrame.h"
#include "games/larder/ProfileList.h"
#include "games/larder/ProgressRecord.h"
#include "games/larder/StoryBoard.h"
#include "games/larder/engine/AudioClip.h"
#include "games/larder/engine/ButtonSprite.h"
#include "games/larder/engine/Cursor.h"
#include "games/larder/engine/Event.h"
#include "games/larder/engine/NewFontSprite.h"
#include "games/larder/engine/ParticleSprite.h"
#include "games/larder_shared/rules/ProfileStore.h"
#include "oldengine/lang/ObjectLock.h"
#include "oldengine/lang/ResourceFile.h"
#include "oldengine/sprite/User.h"
#include "oldengine/window/WindowProcess.h"
#include "platform/registry/RegistryKey.h"
#include "platform/window/EventPump.h"
#include "testing/FakeClock.h"
#include "testing/SharedDisplay.h"
#include "testing/TempHome.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

using larder::LarderCanvas;

namespace {

class LarderPlay : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!testing_support::sharedDisplay())
            GTEST_SKIP() << "no X display";
        clock.keepToThisThread();
        platform::RegistryKey::create(platform::RegistryHive::CurrentUser, "Software\\Quillmarch\\Larder")
            .setValue("FULLSCREEN", platform::RegistryValue::fromNumber(0));
        larder::Cursor::initCursors();
        lang::ResourceFile::open("Larder.bin");
        platform::SoundKit::Options options;
        options.pull = true;
        larder::AudioClip::initSound(options);
    }
    void TearDown() override
    {
        if (frame) {
            frame->close();
            frame->release();
        }
        larder::AudioClip::closeSoundSystem();
        lang::ResourceFile::releaseGlobal();
    }

    LarderCanvas* start()
    {
        window::process::setShuttingDown(false);
        frame = new larder::MyFrame;
        EXPECT_TRUE(frame->init(nullptr, util::RectangleNM(0, 0, 800, 600)));
        canvas = frame->gameCanvas();
        EXPECT_TRUE(pumpUntil([&] { return canvas->isRunning() && canvas->screen == LarderCanvas::mainMenuScreen; },
                              std::chrono::seconds(90)));
        return canvas;
    }

    bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(20))
    {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            pump.pump();
            pump.wait(5);
        }
        return true;
    }

    // One logic step is one period of the clock; waits until the render
    // thread took it.
    void steps(int32_t count)
    {
        for (int32_t i = 0; i < count; ++i) {
            const int32_t next = canvas->getFrameNumber() + 1;
            clock.advance(larder::GameCanvas::kFramePeriodMs);
            pumpUntil([&] { return canvas->getFrameNumber() >= next || canvas->isStopped(); });
        }
    }

    void post(int32_t type, int32_t x, int32_t y, int32_t key = 0)
    {
        auto* event = new larder::Event(canvas, nullptr, type);
        event->x = x;
        event->y = y;
        event->key = key;
        const uint32_t handled = canvas->eventsHandled + 1;
        ASSERT_TRUE(canvas->postEvent(event));
        event->release();
        pumpUntil([&] { return canvas->eventsHandled >= handled; });
    }

    // A press on a dialog's child, at the middle of its bounds.
    void press(const char* dialog, const char* child)
    {
        auto* d = dynamic_cast<larder::DialogSprite*>(canvas->sprite(dialog));
        ASSERT_NE(d, nullptr) << dialog;
        larder::Sprite* c = d->sprite(child);
        ASSERT_NE(c, nullptr) << child;
        const util::RectangleNM outer = d->getBounds();
        const util::RectangleNM inner = c->getBounds();
        post(larder::Event::pressed, outer.x + inner.x + inner.width / 2, outer.y + inner.y + inner.height / 2);
        post(larder::Event::released, outer.x + inner.x + inner.width / 2, outer.y + inner.y + inner.height / 2);
    }

    void command(const char* text)
    {
        lang::ObjectLock lock(canvas, true);
        canvas->handleAction(nullptr, text);
    }

    bool visible(const char* spriteName)
    {
        larder::SpriteBase* s = canvas->sprite(spriteName);
        return s && s->isVisible();
    }

    std::string childText(const char* dialog, const char* child)
    {
        auto* d = dynamic_cast<larder::DialogSprite*>(canvas->sprite(dialog));
        auto* t = d ? dynamic_cast<larder::NewFontSprite*>(d->sprite(child)) : nullptr;
        return t ? t->getText().c_str() : "<none>";
    }

    size_t storedBytes(const char* profile)
    {
        sprite::User user;
        user.open("Larder");
        auto* bytes = new lang::ByteArray(0);
        const bool found = user.getLargeBinary(larder_shared::ProfileStore::recordName(profile), *bytes);
        const size_t size = found ? size_t(bytes->length()) : 0;
        bytes->release();
        return size;
    }

    void typeName(const char* name)
    {
        for (const char* c = name; *c; ++c)
            post(larder::Event::keyPressed, 0, 0, *c);
        post(larder::Event::keyPressed, 0, 0, 13);
    }

    testing_support::TempHome home;
    testing_support::FakeClock clock;
    platform::EventPump pump;
    larder::MyFrame* frame = nullptr;
    LarderCanvas* canvas = nullptr;
};

TEST_F(LarderPlay, FromTheFirstProfileThroughTheStoryShopAndCalendarToTheLastDayAndExit)
{
    start();
    // The loading screen keeps its timer until more than 30 ticks.
    EXPECT_TRUE(pumpUntil(
        [&] {
            clock.advance(larder::MyFrame::kLoadingPeriodMs);
            return !frame->isLoadingTimerRunning();
        },
        std::chrono::seconds(30)));
    EXPECT_GT(frame->ticks(), larder::MyFrame::kTicksBeforeStop);

    // No profile yet: the prompt asks for the first one.
    ASSERT_TRUE(visible("ProfilePrompt"));
    EXPECT_TRUE(visible("blackdrop"));
    typeName("Ann");
    EXPECT_FALSE(visible("ProfilePrompt"));
    EXPECT_STREQ(canvas->profileName.c_str(), "Ann");
    EXPECT_EQ(childText("MainMenuDlg", "welcomemessage"), "Welcome,\nAnn");
    EXPECT_EQ(storedBytes("Ann"), larder::ProgressRecord::kStoredSize);

    // Options and instructions open over the menu and close again.
    press("MainMenuDlg", "options_btn");
    EXPECT_TRUE(visible("Options"));
    press("Options", "bOptionsClose");
    EXPECT_FALSE(visible("Options"));
    press("MainMenuDlg", "instructions_btn");
    EXPECT_TRUE(visible("Instructions"));
    press("Instructions", "bInstructionsClose");
    steps(30);
    EXPECT_FALSE(visible("Dim"));

    // The start button's bursts, then the story.
    press("MainMenuDlg", "buttonstartNEW");
    EXPECT_TRUE(canvas->mainMenu->startPressed);
    steps(120);
    ASSERT_TRUE(visible("StoryBoard"));
    for (int page = 0; page < 3; ++page)
        press("StoryBoard", "nextbutton");
    EXPECT_FALSE(visible("StoryBoard"));

    // Shop 1, day 1: presses beside its buttons burst.
    ASSERT_TRUE(visible("Shop1"));
    EXPECT_EQ(childText("Shop1", "label"), "Shop 1, day 1");
    auto* shop = dynamic_cast<larder::LarderShop*>(canvas->sprite("Shop1"));
    post(larder::Event::pressed, 300, 300);
    post(larder::Event::pressed, 500, 300);
    EXPECT_EQ(shop->burstCount, 2);
    EXPECT_TRUE(shop->bursts[0]->isVisible());

    // The pause menu's calendar button ends the day without its results.
    command("MMCalendar");
    EXPECT_FALSE(visible("Shop1"));
    EXPECT_TRUE(visible("Calendar"));
    steps(60);
    press("Calendar", "menu_button");
    EXPECT_TRUE(visible("MainMenuDlg"));
    EXPECT_EQ(storedBytes("Ann"), larder::ProgressRecord::kStoredSize);

    // A record at page 7, slot 2 shows the blitz notice on every opening.
    {
        lang::ObjectLock lock(canvas, true);
        canvas->record().pageReached = 7;
        canvas->record().slotReached = 2;
        for (int s = 0; s < 11; ++s)
            canvas->record().shopOpen[s] = 1;
        canvas->saveProgress();
    }
    command("buttonstart");
    ASSERT_TRUE(visible("Calendar"));
    EXPECT_TRUE(visible("ShopUnlockDlg"));
    EXPECT_EQ(childText("ShopUnlockDlg", "SUText"), "Blitz mode is open: play any shop against the clock!");
    press("ShopUnlockDlg", "SUContinue");
    EXPECT_FALSE(visible("ShopUnlockDlg"));

    // The upgrades screen's visit zooms its picture; "nextbutton" ends it.
    command("EnterShop13_2");
    EXPECT_TRUE(visible("UpgradeMyShop"));
    steps(40);
    press("UpgradeMyShop", "nextbutton");
    EXPECT_FALSE(visible("UpgradeMyShop"));
    EXPECT_TRUE(visible("Calendar"));
    // Still at page 7, slot 2: the notice comes again.
    EXPECT_TRUE(visible("ShopUnlockDlg"));
    press("ShopUnlockDlg", "SUContinue");

    // Shop 12 day 5 won, as the shop will report it: the game-over screen.
    {
        lang::ObjectLock lock(canvas, true);
        canvas->record().pageReached = 11;
        canvas->record().slotReached = 6;
        canvas->record().shopOpen[11] = 1;
    }
    command("EnterShop12_3");
    EXPECT_TRUE(visible("Shop12_3"));
    command("MMCalendar");
    EXPECT_FALSE(visible("Shop12_3"));
    {
        // What the calendar's play button does as it sends the command.
        lang::ObjectLock lock(canvas, true);
        canvas->calendar->setVisible(false);
    }
    command("EnterShop12_5");
    ASSERT_TRUE(visible("Shop12_5"));
    {
        lang::ObjectLock lock(canvas, true);
        canvas->calendar->page = 11;
        canvas->calendar->selectedSlot = 6;
        canvas->record().bestServed[11][4] = 10;
        canvas->endShopDay(false);
    }
    EXPECT_TRUE(canvas->soundAt(LarderCanvas::kGameWonSound)->isPlaying());
    EXPECT_TRUE(visible("GameOverMan"));
    EXPECT_EQ(canvas->record().shopFinished[11], 1);
    EXPECT_EQ(canvas->record().pageReached, 11);
    EXPECT_EQ(canvas->calendar->reachedDayButton(), std::string("replaybtn"));
    press("GameOverMan", "GameOverContinue");
    EXPECT_FALSE(visible("GameOverMan"));
    EXPECT_TRUE(visible("MainMenuDlg"));
    EXPECT_EQ(childText("ShopUnlockDlg", "SUText"), "Every day is served. Blitz mode is open!");
    press("ShopUnlockDlg", "SUContinue");
    EXPECT_FALSE(visible("ShopUnlockDlg"));
    EXPECT_EQ(storedBytes("Ann"), larder::ProgressRecord::kStoredSize);

    // Out of range shop commands are ignored.
    command("EnterShop14_1");
    command("EnterShop13_0");
    EXPECT_EQ(canvas->screen, LarderCanvas::mainMenuScreen);

    // Exit saves; a restart greets the profile.
    press("MainMenuDlg", "bexit");
    EXPECT_TRUE(pumpUntil([&] { return frame->getFrameWindow() == nullptr; }));
    frame->release();
    frame = nullptr;
    start();
    EXPECT_EQ(childText("MainMenuDlg", "welcomemessage"), "Welcome,\nAnn");
    EXPECT_TRUE(canvas->mainMenu->isVisible());
}

TEST_F(LarderPlay, AStoredValueTooShortToLoadIsKeptAsideBeforeTheFreshRecordIsSaved)
{
    {
        sprite::User user;
        user.open("Larder");
        user.setString("MRUHSNAME", "Bo");
        auto* one = new lang::ByteArray(1);
        user.setLargeBinary(larder_shared::ProfileStore::recordName("Bo"), *one);
        one->release();
    }
    start();
    // The one byte is not a record: the profile starts fresh.
    EXPECT_EQ(canvas->record().pageReached, 1);
    lang::String chosen = "profilechosenBo";
    canvas->profileList->selectedName = "Bo";
    command(chosen.c_str());
    sprite::User user;
    user.open("Larder");
    auto* bad = new lang::ByteArray(0);
    EXPECT_TRUE(user.getLargeBinary(larder_shared::ProfileStore::recordName("Bo") + ".bad", *bad));
    EXPECT_EQ(bad->length(), 1);
    bad->release();
    EXPECT_EQ(storedBytes("Bo"), larder::ProgressRecord::kStoredSize);
}

} // namespace
