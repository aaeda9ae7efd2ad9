#pragma once
// Larder on its demo data, headless, its canvas threads on a fake clock:
// what a play test starts from, and the player's moves it makes.
#include "games/larder/Calendar.h"
#include "games/larder/Customer.h"
#include "games/larder/LarderCanvas.h"
#include "games/larder/LarderShop.h"
#include "games/larder/MyFrame.h"
#include "games/larder/ProgressRecord.h"
#include "games/larder/ShopItem.h"
#include "games/larder/engine/AudioClip.h"
#include "games/larder/engine/ButtonSprite.h"
#include "games/larder/engine/Cursor.h"
#include "games/larder/engine/Image.h"
#include "games/larder/engine/NewFontSprite.h"
#include "games/larder/engine/tests/ImagePicture.h"
#include "games/larder/tests/LarderDriven.h"
#include "games/larder_shared/rules/ProfileStore.h"
#include "games/larder_shared/rules/tests/StoredProfiles.h"
#include "oldengine/lang/ObjectLock.h"
#include "oldengine/lang/ResourceFile.h"
#include "oldengine/sprite/User.h"
#include "oldengine/window/WindowProcess.h"
#include "platform/window/WindowEvent.h"
#include "platform/registry/RegistryKey.h"
#include "testing/FakeClock.h"
#include "testing/GoldenImage.h"
#include "testing/SharedDisplay.h"
#include "testing/TempHome.h"
#include "testing/ThreadedGameDriver.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace larder_test {

using larder::LarderCanvas;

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
        play.reset();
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
        play.reset();
        driven = std::make_unique<larder_test::LarderDriven>(canvas);
        play = std::make_unique<testing_support::ThreadedGameDriver>(*driven, clock);
        // The canvas counts as running from the start of its start, while
        // it makes its threads, but takes input only once it is no longer
        // stopped: a press before that is refused, and steps do not wait
        // for a stopped canvas.
        // A load that fails closes the frame: nothing more comes.
        const auto onMenu = [&] {
            return canvas->isRunning() && !canvas->isStopped() && canvas->screen == LarderCanvas::mainMenuScreen;
        };
        play->pumpUntil([&] { return onMenu() || !frame->getFrameWindow(); }, std::chrono::seconds(90));
        EXPECT_TRUE(onMenu());
        return canvas;
    }

    void steps(int32_t count) { play->steps(count); }

    // The window gets or loses the keyboard focus.
    void focus(bool active)
    {
        platform::WindowEvent event;
        event.type = active ? platform::WindowEventType::Activated : platform::WindowEventType::Deactivated;
        frame->windowProc(event);
    }

    // The loading screen keeps its timer until more than 30 ticks.
    void finishLoadingScreen()
    {
        EXPECT_TRUE(play->pumpUntil(
            [&] {
                clock.advance(larder::MyFrame::kLoadingPeriodMs);
                return !frame->isLoadingTimerRunning();
            },
            std::chrono::seconds(30)));
    }

    // Steps until done answers true, at most limit steps.
    bool stepUntil(const std::function<bool()>& done, int32_t limit)
    {
        for (int32_t i = 0; i < limit; ++i) {
            if (done())
                return true;
            steps(1);
        }
        return done();
    }

    bool enabled(const char* dialog, const char* child)
    {
        lang::ObjectLock lock(canvas, true);
        auto* d = dynamic_cast<larder::DialogSprite*>(canvas->sprite(dialog));
        auto* button = d ? dynamic_cast<larder::ButtonSprite*>(d->sprite(child)) : nullptr;
        return button && button->isVisible() && button->getState() != larder::ButtonSprite::disabled;
    }

    // A click on a dialog's child, at the middle of its bounds.
    void press(const char* dialog, const char* child)
    {
        ASSERT_TRUE(play->click(std::string(dialog) + "/" + child, 0)) << dialog << "/" << child;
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

    larder::LarderShop* shopNamed(const char* shopName)
    {
        return dynamic_cast<larder::LarderShop*>(canvas->sprite(shopName));
    }

    // The centre of a visible copy of a waiting customer's item, as a
    // player finds it by the customer's item text; false when none waits.
    bool wantedItem(larder::LarderShop* shop, int32_t& x, int32_t& y)
    {
        lang::ObjectLock lock(canvas, true);
        for (larder::Customer* customer : shop->customers) {
            larder::ShopItem* item = customer ? shop->itemNamed(customer->getName()) : nullptr;
            for (int32_t i = 0; item && i < item->sprites.count(); ++i) {
                larder::Sprite* copy = item->rec(i)->sprite;
                if (!copy->isVisible() || !customer->wantsItem(copy))
                    continue;
                x = shop->getX() + copy->getX() + copy->getWidth() / 2;
                y = shop->getY() + copy->getY() + copy->getHeight() / 2;
                return true;
            }
        }
        return false;
    }

    // Serves waiting customers until this many are served; in shop 1's
    // first day the hint tutorial on the way is played through. False when
    // the day ended first or the steps ran out.
    bool serveUntil(larder::LarderShop* shop, int32_t served, int32_t limit = 4000)
    {
        for (int32_t i = 0; i < limit; ++i) {
            if (shop->customersServed >= served)
                return true;
            if (shop->dayOver) {
                ADD_FAILURE() << "the day ended with " << shop->customersServed << " served";
                return false;
            }
            if (shop->hintTutorialActive) {
                ++tutorials;
                EXPECT_TRUE(visible("Shop1") && shop->sprite("hint_popup_bubble")->isVisible());
                press("Shop1", "hint_7");
                if (!stepUntil([&] { return visible("HintsDlg"); }, 100))
                    return false;
                press("HintsDlg", "HContinue");
                continue;
            }
            int32_t x = 0, y = 0;
            if (!wantedItem(shop, x, y)) {
                steps(2);
                continue;
            }
            // The serving sounds of this click, by the customers served.
            stopSounds({15, 16, 17, 19});
            const int32_t before = shop->customersServed;
            play->clickAt(x, y, 1);
            for (int32_t sound : {15, 16, 17, 19})
                if (playing(sound))
                    servingSounds[before].insert(sound);
        }
        ADD_FAILURE() << "served " << shop->customersServed << " of " << served << ", " << shop->customersSpawned
                      << " came; day over " << shop->dayOver;
        return false;
    }

    // The canvas's back buffer, opaque.
    testing_support::Picture screen()
    {
        lang::ObjectLock lock(canvas, true);
        return opaquePicture(canvas->getBackBuffer());
    }

    bool playing(int32_t sound)
    {
        larder::AudioClip* clip = canvas->soundAt(sound);
        return clip && clip->isPlaying();
    }
    void stopSounds(std::initializer_list<int32_t> sounds)
    {
        lang::ObjectLock lock(canvas, true);
        for (int32_t sound : sounds)
            canvas->stopSound(sound);
    }

    static larder::ProgressRecord stored(const char* profile)
    {
        return larder_shared::storedProfile<larder::ProgressRecord>("Larder", profile);
    }

    // The prompt takes keys once a logic step has shown it: until then a
    // key would go past it.
    void typeName(const char* name)
    {
        ASSERT_TRUE(stepUntil(
            [&] {
                lang::ObjectLock lock(canvas, true);
                larder::SpriteBase* prompt = canvas->sprite("ProfilePrompt");
                return prompt && prompt->isShowing();
            },
            30));
        play->type(name);
        play->key(13);
    }

    // A shop day from its opening page to its end, fifteen served and the
    // result page closed; the own shop's last day has none, the game-over
    // screen shows over it. False when a step of it did not come.
    bool winDay(larder::LarderShop* shop)
    {
        if (visible("HowToPlayDlg"))
            press("HowToPlayDlg", "GSHTPPlay");
        if (!serveUntil(shop, larder::LarderShop::kDayCustomers))
            return false;
        if (!stepUntil([&] { return visible("RoundCompleteDlg") || visible("GameOverMan"); }, 200))
            return false;
        if (visible("RoundCompleteDlg"))
            press("RoundCompleteDlg", "RCContinue");
        return !visible("RoundCompleteDlg");
    }

    // On the calendar: closes the openings it announces, then enters the
    // day reached through the button it offers once the marker is there.
    // False when none came.
    bool enterReachedDay()
    {
        for (int32_t step = 0; step < 400; ++step) {
            if (visible("ShopUnlockDlg")) {
                press("ShopUnlockDlg", "SUContinue");
                continue;
            }
            for (const char* button : {"play_button", "replaybtn", "upgradebtn"})
                if (enabled("Calendar", button)) {
                    press("Calendar", button);
                    if (visible("Calendar"))
                        ADD_FAILURE() << button << " left the calendar up: page " << canvas->calendar->page << ", slot "
                                      << canvas->calendar->selectedSlot;
                    return !visible("Calendar");
                }
            steps(1);
        }
        lang::ObjectLock lock(canvas, true);
        ADD_FAILURE() << "no day to enter: page " << canvas->calendar->page << ", slot "
                      << canvas->calendar->selectedSlot << "; reached " << canvas->record().pageReached << ", "
                      << canvas->record().slotReached << "; notice " << visible("ShopUnlockDlg");
        return false;
    }

    // Leaves through the main menu and waits for the frame to close.
    void exitThroughTheMenu()
    {
        press("MainMenuDlg", "bexit");
        // A frame still open is left to the tear-down, which stops its
        // threads before the clock they run on goes.
        if (!play->pumpUntil([&] { return frame->getFrameWindow() == nullptr; })) {
            ADD_FAILURE() << "the frame stayed open after the exit";
            return;
        }
        frame->release();
        frame = nullptr;
    }

    testing_support::TempHome home;
    testing_support::FakeClock clock;
    larder::MyFrame* frame = nullptr;
    LarderCanvas* canvas = nullptr;
    std::unique_ptr<larder_test::LarderDriven> driven;
    std::unique_ptr<testing_support::ThreadedGameDriver> play;
    int32_t tutorials = 0;
    std::map<int32_t, std::set<int32_t>> servingSounds;
};

} // namespace larder_test
