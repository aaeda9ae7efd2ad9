// Start-up settings and the loader thread of the loading frame, without a
// window.
#include "oldengine/sprite/LoaderFrame2.h"
#include "oldengine/sprite/StartSettings.h"
#include "oldengine/sprite/User.h"
#include "oldengine/sprite/tests/CanvasFixtures.h"
#include "oldengine/window/AudioClip.h"
#include "oldengine/window/Font.h"
#include "oldengine/window/WindowProcess.h"
#include "platform/registry/RegistryKey.h"
#include "testing/ArchiveFixture.h"
#include "testing/DummyVideo.h"
#include "testing/MessageBoxRecorder.h"
#include "testing/TempHome.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <optional>

using platform::RegistryHive;
using platform::RegistryKey;
using platform::RegistryValue;

namespace {

// Every test gets a frame and a canvas made with new, so the fixture holds one reference to each
// and gives it back in TearDown. The members are made in the order declared: home and archive
// exist before the frame and the canvas.
class LoaderFrame2Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame->m_clientWidth = 800;
        frame->m_clientHeight = 600;
        // The one mode offered matches the client size set above, so a full-screen start has a
        // mode of its own size to find, whatever display the test machine has.
        frame->setModeSource([] { return std::vector<window::FullScreenMode>{{{800, 600, 32, 60, 0}}}; });
        archive.open({{"datfile", "<sprites> a RectButtonSprite 0 0 10 10 1"}});
    }
    void TearDown() override
    {
        // The frame goes before the canvas it was set up with. The two flags after that are
        // process-wide, and the debug-code and clean-exit tests change them; left set, they would
        // reach the next test.
        frame->release();
        canvas->release();
        window::Font::setDebugMode(false);
        window::process::setShuttingDown(false);
    }

    // The last part of the path is the name the tests pass to setup, so this is the key the frame
    // reads its settings from and writes them to.
    static RegistryKey gameKey()
    {
        return RegistryKey::create(RegistryHive::CurrentUser, "Software\\Quillmarch\\Demo");
    }
    // An absent value comes back as nullopt, which lets a test tell a setting that was not written
    // from one stored as 0.
    static std::optional<uint32_t> number(const char* name)
    {
        const auto value = gameKey().value(name);
        return value ? std::optional<uint32_t>(value->number) : std::nullopt;
    }

    testing_support::TempHome home;
    lang_test::ArchiveFixture archive;
    sprite::LoaderFrame2* frame = new sprite::LoaderFrame2;
    sprite_test::RecordingCanvas* canvas = new sprite_test::RecordingCanvas;
};

TEST_F(LoaderFrame2Test, TheScreenModeFollowsTheLastRunsExit)
{
    struct Case {
        const char* name;
        std::optional<uint32_t> normalExit, fullScreen;
        bool startsFull;
        std::optional<uint32_t> fullScreenAfter;
    };
    // In the crash case NORMALEXIT still holds the 0 that setup writes at a start: the stored 1
    // for full screen is then overruled and replaced by 0. On a first start the missing setting
    // means full screen, and nothing is stored for it.
    const Case cases[] = {
        {"first start", std::nullopt, std::nullopt, true, std::nullopt},
        {"after a clean exit", 1u, 1u, true, 1u},
        {"chosen windowed", 1u, 0u, false, 0u},
        {"after a crash", 0u, 1u, false, 0u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Setup leaves NORMALEXIT at 0, which a later case without a value of its own would take
        // for a crash.
        gameKey().deleteValue("NORMALEXIT");
        gameKey().deleteValue("FULLSCREEN");
        if (c.normalExit)
            gameKey().setValue("NORMALEXIT", RegistryValue::fromNumber(*c.normalExit));
        if (c.fullScreen)
            gameKey().setValue("FULLSCREEN", RegistryValue::fromNumber(*c.fullScreen));
        auto* fresh = new sprite::LoaderFrame2;
        fresh->setModeSource([] { return std::vector<window::FullScreenMode>{{{640, 480, 32, 60, 0}}}; });
        fresh->m_clientWidth = 640;
        fresh->m_clientHeight = 480;
        fresh->setup(canvas, "+datfile", "Demo");
        EXPECT_EQ(fresh->m_bFullScreen, c.startsFull);
        EXPECT_EQ(number("NORMALEXIT"), 0u); // while the game runs
        EXPECT_EQ(number("FULLSCREEN"), c.fullScreenAfter);
        fresh->release();
    }
}

TEST_F(LoaderFrame2Test, TheScreenDepthDecidesTheDefaultModeAndWhetherTheSettingCounts)
{
    struct Case {
        int depth;
        std::optional<uint32_t> fullScreen;
        bool startsFull;
    };
    // Without a setting, 16 and 32 bits start full screen and 15 bits windowed. A stored 1 at 15
    // bits gives full screen, a stored 0 at 24 bits a window.
    const Case cases[] = {
        {32, std::nullopt, true}, {16, std::nullopt, true}, {15, std::nullopt, false}, {15, 1u, true},
        {24, 0u, false},          {8, 0u, true}, // other depths never read the setting
    };
    for (const Case& c : cases) {
        gameKey().deleteValue("NORMALEXIT");
        gameKey().deleteValue("FULLSCREEN");
        if (c.fullScreen)
            gameKey().setValue("FULLSCREEN", RegistryValue::fromNumber(*c.fullScreen));
        sprite::User store;
        store.open("Demo");
        EXPECT_EQ(sprite::startFullScreen(store, c.depth), c.startsFull) << c.depth << " bits";
    }
}

TEST_F(LoaderFrame2Test, EscLeavesFullScreenForTheRestOfTheRunOnly)
{
    frame->setup(canvas, "+datfile", "Demo");
    ASSERT_TRUE(frame->m_bFullScreen);
    EXPECT_FALSE(frame->keyDown(nullptr, 'a'));
    EXPECT_TRUE(frame->m_bFullScreen);
    // 27 is the code of Esc; a true result means the frame has used the key up.
    EXPECT_TRUE(frame->keyDown(nullptr, 27));
    EXPECT_FALSE(frame->m_bFullScreen);
    EXPECT_FALSE(frame->keyDown(nullptr, 27)); // windowed: Esc is not the frame's
    EXPECT_EQ(number("FULLSCREEN"), std::nullopt); // the next start is full screen again
}

TEST_F(LoaderFrame2Test, OnlyTheExactDebugCodeTurnsTheDebugKeysOn)
{
    // The first two codes differ from the third just in case or by a trailing blank. The
    // expectation is worked out from kDebugCode itself.
    for (const char* code : {"zj", "ZJ ", "ZJ"}) {
        gameKey().setValue("Debug", RegistryValue::string(code));
        frame->setup(canvas, "+datfile", "Demo");
        EXPECT_EQ(window::Font::isDebugMode(), std::string(code) == sprite::LoaderFrame2::kDebugCode) << code;
    }
}

TEST_F(LoaderFrame2Test, LoadingStartsTheCanvasAndACleanExitIsRecorded)
{
    frame->setup(canvas, "+datfile", "Demo");
    EXPECT_STREQ(canvas->manifestName.c_str(), "+datfile");
    EXPECT_EQ(canvas->user, frame->loader.user);
    // loadNow has finished the load when it returns, so the results can be checked with no wait.
    frame->loadNow();
    EXPECT_TRUE(canvas->running);
    EXPECT_TRUE(canvas->loadDone);
    EXPECT_NE(canvas->sprite("a"), nullptr);
    EXPECT_FALSE(frame->m_bShowFrame);

    // Setup had stored 0; exit turns it into 1, which the next start reads as a clean end.
    frame->exit();
    EXPECT_TRUE(window::process::isShuttingDown());
    EXPECT_EQ(number("NORMALEXIT"), 1u);
}

TEST_F(LoaderFrame2Test, AFailedLoadLeavesTheCanvasStopped)
{
    testing_support::MessageBoxRecorder boxes;
    std::string numbers;
    for (int i = 0; i < 501; ++i)
        numbers += "1 ";
    // SetUp has already opened an archive with a good datfile. It is let go first so that the
    // frame loads the new one, whose 501 numbers make the load fail with one message box.
    lang::ResourceFile::releaseGlobal();
    archive.open({{"datfile", "<data> " + numbers}});
    frame->setup(canvas, "+datfile", "Demo");
    frame->loadNow();
    EXPECT_FALSE(canvas->running);
    EXPECT_EQ(boxes.shown().size(), 1u);
}

TEST_F(LoaderFrame2Test, WithTheSessionsEndPendingNeitherSoundNorLoadStarts)
{
    // SIGTERM came during the set-up: the loop is to take it at once, not
    // after the load.
    testing_support::DummyVideo video;
    ASSERT_TRUE(video.ok());
    window::AudioClip::closeSoundSystem(); // what an earlier case started
    frame->setup(canvas, "+datfile", "Demo");
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // SDL_PushEvent returns 1 when the event was queued, 0 when a filter dropped it and a negative
    // number on failure.
    ASSERT_EQ(SDL_PushEvent(&quit), 1);

    frame->startLoading();
    EXPECT_EQ(frame->loader.loaderThread, nullptr);
    EXPECT_FALSE(canvas->loadDone);
    EXPECT_EQ(window::AudioClip::soundKit(), nullptr);
    // The queue belongs to the process, so the event is taken out before another test can find it.
    SDL_FlushEvent(SDL_QUIT);
}

TEST_F(LoaderFrame2Test, TheLoaderThreadEndsBeforeTheFrameGoes)
{
    frame->setup(canvas, "+datfile", "Demo");
    frame->startLoading();
    // onDestroy waits for the load to finish instead of dropping it: loadDone is already true when
    // it returns.
    frame->onDestroy();
    EXPECT_EQ(frame->loader.loaderThread, nullptr);
    EXPECT_TRUE(canvas->loadDone);
}

} // namespace
