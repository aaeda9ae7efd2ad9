// The test scene on its demo data under the X server, driven by pushed
// window events; the sound kit is pulled by the test.
#include "games/larder/engine/AudioClip.h"
#include "games/larder/engine/Frame.h"
#include "games/larder/engine/Image.h"
#include "games/larder/engine/MagnifySprite.h"
#include "games/larder/engine/ParticleSprite.h"
#include "games/larder/engine/demo/SceneCanvas.h"
#include "games/larder/engine/tests/ImagePicture.h"
#include "oldengine/lang/ResourceFile.h"
#include "platform/window/EventPump.h"
#include "testing/GoldenImage.h"
#include "testing/SharedDisplay.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

// Each test gets a new frame and canvas on the shared display and drives them itself: push()
// delivers input and steps() advances the logic. The fixture waits on no clock, so a test can
// state after how many steps something has happened.
class LarderSceneDisplay : public ::testing::Test {
protected:
    void SetUp() override
    {
        // GTest runs TearDown after a skip too, with canvas and frame still null, which is why
        // stopAll is guarded there.
        if (!testing_support::sharedDisplay())
            GTEST_SKIP() << "no X display";
        lang::ResourceFile::open(LARDER_BIN);
        platform::SoundKit::Options options;
        options.pull = true;
        ASSERT_TRUE(larder::AudioClip::initSound(options));
        frame = new larder::Frame();
        frame->clientWidth = 800;
        frame->clientHeight = 600;
        ASSERT_TRUE(frame->create(nullptr, util::RectangleNM(0, 0, 800, 600)));
        canvas = new larder::SceneCanvas();
        canvas->create(frame, util::RectangleNM(0, 0, 800, 600));
        canvas->requestFocus();
        frame->setVisible(true);
        canvas->startStepping();
        // The focus event is made by hand with the frame window's id, so the test need not wait
        // for a window manager to grant focus.
        SDL_Event focus{};
        focus.type = SDL_WINDOWEVENT;
        focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
        focus.window.windowID = frame->getFrameWindow()->id();
        push(focus);
        // Each test body starts two logic steps in; the step counts in the tests come on top of
        // these.
        steps(2);
    }
    void TearDown() override
    {
        // The window graphics holds the canvas until the canvas stops.
        if (canvas)
            canvas->stopAll();
        // The order undoes SetUp: the canvas before the frame it was created in, then the sound
        // kit, then the resource file.
        lang::release(canvas);
        lang::release(frame);
        larder::AudioClip::closeSoundSystem();
        lang::ResourceFile::releaseGlobal();
    }

    // SDL copies the event into its queue, the pump takes it out and the canvas handles it before
    // this returns, so a test can check the effect at once.
    void push(SDL_Event event)
    {
        SDL_PushEvent(&event);
        platform::EventPump().pump();
        // What the input thread would do with it.
        canvas->processEvents();
    }
    void mouse(Uint32 type, int x, int y)
    {
        SDL_Event event{};
        event.type = type;
        if (type == SDL_MOUSEMOTION) {
            event.motion.windowID = frame->getFrameWindow()->id();
            event.motion.x = x;
            event.motion.y = y;
            // Motion carries the button mask left by the last press or release, so a move between
            // the two is a drag and a move after the release is not.
            event.motion.state = dragging ? SDL_BUTTON_LMASK : 0;
        } else {
            event.button.windowID = frame->getFrameWindow()->id();
            event.button.button = SDL_BUTTON_LEFT;
            event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            event.button.clicks = 1;
            event.button.x = x;
            event.button.y = y;
            dragging = type == SDL_MOUSEBUTTONDOWN;
        }
        push(event);
    }
    void click(int x, int y)
    {
        mouse(SDL_MOUSEBUTTONDOWN, x, y);
        mouse(SDL_MOUSEBUTTONUP, x, y);
    }
    void steps(int n)
    {
        for (int i = 0; i < n; ++i)
            canvas->step();
    }
    testing_support::Picture screen() const { return larder_test::opaquePicture(canvas->backBuffer()); }

    larder::Frame* frame = nullptr;
    larder::SceneCanvas* canvas = nullptr;
    bool dragging = false;
};

// A cursor set while the pointer is elsewhere is the one the pointer shows
// over the window on coming back.
TEST_F(LarderSceneDisplay, ACursorSetWhileThePointerIsElsewhereShowsWhenItComesBack)
{
    int pointerX = 0, pointerY = 0;
    SDL_GetGlobalMouseState(&pointerX, &pointerY);
    larder::Cursor::initCursors();
    canvas->setMousePosition(10, 10);
    ASSERT_TRUE(canvas->isMouseInside());
    canvas->setCursor(larder::Cursor::waitCursor);
    SDL_Cursor* const wait = SDL_GetCursor();
    canvas->setCursor(larder::Cursor::arrowCursor);
    // If both cursors were the same SDL object, the last check would pass without proving
    // anything.
    ASSERT_NE(SDL_GetCursor(), wait);

    SDL_WarpMouseGlobal(0, 0);
    ASSERT_FALSE(canvas->isMouseInside());
    canvas->setCursor(larder::Cursor::waitCursor);
    EXPECT_EQ(SDL_GetCursor(), wait);
    SDL_WarpMouseGlobal(pointerX, pointerY);
}

TEST_F(LarderSceneDisplay, ShowsEverySpriteKind)
{
    EXPECT_TRUE(testing_support::matchesGolden(screen(), QM_GOLDEN_DIR "/scene.png", 16));
}

TEST_F(LarderSceneDisplay, ButtonsFireOnPress)
{
    // The buttons stand 140 apart from x = 40 and are hit 60 in: Fade at 100, Sound at 240, Count
    // at 380, Burst at 520, Zoom at 660. The command is checked before the release, since the
    // press alone must fire it.
    mouse(SDL_MOUSEBUTTONDOWN, 40 + 2 * 140 + 60, 558);
    EXPECT_EQ(canvas->commands(), (std::vector<std::string>{"Count"}));
    mouse(SDL_MOUSEBUTTONUP, 40 + 2 * 140 + 60, 558);
    const int32_t before = canvas->counter()->getValue();
    steps(30);
    EXPECT_EQ(canvas->counter()->getValue(), before + 1000);

    click(40 + 140 + 60, 558);
    EXPECT_EQ(canvas->commands().back(), "Sound");
    EXPECT_TRUE(canvas->click()->isPlaying());
    EXPECT_TRUE(canvas->music()->isPlaying());
}

TEST_F(LarderSceneDisplay, DialogFadesOutAndIn)
{
    click(100, 558);
    steps(6);
    // The fade out is pinned to the step: still visible after six, hidden after the seventh.
    EXPECT_TRUE(canvas->dialog()->isVisible());
    steps(1);
    EXPECT_FALSE(canvas->dialog()->isVisible());
    steps(1);
    EXPECT_TRUE(testing_support::matchesGolden(screen(), QM_GOLDEN_DIR "/scene_faded.png", 16));
    click(100, 558);
    steps(8);
    EXPECT_TRUE(canvas->dialog()->isVisible());
    EXPECT_FALSE(canvas->dialog()->isFading());
    EXPECT_EQ(canvas->commands(), (std::vector<std::string>{"Fade", "Fade"}));
}

TEST_F(LarderSceneDisplay, DialogDragsWithinTheScreen)
{
    mouse(SDL_MOUSEBUTTONDOWN, 300, 250);
    mouse(SDL_MOUSEMOTION, 400, 260);
    // The pointer moved by 100, 10 and the dialog keeps its distance to it, so it started at 240,
    // 150. The move to 2000 would take it to 1940, but it is held at 480.
    EXPECT_EQ(canvas->dialog()->getX(), 340);
    EXPECT_EQ(canvas->dialog()->getY(), 160);
    mouse(SDL_MOUSEMOTION, 2000, 260);
    EXPECT_EQ(canvas->dialog()->getX(), 480);
    mouse(SDL_MOUSEBUTTONUP, 2000, 260);
    mouse(SDL_MOUSEMOTION, 100, 100);
    EXPECT_EQ(canvas->dialog()->getX(), 480);
    EXPECT_TRUE(canvas->commands().empty());
}

TEST_F(LarderSceneDisplay, BurstsTakeTurnsAndTheJarZoomsIn)
{
    const int burst = 40 + 3 * 140 + 60, zoom = 40 + 4 * 140 + 60;
    std::vector<int32_t> counts;
    for (int i = 0; i < 3; ++i) {
        click(burst, 558);
        EXPECT_TRUE(canvas->particles()->isVisible());
        counts.push_back(canvas->particles()->getCount());
    }
    // No step runs between the clicks, so each count is that of a burst just started.
    EXPECT_EQ(counts, (std::vector<int32_t>{180, 180, 60}));
    steps(30);
    EXPECT_FALSE(canvas->particles()->isVisible());

    const int32_t fullWidth = canvas->zoom()->getWidth();
    click(zoom, 558);
    steps(2);
    EXPECT_LT(canvas->zoom()->getWidth(), fullWidth);
    // The x is the sprite's centre, so it stays at 620 while the width grows.
    EXPECT_EQ(canvas->zoom()->getX(), 620);
    steps(30);
    EXPECT_FALSE(canvas->zoom()->isCompletionPending());
    EXPECT_EQ(canvas->commands(), (std::vector<std::string>{"Burst", "Burst", "Burst", "Zoom"}));
}

} // namespace
