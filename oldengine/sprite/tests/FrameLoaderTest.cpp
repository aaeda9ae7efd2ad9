// The loader-frame logic on a frame of other window classes: when the
// loaded canvas is started.
#include "oldengine/sprite/FrameLoader.h"
#include "oldengine/sprite/LoaderHost.h"
#include "oldengine/window/WindowProcess.h"
#include "testing/DummyVideo.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

namespace {

// A frame without a window whose canvas load can fail, or during which the
// window closes or the game is stopped.
class FakeHost : public sprite::LoaderHost {
public:
    enum class During { nothing, failure, shutdown, stop };

    platform::Window* loaderWindow() override { return nullptr; }
    void enterFullScreen() override {}
    bool startSoundSystem(int32_t, bool) override
    {
        ++soundStarts;
        if (soundFailsWithEnd) {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        }
        return !soundFailsWithEnd;
    }
    void setupCanvas(const lang::String&, sprite::User*, const lang::String&) override {}
    bool canvasLoaded() override { return false; }
    bool loadCanvas() override
    {
        if (during == During::shutdown)
            window::process::setShuttingDown(true);
        if (during == During::stop)
            loader->stop();
        return during != During::failure;
    }
    void startCanvas() override { ++starts; }
    void showCanvas() override { ++shows; }

    bool soundFailsWithEnd = false;
    int32_t soundStarts = 0;
    During during = During::nothing;
    sprite::FrameLoader* loader = nullptr;
    int32_t starts = 0;
    int32_t shows = 0;
};

TEST(FrameLoader, TheCanvasStartsOnlyAfterALoadTheGameStillWants)
{
    struct Case {
        FakeHost::During during;
        int32_t started;
    };
    const Case cases[] = {
        {FakeHost::During::nothing, 1},
        {FakeHost::During::failure, 0},
        {FakeHost::During::shutdown, 0},
        {FakeHost::During::stop, 0},
    };
    for (const Case& c : cases) {
        FakeHost host;
        sprite::FrameLoader loader(host);
        host.loader = &loader;
        host.during = c.during;
        loader.loadNow();
        EXPECT_EQ(host.starts, c.started) << int(c.during);
        EXPECT_EQ(host.shows, c.started) << int(c.during);
        window::process::setShuttingDown(false);
    }
}

TEST(FrameLoader, AnEndAskedForWhileTheSoundFailsToStartCutsItsRetryAndStartsNoLoad)
{
    // With no sound device the loader pauses before it tries again; SIGTERM
    // in that pause must not wait for it, nor for a load.
    testing_support::DummyVideo video;
    ASSERT_TRUE(video.ok());
    FakeHost host;
    host.soundFailsWithEnd = true;
    sprite::FrameLoader loader(host);
    host.loader = &loader;
    loader.startLoading(nullptr);
    EXPECT_EQ(host.soundStarts, 1);
    EXPECT_EQ(loader.loaderThread, nullptr);
    EXPECT_TRUE(window::process::endPending());
    SDL_FlushEvent(SDL_QUIT);
}

} // namespace
