/*
 * Checks which display mode is picked for an 800x600 game and where its picture lands on the
 * screen. chooseDisplayMode searches a list of displays and writes its pick into an argument it
 * also reads, and placePicture turns that mode into offsets and scales for the window and the
 * renderer. Some tests call these two directly; the last three join a RecordingRenderer to a
 * FakeWindow, and the window then gets its mode and placement through the renderer. A screen pixel
 * becomes a game position by multiplying with the scale and then subtracting the offset, so window
 * offsets are in game units.
 */
#include "engine/media/FullScreenChoice.h"
#include "engine/frame/runtime/Message.h"
#include "engine/media/Renderer.h"
#include "testing/FakeGameWindow.h"
#include "testing/RecordingRenderer.h"

#include <gtest/gtest.h>
#include <vector>

using namespace Vantor;

namespace {

constexpr int kFormat = 0x16161804; // the desktop's pixel format
// Serves only to differ from kFormat: a display whose modes all carry it has none that match its
// desktop.
constexpr int kOtherFormat = 0x15151002;

struct Size {
    int width, height;
};

// The format applies to the listed modes alone; the desktop keeps kFormat, so passing another one
// makes a display without a usable mode. Every mode is built with adapter 0, whatever place the
// display later takes in a list.
DisplayModes display(Size desktop, std::vector<Size> sizes, int format = kFormat)
{
    DisplayModes result;
    result.desktop = DisplayMode(desktop.width, desktop.height, kFormat, 0);
    for (const Size& s : sizes)
        result.modes.push_back(DisplayMode(s.width, s.height, format, 0));
    return result;
}

} // namespace

TEST(DisplayMode, ShapeFollowsTheSides)
{
    struct Case {
        int width, height;
        bool portrait;
        int aspectClass;
    };
    // The class comes from the long side over the short one, so 768x1024 falls in the same class
    // as 1024x768. 2560x1080 is about 2.37, too wide for the numbered classes, and a side of zero
    // gives no usable ratio, so both are kOtherShape.
    const Case cases[] = {
        {1280, 1024, false, 0}, // 5:4
        {1024, 768, false, 0}, // 4:3
        {1440, 960, false, 0}, // 3:2 sits on the limit
        {1280, 800, false, 1}, // 16:10
        {1920, 1080, false, 2}, // 16:9
        {2560, 1080, false, DisplayMode::kOtherShape},
        {768, 1024, true, 0},
        {0, 600, true, DisplayMode::kOtherShape},
    };
    for (const Case& c : cases) {
        const DisplayMode mode(c.width, c.height, kFormat, 0);
        EXPECT_EQ(c.portrait, mode.portrait) << c.width << "x" << c.height;
        EXPECT_EQ(c.aspectClass, mode.aspectClass) << c.width << "x" << c.height;
    }
}

// A mode is dropped only when size and format both match one already there, so 800x600 stays once
// per format. The order of adding is kept, which puts 1024x768 at index 2.
TEST(DisplayMode, RefreshRatesOfOneSizeCollapse)
{
    DisplayModeVector modes;
    modes.addMode(800, 600, kFormat, 0);
    modes.addMode(800, 600, kFormat, 0);
    modes.addMode(800, 600, kOtherFormat, 0);
    modes.addMode(1024, 768, kFormat, 0);
    ASSERT_EQ(3u, modes.size());
    EXPECT_EQ(1024, modes[2].width);
}

TEST(FullScreenChoice, ModeAndPictureForAGameOf800x600)
{
    struct Case {
        const char* what;
        DisplayModes display;
        Size chosen;
        PicturePlacement window;
    };
    // The exact game size wins only if its shape class is the desktop's: a 16:10 desktop passes
    // over 800x600 and keeps 1280x800. Without an exact match these cases end on the desktop's own
    // size. For 1280x800 the scale is 600 / 800 = 0.75 game units per pixel; the screen is then
    // 1280 * 0.75 = 960 units wide, leaving (960 - 800) / 2 = 80 on each side. A 5:4 screen gets
    // no bars but a scale per axis, 800 / 1280 and 600 / 1024.
    const Case cases[] = {
        {"4:3 desktop offering the game's size",
         display({1024, 768}, {{1024, 768}, {800, 600}, {640, 480}}),
         {800, 600},
         {0, 0, 1, 1}},
        {"4:3 desktop without it",
         display({1024, 768}, {{1024, 768}, {640, 480}}),
         {1024, 768},
         {0, 0, 0.78125f, 0.78125f}},
        {"16:10 desktop: letter-boxed",
         display({1280, 800}, {{1280, 800}, {800, 600}, {1024, 768}}),
         {1280, 800},
         {80, 0, 0.75f, 0.75f}},
        {"16:9 desktop",
         display({1920, 1080}, {{1920, 1080}, {1280, 720}, {800, 600}}),
         {1920, 1080},
         {133.33333f, 0, 0.5555556f, 0.5555556f}},
        {"5:4 desktop offering the game's size",
         display({1280, 1024}, {{1280, 1024}, {800, 600}}),
         {800, 600},
         {0, 0, 1, 1}},
        {"5:4 desktop stretched per axis",
         display({1280, 1024}, {{1280, 1024}, {1024, 768}}),
         {1280, 1024},
         {0, 0, 0.625f, 0.5859375f}},
        {"portrait desktop takes portrait modes only",
         display({768, 1024}, {{1024, 768}, {768, 1024}, {600, 800}}),
         {768, 1024},
         {0, 233.33333f, 1.0416666f, 1.0416666f}},
        {"only a smaller mode: scaled down", display({640, 480}, {{640, 480}}), {640, 480}, {0, 0, 1.25f, 1.25f}},
        {"nearly filled: centred unscaled", display({832, 624}, {{832, 624}}), {832, 624}, {16, 12, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<DisplayModes> displays{c.display};
        // Has to be new for each case: a mode left from an earlier choice names a display and
        // would tie the next choice to it.
        DisplayMode chosen;
        ASSERT_EQ(Renderer::kNone, chooseDisplayMode(displays, 0, 800, 600, chosen));
        EXPECT_EQ(c.chosen.width, chosen.width);
        EXPECT_EQ(c.chosen.height, chosen.height);
        const PictureLayout layout = placePicture(800, 600, chosen, true);
        EXPECT_NEAR(c.window.offsetX, layout.window.offsetX, 0.01f);
        EXPECT_NEAR(c.window.offsetY, layout.window.offsetY, 0.01f);
        EXPECT_NEAR(c.window.scaleX, layout.window.scaleX, 1e-5f);
        EXPECT_NEAR(c.window.scaleY, layout.window.scaleY, 1e-5f);
    }
}

TEST(FullScreenChoice, RendererDrawsUnscaledFromTheCornerWhenThePictureFits)
{
    // The margins are (832 - 800) / 2 = 16 and (624 - 600) / 2 = 12. With the last argument false
    // the mode's size plays no part and the placement is the default one.
    const PictureLayout layout = placePicture(800, 600, DisplayMode(832, 624, kFormat, 0), true);
    EXPECT_EQ((PicturePlacement{16, 12, 1, 1}), layout.renderer);
    EXPECT_EQ(PicturePlacement{}, placePicture(800, 600, DisplayMode(1920, 1080, kFormat, 0), false).window);
}

TEST(FullScreenChoice, TheWindowsDisplayWins)
{
    // Display 0 offers the game's exact size, the window is on display 1.
    const std::vector<DisplayModes> displays{display({1024, 768}, {{800, 600}, {1024, 768}}),
                                             display({1280, 1024}, {{1280, 1024}, {1024, 768}})};
    DisplayMode chosen;
    ASSERT_EQ(Renderer::kNone, chooseDisplayMode(displays, 1, 800, 600, chosen));
    // The adapter is the display's index in the list, not the 0 that display() put into its modes.
    EXPECT_EQ(1, chosen.adapter);
    EXPECT_EQ(1280, chosen.width);

    // A later choice stays on that display, wherever the window is.
    ASSERT_EQ(Renderer::kNone, chooseDisplayMode(displays, 0, 800, 600, chosen));
    EXPECT_EQ(1, chosen.adapter);
}

TEST(FullScreenChoice, FailuresReportHowFarTheBestDisplayGot)
{
    // Each of these three would be accepted but for the one property changed here, so the code
    // returned can be traced to that property.
    DisplayModes unreadable = display({1024, 768}, {{1024, 768}});
    unreadable.desktop.reset();
    DisplayModes unaccelerated = display({1024, 768}, {{1024, 768}});
    unaccelerated.accelerated = false;
    DisplayModes smallTextures = display({1024, 768}, {{1024, 768}});
    smallTextures.largeTextures = false;
    struct Case {
        const char* what;
        std::vector<DisplayModes> displays;
        int code;
    };
    // In the shape case the desktop is 16:9 while 1024x768 and 1280x1024 both belong to the 4:3
    // class. The last case has the window on display 0, which cannot be read, and succeeds with
    // display 1: the window's display is a preference, not a condition, as long as none is
    // remembered.
    const Case cases[] = {
        {"no displays", {}, Renderer::kNoAdapters},
        {"no desktop mode", {unreadable}, Renderer::kNoDisplayMode},
        {"no mode in the desktop's format",
         {display({1024, 768}, {{1024, 768}}, kOtherFormat)},
         Renderer::kNoFittingMode},
        {"no mode of the desktop's shape",
         {display({1920, 1080}, {{1024, 768}, {1280, 1024}})},
         Renderer::kNoFittingMode},
        // The furthest any display got, not the last one's failure (each
        // code alone is the Direct3D renderer's test).
        {"small textures before an unaccelerated display", {smallTextures, unaccelerated}, Renderer::kTextureTooSmall},
        {"an unreadable display beside a good one", {unreadable, display({1024, 768}, {{1024, 768}})}, Renderer::kNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DisplayMode chosen;
        EXPECT_EQ(c.code, chooseDisplayMode(c.displays, 0, 800, 600, chosen));
        // A failed choice must not write to its argument, or the next call would take the leftover
        // adapter for a remembered display.
        if (c.code != Renderer::kNone) {
            EXPECT_EQ(DisplayMode::kNoAdapter, chosen.adapter) << "chosen mode kept";
        }
    }
}

TEST(FullScreenChoice, ARememberedDisplayThatHasGoneFailsCleanly)
{
    const std::vector<DisplayModes> displays{display({1024, 768}, {{1024, 768}})};
    // Adapter 1 is past the end of a list of one. The choice fails rather than moving to display
    // 0, and the remembered adapter stays as it was.
    DisplayMode chosen(1024, 768, kFormat, 1);
    EXPECT_EQ(Renderer::kNoAdapters, chooseDisplayMode(displays, 0, 800, 600, chosen));
    EXPECT_EQ(1, chosen.adapter);
}

TEST(FullScreenChoice, TheRendererPlacesThePictureAndTheWindowMapsThePointer)
{
    struct Case {
        const char* what;
        DisplayModes screen;
        bool fullScreen;
        Size chosen;
        PicturePlacement window;
    };
    // On 1080 rows a 4:3 picture is 1440 pixels wide, so one pixel is 800 / 1440 game units, the
    // same as 600 / 1080 down the other axis.
    const float ninth = 800.0f / 1440.0f;
    const Case cases[] = {
        {"the game's own size", display({1024, 768}, {{800, 600}, {1024, 768}}), true, {800, 600}, {}},
        {"a wide desktop letter-boxes",
         display({1280, 800}, {{1280, 800}, {800, 600}}),
         true,
         {1280, 800},
         {80.0f, 0.0f, 0.75f, 0.75f}},
        {"a larger wide desktop",
         display({1920, 1080}, {{1920, 1080}, {1280, 720}}),
         true,
         {1920, 1080},
         {0.5f * (1920 * ninth - 800), 0.0f, ninth, ninth}},
        {"windowed: one to one", display({1920, 1080}, {{1920, 1080}}), false, {1920, 1080}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto renderer = testing_support::RecordingRenderer::create(800, 600);
        auto window = std::make_shared<input_test::FakeWindow>();
        window->fullscreen = c.fullScreen;
        // Holding the case by reference is fine because the renderer is gone before the loop moves
        // to the next one.
        renderer->setDisplayModeSource([&c] { return std::vector<DisplayModes>{c.screen}; });
        renderer->setGameWindow(window);

        // The window asks for its mode just before it goes full screen.
        const std::optional<platform::DisplayMode> mode = window->fullScreenMode();
        // A mode is returned in the windowed case too; only the placement depends on whether the
        // window is full screen.
        ASSERT_TRUE(mode.has_value());
        EXPECT_EQ(mode->width, c.chosen.width);
        EXPECT_EQ(mode->height, c.chosen.height);
        EXPECT_EQ(static_cast<int>(mode->format), kFormat);
        EXPECT_NEAR(window->scaleX, c.window.scaleX, 1e-4);
        EXPECT_NEAR(window->scaleY, c.window.scaleY, 1e-4);
        EXPECT_NEAR(window->offsetX, c.window.offsetX, 1e-2);
        EXPECT_NEAR(window->offsetY, c.window.offsetY, 1e-2);
        // The middle of the screen is the middle of the game.
        const Size screen = c.fullScreen ? c.chosen : Size{800, 600};
        // At 1280x800 the middle pixel (640, 400) gives 640 * 0.75 - 80 = 400 and 400 * 0.75 =
        // 300.
        const Point_t<float> middle = window->pixelToGame(screen.width / 2.0f, screen.height / 2.0f);
        EXPECT_NEAR(middle.x, 400.0f, 0.01);
        EXPECT_NEAR(middle.y, 300.0f, 0.01);
    }
}

TEST(FullScreenChoice, AMinimisedFullScreenWindowIsPlacedAgainWhenRestored)
{
    auto renderer = testing_support::RecordingRenderer::create(800, 600);
    auto window = std::make_shared<input_test::FakeWindow>();
    window->fullscreen = true;
    renderer->setDisplayModeSource([] { return std::vector<DisplayModes>{display({1280, 800}, {{1280, 800}})}; });
    renderer->setGameWindow(window);
    ASSERT_EQ(Renderer::kNone, renderer->chooseDisplayMode());
    EXPECT_EQ(window->scaleX, 0.75f);

    // The flag alone tells the renderer nothing. It acts on the message, so the flag has to be set
    // before the message is sent.
    window->minimised = true;
    renderer->onMessage(Message(kMsgMinimizedChanged));
    EXPECT_EQ(window->scaleX, 1.0f);
    EXPECT_EQ(window->offsetX, 0.0f);
    window->minimised = false;
    renderer->onMessage(Message(kMsgMinimizedChanged));
    EXPECT_EQ(renderer->restores, 2);
    // The test does not choose a mode again: the message alone brings back the placement that the
    // earlier choice led to.
    EXPECT_EQ(window->scaleX, 0.75f);
    EXPECT_EQ(renderer->placement(), (PicturePlacement{80.0f, 0.0f, 0.75f, 0.75f}));
}

TEST(FullScreenChoice, WithoutAFittingModeTheWindowPicksItsOwn)
{
    auto renderer = testing_support::RecordingRenderer::create(800, 600);
    auto window = std::make_shared<input_test::FakeWindow>();
    renderer->setDisplayModeSource([] { return std::vector<DisplayModes>{}; });
    renderer->setGameWindow(window);
    // An empty result leaves the mode to the window; the reason is available only from the
    // renderer's own call.
    EXPECT_FALSE(window->fullScreenMode().has_value());
    EXPECT_EQ(Renderer::kNoAdapters, renderer->chooseDisplayMode());
}
